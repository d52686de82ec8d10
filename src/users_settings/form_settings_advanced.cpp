/*
 * Edits two delays, the waiting room's ID and password, and the login password. The constructor
 * fills the boxes from State().Settings and the separately stored login password. Save() validates
 * everything first, then updates the delays, the waiting room and the login password in that
 * order, and writes the settings once at the end. The two passwords may each need a call to the
 * service, and a refusal of one does not stop the rest from being saved.
 */
#include "users_settings/form_settings_advanced.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "ui_common/form_controls.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"
#include "web_client/module_call_server.h"

namespace {

// Creates a named line edit owned by the parent; a password box shows masking characters instead
// of its text.
QLineEdit* Box(QWidget* parent, const char* name, bool password = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

Form_Settings_Advanced::Form_Settings_Advanced(QWidget* parent)
    : Settings_Page(parent, "Form_Settings_Advanced", "Advanced") {
    Text_Main_Look_For_Timer_Delay = Box(this, "Text_Main_Look_For_Timer_Delay");
    Text_MSG_Auto_Hide_Delay = Box(this, "Text_MSG_Auto_Hide_Delay");
    Text_W_Vostid = Box(this, "Text_W_Vostid");
    for (QLineEdit* number :
         {Text_Main_Look_For_Timer_Delay, Text_MSG_Auto_Hide_Delay, Text_W_Vostid})
        Module_Fun::Number_Box(number);
    Text_W_PW = Box(this, "Text_W_PW", true);
    Text_Login_PW = Box(this, "Text_Login_PW", true);
    Label16 = Module_Users::Make_Link(this, QStringLiteral("Label16"), QStringLiteral("RESET"));
    Add_Row("'look for' timer delay:", Text_Main_Look_For_Timer_Delay, "(10 - 2000 ms)");
    Add_Row("Messages auto hide delay:", Text_MSG_Auto_Hide_Delay, "(1500 - 10000 ms)");
    Add_Row("Waiting room Vost-ID:", Text_W_Vostid);
    Add_Row("Waiting room password:", Text_W_PW);
    // Add_Row() has just appended the password row, so it is the last one and rowCount() - 1 is
    // its index. The row has no hint, which leaves column 2 free for the link. This must stay
    // ahead of the next Add_Row() call, or the link would land in the login row.
    Grid->addWidget(Label16, Grid->rowCount() - 1, 2);
    Add_Row("Login password:", Text_Login_PW);
    Finish_Rows();
    connect(Label16, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Reset_Waiting_Room(); }); });

    // Runs this class's override even inside the constructor, so Label16 has to exist by now.
    Translate_Form();
    const Practice_Settings& s = State().Settings;
    Text_Main_Look_For_Timer_Delay->setText(QString::number(s.main_look_for_timer_delay));
    Text_MSG_Auto_Hide_Delay->setText(QString::number(s.msg_auto_hide_delay));
    Text_W_Vostid->setText(s.w_vost_id);
    Text_W_PW->setText(s.w_pw);
    // The call also reports through the flag whether the stored password could not be read; Save()
    // needs that to tell such an empty box from one the user emptied.
    Text_Login_PW->setText(Module_Settings_Pages::Login_PW(&Login_PW_Unreadable));
}

void Form_Settings_Advanced::Translate_Form() {
    Settings_Page::Translate_Form();
    Label16->setText(Module_LNG::Translate(QStringLiteral("RESET")));
}

// Fills the boxes only; nothing is stored until Save(). Because the ID box then holds the
// practice's own vostid, Save() takes the branch that sends the password to the service. An answer
// starting with "error:" leaves both boxes as they were.
void Form_Settings_Advanced::Reset_Waiting_Room() {
    Module_Users::Set_Busy(true);
    const QString answer = Module_Call_Server::Waiting_Get_PW();
    Module_Users::Set_Busy(false);
    if (answer.startsWith(QLatin1String("error:"))) {
        Module_Users::Show_Message(QStringLiteral("Error,"), {answer}, 2);
        return;
    }
    Text_W_Vostid->setText(State().Settings.vostid);
    Text_W_PW->setText(answer);
}

void Form_Settings_Advanced::Save() {
    namespace P = Module_Settings_Pages;
    // The adjusted texts go back into the boxes first, so the user sees the values that are stored
    // further down, even when a later check refuses the save.
    Text_Main_Look_For_Timer_Delay->setText(
        P::Look_For_Delay_Text(Text_Main_Look_For_Timer_Delay->text()));
    Text_MSG_Auto_Hide_Delay->setText(P::Auto_Hide_Delay_Text(Text_MSG_Auto_Hide_Delay->text()));
    const QString login = Text_Login_PW->text();
    // Both refusals return before State().Settings is touched and before the first service call.
    if (!Module_Fun::Is_Valid_Identifier(login)) {
        Module_Users::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("Upload password is not valid."),
                                    QStringLiteral("Use only english letters with numbers.")},
                                   2);
        return;
    }
    const QString room = Text_W_Vostid->text();
    const QString room_pw = Text_W_PW->text();
    // Stored as typed, so nothing may close their element.
    if (P::Has_Angle_Bracket(room) || P::Has_Angle_Bracket(room_pw)) {
        Module_Users::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("The waiting room Vost-ID and password "
                                                   "cannot contain \"<\" or \">\".")},
                                   2);
        return;
    }
    Practice_Settings& s = State().Settings;
    s.main_look_for_timer_delay = P::Whole_Number(Text_Main_Look_For_Timer_Delay->text());
    s.msg_auto_hide_delay = P::Whole_Number(Text_MSG_Auto_Hide_Delay->text());

    Module_Users::Set_Busy(true);
    // A room other than the practice's own is only stored here, without a call to the service.
    // With vostid "1234", the entry "5678" is stored directly, while " 1234" trims to an equal ID
    // and goes through Waiting_Set_PW().
    if (room.trimmed() != s.vostid) {
        s.w_vost_id = room;
        s.w_pw = room_pw;
    } else {
        const QString answer = Module_Call_Server::Waiting_Set_PW(room_pw);
        // The ID and password change together, and only after the service answers "0"; otherwise
        // the old pair stays in the settings.
        if (answer == QLatin1String("0")) {
            s.w_vost_id = room;
            s.w_pw = room_pw;
        } else {
            Module_Users::Set_Busy(false);
            // No answer at all means no connection; an empty box would say nothing.
            const QString shown =
                answer.isEmpty() ? QStringLiteral("error: no internet connection") : answer;
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vostrika"), shown, QMessageBox::Ok,
                            this);
            // Plain text keeps the service's answer from being interpreted as rich text.
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    }
    // A stored password this computer cannot open is never replaced by an empty one.
    if (!(Login_PW_Unreadable && login.isEmpty())) {
        // The service goes first and the local copy follows only on "0", so a refused password
        // does not replace the stored one. No comparison is made with the old value, so an
        // unchanged password is sent too.
        const QString answer = Module_Call_Server::Set_Login_PW(login);
        if (answer == QLatin1String("0")) {
            (void)P::Store_Login_PW(login);
        } else {
            Module_Users::Set_Busy(false);
            Module_Users::Show_Message(
                QStringLiteral("Error,"),
                {QStringLiteral("The login password cannot be set because:"), answer}, 2);
        }
    }
    const bool written = P::Write_Settings();
    Module_Users::Set_Busy(false);
    // A failed write leaves the window open for another try, with the busy state already ended.
    if (!written) return;
    Module_Fun::Load_Info_Settings();
    accept();
}

namespace Module_Users {

void Show_Settings_Advanced() {
    Form_Settings_Advanced window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
