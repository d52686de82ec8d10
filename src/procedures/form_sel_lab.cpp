/*
 * Lets the user pick one laboratory in a modal window and returns its id. Select_LAB clears the
 * shared Selected_LAB_ID, runs the dialog and reads the field back; Choose fills it only for a
 * selected row, then closes the window.
 */
#include "procedures/form_sel_lab.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "patient_db/module_fun_lookups.h"
#include "procedures/procedures_state.h"
#include "ui_common/form_helpers.h"

Form_Sel_LAB::Form_Sel_LAB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_LAB"));
    setModal(true);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(260, 360);
    Label_Ok = new QPushButton(QStringLiteral("Select"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addWidget(Label_Ok);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Sel_LAB::Choose);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Form_Sel_LAB::Choose);
    Translate_Form();
    QStringList names;
    // Ids and names are filled together, since Choose uses the row number of a name as the index
    // of its id.
    Module_Fun::Fill_LAB_List(List2, names);
    for (const QString& name : names) List1->addItem(name);
    List1->setCurrentRow(-1);
}

void Form_Sel_LAB::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("Select LAB"));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Select")));
}

void Form_Sel_LAB::Choose() {
    // A row can be current without being selected; that counts as no choice and the window stays
    // open.
    const int row =
        List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    if (row < 0 || row >= List2.size()) return;
    Procedures().Selected_LAB_ID = List2[row];
    accept();
}

namespace Module_Fun {

QString Select_LAB() {
    // Without this, closing the picker without a choice would return the id of an earlier pick.
    Procedures().Selected_LAB_ID.clear();
    Form_Sel_LAB picker(QApplication::activeWindow());
    picker.exec();
    return Procedures().Selected_LAB_ID;
}

}  // namespace Module_Fun
