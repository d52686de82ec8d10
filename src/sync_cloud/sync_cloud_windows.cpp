/*
 * Fills the shared launcher table with lambdas, so that code elsewhere can open these windows
 * without including their headers. Most entries build a dialog on the stack, hand it its data and
 * run it modally, so the call returns once the dialog has closed and its object is gone. Install
 * has to run before these entries are used.
 */
#include "sync_cloud/sync_cloud_windows.h"

#include <QApplication>

#include "core/app_state.h"
#include "core/module_lng.h"

#include "sync_cloud/form_account_recover.h"
#include "sync_cloud/form_backup.h"
#include "sync_cloud/form_backup_download.h"
#include "sync_cloud/form_backup_removed_profile.h"
#include "sync_cloud/form_cloud_storage.h"
#include "sync_cloud/form_patient_profile_hash.h"
#include "sync_cloud/form_patient_profile_recover.h"
#include "sync_cloud/form_patient_server_note.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/form_server_note.h"
#include "sync_cloud/form_share_link.h"
#include "sync_cloud/form_waitingroom_login.h"
#include "ui_common/window_launchers.h"

namespace Sync_Cloud_Windows {

void Install() {
    // Bound by reference, so the assignments below reach the shared table and not a copy.
    Window_Launchers& l = Launchers();
    l.Show_QR = [](const QString& text, const QString& title, const QString& description) {
        Module_QR::Show_QR(text, title, description);
    };
    l.Form_WaitingRoom_Login = [] {
        // The active window is looked up at each launch, not at installation; with none active the
        // dialog has no parent.
        Form_WaitingRoom_Login window(QApplication::activeWindow());
        window.exec();
    };
    l.Form_CloudStorage = [] {
        Form_CloudStorage window(QApplication::activeWindow());
        window.exec();
    };
    l.Form_Att_Share = [](QWidget* owner, const QString& in, const QString& ext,
                          const QString& file) {
        Form_Att_Share window(owner);
        // The data goes in before exec(), which does not return until the dialog closes.
        window.Set_Attachment(in, ext, file);
        window.exec();
    };
    l.Form_Patient_Profile_Recover = [](QWidget* owner, const QString& pin) {
        Form_Patient_Profile_Recover window(owner);
        window.Profile_Recover(pin);
        window.exec();
    };
    l.Form_Patient_Profile_Hash = [](QWidget* owner, const QString& pin) {
        Form_Patient_Profile_Hash window(owner);
        window.Set_Patient(pin);
        window.exec();
    };
    l.Form_Backup = [] {
        Form_Backup window(QApplication::activeWindow());
        window.exec();
    };
    l.Backup_Open_DB =
        [](const std::function<void(const QString& status)>& show_status,
           const std::function<void(const std::function<QString()>& status, bool taken)>&
               finished) { return Form_Backup::Run_Load_Backup(show_status, finished).Sending; };
    l.Form_Backup_Download = [] {
        Form_Backup_Download window(QApplication::activeWindow());
        window.exec();
    };
    l.Form_Backup_Removed_Profile = [](int db_index) {
        Form_Backup_Removed_Profile window(QApplication::activeWindow());
        // When Load returns false the dialog is dropped without ever being shown.
        if (window.Load(db_index)) window.exec();
    };
    l.Form_Server_Note = [] {
        Form_Server_Note window(QApplication::activeWindow());
        window.exec();
    };
    l.Form_Patient_Server_Note = [](QWidget* owner, const QString& pin) {
        Form_Patient_Server_Note window(owner);
        window.Load_Server_Note(pin);
        window.exec();
    };
    l.Form_Account_Recover = [](QWidget* owner, const QString& email) {
        // Before anyone logs in: it reads in the language last used here.
        bool finished = false;
        // The dialog is built inside the callback so that its construction, too, falls under the
        // last language. The outcome leaves through the captured local.
        Module_LNG::With_Last_Language([&] {
            Form_Account_Recover window(owner);
            window.Set_Email(email);
            // Finished() is asked only after an accepted close; a cancelled dialog gives false.
            finished = window.exec() == QDialog::Accepted && window.Finished();
        });
        return finished;
    };
}

}  // namespace Sync_Cloud_Windows
