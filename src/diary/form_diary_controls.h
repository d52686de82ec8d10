#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

// Controls of the diary's windows, laid out by hand.
namespace Diary_Controls {

// A plain-text label at its place.
QLabel* New_Label(QWidget* parent, const QString& name, const QRect& place,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The control's background filled with the colour.
void Set_Back(QWidget* w, const QColor& c);

}  // namespace Diary_Controls
