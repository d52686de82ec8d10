#include "users_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_settings.h"
#include "ui_common/form_msg.h"
#include "ui_test_support.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/users_state.h"
#include "web_client/web_client_state.h"

bool Wait_Until(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QTest::qWait(5);
    }
    return true;
}

Modal_Script::Modal_Script() : Timer(new QTimer) {
    QObject::connect(Timer, &QTimer::timeout, [this] { Tick(); });
    Timer->start(5);
}

Modal_Script::~Modal_Script() {
    delete Timer;
}

void Modal_Script::Then(const char* class_name, std::function<void(QWidget*)> action) {
    Queue.push_back({QByteArray(class_name), std::move(action)});
}

void Modal_Script::Password(const QString& text) {
    Then("Form_MSG_PW_Login", [text](QWidget* w) {
        auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
        QTest::keyClicks(prompt->Text1, text);
        QTest::keyClick(prompt->Text1, Qt::Key_Return);
    });
}

void Modal_Script::Password_Escape() {
    Then("Form_MSG_PW_Login", [](QWidget* w) {
        auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
        QTest::keyClicks(prompt->Text1, QStringLiteral("typed"));
        QTest::keyClick(prompt, Qt::Key_Escape);
    });
}

QStringList Modal_Script::Titles() const {
    QStringList titles;
    for (const Shown& s : Messages) titles << s.Title;
    return titles;
}

void Modal_Script::Tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == Busy) return;
    // A message box is read and closed unless the test queued an answer for it.
    const bool answer_box = !Queue.empty() && Queue.front().Class_Name == "Form_MSG";
    if (auto* box = qobject_cast<Form_MSG*>(w); box && !answer_box) {
        Messages.append({box->Label_Title->text(), box->Label_Text->text()});
        Busy = w;
        QTimer::singleShot(0, box, [this, box] {
            Busy = nullptr;
            box->reject();
        });
        return;
    }
    if (auto* prompt = qobject_cast<Form_MSG_PW_Login*>(w)) {
        // Once per showing.
        if (!prompt->property("seen").toBool()) {
            prompt->setProperty("seen", true);
            Prompts << prompt->Label_Caption->text() +
                           (prompt->Label_Forget->isVisibleTo(prompt) ? "+link" : "");
        }
    }
    if (Queue.empty() || !w->inherits(Queue.front().Class_Name.constData())) {
        Waiting_Ticks = w == Waiting ? Waiting_Ticks + 1 : 0;
        Waiting = w;
        if (Waiting_Ticks > 2000) {
            ADD_FAILURE() << "nothing was queued for the modal window "
                          << w->metaObject()->className();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
        return;
    }
    const Step step = Queue.front();
    Queue.pop_front();
    Busy = w;
    QTimer::singleShot(0, w, [this, w, step] {
        Busy = nullptr;
        step.Action(w);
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
    const QString data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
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
}

Users_Test::~Users_Test() {
    EXPECT_EQ(Script.Pending(), 0) << "a modal window the test expected never came";
}

QString Users_Test::F(const char* name, const QString& value) {
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(name), value);
}

void Users_Test::Put_Profile(const QString& pin, const QString& fields, const QString* suffix) {
    const QString text =
        "<file_type>user_info</file_type><file_version>1</file_version><contents>" + fields +
        "</contents>";
    const QString seal =
        Module_Hash::Hash_Text(text + (suffix ? *suffix : State().Settings.vostid), QString());
    Root.Put("users/" + pin + "/user_info.kv1", (text + "<hash>" + seal + "</hash>\r\n").toUtf8());
}

void Users_Test::Go_Offline() {
    Web_State().Probe_Address = QStringLiteral("http://127.0.0.1:1/");
}
