/*
 * Puts the coming visit's values into the shared launchers state and scripts its first two
 * windows, so it has to run before the visit is opened.
 */
#include "new_visit_helper.h"

#include <QDialog>

#include "modal_script.h"
#include "ui_common/window_launchers.h"
#include "visits/form_patient_visit.h"

void Queue_New_Visit(Modal_Script& script, const QString& in,
                     const std::function<void(Form_Patient_Visit*)>& fill) {
    Window_Launchers::New_Visit_Values nv;
    nv.IN = in;
    nv.Date = QStringLiteral("2026/12/14");
    nv.Time = QStringLiteral("10:00:00");
    Launchers().New_Visit = nv;
    script.Then("Form_Sel_Proc", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // fill is captured by copy, so the step can outlive the caller's function object.
    script.Then("Form_Patient_Visit",
                [fill](QWidget* w) { fill(static_cast<Form_Patient_Visit*>(w)); });
}
