/*
 * Builds the surroundings of the user tests and the script that answers their modal windows. The
 * constructor points the settings at the service double, redirects message boxes into lists, then
 * fills the data root from the test data. The destructor fails a test whose queued steps were not
 * used up.
 */
#include "users_fixture.h"
#include "keyboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_settings.h"
#include "ui_test_support.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/users_state.h"
#include "web_client/web_client_state.h"

Users_Script::Users_Script() : Modal_Script(Unasked_Box::Reject) {
    Watch = [this](QWidget* w) {
        // Gives null for other kinds of window, which are then ignored.
        auto* prompt = qobject_cast<Form_MSG_PW_Login*>(w);
        // Once per showing.
        if (!prompt || prompt->property("seen").toBool()) return;
        // The mark sits on the window object, so a prompt built anew is recorded again, but one
        // object shown twice is not.
        prompt->setProperty("seen", true);
        Prompts << prompt->Label_Caption->text() +
                       (prompt->Label_Forget->isVisibleTo(prompt) ? "+link" : "");
    };
}

// The text is captured by value because the step runs later, after the caller's string may be
// gone.
void Users_Script::Password(const QString& text) {
    Then("Form_MSG_PW_Login", [text](QWidget* w) {
        auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
        ASSERT_TRUE(Keyboard::Focus(prompt->Text1));
        Keyboard::Type(text);
        Keyboard::Press(Qt::Key_Return);
    });
}

void Users_Script::Password_Escape() {
    Then("Form_MSG_PW_Login", [](QWidget* w) {
        auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
        ASSERT_TRUE(Keyboard::Focus(prompt->Text1));
        Keyboard::Type(QStringLiteral("typed"));
        Keyboard::Press(Qt::Key_Escape);
    });
}

Users_Test::Users_Test() {
    Practice_Settings& s = State().Settings;
    const Web_Service_Double::Service_State account = Service.Snapshot();
    s.vostid = account.Vostid;
    s.upload_pw = account.Upload_PW;
    s.email = QStringLiteral("owner@example.com");
    s.http_connect = 3000;
    s.http_receive = 3000;
    Service.Use_As_Server();
    Web_Client_State& web = Web_State();
    web.Probe_Address = Service.Base_Url();
    web.Warning_Box = [this](const QString& text) { Warnings << text; };
    web.Show_MSG = [this](const QString& title, const QString& text, int, int) {
        Web_Messages << title + "|" + text;
    };
    State().Plain_Message = [this](const QString& text) { Plain << text; };

    Install_Builtin_Theme(Root);
    // This variable has to name a folder with lng, files and icons in it.
    const QString data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    // QFile::copy does not create folders, so each one is made first.
    QDir().mkpath(Root.File("lng"));
    QFile::copy(data + "/lng/ar.kv1", Root.File("lng/ar.kv1"));
    QDir().mkpath(Root.File("files"));
    QFile::copy(data + "/files/install.kv1", Root.File("files/install.kv1"));
    QDir().mkpath(Root.File("icons"));
    const QDir icons(data + "/icons");
    for (const QString& f : icons.entryList(QDir::Files))
        QFile::copy(icons.filePath(f), Root.File("icons/" + f));
    QDir().mkpath(Root.File("users"));
    QDir().mkpath(Root.File("DB"));
    s.admin_hsh = Module_Fun::Initial_Admin_Hash();
    // The data root's range of numbers fixed, so that the user numbers the windows take, and
    // what is made of them (the e-mail authentication code), are the same at every run.
    EXPECT_TRUE(Module_Fun::Use_IN_Range(Fixed_IN_Range));
}

Users_Test::~Users_Test() {
    EXPECT_EQ(Script.Pending(), 0) << "a modal window the test expected never came";
}

QString Users_Test::F(const char* name, const QString& value) {
    // Both texts are filled in at once, so a "%1" inside the value stays as it is. F("pin",
    // "3001") gives <pin>3001</pin>.
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(name), value);
}

void Users_Test::Put_Profile(const QString& pin, const QString& fields, const QString* suffix) {
    const QString text =
        "<file_type>user_info</file_type><file_version>1</file_version><contents>" + fields +
        "</contents>";
    // The seal covers the text up to </contents> plus the suffix, but not the hash element itself.
    // A null suffix means the account's; an empty one is a different choice.
    const QString seal =
        Module_Hash::Hash_Text(text + (suffix ? *suffix : State().Settings.vostid), QString());
    Root.Put("users/" + pin + "/user_info.kv1", (text + "<hash>" + seal + "</hash>\r\n").toUtf8());
}

// Changes the probe address only, and lasts until the test sets it back.
void Users_Test::Go_Offline() {
    Web_State().Probe_Address = QStringLiteral("http://127.0.0.1:1/");
}
