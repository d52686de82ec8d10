/*
 * Runs the creation of a new patient from record to opened file, and closes the windows above the
 * main one on request. New_Patient adds a record, lets the identity editor fill it, and then keeps
 * or drops it by what the record holds. The table can change while a window is open, so the PIN is
 * carried through and slots are looked up afresh. Install_Patient_File_Windows must run before the
 * launchers and hooks can reach these functions.
 */
#include "patient_file/patient_file_windows.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/module_profile_ops.h"
#include "ui_common/window_launchers.h"

namespace Module_Profile {

namespace {

bool Is_Main_Name(const QString& name) {
    return name.compare(QLatin1String("Form_Main"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Form_Main_Start"), Qt::CaseInsensitive) == 0;
}

QWidget* Active_Window() {
    // A modal window blocks input to the others, so it has to be closed first.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void Clear_Main_Search() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Only Form_Main is searched here, and its name must match in case, unlike in
        // Is_Main_Name.
        if (top->objectName() != QLatin1String("Form_Main")) continue;
        if (auto* search = top->findChild<QLineEdit*>(QStringLiteral("Text_LookFor")))
            search->clear();
    }
}

}  // namespace

int New_Patient(QWidget* owner, const QString& prefill) {
    if (Module_DB::Check_Flash_Device(true) != 0) return -1;
    const QString pin = Add_New_Patient_Record();
    if (pin.isEmpty()) {
        const auto& box = Module_DB::DB_State().Show_MSG;
        QString text = Module_LNG::Translate(
            QStringLiteral("No new patient number could be made, nothing was added."));
        // The reason, when there is one, goes on a second line and is translated separately from
        // the main sentence.
        if (const QString why = Module_Fun::Last_New_IN_Error(); !why.isEmpty())
            text += QStringLiteral("\r\n") + Module_LNG::Translate(why);
        if (box) (void)box(Module_LNG::Translate(QStringLiteral("Error,")), text, 2, 0);
        return -1;
    }
    (void)Open_Patient_ID(pin, owner, prefill);
    // The table may have been read again meanwhile; the new record is found by its PIN.
    if (Patient_Index_By_PIN(pin) == QLatin1String("-1")) return -1;
    // The record's content decides, not the editor's return value: one filled field of the three
    // keeps the patient.
    if (Is_Empty_New_Patient(pin)) {
        (void)Drop_Patient(pin);
        return -1;
    }
    const Window_Launchers& open = Launchers();
    if (open.Open_Patient_Profile)
        open.Open_Patient_Profile(pin, QStringLiteral("-1"), false, false);
    const Current_User& user = State().User;
    // Looked up again because opening the profile may have changed the table; the message window
    // and the template take a slot, not a PIN.
    const QString slot = Patient_Index_By_PIN(pin);
    if (user.Auto_Messages_Enabled && open.Open_Message_Window && slot != QLatin1String("-1"))
        open.Open_Message_Window(
            slot, -1, QString(),
            Module_Fun::Fill_Template(user.Auto_Message_New_Patient, slot.toInt(), -1), false);
    return 0;
}

void Unload_Active_Forms() {
    // Each window closes once at most, so the passes end.
    for (int pass = 0; pass < 1000; ++pass) {
        // Asked anew in each pass, since closing one window brings up the next. With a dialog over
        // an editor over the main window, two passes close them and the third stops at the main
        // window.
        QWidget* active = Active_Window();
        if (!active || Is_Main_Name(active->objectName())) return;
        if (auto* dialog = qobject_cast<QDialog*>(active))
            dialog->reject();
        else
            active->close();
        // A window that would not close ends the operation.
        if (active->isVisible()) return;
    }
}

void Install_Patient_File_Windows() {
    // Assigning the same pointers again changes nothing, so a repeated call does no harm.
    Launchers().New_Patient = &New_Patient;
    Profile_Window_Hooks& hooks = Window_Hooks();
    hooks.Unload_Active_Forms = &Unload_Active_Forms;
    hooks.Clear_Search = &Clear_Main_Search;
}

}  // namespace Module_Profile
