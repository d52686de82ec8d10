#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "core/money.h"

// The activity report: visits, appointments and income of a date range, day by day, from
// the patient table, and the text file it is saved as.
namespace Module_Report {

struct Report_Day {
    QDate Day;
    qint64 Visits = 0;
    qint64 Appointments = 0;
    // The day's visit payments, the running sum made a whole number after each one (halves
    // to even), in table order: two payments of 0.5 give 0, one of 1.5 gives 2.
    Money Income;
};
struct Report {
    QString From, To;  // "yyyy/mm/dd"
    qint64 Visits = 0;
    qint64 Appointments = 0;
    Money Income;                  // the sum of the days' incomes
    std::vector<Report_Day> Days;  // only the days with activity, in date order
};

// One pass over every visit of the patient table: a visit counts on its date (compared as
// "yyyy/mm/dd") with its payment, an appointment on the next-appointment date of the visit
// that set it. progress, when given, hears (patients done, patients) now and then. A range
// whose end is before its start, or that is no date, has no days.
Report Build_Report(const QString& from, const QString& to,
                    const std::function<void(int, int)>& progress = {});
// The report as the window shows and saves it: lines end in CR LF, dates in the user's long
// format, money in the money format; no line break after the last day block.
QString Report_Text(const Report& report);
// The window's range caption: "From <from> To <to>" with the raw dates.
QString Range_Caption(const QString& from, const QString& to);

// The path the report is saved under: ".txt" appended unless the path ends in it (any case).
QString Report_File_Name(const QString& chosen);
// Writes text and CR LF in place of the file, atomically; false with the reason in error.
bool Save_Report(const QString& path, const QString& text, QString& error);

}  // namespace Module_Report
