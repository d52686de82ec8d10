#include "messaging/form_sel_sms_template.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/form_helpers.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

Form_Sel_SMS_Template::Form_Sel_SMS_Template(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_SMS_Template"));
    setModal(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Label_Text = new QLabel(this);
    Label_Text->setObjectName(QStringLiteral("Label_Text"));
    Label_Text->setTextFormat(Qt::PlainText);
    Label_Text->setWordWrap(true);
    Label_Text->setMinimumSize(320, 80);
    Label_Text->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    const Module_Users::Picture_Button ok =
        Module_Users::Make_Ok_Button(this, QStringLiteral("Select"));
    Label_Ok = ok.Label;
    // Enter selects, whichever control has the focus.
    Label_Ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Combo1);
    layout->addWidget(Label_Text, 1);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    Translate_Form();

    // A template the program wrote (the demo's) is stored in English and offered, and sent,
    // in the user's language; one typed by staff has no entry and stays as typed.
    const Current_User& u = State().User;
    for (int i = 0; i < u.Message_Template_Titles.ListCount(); ++i)
        Combo1->addItem(Module_LNG::Translate(u.Message_Template_Titles.List(i)),
                        Module_LNG::Translate(u.Message_Template_Texts.List(i)));
    const auto show = [this] { Label_Text->setText(Combo1->currentData().toString()); };
    connect(Combo1, &QComboBox::currentIndexChanged, this, show);
    show();
    connect(Label_Ok, &QPushButton::clicked, this, [this] {
        Chosen = Combo1->currentIndex() < 0 ? QString() : Combo1->currentData().toString();
        accept();
    });
}

void Form_Sel_SMS_Template::Translate_Form() {
    setWindowTitle(QStringLiteral("Select template"));
    Module_Forms::Translate_Form(this);
}

namespace Module_Fun {

std::optional<QString> Select_SMS_Template(QWidget* owner) {
    if (State().User.Message_Template_Titles.ListCount() == 0) {
        // Nothing to pick: say where templates are made instead of an empty list.
        Module_Forms::Show_Message(
            QStringLiteral("There are no templates yet."),
            {QStringLiteral("Add message templates in the user settings, under "
                            "\"Edit messages templates\".")},
            4);
        return std::nullopt;
    }
    Form_Sel_SMS_Template picker(owner);
    (void)Module_Forms::Show_Modal(picker);
    return picker.Chosen;
}

}  // namespace Module_Fun
