#include "main_window/form_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "main_window/form_helpers.h"
#include "main_window/main_window_state.h"
#include "main_window/module_noti.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/patient_file_windows.h"
#include "procedures/procedures_windows.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/users_state.h"
#include "visits/visits_state.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace Module_Start {

namespace {

int Message_Box(const QString& title, const QString& text, int icon, int auto_close_ms) {
    using Module_LNG::Translate;
    return Module_Fun::Show_MSG(
        title, text, icon, QStringLiteral("Vostrika"),
        Translate(QStringLiteral("For more information click here")), QString(), QColor(0, 0, 128),
        0, Translate(QStringLiteral("Ok")), QColor(0, 0, 192), QColor(255, 255, 255), QString(),
        QColor(0, 0, 192), QColor(255, 255, 255), QString(), QColor(0, 0, 192),
        QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255), auto_close_ms);
}

}  // namespace

void Install_Program_Services() {
    Module_Fun::Install_Plain_Message();

    Core_Hooks& core = Hooks();
    // The start-up's one moment with the service: the key renewed, then what waited for a
    // connection (profiles, database info files) sent with it.
    core.Change_Upload_PW = [] {
        const bool renewed = Module_Call_Server::Change_Upload_PW();
        Module_Call_Server::Send_Waiting_Info();
        return renewed;
    };
    core.Set_Look_For_Timer_Delay = [](int ms) { Main_State().Look_For_Timer_Delay = ms; };

    Web_Client_State& web = Web_State();
    web.Warning_Box = [](const QString& text) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Vostrika"), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText(Module_LNG::Translate(QStringLiteral("Ok")));
        if (Module_LNG::LNG_Right_To_Left()) box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    };
    web.Show_MSG = [](const QString& title, const QString& text, int icon, int auto_close_ms) {
        (void)Message_Box(title, text, icon, auto_close_ms);
    };
    web.Wait_Cursor = [](bool busy) { Main_Forms::Busy(busy); };
    web.Save_Info_Settings = [] { return Module_Fun::Save_Info_Settings(); };
    web.Open_DB_Id = [] { return Module_DB::Current_DB().DB_Pin; };

    Patient_DB_State& db = Module_DB::DB_State();
    db.Show_Input_Box = [](const QString& title, const QString& text, const QString& start,
                           const QString& cancel_value, const QString& caption, const QString& ok,
                           const QString& cancel, int height) {
        return Module_Fun::Show_Input_Box(QApplication::activeWindow(), title, text, cancel_value,
                                          start, caption, ok, cancel, height);
    };
    db.Show_MSG = Message_Box;
    // A notification of the database: its kind is our key, its click mode our kind.
    db.Noti_Add = [](int key, const QString& text, bool, const QString& icon, const QString& colour,
                     int click_mode, const QString& action, const QString&, bool, bool force_add) {
        Module_Noti::Noti_Add(key, text, icon, colour, QString::number(click_mode), action,
                              force_add);
    };

    Ui_State().DB_Folder = [] { return Module_DB::Current_DB().DB_Folder; };
    Module_Users::Install_Users_Hooks();
    Module_Profile::Install_Patient_File_Windows();
    Module_Profile::Install_Patient_Profile_Window();
    Module_Profile::Window_Hooks().Busy = [](bool on) { Main_Forms::Busy(on); };
    Procedures_Windows::Install();
    Module_Visits::Install_Visits_Launchers();
    Module_Users::Settings_Windows().Program_Version = Own_Version;
}

}  // namespace Module_Start
