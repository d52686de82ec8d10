#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QCalendarWidget;
class QDateEdit;
class QWidget;

// A text typed into a calendar and the day it gives for a user whose short date format is
// dd/mm/yyyy (the demo practice's); an invalid day where it gives none, so the calendar stays
// where it was. "\b" stands for Backspace.
struct Typed_Date {
    QString Text;
    QDate Gives;
};
QList<Typed_Date> Typed_Dates();

// Types each character of the text as the keyboard does into the window: a key press and
// release to whatever holds the focus in it.
void Type_Keys(QWidget* window, const QString& text);

// Gives the calendar's month grid the focus, types the case's text and Enter, and checks the
// calendar: a day given is selected and the calendar's window has closed on it, as it has on
// the day it had when nothing was typed; otherwise the calendar still shows the day it had,
// its typing box stays with the text typed, marked, in the calendar's direction; Escape then
// closes the box, and a second Escape the calendar's window.
void Type_Date_Into(QCalendarWidget* calendar, const Typed_Date& typed);

// Opens the date box's calendar as a click on its arrow does.
void Open_Calendar(QDateEdit* box);
