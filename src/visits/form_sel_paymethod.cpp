/*
 * Shows the stored payment methods in a list and either hands the chosen one to the shared visits
 * state or lets the list itself be changed. The constructor builds the controls, fills the list
 * and selects the current method; a caller that wants editing calls Show_Add_Remove afterwards.
 * Row numbers tie the parts together: row n on screen stands for entry n of Pay_Method_List, so a
 * successful change of the stored list is followed by a refill. Closing without Choose leaves
 * Sel_Pay_Method as it was.
 */
#include "visits/form_sel_paymethod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "visits/form_visits_common.h"
#include "visits/module_pay_methods.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;

Form_Sel_PayMethod::Form_Sel_PayMethod(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_PayMethod"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog, QListWidget { background: #FAFAFA; }"));
    Image_Add = Module_Visits::Picture_Button(this, "Image_Add", "add");
    Image_Remove = Module_Visits::Picture_Button(this, "Image_Remove", "remove");
    Image_Add->hide();
    Image_Remove->hide();
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedSize(305, 364);
    Image_Info = new QLabel(this);
    Image_Info->setObjectName(QStringLiteral("Image_Info"));
    Image_Info->setFixedSize(17, 17);
    Image_Info->setCursor(Qt::PointingHandCursor);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_info"), Image_Info, Qt::white);
    Label_Ok = new QPushButton(QStringLiteral("Select"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // The dialog must not press this button by itself on Enter, because the Enter handler set
    // below already calls Choose.
    Label_Ok->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Image_Remove);
    top->addWidget(Image_Add);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image_Info);
    bottom->addStretch(1);
    bottom->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List1, 1);
    layout->addLayout(bottom);
    // The window keeps to its layout's size hint, so it adapts when Show_Add_Remove shows and
    // hides buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Sel_PayMethod::Choose);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Form_Sel_PayMethod::Choose);
    Module_Visits::On_Click(Image_Add, [this] { Add_Method(); });
    Module_Visits::On_Click(Image_Remove, [this] { Remove_Method(); });
    Module_Visits::On_Click(Image_Info, [this] { Show_Info(); });
    Module_Fun::Escape_And_Enter(this, [this] { Choose(); });
    Translate_Form();
    Rfrsh();
    // The rows must exist before one can be selected, so this comes after Rfrsh. A negative answer
    // leaves the selection alone.
    const int row = Module_Pay_Methods::Preselect(Visits().Sel_Pay_Method);
    if (row >= 0) List1->setCurrentRow(row);
}

void Form_Sel_PayMethod::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Payment methods"));
    // The caption depends on Editing, which is why Show_Add_Remove sets the flag before it
    // translates again.
    Label_Ok->setText(Translate(Editing ? QStringLiteral("Close") : QStringLiteral("Select")));
}

void Form_Sel_PayMethod::Rfrsh() {
    const Class_My_List& methods = State().Settings.Pay_Method_List;
    QStringList names;
    // The names are translated for display but keep their stored order, because Choose and
    // Remove_Method use the row as an index into the same list.
    for (int i = 0; i < methods.ListCount(); ++i) names << Translate(methods.List(i));
    Module_Visits::Fill_List(List1, names);
}

void Form_Sel_PayMethod::Show_Add_Remove() {
    Editing = true;
    Image_Add->show();
    Image_Remove->show();
    Image_Info->hide();
    Translate_Form();
}

void Form_Sel_PayMethod::Choose() {
    const int row = Module_Visits::Selected_Row(List1);
    // Editing has nothing to pick: "Close" closes also with no entry selected.
    if (row < 0 && !Editing) return;
    // The method as stored: the shipped "Cash" is only shown translated.
    const Class_My_List& methods = State().Settings.Pay_Method_List;
    // The upper bound keeps the index inside the stored list: with 3 methods, rows 0 to 2 are
    // accepted. A selected row is stored in editing mode too.
    if (row >= 0 && row < methods.ListCount()) Visits().Sel_Pay_Method = methods.List(row);
    accept();
}

void Form_Sel_PayMethod::Add_Method() {
    const QString name =
        Module_Visits::Ask_Name(this, QStringLiteral("New payment methode"),
                                QStringLiteral("Type a name for new payment methode:"));
    const Module_Pay_Methods::Result r = Module_Pay_Methods::Add(name);
    if (r == Module_Pay_Methods::Result::Full)
        Module_Visits::Show_Message(QStringLiteral("Error,"),
                                    {QStringLiteral("The list of payment methods is full.")}, 2);
    // Full has had its message by now; any other result but Done ends here silently, with the rows
    // unchanged.
    if (r != Module_Pay_Methods::Result::Done) return;
    Rfrsh();
    Module_Visits::Show_Message(QStringLiteral("Done,"),
                                {QStringLiteral("New payment method has been added.")}, 1,
                                State().Settings.msg_auto_hide_delay);
}

void Form_Sel_PayMethod::Remove_Method() {
    const int row = Module_Visits::Selected_Row(List1);
    // The row is tested first, so Remove is not called with a negative row when nothing is
    // selected.
    if (row < 0 || Module_Pay_Methods::Remove(row) != Module_Pay_Methods::Result::Done) return;
    Rfrsh();
    Module_Visits::Show_Message(QStringLiteral("Done,"),
                                {QStringLiteral("Selected payment method has been removed.")}, 1,
                                State().Settings.msg_auto_hide_delay);
}

void Form_Sel_PayMethod::Show_Info() {
    Module_Visits::Show_Message(
        QStringLiteral("Payment method,"),
        {QStringLiteral("To edit the list of payment methods,"),
         QStringLiteral("from the 'Control Center' in main window, click on 'Payment Methods'.")},
        3);
}
