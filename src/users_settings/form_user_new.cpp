#include "users_settings/form_user_new.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "ui_common/form_controls.h"
#include "ui_common/window_launchers.h"
#include "users_settings/form_users_common.h"
#include "users_settings/module_check_email.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/module_call_server.h"

namespace {
const char* const Caption_Texts[] = {
    "Username:", "Email:",    "Email authentication code:", "Mobile number:",
    "Password:", "Language:", "Default database:"};
}  // namespace

Form_User_New::Form_User_New(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_User_New"));
    setModal(true);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(260);
        return e;
    };
    const auto hidden_label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
        return l;
    };
    Text_Name = edit("Text_Name");
    Text_Email = edit("Text_Email");
    Text_Email_Confirm = edit("Text_Email_Confirm");
    Text_Mobile = edit("Text_Mobile");
    // The code is the program's own digits; the number is dialled by the message services.
    for (QLineEdit* number : {Text_Email_Confirm, Text_Mobile}) Module_Fun::Number_Box(number);
    Text_Password = edit("Text_Password");
    Text_Password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {Text_Name, Text_Email}) e->installEventFilter(this);
    Image_Info_Name = new QLabel(this);
    Image_Info_Name->setObjectName(QStringLiteral("Image_Info_Name"));
    Image_Info_Name->setFixedSize(20, 20);
    Image_Info_Name->setCursor(Qt::PointingHandCursor);
    Image_Info_Name->installEventFilter(this);
    Label_Email_Auth = Module_Users::Make_Link(this, QStringLiteral("Label_Email_Auth"),
                                               QStringLiteral("Send authentication code"));
    Image_ver = new QLabel(this);
    Image_ver->setObjectName(QStringLiteral("Image_ver"));
    Image_ver->setFixedSize(20, 20);
    Combo_LNG = new QComboBox(this);
    Combo_LNG->setObjectName(QStringLiteral("Combo_LNG"));
    Label_LNG = hidden_label("Label_LNG", QStringLiteral("en"));
    Label_DB_Default = Module_Users::Make_Link(this, QStringLiteral("Label_DB_Default"),
                                               QStringLiteral("Default databse"));
    Label_DB_Default_IN = hidden_label("Label_DB_Default_IN", QString());
    Label_PIN = hidden_label("Label_PIN", QString());
    Button_Ok = Module_Users::Make_Ok_Button(this, QStringLiteral("Create"));
    Label_Ok = Button_Ok.Label;

    auto* grid = new QGridLayout(this);
    for (const char* text : Caption_Texts) {
        auto* caption = new QLabel(QString::fromLatin1(text), this);
        caption->setTextFormat(Qt::PlainText);
        Captions << caption;
    }
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(Text_Name, 1);
    name_row->addWidget(Image_Info_Name);
    auto* auth_row = new QHBoxLayout;
    auth_row->addWidget(Image_ver);
    auth_row->addWidget(Label_Email_Auth, 1);
    grid->addWidget(Captions[0], 0, 0);
    grid->addLayout(name_row, 0, 1);
    grid->addWidget(Captions[1], 1, 0);
    grid->addWidget(Text_Email, 1, 1);
    grid->addLayout(auth_row, 2, 1);
    grid->addWidget(Captions[2], 3, 0);
    grid->addWidget(Text_Email_Confirm, 3, 1);
    grid->addWidget(Captions[3], 4, 0);
    grid->addWidget(Text_Mobile, 4, 1);
    grid->addWidget(Captions[4], 5, 0);
    grid->addWidget(Text_Password, 5, 1);
    grid->addWidget(Captions[5], 6, 0);
    grid->addWidget(Combo_LNG, 6, 1);
    grid->addWidget(Captions[6], 7, 0);
    grid->addWidget(Label_DB_Default, 7, 1);
    grid->addWidget(Button_Ok.Shape, 8, 0, 1, 2, Qt::AlignHCenter);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(Combo_LNG, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < List_Lng_Code.size()) Label_LNG->setText(List_Lng_Code[index]);
    });
    connect(Label_Email_Auth, &QPushButton::clicked, this, [this] {
        (void)Module_Call_Server::Send_Email_Auth_Code(Text_Email->text(), Label_PIN->text());
    });
    connect(Label_DB_Default, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Choose_DB(); }); });
    connect(Label_Ok, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Create(); }); });

    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("verified"), Image_ver, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("info"), Image_Info_Name, back);
    // Taken at every opening: a window closed without creating leaves the number used.
    Label_PIN->setText(Module_Fun::New_IN(QStringLiteral("user id")));
    QStringList names;
    Module_Users::Language_Lists(names, List_Lng_Code);
    Combo_LNG->addItems(names);
    Combo_LNG->setCurrentIndex(-1);
}

