#pragma once

#include <QPointF>
#include <QString>
#include <QTime>

// The hands of the main window's analogue clock.
namespace Module_Clock {

struct Hands {
    QPointF Hour, Minute, Second;  // the outer ends; the inner ends are at the middle
};

// The angle of each hand in degrees, -90 pointing at twelve (the y axis points down).
double Hour_Angle(const QTime& t);
double Minute_Angle(const QTime& t);
double Second_Angle(const QTime& t);

// The outer ends for a face whose inner width is face_width, around its middle.
Hands Clock_Hands(const QTime& t, const QPointF& middle, double face_width);

// The date under the clock, laid out on its own whatever the window's direction: the whole
// in the direction of its first strong letter, each word isolated so that a number never
// joins the Arabic word before it ("16/December/2026" keeps its order around an Arabic
// month name). "" stays "".
QString Isolated_Date(const QString& date);

}  // namespace Module_Clock
