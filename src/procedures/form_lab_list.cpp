/*
 * Edits the practice's laboratories in two modal dialogs, one for the list and one for a single
 * entry. The list window copies State().Settings when it is built, and adding, editing and
 * removing change that copy alone until Save hands it on. The details dialog works through a
 * reference to the same copy, so a confirmed entry is in the list as soon as it closes. Fill then
 * rebuilds the visible rows, which keeps a row number in List1 equal to the entry's index in the
 * LAB_ lists of the copy.
 */
#include "procedures/form_lab_list.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "procedures/module_labs.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"

using Module_LNG::Translate;

// Keeps a reference to the list and not a copy, so the settings passed in must outlive the dialog.
// The index must name an existing entry, because the fields are filled from it here.
Form_LAB_List_Info::Form_LAB_List_Info(Practice_Settings& list, int index, QWidget* parent)
    : QDialog(parent), List(list) {
    setObjectName(QStringLiteral("Form_LAB_List_Info"));
    setModal(true);
    // The hidden label carries the entry's index as text; Ok turns it back into a number to know
    // which entry to write.
    Label_Index = new QLabel(QString::number(index), this);
    Label_Index->setObjectName(QStringLiteral("Label_Index"));
    Label_Index->hide();
    Text_Name = new QLineEdit(list.LAB_Name_List.List(index), this);
    Text_Name->setObjectName(QStringLiteral("Text_Name"));
    Text_Phone = new QLineEdit(list.LAB_Phone_List.List(index), this);
    Text_Phone->setObjectName(QStringLiteral("Text_Phone"));
    Module_Fun::Number_Box(Text_Phone);
    Text_Email = new QLineEdit(list.LAB_Email_List.List(index), this);
    Text_Email->setObjectName(QStringLiteral("Text_Email"));
    Text_MSG = new QPlainTextEdit(list.LAB_MSG_List.List(index), this);
    Text_MSG->setObjectName(QStringLiteral("Text_MSG"));
    Text_MSG->setTabChangesFocus(true);
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Without this, Enter in one of the line edits would press the button and confirm the dialog.
    Label_Ok->setAutoDefault(false);
    auto* form = new QFormLayout;
    for (const char* caption : {"Name:", "Phone:", "Email:", "Message template:"})
        Captions << new QLabel(QString::fromLatin1(caption), this);
    form->addRow(Captions[0], Text_Name);
    form->addRow(Captions[1], Text_Phone);
    form->addRow(Captions[2], Text_Email);
    form->addRow(Captions[3], Text_MSG);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Label_Ok, 0, Qt::AlignRight);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_LAB_List_Info::Ok);
    Translate_Form();
}

// Pairs captions with labels by position, so this array must keep the order and the length of the
// one in the constructor. The English texts are the keys for Translate, which is why they are
// repeated and not read back from labels that may already be translated.
void Form_LAB_List_Info::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("LAB details"));
    const char* captions[] = {"Name:", "Phone:", "Email:", "Message template:"};
    for (int i = 0; i < Captions.size(); ++i)
        Captions[i]->setText(Translate(QString::fromLatin1(captions[i])));
    Label_Ok->setText(Translate(QStringLiteral("Ok")));
}

// A refused phone or e-mail returns before anything is written, and the dialog stays open with the
// typed text.
void Form_LAB_List_Info::Ok() {
    // Phone and e-mail lie unencoded between the list's separators.
    if (!Module_Forms::Record_Fields_Fit({{Text_Phone, "Phone:"}, {Text_Email, "Email:"}},
                                         QStringLiteral("LAB details")))
        return;
    Module_Labs::Set_LAB(List, Label_Index->text().toInt(), Text_Name->text(), Text_Phone->text(),
                         Text_Email->text(), Text_MSG->toPlainText());
    accept();
}

Form_LAB_List::Form_LAB_List(QWidget* parent) : QDialog(parent), Copy(State().Settings) {
    setObjectName(QStringLiteral("Form_LAB_List"));
    setModal(true);
    Image_Add = new QLabel(this);
    Image_Add->setObjectName(QStringLiteral("Image_Add"));
    Image_Remove = new QLabel(this);
    Image_Remove->setObjectName(QStringLiteral("Image_Remove"));
    // A QLabel has no clicked signal, so eventFilter watches these two for mouse releases.
    for (QLabel* l : {Image_Add, Image_Remove}) {
        l->setFixedSize(16, 16);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(340, 320);
    Module_Fun::Tip_Cut_Rows(List1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Image_Add);
    top->addWidget(Image_Remove);
    auto* tip = new QHBoxLayout;
    tip->addWidget(Image1, 0, Qt::AlignTop);
    tip->addWidget(Label1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List1, 1);
    layout->addLayout(tip);
    layout->addWidget(Label_Ok);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_LAB_List::Save);
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Edit_LAB(List1->row(item)); });
    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_add"), Image_Add, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_delete"), Image_Remove, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("tip"), Image1, back);
    Fill();
}

void Form_LAB_List::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("LAB list"));
    Label1->setText(Translate(
        QStringLiteral("Here is a list of the labs we work with. This helps in organizing the "
                       "sending and receiving process from the lab and organizing the accounts.")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

bool Form_LAB_List::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image_Add) Add_LAB();
        if (watched == Image_Remove) Remove_LAB();
    }
    return QDialog::eventFilter(watched, event);
}

// Clearing the list also drops the current row, so after each rebuild a laboratory must be picked
// again before it can be removed.
void Form_LAB_List::Fill() {
    List1->clear();
    List2.clear();
    for (int i = 0; i < Copy.LAB_ID_List.ListCount(); ++i) {
        List2 << Copy.LAB_ID_List.List(i);
        List1->addItem(Copy.LAB_Name_List.List(i));
    }
}

// The entry is created before its details are asked for, since the dialog needs an index to work
// on. A negative index means there was no room, and nothing is opened.
void Form_LAB_List::Add_LAB() {
    const int index = Module_Labs::Add_LAB(Copy);
    if (index < 0) {
        Module_Forms::Show_Message(QStringLiteral("LAB list"),
                                   {QStringLiteral("The list of labs is full.")}, 4);
        return;
    }
    Form_LAB_List_Info details(Copy, index, this);
    details.exec();
    // Closed without a name: the new laboratory leaves nothing (its number stays used).
    if (Copy.LAB_Name_List.List(index).isEmpty()) Module_Labs::Remove_LAB(Copy, index);
    Fill();
}

// With three laboratories, rows 0 to 2 open the dialog, while -1 and 3 return at once.
void Form_LAB_List::Edit_LAB(int row) {
    if (row < 0 || row >= Copy.LAB_ID_List.ListCount()) return;
    Form_LAB_List_Info details(Copy, row, this);
    details.exec();
    Fill();
}

void Form_LAB_List::Remove_LAB() {
    const int row = List1->currentRow();
    // The row test must come first: with no current row, currentItem() is null. A row can also be
    // current without being selected, and then nothing is removed.
    if (row < 0 || !List1->currentItem()->isSelected()) return;
    Module_Labs::Remove_LAB(Copy, row);
    Fill();
}

void Form_LAB_List::Save() {
    // The window closes only when Save_Edited reports success; otherwise it stays open with the
    // edits still in the copy.
    if (Module_Forms::Save_Edited(Copy, Module_Labs::Copy_LAB_List)) accept();
}
