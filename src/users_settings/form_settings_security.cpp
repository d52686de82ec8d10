#include "users_settings/form_settings_security.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"
#include "users_settings/users_launchers.h"
#include "web_client/module_call_server.h"

Form_Settings_Security::Form_Settings_Security(QWidget* parent)
    : Settings_Page(parent, "Form_Settings_Security", "Security") {
    Text_Login_PW = new QLineEdit(this);
    Text_Login_PW->setObjectName(QStringLiteral("Text_Login_PW"));
    Text_Login_PW->setEchoMode(QLineEdit::Password);
    Label_PW_Show = Module_Users::Make_Link(this, QStringLiteral("Label_PW_Show"),
                                            QStringLiteral("Click to set password"));
    Label2 = Module_Users::Make_Link(this, QStringLiteral("Label2"),
                                     QStringLiteral("Reset server access key"));
    Add_Row("Login password:", Text_Login_PW);
    Add_Row("Admin password:", Label_PW_Show);
    Grid->addWidget(Label2, Grid->rowCount(), 1);
    Finish_Rows();
    connect(Label_PW_Show, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Change_Admin_Password(); }); });
    connect(Label2, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Reset_Access_Key(); }); });

    Translate_Form();
    Set_PW(State().Settings.admin_hsh);
    Text_Login_PW->setText(Module_Settings_Pages::Login_PW(&Login_PW_Unreadable));
}

void Form_Settings_Security::Translate_Form() {
    Settings_Page::Translate_Form();
    Label2->setText(Module_LNG::Translate(QStringLiteral("Reset server access key")));
    Set_PW(Label_PW);
}

void Form_Settings_Security::Set_PW(const QString& digest) {
    Label_PW = digest;
    Label_PW_Show->setText(Module_LNG::Translate(digest.isEmpty()
                                                     ? QStringLiteral("Click to set password")
                                                     : QStringLiteral("Click to change password")));
}

void Form_Settings_Security::Change_Admin_Password() {
    const QString typed = Module_Users::Show_PW_Login(
        Module_LNG::Translate(QStringLiteral("Enter admin password")), false, QString());
    if (!typed.isEmpty()) Set_PW(Module_Hash::Hash_Text(typed, QString()));
}

void Form_Settings_Security::Reset_Access_Key() {
    using Module_Call_Server::Key_Renewal;
    Module_Users::Set_Busy(true);
    Key_Renewal how = Key_Renewal::Refused;
    (void)Module_Call_Server::Change_Upload_PW(&how);
    Module_Users::Set_Busy(false);
    switch (how) {
        case Key_Renewal::Renewed:
            Module_Users::Show_Message(QStringLiteral("Done,"), {}, 1);
            break;
        case Key_Renewal::Kept:
        case Key_Renewal::Not_Kept:
            break;  // the renewal said where the new key is
        case Key_Renewal::Still_Kept:
            // Another try would only trade the kept key for one more that cannot be written.
            Module_Call_Server::Show_Key_Still_Kept();
            break;
        case Key_Renewal::Not_Storable:
            Module_Users::Show_Message(
                QStringLiteral("Error,"),
                {QStringLiteral("The settings file cannot be written now, so the server access "
                                "key was not renewed.")},
                2);
            break;
        case Key_Renewal::Not_Reached:
        case Key_Renewal::Refused:
            Module_Users::Show_Message(QStringLiteral("Unexpected error,"),
                                       {QStringLiteral("Try again")}, 2);
            break;
    }
}

void Form_Settings_Security::Save() {
    Practice_Settings& s = State().Settings;
    s.admin_hsh = Label_PW;
    const QString login = Text_Login_PW->text();
    // A stored password this computer cannot open is never replaced by an empty one.
    if (!(Login_PW_Unreadable && login.isEmpty())) {
        const QString answer = Module_Call_Server::Set_Login_PW(login);
        if (answer == QLatin1String("0")) {
            (void)Module_Settings_Pages::Store_Login_PW(login);
        } else {
            Module_Users::Show_Message(
                QStringLiteral("Error,"),
                {QStringLiteral("The login password cannot be set because:"), answer}, 2);
        }
    }
    if (!Module_Settings_Pages::Write_Settings()) return;
    Module_Fun::Load_Info_Settings();
    Module_Users::Set_Busy(false);
    accept();
}

namespace Module_Users {

void Show_Settings_Security() {
    Form_Settings_Security window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
