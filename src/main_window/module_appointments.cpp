#include "main_window/module_appointments.h"

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"

namespace Module_Appointments {

QList<App_Entry> Listed_For_Day(const QString& day, int max_entries) {
    QList<App_Entry> listed;
    const auto& table = Module_DB::DB_State().Patient_Array;
    for (size_t i = 0; i < table.size() && listed.size() < max_entries; ++i) {
        const Class_Patient_Info* p = table[i].get();
        if (!p || !p->Has_App_In_Date_without_Visit(day)) continue;
        App_Entry e;
        e.Index = int(i);
        e.PIN = p->Patient_PIN;
        e.Name = p->Patient_ID_Complete_Name();
        // Whichever visit booked the day, the note shown is the one of the last visit.
        e.Note = p->Shown_Visit_Next_Note(p->Get_Visit_Count().toInt() - 1);
        listed << e;
    }
    return listed;
}

bool Note_Is_Blank(const QString& note) {
    return note.trimmed().isEmpty();
}

QString Shown_Date(const QString& app_date, const QString& today) {
    const QString day = app_date.isEmpty() ? QString() : Record_Values::Date_To_YMD(app_date);
    return day.isEmpty() ? today : day;
}

QString Empty_Text(const QString& shown_date, const QString& today) {
    if (shown_date == today) return Module_LNG::Translate(QStringLiteral("no appointments today"));
    return Module_LNG::Translate(QStringLiteral("no appointments on")) + QLatin1Char(' ') +
           shown_date;
}

QString PIN_To_Open(const QString& pin) {
    const int index = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    if (index < 0) return {};
    const Class_Patient_Info* p = Module_Profile::Patient(index);
    return p ? QString(p->Patient_PIN) : QString();
}

}  // namespace Module_Appointments
