#include "visits/visits_state.h"

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

Visits_State& Visits() {
    return State().Slot<Visits_State>();
}

namespace Module_Visits {

Class_Patient_Info* Patient_By_PIN(const QString& PIN) {
    bool ok = false;
    const int index = Module_Profile::Patient_Index_By_PIN(PIN).toInt(&ok);
    return ok && index >= 0 ? Module_Profile::Patient(index) : nullptr;
}

}  // namespace Module_Visits
