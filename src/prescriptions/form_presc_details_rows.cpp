/*
 * Two modal row editors, one for a weight range with its usage and one for a contraindication with
 * its reason. Each constructor keeps the incoming row in Result, splits it at the semicolons and
 * shows the stored fields decoded and translated. Ok has Module_Med_Details build the new row and
 * replaces Result just when the entries are accepted, so a refused or cancelled edit still leaves
 * the original row to return. The static Edit functions run a dialog from start to end and hand
 * back whatever Result holds.
 */
#include "prescriptions/form_presc_details_rows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/med_details.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"

using Module_LNG::Translate;
namespace F = Module_Presc_Forms;
namespace D = Module_Med_Details;

namespace {

// Short rows are allowed: an empty row splits into one empty string, so asking for field 1 or 2
// gives empty text instead of reading past the end of the list.
QString Field(const QStringList& parts, int i) {
    return i < parts.size() ? parts[i] : QString();
}

// Decoding has to come first, since the translation works on the plain text. Ok passes on what the
// box shows, so the translated wording is what reaches Usage_Row or Contra_Row.
QString Shown(const QString& stored) {
    return Translate(Module_Base64::Base64_Decode(stored));
}

void Dialog_Look(QDialog* d, const char* name) {
    d->setObjectName(QString::fromLatin1(name));
    d->setModal(true);
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    d->setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
}

QLineEdit* Box(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(280);
    F::Select_All_On_Focus(e);
    return e;
}

}  // namespace

Form_Presc_Details_Usage::Form_Presc_Details_Usage(const QString& row, QWidget* parent)
    : QDialog(parent), Result(row) {
    Dialog_Look(this, "Form_Presc_Details_Usage");
    const QStringList f = row.split(QLatin1Char(';'));
    Text_From = Box(this, "Text_From", Field(f, 0));
    Text_To = Box(this, "Text_To", Field(f, 1));
    for (QLineEdit* weight : {Text_From, Text_To})
        Module_Fun::Number_Box(weight, Module_Fun::Box_Reads::Decimals);
    Text_Usage = Box(this, "Text_Usage", Shown(Field(f, 2)));
    const auto ok = F::Ok_Button(this, "Label_Ok", "Ok");
    Label_Ok = ok.Label;
    auto* form = new QFormLayout;
    form->addRow(F::Caption(this, "Label1", "From (kg):"), Text_From);
    form->addRow(F::Caption(this, "Label2", "To (kg):"), Text_To);
    form->addRow(F::Caption(this, "Label3", "Usage:"), Text_Usage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_Details_Usage::Ok);
    Module_Fun::Escape_And_Enter(this, [this] { Ok(); });
    Translate_Form();
}

void Form_Presc_Details_Usage::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Usage"));
}

void Form_Presc_Details_Usage::Ok() {
    // The bounds are checked as typed, before a row is built. On a fault the dialog stays open
    // with Result untouched, so the user can correct the entry or still cancel.
    const D::Usage_Fault fault = D::Check_Usage(Text_From->text(), Text_To->text());
    if (fault != D::Usage_Fault::None) {
        F::Message(QStringLiteral("Invalid value,"), D::Usage_Message(fault), 2);
        return;
    }
    Result = D::Usage_Row(Text_From->text(), Text_To->text(), Text_Usage->text());
    accept();
}

QString Form_Presc_Details_Usage::Edit(QWidget* owner, const QString& row) {
    Form_Presc_Details_Usage dialog(row, owner);
    // The result code of exec is not needed, because Result already differs between a confirmed
    // and a cancelled dialog.
    dialog.exec();
    return dialog.Row();
}

Form_Presc_Details_Contra::Form_Presc_Details_Contra(const QString& row, QWidget* parent)
    : QDialog(parent), Result(row) {
    Dialog_Look(this, "Form_Presc_Details_Contra");
    const QStringList f = row.split(QLatin1Char(';'));
    // The reason is the second field of the row although its box is made first; the condition,
    // field 0, goes into the combo below.
    Text_Reason = Box(this, "Text_Reason", Shown(Field(f, 1)));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Without this, Enter in an editable combo would add the typed text to the list; Ok reads a
    // typed condition through currentText instead.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(280);
    const Class_My_List& diseases = State().Settings.Disease_List;
    // The disease names are plain text, so they are translated without the decoding that the row's
    // own fields need.
    for (int i = 0; i < diseases.ListCount(); ++i) Combo1->addItem(Translate(diseases.List(i)));
    // This must follow the filling: the first item added to an empty combo becomes current and
    // would overwrite the condition in the edit field.
    Combo1->setEditText(Shown(Field(f, 0)));
    F::Select_All_On_Focus(Combo1);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Ok");
    Label_Ok = ok.Label;
    auto* form = new QFormLayout;
    form->addRow(F::Caption(this, "Label2", "Contraindications:"), Combo1);
    form->addRow(F::Caption(this, "Label3", "Reason:"), Text_Reason);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The reason comes first and holds the focus when the dialog opens.
    setTabOrder(Text_Reason, Combo1);
    Text_Reason->setFocus();
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_Details_Contra::Ok);
    Module_Fun::Escape_And_Enter(this, [this] { Ok(); });
    Translate_Form();
}

void Form_Presc_Details_Contra::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Contraindications"));
}

void Form_Presc_Details_Contra::Ok() {
    const QString row = D::Contra_Row(Combo1->currentText(), Text_Reason->text());
    // An empty result is how Contra_Row refuses an entry, so it must not be stored as the row.
    if (row.isEmpty()) {
        F::Error(QStringLiteral("Contraindications and reason should be entered."));
        return;
    }
    Result = row;
    accept();
}

QString Form_Presc_Details_Contra::Edit(QWidget* owner, const QString& row) {
    Form_Presc_Details_Contra dialog(row, owner);
    dialog.exec();
    return dialog.Row();
}
