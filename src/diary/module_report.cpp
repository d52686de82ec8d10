#include "diary/module_report.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "diary/module_diary.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "ui_common/module_date.h"

using Module_LNG::Translate;

namespace Module_Report {

namespace {
// yyyymmdd of a text written "yyyy/mm/dd" (the day unchecked); -1 for any other text.
int YMD_Key(const QString& stored) {
    if (stored.size() != 10 || stored[4] != QLatin1Char('/') || stored[7] != QLatin1Char('/'))
        return -1;
    int key = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = stored[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        key = key * 10 + (c - u'0');
    }
    return key;
}

QDate Day_Of_Key(int key) {
    return QDate(key / 10000, key / 100 % 100, key % 100);
}

// The day of a stored date; a text already written "yyyy/mm/dd" is read directly.
QDate Day_Of(const QString& stored) {
    if (stored.isEmpty()) return {};
    if (const int key = YMD_Key(stored); key >= 0) return Day_Of_Key(key);
    return Module_Diary::Chosen_Date(Record_Values::Date_To_YMD(stored));
}

struct Day_Count {
    qint64 Visits = 0;
    qint64 Appointments = 0;
    Money Income;
};
}  // namespace

Report Build_Report(const QString& from, const QString& to,
                    const std::function<void(int, int)>& progress) {
    Report out;
    out.From = from;
    out.To = to;
    const QDate first = Day_Of(from), last = Day_Of(to);
    if (!first.isValid() || !last.isValid() || last < first) return out;
    const qint64 base = first.toJulianDay();
    // One count past the days takes every visit and appointment outside them, so the pass
    // over the visits does not branch on where each date falls.
    const size_t day_count = size_t(last.toJulianDay() - base + 1);
    std::vector<Day_Count> days(day_count + 1);
    Day_Count* const outside = &days[day_count];
    const auto slot_of_day = [&](const QDate& d) -> Day_Count* {
        if (!d.isValid() || d < first || d > last) return outside;
        return &days[size_t(d.toJulianDay() - base)];
    };
    // Nearly every stored date is "yyyy/mm/dd": it is placed by its digits alone, without
    // making a date of it.
    const int first_key = first.year() * 10000 + first.month() * 100 + first.day();
    const int last_key = last.year() * 10000 + last.month() * 100 + last.day();
    // The day of each yyyymmdd of the range, then one entry for any other key: the count
    // outside for a key that names no day of the range. None when the range spans so many
    // years that the table would be large.
    std::vector<int> day_of_key;
    if (last_key - first_key < 1000000) {
        day_of_key.assign(size_t(last_key - first_key + 2), int(day_count));
        for (size_t i = 0; i < day_count; ++i) {
            const QDate d = first.addDays(qint64(i));
            day_of_key[size_t(d.year() * 10000 + d.month() * 100 + d.day() - first_key)] = int(i);
        }
    }
    const auto slot_of_key = [&](int key) -> Day_Count* {
        if (day_of_key.empty())
            return key < first_key || key > last_key ? outside : slot_of_day(Day_Of_Key(key));
        const size_t at = std::min(size_t(unsigned(key - first_key)), day_of_key.size() - 1);
        return &days[size_t(day_of_key[at])];
    };
    const auto slot = [&](const QString& date) -> Day_Count* {
        const int key = YMD_Key(date);
        return key < 0 ? slot_of_day(Day_Of(date)) : slot_of_key(key);
    };
    // A stored date written "yyyy/mm/dd" that names a day is what the getter gives back, so
    // it is placed without a copy; any other text goes through the getter's reading.
    using Visit_Column = Class_Patient_Info::Visit_Column;
    const auto stored_slot = [&](const Class_Patient_Info* r, Visit_Column column,
                                 int v) -> Day_Count* {
        const QString& stored = r->Stored_Visit(column, v);
        if (stored.isEmpty()) return outside;
        if (const int key = YMD_Key(stored);
            key >= 0 && QDate::isValid(key / 10000, key / 100 % 100, key % 100))
            return slot_of_key(key);
        return slot(r->Get_Visit(column, v));
    };
    const int patients = Module_Profile::Patient_Count();
    for (int p = 0; p < patients; ++p) {
        if (progress && p % 256 == 0) progress(p, patients);
        const Class_Patient_Info* r = Module_Profile::Patient(p);
        if (!r) continue;
        const int visits = r->Visit_Count();
        for (int v = 0; v < visits; ++v) {
            Day_Count* const c = stored_slot(r, Visit_Column::Date, v);
            ++c->Visits;
            if (c != outside) {
                // The getter reads a payment that is no number as "0", which adds nothing;
                // reading the stored text once tells both.
                const QString& pay = r->Stored_Visit(Visit_Column::Pay, v);
                if (!pay.isEmpty() && pay != QLatin1String("0"))
                    if (const std::optional<Money> amount = Money::Read(pay)) {
                        c->Income += *amount;
                        c->Income = c->Income.Rounded();
                    }
            }
            ++stored_slot(r, Visit_Column::Next, v)->Appointments;
        }
    }
    for (size_t i = 0; i < day_count; ++i) {
        const Day_Count& c = days[i];
        if (c.Visits == 0 && c.Appointments == 0 && c.Income.Is_Zero()) continue;
        out.Visits += c.Visits;
        out.Appointments += c.Appointments;
        out.Income += c.Income;
        out.Days.push_back(
            {QDate::fromJulianDay(base + qint64(i)), c.Visits, c.Appointments, c.Income});
    }
    if (progress) progress(patients, patients);
    return out;
}

QString Report_Text(const Report& report) {
    const QString crlf = QStringLiteral("\r\n");
    const QChar tab = QLatin1Char('\t');
    const auto long_date = [](const QString& ymd) {
        return Module_Date::Format_User_Date(ymd, false);
    };
    QString text = Translate(QStringLiteral("Report from")) + QLatin1Char(' ') +
                   long_date(report.From) + QLatin1Char(' ') + Translate(QStringLiteral("To")) +
                   QLatin1Char(' ') + long_date(report.To) + crlf;
    text += crlf;
    text += Translate(QStringLiteral("In Brief:")) + QLatin1Char(' ') + crlf;
    text += tab + Translate(QStringLiteral("Total number of visits =")) + QLatin1Char(' ') +
            QString::number(report.Visits) + crlf;
    text += tab + Translate(QStringLiteral("Total number of appointments =")) + QLatin1Char(' ') +
            QString::number(report.Appointments) + crlf;
    text += crlf;
    text += QString(2, tab) + Translate(QStringLiteral("Net income:")) + QLatin1Char(' ') +
            Module_Fun::Format_Money(report.Income) + crlf;
    text += crlf;
    QStringList blocks;
    for (const Report_Day& d : report.Days) {
        blocks << Module_Date::Format_User_Date(d.Day, false) + crlf + tab +
                      Module_LNG::Translate_Count(d.Visits, QStringLiteral("%1 visit"),
                                                  QStringLiteral("%1 visits")) +
                      crlf + tab +
                      Module_LNG::Translate_Count(d.Appointments, QStringLiteral("%1 appointment"),
                                                  QStringLiteral("%1 appointments")) +
                      crlf + tab + Module_Fun::Format_Money(d.Income);
    }
    return text + blocks.join(crlf + crlf);
}

QString Range_Caption(const QString& from, const QString& to) {
    return Translate(QStringLiteral("From")) + QLatin1Char(' ') + from + QLatin1Char(' ') +
           Translate(QStringLiteral("To")) + QLatin1Char(' ') + to;
}

QString Report_File_Name(const QString& chosen) {
    if (chosen.isEmpty()) return {};
    return chosen.right(4).toLower() == QLatin1String(".txt") ? chosen
                                                              : chosen + QStringLiteral(".txt");
}

bool Save_Report(const QString& path, const QString& text, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = Module_IO::To_File_Bytes(text + QStringLiteral("\r\n"));
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace Module_Report
