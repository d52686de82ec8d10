#pragma once

#include <QString>

class QWidget;

// The patient windows as the rest of the program reaches them.
namespace Module_Profile {

// A new patient: a record appended, its identity editor (filled from the registration text
// when given), then its patient file window and, when the user's automatic messages are
// on, the new-patient message. 0 when the patient was kept, -1 when nothing was created
// (the record is dropped when the editor left first name, gender and birth date empty).
int New_Patient(QWidget* owner, const QString& prefill);

// Closes the windows above the main window, the active one first; ends at the main window,
// or after a pass in which a window would not close.
void Unload_Active_Forms();

// Fills the launchers and hooks of the patient windows; called once at start (and by the
// window tests after resetting the state).
void Install_Patient_File_Windows();

}  // namespace Module_Profile
