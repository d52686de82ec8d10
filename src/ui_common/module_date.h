#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class Class_String_List;

// Date and time texts as the program stores them ("yyyy/mm/dd", "hh:mm:ss",
// "yyyy/mm/dd hh:mm:ss") and the waits and month helpers of the windows.
namespace Module_Date {

// The day of a stored date text ("yyyy/m/d" or "yyyy-m-d", a time after a blank ignored);
// an invalid date for anything else.
QDate Stored_Date(const QString& text);
// The time of day of a text "h:mm", "h:mm:ss" (with AM/PM or not), also after a date;
// an invalid time for anything else.
QTime Stored_Time(const QString& text);

// "hh:mm:ss" of a time or date-time text; CR LF stands for now; "" for "" and for a text
// that is no time.
QString Time_To_HMS(const QString& text);

// The date in the user's short (short_format) or long date format; "" for an empty text
// or one that is no date. The formats use d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy.
QString Format_User_Date(const QString& date, bool short_format);
// The same for a day already known; "" for an invalid one.
QString Format_User_Date(const QDate& day, bool short_format);
// The day a date typed by the user names, read in the order of a short date format (the
// places of d, m and y in it): day, month and year as three numbers between "/", ".", "-" or
// blanks, in any script's digits, with or without leading zeros. The year has four digits, or
// two where the format writes two (yy), read as the regional settings read them. An invalid
// date for anything else: a part missing, letters, a day the month does not have.
QDate Read_Typed_Date(const QString& text, const QString& short_format);
// The same in the current user's short date format.
QDate Read_Typed_Date(const QString& text);
// The user's long date led by the day of the week where the format names no day itself: the
// same reading before a sign-in (the built-in format names none) and after it.
QString Format_User_Date_With_Day(const QDate& day);

// Returns once that many seconds have passed (by a monotonic clock, so midnight does not
// matter), handling pending events on every turn when do_events is set.
void Wait_Seconds(double seconds, bool do_events);

// True when the first span starts before the second ends and ends after the second starts,
// compared as wall-clock readings; false when any of the four date-time texts is blank or not
// a time.
bool Times_Overlap(const QString& start1, const QString& end1, const QString& start2,
                   const QString& end2);

// The translated name of month 1 to 12; "" for any other number.
QString Month_Name(int month);
// The translated name of the day's weekday; "" for an invalid day.
QString Day_Name(const QDate& day);

// True when the date lies between the two days, both included; false when any is no date.
bool Is_Date_In_Range(const QString& date, const QString& first, const QString& last);

QString First_Of_Month();
QString Today_YMD();

// Appends every day from first to last, both included, as "yyyy/mm/dd"; nothing when last
// is before first or either is no date; stops when the list is full.
void List_Days_Between(const QString& first, const QString& last, Class_String_List& list);

}  // namespace Module_Date
