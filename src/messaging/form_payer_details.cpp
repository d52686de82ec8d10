/*
 * Edits one payer's name and contacts in the practice settings. Set_Index must be called to choose
 * the payer and fill the boxes; until then the index is -1 and saving changes no payer. Save works
 * on a separate copy of the payer columns and closes the window only when that copy was stored.
 */
#include "messaging/form_payer_details.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/module_settings.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

Form_Payer_Details::Form_Payer_Details(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Payer_Details"));
    setModal(true);
    setWindowTitle(QStringLiteral("Payer details"));
    auto* form = new QFormLayout(this);
    // Takes the pointer by reference, so the member is set here and can be used by the lines that
    // follow.
    const auto box = [&](QLineEdit*& edit, const char* name, const char* caption) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(280);
        form->addRow(new QLabel(QString::fromLatin1(caption), this), edit);
        connect(edit, &QLineEdit::returnPressed, this, &Form_Payer_Details::Save);
    };
    box(Text_Name, "Text_Name", "Name:");
    box(Text_Mobile, "Text_Mobile", "Mobile:");
    box(Text_Telephone, "Text_Telephone", "Telephone:");
    box(Text_Email, "Text_Email", "Email:");
    // Has to come after the box calls, because the list copies the two pointers as they are now.
    for (QLineEdit* phone : {Text_Mobile, Text_Telephone}) Module_Fun::Number_Box(phone);
    const Module_Users::Picture_Button ok =
        Module_Users::Make_Ok_Button(this, QStringLiteral("Ok"));
    Label_Ok = ok.Label;
    form->addRow(ok.Shape);
    form->setAlignment(ok.Shape, Qt::AlignRight);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Payer_Details::Save);
    Translate_Form();
}

void Form_Payer_Details::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_Payer_Details::Set_Index(int index) {
    Label_Index = index;
    const Practice_Settings& s = State().Settings;
    // With three payers, indexes 0 to 2 fill the boxes, while -1 and 3 empty them, so no text of a
    // previously shown payer remains.
    const bool ok = index >= 0 && index < s.Payer_ID_List.ListCount();
    Text_Name->setText(ok ? s.Payer_Name_List.List(index) : QString());
    Text_Mobile->setText(ok ? s.Payer_Mobile_List.List(index) : QString());
    Text_Telephone->setText(ok ? s.Payer_Telephone_List.List(index) : QString());
    Text_Email->setText(ok ? s.Payer_Email_List.List(index) : QString());
}

void Form_Payer_Details::Save() {
    // The live settings are only read here. The edits go into the copy, and Copy_Payers is handed
    // on so that the same set of columns is carried over when saving.
    Practice_Settings edited;
    Module_Fun::Copy_Payers(State().Settings, edited);
    const int i = Label_Index;
    // The index is checked again against the copy just taken, as the columns may have changed
    // since Set_Index. When it is outside, the texts are skipped but the save below still runs.
    if (i >= 0 && i < edited.Payer_ID_List.ListCount()) {
        edited.Payer_Name_List.Set_List(i, Text_Name->text());
        edited.Payer_Mobile_List.Set_List(i, Text_Mobile->text());
        edited.Payer_Telephone_List.Set_List(i, Text_Telephone->text());
        edited.Payer_Email_List.Set_List(i, Text_Email->text());
    }
    if (Module_Forms::Save_Edited(edited, Module_Fun::Copy_Payers)) accept();
}
