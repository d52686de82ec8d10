#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Date, time, age and money rules of the patient record and its file.
namespace Record_Values {

// The patient database's clock (replaceable by tests).
QDateTime Now();
// "yyyy/mm/dd hh:mm:ss" of the moment.
QString Date_Time_Text(const QDateTime& moment);

// A date text as "yyyy/mm/dd" (Module_Fun::Date_To_YMD on the patient database's clock);
// "" for an empty text or one that is no date; CR LF is today.
QString Date_To_YMD(const QString& text);
// A time text as "hh:mm:ss"; "" when it is no time. Reads "h:mm", "h:mm:ss", an optional
// AM/PM, and the time of a date-time.
QString Time_To_HMS(const QString& text);
// "hh:mm:ss" plus the minutes (fractions allowed), wrapped around midnight.
QString Add_Minutes(const QString& hms, double minutes);
// Calendar years from the birth date to today, 1 when that is 0, 0 for no date; partial
// dates as Module_Fun::Normalize_Birth_Date completes them.
int Age_From_Birth(const QString& birthday);

// A plain decimal number: blanks around, an optional sign, digits with one optional point
// (the one reading of numbers, Money::Is_Number).
bool Is_Number(const QString& text);

}  // namespace Record_Values
