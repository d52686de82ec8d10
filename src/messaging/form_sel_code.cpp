/*
 * Lists the placeholder codes with translated descriptions and returns the one the user clicks.
 * The window fills its table from the shared code table, a click stores the code and closes it,
 * and Select_Code reads the stored code once the modal window has ended.
 */
#include "messaging/form_sel_code.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "messaging/code_table.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/translate_form.h"

Form_Sel_Code::Form_Sel_Code(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Code"));
    setModal(true);
    setWindowTitle(QStringLiteral("Codes"));
    auto* intro = new QLabel(
        QStringLiteral("These codes are replaced with a value according to each code. These "
                       "codes allow the creation of dynamic texts, such as message templates "
                       "customized for each patient."),
        this);
    intro->setWordWrap(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    Module_Fun::Load_Theme_Picture(QStringLiteral("tip"), Image1, palette().color(QPalette::Window),
                                   true);
    auto* hint = new QLabel(QStringLiteral("Click on a field to add."), this);
    // A reference is enough, as the table outlives the window.
    const auto& codes = Module_Messages::Code_Table();
    Table_Codes = new QTableWidget(int(codes.size()), 2, this);
    Table_Codes->setObjectName(QStringLiteral("Table_Codes"));
    Table_Codes->horizontalHeader()->hide();
    Table_Codes->verticalHeader()->hide();
    Table_Codes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Codes->setAlternatingRowColors(true);
    Table_Codes->setColumnWidth(0, 257);
    Table_Codes->horizontalHeader()->setStretchLastSection(true);
    Table_Codes->setMinimumSize(800, 441);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(intro, 1);
    layout->addLayout(top);
    layout->addWidget(hint);
    layout->addWidget(Table_Codes, 1);
    // Runs while the table is still empty, so the codes added below are not part of this pass.
    Module_Forms::Translate_Form(this);
    // Codes stay as written; only the descriptions are translated.
    for (int i = 0; i < int(codes.size()); ++i) {
        Table_Codes->setItem(i, 0, new QTableWidgetItem(codes[size_t(i)].Code));
        Table_Codes->setItem(
            i, 1, new QTableWidgetItem(Module_LNG::Translate(codes[size_t(i)].Description)));
        Table_Codes->setRowHeight(i, 25);
    }
    connect(Table_Codes, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The code is read from column 0 whichever column was clicked, so a click on a description
        // picks its code too.
        Chosen = Table_Codes->item(row, 0)->text();
        accept();
    });
}

namespace Module_Fun {

// The window's result is ignored: Chosen is set only by a click on a cell, so closing the window
// otherwise returns it as it was at the start. The picker lives on the stack, and its text is
// returned by value before it is destroyed.
QString Select_Code(QWidget* owner) {
    Form_Sel_Code picker(owner);
    (void)Module_Forms::Show_Modal(picker);
    return picker.Chosen;
}

}  // namespace Module_Fun
