/*
 * Lets the user pick one of the saved prescriptions of the current user. The constructor lists
 * them from State().User, and Import maps the selected row straight back to the same index in
 * Saved_Presc_Texts. Pick runs the dialog and returns the choice, which stays empty unless Import
 * accepted one.
 */
#include "prescriptions/form_presc_import.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "patient_db/module_fun_lookups.h"
#include "prescriptions/form_presc_common.h"
#include "ui_common/key_preview.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;

Form_Presc_Import::Form_Presc_Import(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc_Import"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog, QListWidget { background: #FAFAFA; }"));
    Label1 = F::Caption(this, "Label1", "Saved prescriptions:");
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedSize(420, 300);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Import");
    Label_Ok = ok.Label;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const Current_User& u = State().User;
    QStringList items;
    // Titles and texts are parallel lists, joined by index. Items must be added in this order with
    // none skipped, because Import uses the row number as the index of the saved text.
    for (int i = 0; i < u.Saved_Presc_Texts.ListCount(); ++i)
        items << u.Saved_Presc_Titles.List(i) + QStringLiteral(" : ") +
                     Module_Fun::Proc_List_Text(u.Saved_Presc_Texts.List(i), QString());
    Module_Visits::Fill_List(List1, items);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_Import::Import);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Form_Presc_Import::Import);
    Module_Fun::Escape_And_Enter(this, [this] { Import(); });
    Translate_Form();
}

void Form_Presc_Import::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Import prescription"));
}

void Form_Presc_Import::Import() {
    const int row = Module_Visits::Selected_Row(List1);
    // With nothing selected, as in an empty list, Import does nothing and the dialog stays open.
    if (row < 0) return;
    Result = State().User.Saved_Presc_Texts.List(row);
    accept();
}

QString Form_Presc_Import::Pick(QWidget* owner) {
    Form_Presc_Import picker(owner);
    picker.exec();
    return picker.Chosen();
}
