#pragma once

#include <QString>
#include <QStringList>

#include "ui_common/form_helpers.h"

// The shared results of this folder's modal windows (State().Slot<Visits_State>()): the
// caller presets one, shows the window and reads it after the window has closed.
struct Visits_State {
    // The procedure picker: the kind of list asked for, and what Ok handed back (empty
    // after Escape): the procedure untranslated, its teeth and the note.
    QString Sel_Proc_Kind, Sel_Proc_Name, Sel_Proc_Teeth, Sel_Proc_Note;
    // The payment-method picker: the current method, then the chosen one.
    QString Sel_Pay_Method;
    // The external payers picker: the chosen id, "" after Ok without a row, "-1" without Ok.
    QString Payer_Choice = QStringLiteral("-1");
};

Visits_State& Visits();

class Class_Patient_Info;

namespace Module_Visits {

// The message box, the settings save and the caption of these windows, shared with the
// other folders' windows.
using Module_Forms::Save_Edited;
using Module_Forms::Show_Message;
using Module_Forms::Translate_Window;

// The record of the first patient with that PIN; nullptr when none has it.
Class_Patient_Info* Patient_By_PIN(const QString& PIN);
// Writes the patient file (stamped) with the reason. When that fails the record goes back
// to before, the failure is shown and the result is false.
bool Write_Patient(const QString& PIN, const QString& reason, Class_Patient_Info& record,
                   const Class_Patient_Info& before);

// Fills the launchers of this folder's windows.
void Install_Visits_Launchers();

}  // namespace Module_Visits
