/*
 * Runs a modal dialog that edits one patient's tags. Edit loads them into Tags, shows the window
 * and reports whether they were written. Add, Rename and Remove change Tags and then let Show_Rows
 * rebuild the list from it, so a list row number is also the tag's index there. Nothing is written
 * until Save runs.
 */
#include "patient_file/form_patient_tag.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "patient_file/form_patient_common.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"

namespace {

using Module_LNG::Translate;

}  // namespace

// Was_Saved starts false and is set in Save alone, so leaving the window by Escape or its close
// button yields false.
bool Form_Patient_TAG::Edit(QWidget* owner, const QString& PIN) {
    Form_Patient_TAG window(owner);
    window.Load_TAG(PIN);
    window.exec();
    return window.Saved();
}

Form_Patient_TAG::Form_Patient_TAG(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form_Patient_TAG"));
    setModal(true);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFrameShape(QFrame::NoFrame);
    List1->setStyleSheet(QStringLiteral("QListWidget::item { height: 30px; }"));
    List1->setMinimumSize(260, 180);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Rename(); });
    // A long title keeps the list's width; the whole title is in the row's tip.
    Module_Fun::Tip_Cut_Rows(List1);
    QLabel* image_add = Patient_Forms::Picture(this, "Image_Add", 24, 24);
    QLabel* image_remove = Patient_Forms::Picture(this, "Image_Remove", 24, 24);
    Label_Add = new QLabel(QStringLiteral("Add TAG"), this);
    Label_Add->setObjectName(QStringLiteral("Label_Add"));
    Label_Remove = new QLabel(QStringLiteral("Remove"), this);
    Label_Remove->setObjectName(QStringLiteral("Label_Remove"));
    for (QLabel* l : {Label_Add, image_add}) Patient_Forms::On_Click(l, [this] { Add(); });
    for (QLabel* l : {Label_Remove, image_remove}) Patient_Forms::On_Click(l, [this] { Remove(); });
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // A QPushButton inside a QDialog is auto-default by itself, so without this Enter pressed in
    // the list could trigger the save.
    Label_Ok->setAutoDefault(false);
    connect(Label_Ok, &QPushButton::clicked, this, [this] { (void)Save(); });

    auto* actions = new QHBoxLayout;
    actions->addWidget(image_add);
    actions->addWidget(Label_Add);
    actions->addSpacing(16);
    actions->addWidget(image_remove);
    actions->addWidget(Label_Remove);
    actions->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addWidget(List1, 1);
    layout->addWidget(Label_Ok, 0, Qt::AlignRight);

    // Has to follow the creation of the labels and the button, because it sets their texts through
    // the member pointers.
    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("add"), image_add, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("remove"), image_remove, back);
}

void Form_Patient_TAG::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Tags")));
    Label_Add->setText(Translate(QStringLiteral("Add TAG")));
    Label_Remove->setText(Translate(QStringLiteral("Remove")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

void Form_Patient_TAG::Load_TAG(const QString& PIN) {
    (void)Tags.Load(PIN);
    Show_Rows(-1);
}

void Form_Patient_TAG::Show_Rows(int selected) {
    List1->clear();
    for (const QString& title : Tags.Rows()) {
        // A title the vocabulary knows (the shipped ones) shows in the user's language.
        auto* item = new QListWidgetItem(Translate(title), List1);
        item->setSizeHint(QSize(0, 30));
    }
    // The range is checked against the rebuilt list, which may be shorter than before; -1, as
    // Load_TAG passes, selects nothing.
    if (selected >= 0 && selected < List1->count()) List1->setCurrentRow(selected);
}

QString Form_Patient_TAG::Ask_Title() {
    return Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("Tag caption,")),
        Translate(
            QStringLiteral("Write a title for the tag, which must not be more than 6 characters.")),
        QString(), QString(), QStringLiteral("Input"), QStringLiteral("Ok"),
        QStringLiteral("Cancel"), 73);
}

void Form_Patient_TAG::Add() {
    // The limit is tested before the input box opens, so nobody types a title that cannot be
    // taken.
    if (Tags.Is_Full()) {
        (void)Tags.Add(QString());  // says why nothing is added
        return;
    }
    // The current row is read before Show_Rows clears the list, so the selection stays on the row
    // it was on instead of moving to the new tag.
    if (Tags.Add(Ask_Title())) Show_Rows(List1->currentRow());
}

void Form_Patient_TAG::Rename() {
    const int row = List1->currentRow();
    if (row < 0) return;
    // The answer of Rename is not looked at: the rows are redrawn from Tags whether or not the
    // title was taken.
    Tags.Rename(row, Ask_Title());
    Show_Rows(row);
}

void Form_Patient_TAG::Remove() {
    const int row = List1->currentRow();
    if (row < 0) return;
    // Remove runs before the list is rebuilt and returns the row to select afterwards.
    Show_Rows(Tags.Remove(row));
}

// Saved and No_Patient both close the window, the latter with Was_Saved false. After any other
// result the dialog stays open with the edits still in Tags, so the user can try again.
bool Form_Patient_TAG::Save() {
    const Module_Profile::Change_Result result = Tags.Save();
    if (result != Module_Profile::Change_Result::Saved &&
        result != Module_Profile::Change_Result::No_Patient)
        return false;
    Was_Saved = result == Module_Profile::Change_Result::Saved;
    accept();
    return Was_Saved;
}
