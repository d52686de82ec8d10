#include "sync_cloud/sync_cloud_windows.h"

#include <QApplication>

#include "sync_cloud/form_cloud_storage.h"
#include "sync_cloud/form_patient_profile_hash.h"
#include "sync_cloud/form_patient_profile_recover.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/form_share_link.h"
#include "sync_cloud/form_waitingroom_login.h"
#include "ui_common/window_launchers.h"

namespace Sync_Cloud_Windows {

void Install() {
    Window_Launchers& l = Launchers();
    l.Show_QR = [](const QString& text, const QString& title, const QString& description) {
        Module_QR::Show_QR(text, title, description);
    };
    l.Form_WaitingRoom_Login = [] {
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
}

}  // namespace Sync_Cloud_Windows
