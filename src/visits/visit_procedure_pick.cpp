/*
 * Opens the procedure picker and carries its choice from the shared Visits() state into the
 * caller's three strings.
 */
#include "visits/visit_procedure_pick.h"

#include "visits/form_sel_proc.h"
#include "visits/visits_state.h"

namespace Visit_Editor {

bool Can_Pick_Procedure() {
    return true;
}

bool Pick_Procedure(QString& name, QString& teeth, QString& note) {
    // Here the note goes before the teeth.
    if (!Module_Fun::Select_Procedure(name, note, teeth, QStringLiteral("visit"))) return false;
    const Visits_State& v = Visits();
    name = v.Sel_Proc_Name;
    teeth = v.Sel_Proc_Teeth;
    note = v.Sel_Proc_Note;
    return true;
}

}  // namespace Visit_Editor
