/*
 * Works out the visit editor's date and time texts, finds other patients' overlapping
 * appointments, and settles the mode controls and the attachment positions. Stored texts are
 * parsed first, and the calculations answer empty when one of them is not valid. Nothing is kept
 * between calls: the functions read the user's date format and the loaded patient records, and
 * Apply_Mode_Rules changes only the controls passed in.
 */
#include "visits/visit_times.h"

#include <QDate>
#include <cmath>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "ui_common/module_date.h"

namespace Visit_Editor {

using Module_LNG::Translate;

QString Date_Show(const QString& date) {
    const QDate day = Module_Date::Stored_Date(date);
    QString shown = Module_Date::Format_User_Date(day, false);
    // The visit's weekday leads even when the user's long format leaves it out.
    const QString format = State().User.date_format_long.toLower();
    // Lower-casing the format lets "DDDD" count as a weekday too. An empty format or an invalid
    // date gets no weekday added.
    if (day.isValid() && !format.isEmpty() && !format.contains(QLatin1String("dddd")))
        shown = Module_Date::Day_Name(day) + QLatin1Char(' ') + shown;
    return QLatin1Char(' ') + shown + QLatin1Char(' ');
}

QString Date_Part(const QString& picked) {
    const QDate day = Module_Date::Stored_Date(picked);
    return day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : picked;
}

QString Period_Text(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty()) return {};
    const QTime a = Module_Date::Stored_Time(from), b = Module_Date::Stored_Time(to);
    if (!a.isValid() || !b.isValid()) return {};
    // Both times count as minutes of one day: 09:50 to 10:35 is 635 - 590 = 45, while 23:50 to
    // 00:20 gives -1410.
    const int minutes = (b.hour() * 60 + b.minute()) - (a.hour() * 60 + a.minute());
    return Module_LNG::Translate_Count(minutes, QStringLiteral("%1 minute"),
                                       QStringLiteral("%1 minutes"));
}

QString Next_Date_After(const QString& visit_date, const QString& days) {
    if (days.isEmpty() || !Record_Values::Is_Number(days)) return {};
    const QDate day = Module_Date::Stored_Date(visit_date);
    // std::round takes halves away from zero, so 2.5 days count as 3 and -2.5 as -3.
    const double n = std::round(days.trimmed().toDouble());
    // Beyond a few thousand years no calendar date is meant.
    if (!day.isValid() || std::fabs(n) > 3'000'000) return {};
    const QDate next = day.addDays(qint64(n));
    return next.isValid() ? next.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString Days_Between(const QString& visit_date, const QString& next_date) {
    const QDate a = Module_Date::Stored_Date(visit_date), b = Module_Date::Stored_Date(next_date);
    if (!a.isValid() || !b.isValid()) return {};
    return QString::number(a.daysTo(b));
}

QStringList Conflict_Lines(const QString& pin, const QString& date, const QString& time,
                           const QString& length) {
    QStringList lines;
    const QString day = Record_Values::Date_To_YMD(date);
    const QString start = Record_Values::Time_To_HMS(time);
    // Without a usable day and start there is nothing to compare; the caller gets the same empty
    // list as for no conflict.
    if (day.isEmpty() || start.isEmpty()) return lines;
    const double minutes = Record_Values::Is_Number(length) ? length.trimmed().toDouble() : 0;
    const QString begin = day + QLatin1Char(' ') + start;
    const QString end = day + QLatin1Char(' ') + Record_Values::Add_Minutes(start, minutes);
    const QString own = pin.trimmed();
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
        const Class_Patient_Info* r = Module_Profile::Patient(i);
        // The patient's own appointments never count, so the one being edited cannot conflict with
        // itself.
        if (!r || r->Patient_PIN.Get().trimmed() == own) continue;
        const int visits = r->Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v) {
            const QString other = r->Get_Visit_Next(v);
            if (other.isEmpty()) continue;
            const QString from = r->Get_Visit_Next_Time(v);
            const QString to = r->Get_Visit_Next_Period_Time(v);
            // Both sides carry their date before the time, so equal hours on different days are
            // told apart.
            if (!Module_Date::Times_Overlap(begin, end, other + QLatin1Char(' ') + from,
                                            other + QLatin1Char(' ') + to))
                continue;
            lines << r->Patient_ID_Complete_Name() + QStringLiteral(" - ") +
                         Translate(QStringLiteral("From")) + QLatin1Char(':') + from +
                         QLatin1Char(' ') + Translate(QStringLiteral("To")) + QLatin1Char(' ') + to;
        }
    }
    return lines;
}

QString Conflict_Text(const QStringList& lines) {
    if (lines.isEmpty()) return {};
    return Translate(QStringLiteral("This appointment will confilict with apoointments to:")) +
           QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
}

void Apply_Mode_Rules(Mode_Controls& c) {
    // This clearing comes before the time tests below, which then see the emptied time when the
    // mode is not an appointment.
    if (c.Mode != Next_Mode::Appointment) {
        c.Next_Time.clear();
        c.Period_Index = 0;
        c.Check_Time = false;
        c.Next_Date.clear();
        c.Days.clear();
    }
    if (c.Next_Time.isEmpty()) c.Check_Time = false;
    if (c.Mode == Next_Mode::Appointment && !c.Next_Time.isEmpty()) c.Check_Time = true;
    c.Status_Visible = c.Mode == Next_Mode::On_Call;
}

Strip_Layout Layout_Strip(int count, int panel_height) {
    Strip_Layout s;
    if (count <= 0) return s;
    for (int i = 0; i < count; ++i) s.Tops.push_back(i * (Strip_Item_Height + Strip_Gap));
    // The gap after the last item counts too: five items give 5 * 78 = 390 and fit the default
    // panel of 431, six give 468 and a Scroll_Max of 37.
    s.Height = s.Tops.back() + Strip_Item_Height + Strip_Gap;
    s.Visible = true;
    s.Scroll = s.Height > panel_height;
    s.Scroll_Max = s.Scroll ? s.Height - panel_height : 0;
    return s;
}

}  // namespace Visit_Editor
