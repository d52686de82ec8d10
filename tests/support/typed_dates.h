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

// Types the text on the keyboard into the window, brought in front, where its focus is: on the
// Arabic keyboard for Arabic digits, the Persian one for Persian digits ("\b" is Backspace).
void Type_Keys(QWidget* window, const QString& text);

// Gives the calendar's month grid the focus, types the case's text and Enter, and checks the
// calendar: a day given is selected and the calendar's window has closed on it, as it has on
// the day it had when nothing was typed; otherwise the calendar still shows the day it had,
// its typing box stays with the text typed, marked, in the calendar's direction; Escape then
// closes the box, and a second Escape the calendar's window.
void Type_Date_Into(QCalendarWidget* calendar, const Typed_Date& typed);

// Opens the date box's calendar as a click on its arrow does.
void Open_Calendar(QDateEdit* box);

// How staff leave a calendar after typing into it, without Enter: a press outside the calendar
// (on outside, at its middle, or on the window under a calendar of its own a little off its
// corner), Escape, or a click on the day a week after the one selected.
enum class Left_By { Press_Outside, Escape, Other_Day };
const char* Name_Of(Left_By way);
// Gives the calendar's month grid the focus, types the text into it and leaves it so; a
// calendar of its own (a date box's) is closed with a second Escape when the first one leaves
// it open.
void Type_And_Leave(QCalendarWidget* calendar, const QString& text, Left_By way,
                    QWidget* outside = nullptr);
// The calendar, open again, shows no typing box and takes the grid's keys: Right moves to the
// next day cell and Enter picks it. The day picked, checked to be the cell beside the one the
// calendar showed, and no typed day.
QDate Pick_Beside(QCalendarWidget* calendar);
