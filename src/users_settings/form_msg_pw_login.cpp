#include "users_settings/form_msg_pw_login.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_init.h"
#include "core/module_lng.h"
#include "ui_common/click_shield.h"
#include "users_settings/form_users_common.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"

Form_MSG_PW_Login::Form_MSG_PW_Login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_MSG_PW_Login"));
    setModal(true);
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating, false);

    Image_LOGO = new QLabel(this);
    Image_LOGO->setObjectName(QStringLiteral("Image_LOGO"));
    Image_LOGO->setFixedSize(64, 64);
    Label_Caption = new QLabel(QStringLiteral("Enter user password:"), this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setTextFormat(Qt::PlainText);

    Image_TXT = new QLabel(this);
    Image_TXT->setObjectName(QStringLiteral("Image_TXT"));
    Image_TXT->setFixedSize(280, 40);
    Text1 = new QLineEdit(Image_TXT);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setFrame(false);
    Text1->installEventFilter(this);
    auto* frame = new QHBoxLayout(Image_TXT);
    frame->setContentsMargins(10, 6, 10, 6);
    frame->addWidget(Text1);

    const Module_Users::Picture_Button button = Module_Users::Make_Picture_Button(
        this, QStringLiteral("Label2"), QStringLiteral("Image_BTN"), QString(), QSize(140, 40));
    Image_BTN = button.Image_Up;
    Label2 = button.Label;
    Label2->setText(QStringLiteral("Enter"));
    Label_Forget = Module_Users::Make_Link(this, QStringLiteral("Label_Forget"),
                                           QStringLiteral("Forget password?"));
    Label_Forget->hide();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Image_LOGO);
    top->addWidget(Label_Caption, 1);
    layout->addLayout(top);
    layout->addWidget(Image_TXT, 0, Qt::AlignHCenter);
    layout->addWidget(button.Shape, 0, Qt::AlignHCenter);
    layout->addWidget(Label_Forget, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Label2, &QPushButton::clicked, this, &Form_MSG_PW_Login::Confirm);
    Module_Fun::Shield_Clicks(this);
    // Later, so the reset window does not open inside the click's own delivery.
    connect(Label_Forget, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [] { Module_Users::Show_PW_Login_Auth(); }); });

    Translate_Form();
    const QColor white(255, 255, 255);
    Module_Users::Load_Icon(Image_LOGO, QStringLiteral("security.png"), white);
    Module_Users::Load_Icon(Image_BTN, QStringLiteral("btn.png"), white);
    Module_Users::Load_Icon(Image_TXT, QStringLiteral("TXT_MSG_PW_Login.png"), white);
    // The system's password character masks the box.
    const QString mask = State().Slot<Init_State>().Defaults.Password_Char;
    if (!mask.isEmpty())
        Text1->setStyleSheet(
            QStringLiteral("lineedit-password-character: %1;").arg(mask.at(0).unicode()));
    Text1->setFocus();
}

void Form_MSG_PW_Login::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    Label_Caption->setText(Module_LNG::Translate(Label_Caption->text()));
    Label2->setText(Module_LNG::Translate(QStringLiteral("Enter")));
    Label_Forget->setText(Module_LNG::Translate(QStringLiteral("Forget password?")));
}

void Form_MSG_PW_Login::Confirm() {
    Module_Users::Users().PW_Login_Result = Text1->text();
    accept();
}

void Form_MSG_PW_Login::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form_MSG_PW_Login::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Module_Users {

QString Show_PW_Login(const QString& caption, bool show_forget, const QString& preset) {
    Users().PW_Login_Result = preset;
    Form_MSG_PW_Login window(QApplication::activeWindow());
    if (!caption.isEmpty()) window.Label_Caption->setText(caption);
    window.Label_Forget->setVisible(show_forget);
    window.exec();
    return Users().PW_Login_Result;
}

}  // namespace Module_Users
