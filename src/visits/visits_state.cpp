/*
 * Gives access to the windows' shared results and to patient records by PIN, and saves a record
 * already changed in memory.
 */
#include "visits/visits_state.h"

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"

Visits_State& Visits() {
    return State().Slot<Visits_State>();
}

namespace Module_Visits {

Class_Patient_Info* Patient_By_PIN(const QString& PIN) {
    bool ok = false;
    // An answer that is no number clears ok, so it counts as not found, like a negative index.
    const int index = Module_Profile::Patient_Index_By_PIN(PIN).toInt(&ok);
    return ok && index >= 0 ? Module_Profile::Patient(index) : nullptr;
}

bool Write_Patient(const QString& PIN, const QString& reason, Class_Patient_Info& record,
                   const Class_Patient_Info& before) {
    const Module_DB::Save_Result r = Module_DB::Write_Patient_File(PIN, true, reason);
    if (r == Module_DB::Save_Result::Stored) return true;
    // The caller must copy the record into before ahead of its edits, since that copy is all the
    // rollback has.
    record = before;
    const QString text = Module_DB::Save_Failure_Text(r);
    if (!text.isEmpty()) Show_Message(QStringLiteral("Error,"), {text}, 2);
    return false;
}

}  // namespace Module_Visits
