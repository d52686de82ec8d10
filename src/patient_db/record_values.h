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

// A plain decimal number: optional spaces and sign, digits with one optional point.
bool Is_Number(const QString& text);
// The exact sum of the numeric amounts, rounded once at the end (halves to even).
int Sum_Rounded(const QStringList& amounts);
// The exact sum of each price after its discount or tax ("-10", "5%", ...), rounded once
// (Module_Fun::Price_After_Discount rounds each price, which a sum must not).
int Sum_After_Discount_Rounded(const QList<QPair<QString, QString>>& prices);

// Agreements (price and discount or tax, as above) and payments summed exactly over any
// number of patients, as decimal texts; Module_Fun::Format_Money rounds them once.
struct Money_Sums {
    QString Due, Paid, Remain;
};
Money_Sums Sum_Deals_And_Payments(const QList<QPair<QString, QString>>& prices,
                                  const QStringList& payments);

// Sums decimal amounts exactly, one at a time; Text() is the plain decimal sum ("150.5",
// "-3", "0"). Amounts that are no plain number add nothing.
class Money_Total {
  public:
    void Add(const QString& amount);
    QString Text() const;

  private:
    __extension__ typedef __int128 Units_Type;
    Units_Type Units = 0;  // billionths
    long double Approx = 0;
    bool Exact = true;
};

}  // namespace Record_Values