void Form_User_New::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("New user")));
    for (int i = 0; i < Captions.size(); ++i)
        Captions[i]->setText(Module_LNG::Translate(QString::fromLatin1(Caption_Texts[i])));
    Label_Email_Auth->setText(Module_LNG::Translate(QStringLiteral("Send authentication code")));
    if (Label_DB_Default_IN->text().isEmpty())
        Label_DB_Default->setText(Module_LNG::Translate(QStringLiteral("Default databse")));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Create")));
}

bool Form_User_New::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == Text_Name || watched == Text_Email)) {
        auto* box = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (watched == Image_Info_Name && event->type() == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, [] {
            Module_Users::Show_Message(
                QStringLiteral("Name for the new user:"),
                {QStringLiteral("The name must be in English exclusively"),
                 QStringLiteral("Allows the use of numbers and the _ symbol."),
                 QStringLiteral("The use of other symbols or signals is not permitted.")},
                3);
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form_User_New::Choose_DB() {
    const Window_Launchers& windows = Launchers();
    const int index = windows.Form_Sel_DB ? windows.Form_Sel_DB() : -1;
    if (index == -1) return;
    const QString access = Module_DB::DB_Access_By_Index(index, State().User.PIN);
    if (access == QLatin1String("none")) {
        Module_Users::Show_Message(
            QStringLiteral("Access denied,"),
            {QStringLiteral(
                "You do not have permission to access this database, so you cannot set it as "
                "the default.")},
            2);
        return;
    }
    if (access != QLatin1String("part") && access != QLatin1String("full")) return;
    Label_DB_Default_IN->setText(Module_DB::DB_Pin_By_Index(index));
    Label_DB_Default->setText(Module_DB::DB_Name_By_Index(
        Module_DB::DB_Index_By_Pin(Label_DB_Default_IN->text()).toInt()));
}

void Form_User_New::Create() {
    const auto refuse = [](const char* title, const char* line) {
        Module_Users::Show_Message(QString::fromLatin1(title),
                                   {QString::fromLatin1(line), QStringLiteral("Try again.")}, 2);
    };
    const QString name = Text_Name->text();
    // Empty, over-long or non-English names are refused.
    if (name.isEmpty() || name.size() > Max_Name_Length || !Module_Fun::Is_Valid_Identifier(name)) {
        return refuse("Invalid name", "The name you entered does not meet the required standards.");
    }
    const QString email = Text_Email->text();
    // The address is stored as it is typed, so a display name in angle brackets cannot go in.
    if (!Module_Check_Email::Is_Email_Valid(email) || email.contains(QLatin1Char('<')) ||
        email.contains(QLatin1Char('>'))) {
        return refuse("Invalid email",
                      "The email you entered does not meet the required standards.");
    }
    const QString pin = Label_PIN->text();
    if (Text_Email_Confirm->text() != Module_Users::Email_Auth_Code(email, pin)) {
        Module_Users::Show_Message(
            QStringLiteral("Invalid authentication code"),
            {QStringLiteral("The authentication code you entered does not correct."),
             QStringLiteral("Open the inbox of your email account and type the code."),
             QStringLiteral("If the code does not arrive, click 'Send Authentication Code'")},
            2);
        return;
    }
    const QString mobile = Text_Mobile->text();
    if (mobile.contains(QLatin1Char('<')) || mobile.contains(QLatin1Char('>'))) {
        return refuse("Invalid mobile number",
                      "The mobile number you entered does not meet the required standards.");
    }
    const QString password = Text_Password->text();
    const QString pwh =
        password.isEmpty() ? QString() : Module_Hash::Hash_Text(password, QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Module_Users::Save_User(
        pin, true,
        Module_Users::New_User_Profile(name, email, mobile, pwh, Label_DB_Default_IN->text(),
                                       Label_LNG->text()));
    QApplication::restoreOverrideCursor();
    if (result != 0) {
        Module_Users::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("An unexpected error occurred during the process of creating the new "
                            "user profile.")},
            2);
        return;
    }
    QStringList done = {QStringLiteral("The new user profile has been created successfully.")};
    // Offline the profile is written here; the notice then stays until it is read.
    const bool waits = Module_Users::Profile_Upload_Waits(pin);
    if (waits) done << Module_Call_Server::Info_Waiting_Text();
    Module_Users::Show_Message(QStringLiteral("Done,"), done, 1,
                               waits ? 0 : State().Settings.msg_auto_hide_delay);
    accept();
}

namespace Module_Users {

void Show_User_New() {
    Form_User_New window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
