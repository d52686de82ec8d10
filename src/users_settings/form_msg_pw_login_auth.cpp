#include "users_settings/form_msg_pw_login_auth.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "ui_common/form_helpers.h"
#include "users_settings/form_users_common.h"
#include "users_settings/users_launchers.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

Form_MSG_PW_Login_Auth::Form_MSG_PW_Login_Auth(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_MSG_PW_Login_Auth"));
    setModal(true);
    setWindowTitle(QStringLiteral("Authentication code"));
    Label_Caption = new QLabel(QStringLiteral("Reset admin password"), this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    QFont bold = Label_Caption->font();
    bold.setBold(true);
    Label_Caption->setFont(bold);
    Label1 = new QLabel(QStringLiteral("Enter authentication code:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Image_TXT = new QLabel(this);
    Image_TXT->setObjectName(QStringLiteral("Image_TXT"));
    Image_TXT->setFixedSize(280, 40);
    Text1 = new QLineEdit(Image_TXT);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    auto* frame = new QHBoxLayout(Image_TXT);
    frame->setContentsMargins(10, 6, 10, 6);
    frame->addWidget(Text1);
    Label3 = new QLabel(QStringLiteral("What is authentication code?"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = Module_Users::Make_Link(this, QStringLiteral("Label4"),
                                     QStringLiteral("Send code again to admin email"));
    const Module_Users::Picture_Button button = Module_Users::Make_Picture_Button(
        this, QStringLiteral("Label2"), QStringLiteral("Image_BTN"), QString(), QSize(140, 40));
    Image_BTN = button.Image_Up;
    Label2 = button.Label;
    Label2->setText(QStringLiteral("Enter"));
    for (QLabel* l : {Label_Caption, Label1, Label3}) l->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Caption);
    layout->addWidget(Label1);
    layout->addWidget(Image_TXT, 0, Qt::AlignHCenter);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(button.Shape, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Label2, &QPushButton::clicked, this, &Form_MSG_PW_Login_Auth::Check_Code);
    connect(Label4, &QPushButton::clicked, this, [] {
        (void)Module_Call_Server::Send_Auth_Code();
        Module_Call_Server::Set_Wait_Cursor(false);
    });

    Translate_Form();
    const QColor white(255, 255, 255);
    Module_Users::Load_Icon(Image_BTN, QStringLiteral("btn.png"), white);
    Module_Users::Load_Icon(Image_TXT, QStringLiteral("TXT_MSG_PW_Login.png"), white);
}

void Form_MSG_PW_Login_Auth::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Authentication code")));
    Label_Caption->setText(Module_LNG::Translate(QStringLiteral("Reset admin password")));
    Label1->setText(Module_LNG::Translate(QStringLiteral("Enter authentication code:")));
    Label3->setText(Module_LNG::Translate(QStringLiteral("What is authentication code?")));
    Label4->setText(Module_LNG::Translate(QStringLiteral("Send code again to admin email")));
    Label2->setText(Module_LNG::Translate(QStringLiteral("Enter")));
}

void Form_MSG_PW_Login_Auth::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void Form_MSG_PW_Login_Auth::Check_Code() {
    const Practice_Settings& s = State().Settings;
    if (Module_Hash::Hash_Text(Text1->text(), QString()) != s.auth_code) {
        Module_Fun::Show_Plain_Message(QStringLiteral("authentication code not correct"));
        return;
    }
    // Not stored: the old password stays in force rather than one that is lost on exit.
    Module_Fun::Refused_Record_Field refused;
    if (!Module_Fun::Save_Settings_Change(
            [](Practice_Settings& live) { live.admin_hsh = Module_Fun::Initial_Admin_Hash(); },
            &refused)) {
        if (refused.Character.isEmpty())
            Module_Fun::Show_Plain_Message(
                Module_LNG::Translate(QStringLiteral("The settings file could not be written.")));
        else
            Module_Forms::Show_Settings_Not_Saved(refused);
        return;
    }
    accept();
}

namespace Module_Users {

void Show_PW_Login_Auth() {
    Form_MSG_PW_Login_Auth window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
