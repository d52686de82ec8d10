#pragma once

#include <QDateTime>
#include <QString>

// File and folder tests and the date texts every record uses ("yyyy/mm/dd",
// "yyyy/mm/dd hh:mm:ss"). A text of CR LF alone stands for today or now.
namespace Module_Fun {

// True for an existing file, hidden or read-only ones included; false for a folder, "".
bool File_Exists(const QString& path);
// True for an existing folder; false for a file, "".
bool Folder_Exists(const QString& path);

// The date parser behind every date text: year first ("2024/3/5", "2024-03-05"), or day
// first as the practice writes it ("5/3/2024", "5/3/24"), each with an optional time
// "h:mm" or "h:mm:ss" after a space or "T". The day and time as written, no time zone
// involved; an invalid date when it is no date. time, when given, gets the time written or
// an invalid time when the text carried none.
QDate Parse_Date(const QString& text, QTime* time = nullptr);
// The year a two-digit year (0 to 99) stands for, as the regional settings read it: 00-29
// are 20xx, 30-99 19xx.
int Two_Digit_Year(int year);

// The moment of a day on this computer's clock. A day without a time is its first moment,
// not a midnight that a day whose clocks go forward at 00:00 never has; a time the clocks
// skip is read with the offset in force before the jump (00:30 where 00:00 jumps to 01:00
// is 01:30), so a valid day never turns into an invalid moment.
QDateTime Date_Moment(const QDate& day, const QTime& time = QTime());

// Parse_Date read as a Date_Moment. has_time, when given, tells whether the text carried a
// time.
QDateTime Parse_Date_Time(const QString& text, bool* has_time = nullptr);

// "yyyy/mm/dd" of the date (a time part is dropped); "" for "" or a text that is no date.
QString Date_To_YMD(const QString& text, const QDateTime& now = QDateTime::currentDateTime());
// "yyyy/mm/dd hh:mm:ss" of the date-time (a date alone gets 00:00:00); "" for "" or a text
// that is no date.
QString Date_Time_Text(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

// Completes a partial birth date: a two-digit year becomes 19xx above 50, else 20xx; a bare
// year becomes 1 January of it; month/year (or year/month) the first day of that month.
// Anything else comes back unchanged.
QString Normalize_Birth_Date(const QString& text);

// Age in completed years on the given day; with months set and at most two completed
// years, minus the completed months instead. 0 for "", a text that is no date, or a birth
// date after today.
float Age_From_Birth(const QString& birth, bool months, const QDate& today = QDate::currentDate());

}  // namespace Module_Fun
