/*
 * Shows the practice's external payers in a modal list where they can be added, edited and
 * removed, and which also serves as a picker. List_ID runs parallel to the visible names, so one
 * row number stands for the same payer in the widget, in List_ID and in the settings lists it is
 * filled from. Load_Payer_List rebuilds both sides after a change. Select_Payer puts "-1" into the
 * shared Payer_Choice before it runs the dialog and Ok overwrites it, so the value left there
 * tells how the dialog ended.
 */
#include "visits/form_payer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/module_fun_lookups.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"
#include "visits/form_visits_common.h"
#include "visits/module_payers.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;
using Module_LNG::Translate_As;

Form_Payer::Form_Payer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Payer"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(QStringLiteral("All payers:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: #808080;"));
    Image_Edit = Module_Visits::Picture_Button(this, "Image_Edit", "edit");
    Image_Remove = Module_Visits::Picture_Button(this, "Image_Remove", "remove");
    Image_Add = Module_Visits::Picture_Button(this, "Image_Add", "add");
    // Editing belongs to the payer details window, which may not be part of this build.
    Image_Edit->setEnabled(bool(Launchers().Form_Payer_Details));
    List_Names = new QListWidget(this);
    List_Names->setObjectName(QStringLiteral("List_Names"));
    List_Names->setFixedSize(320, 300);
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Stops QDialog from treating this as a button that Enter presses by itself; the keyboard
    // route to Ok is the handler given to Escape_And_Enter below.
    Label_Ok->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch(1);
    top->addWidget(Image_Edit);
    top->addWidget(Image_Remove);
    top->addWidget(Image_Add);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List_Names, 1);
    layout->addWidget(Label_Ok, 0, Qt::AlignRight);
    // The dialog takes its size from its contents, so it follows the fixed list size and the width
    // of the translated texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Payer::Ok);
    connect(List_Names, &QListWidget::itemDoubleClicked, this, &Form_Payer::Edit_Payer);
    Module_Visits::On_Click(Image_Add, [this] { Add_Payer(); });
    Module_Visits::On_Click(Image_Edit, [this] { Edit_Payer(); });
    Module_Visits::On_Click(Image_Remove, [this] { Remove_Payer(); });
    Module_Fun::Escape_And_Enter(this, [this] { Ok(); });
    Translate_Form();
    Load_Payer_List();
}

void Form_Payer::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("payers"));
    Label1->setText(Translate(QStringLiteral("All payers:")));
    Label_Ok->setText(Translate(QStringLiteral("Ok")));
}

// Ids and names are collected in the same pass, which keeps row i of the widget and List_ID[i] on
// the same payer. Filling one without the other would make Remove_Payer and Ok act on the wrong
// id.
void Form_Payer::Load_Payer_List() {
    const Practice_Settings& s = State().Settings;
    QStringList names;
    List_ID.clear();
    for (int i = 0; i < s.Payer_ID_List.ListCount(); ++i) {
        List_ID << s.Payer_ID_List.List(i);
        names << s.Payer_Name_List.List(i);
    }
    Module_Visits::Fill_List(List_Names, names);
}

void Form_Payer::Add_Payer() {
    const QString name = Module_Visits::Ask_Name(this, QStringLiteral("New payer,"),
                                                 QStringLiteral("Type a name for new payer:"));
    // The typed name goes to Module_Payers as it is, and the result decides what follows: Full
    // shows a message, Done reloads the list, and other results leave the window unchanged without
    // a message.
    const Module_Payers::List_Result r = Module_Payers::Add_Payer(name);
    if (r == Module_Payers::List_Result::Full)
        Module_Visits::Show_Message(QStringLiteral("Error,"),
                                    {QStringLiteral("The list of payers is full.")}, 2);
    if (r == Module_Payers::List_Result::Done) Load_Payer_List();
}

void Form_Payer::Edit_Payer() {
    const int row = Module_Visits::Selected_Row(List_Names);
    const auto& details = Launchers().Form_Payer_Details;
    // A double click on a row gets here even when Image_Edit is disabled, so the launcher is
    // tested again before it is called.
    if (row < 0 || !details) return;
    details(this, row);
    Load_Payer_List();
}

void Form_Payer::Remove_Payer() {
    const int row = Module_Visits::Selected_Row(List_Names);
    if (row < 0 || row >= List_ID.size()) return;
    // Tested before the question below, so the user isn't asked to confirm a removal that would
    // then be refused.
    if (Module_Fun::Payer_In_Use(List_ID[row])) {
        Module_Visits::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("You cannot delete this payer as long as there are one or"),
             QStringLiteral("more patients associated with it.")},
            2);
        return;
    }
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Confirm,")), Translate(QStringLiteral("Remove this payer?")), 5,
        QStringLiteral("Vostrika"), Translate(QStringLiteral("For more information click here")),
        QString(), QColor(0, 0, 128), 0,
        Translate_As(QStringLiteral("Delete"), QStringLiteral("Remove")), Qt::white,
        QColor(255, 0, 0), Translate(QStringLiteral("Cancel")), Qt::white, QColor(0, 0, 255));
    if (answer != 1) return;
    // Removal goes by position, which works because the rows stand in the order of the settings
    // lists. In_Use means nothing was removed, so the list stays as it is.
    if (Module_Payers::Remove_Payer(row) == Module_Payers::List_Result::In_Use) return;
    Load_Payer_List();
}

void Form_Payer::Ok() {
    const int row = Module_Visits::Selected_Row(List_Names);
    // Written before accept(), because Select_Payer reads it as soon as exec() returns. The row is
    // -1 when nothing is selected, which gives the empty string.
    Visits().Payer_Choice = row >= 0 && row < List_ID.size() ? List_ID[row] : QString();
    accept();
}

namespace Module_Fun {

QString Select_Payer() {
    // Closing without Ok doesn't touch Payer_Choice, so this preset is what the caller then gets.
    // It also clears out the choice of an earlier run.
    Visits().Payer_Choice = QStringLiteral("-1");
    Form_Payer picker(QApplication::activeWindow());
    picker.exec();
    return Visits().Payer_Choice;
}

}  // namespace Module_Fun
