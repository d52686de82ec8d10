#include "users_settings/form_about.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "users_settings/settings_launchers.h"

Form_About::Form_About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_About"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(32, 24, 32, 24);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(128, 128);
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignHCenter);
        return l;
    };
    Label1 = label("Label1", "VOSTRIKA");
    Label1->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    Label_Version = label("Label_Version", "00000");
    Label4 = label("Label4", "> System information");
    Label5 = label("Label5", "End-user license agreement");
    v->addWidget(Image1, 0, Qt::AlignHCenter);
    for (QLabel* l : {Label1, Label_Version, Label4, Label5}) v->addWidget(l);
    v->setSizeConstraint(QLayout::SetFixedSize);

    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("logo"), Image1,
                                   palette().color(QPalette::Window));
    const auto& version = Module_Users::Settings_Windows().Program_Version;
    Label_Version->setText(version ? version() : QString());
}

void Form_About::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("About")));
    Label4->setText(Module_LNG::Translate(QStringLiteral("> System information")));
    Label5->setText(Module_LNG::Translate(QStringLiteral("End-user license agreement")));
}

namespace Module_Users {

void Show_About() {
    Form_About window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
