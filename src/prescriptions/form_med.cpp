#include "prescriptions/form_med.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "ui_common/form_helpers.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "visits/form_visits_common.h"

using Module_LNG::Translate;
namespace F = Module_Presc_Forms;

namespace {

void Copy_Diseases(const Practice_Settings& from, Practice_Settings& to) {
    (void)from.Disease_List.CopyToMyList(to.Disease_List);
}

QString Ask(QWidget* owner, const char* prompt, const QString& start) {
    return Module_Fun::Show_Input_Box(owner, Translate(QStringLiteral("Disease,")),
                                      Translate(QString::fromLatin1(prompt)), QString(), start,
                                      QStringLiteral("Input"), Translate(QStringLiteral("Ok")),
                                      Translate(QStringLiteral("Cancel")), 73);
}

}  // namespace

Form_Med::Form_Med(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Med"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog, QListWidget { background: #FAFAFA; }"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedSize(360, 380);
    QLabel* add_picture = Module_Visits::Picture_Button(this, "Image_Add", "add");
    QLabel* remove_picture = Module_Visits::Picture_Button(this, "Image_Remove", "remove");
    Label_Add = F::Caption(this, "Label_Add", "Add");
    Label_Remove = F::Caption(this, "Label_Remove", "Remove");
    for (QLabel* l : {Label_Add, Label_Remove}) l->setCursor(Qt::PointingHandCursor);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Save");
    Label_Ok = ok.Label;
    auto* top = new QHBoxLayout;
    top->addWidget(add_picture);
    top->addWidget(Label_Add);
    top->addSpacing(16);
    top->addWidget(remove_picture);
    top->addWidget(Label_Remove);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List1);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const Class_My_List& diseases = State().Settings.Disease_List;
    QStringList names;
    for (int i = 0; i < diseases.ListCount(); ++i) names << Translate(diseases.List(i));
    Module_Visits::Fill_List(List1, names);
    for (QLabel* l : {add_picture, Label_Add}) Module_Visits::On_Click(l, [this] { Add(); });
    for (QLabel* l : {remove_picture, Label_Remove})
        Module_Visits::On_Click(l, [this] { Remove(); });
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Med::Save);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Change(); });
    Module_Fun::Escape_And_Enter(this, [this] { Save(); });
    Translate_Form();
}

void Form_Med::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("List of diseases"));
}

void Form_Med::Add() {
    const QString name = Ask(this, "Type name of the new disease:", QString());
    // A blank name would be stored as nothing and read back as no name at all.
    if (name.trimmed().isEmpty()) return;
    if (List1->count() >= Class_My_List::Max_Items) {
        F::Message(QStringLiteral("Disease,"), {QStringLiteral("The list of diseases is full.")},
                   4);
        return;
    }
    auto* item = new QListWidgetItem(name, List1);
    item->setSizeHint(QSize(0, 30));
}

void Form_Med::Change() {
    const int row = Module_Visits::Selected_Row(List1);
    if (row < 0) return;
    QListWidgetItem* item = List1->item(row);
    const QString name = Ask(this, "Type name of the disease:", item->text());
    if (name.trimmed().isEmpty()) return;
    item->setText(name);
}

void Form_Med::Remove() {
    const int row = Module_Visits::Selected_Row(List1);
    if (row < 0) return;
    const int answer =
        Module_Fun::Show_MSG(Translate(QStringLiteral("Disease,")),
                             Translate(QStringLiteral("Remove")) + QStringLiteral(" '") +
                                 List1->item(row)->text() + QStringLiteral("'?"),
                             5, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128),
                             0, Translate(QStringLiteral("Remove")), Qt::white, QColor(255, 0, 0),
                             Translate(QStringLiteral("Cancel")), QColor(0, 0, 192), Qt::white);
    if (answer != 1) return;
    delete List1->takeItem(row);
}

void Form_Med::Save() {
    Practice_Settings edited;
    for (int i = 0; i < List1->count(); ++i)
        (void)edited.Disease_List.AddItem(Module_LNG::Translate_Back(List1->item(i)->text()));
    // A settings file that cannot be written puts the list back and keeps the window open.
    if (Module_Forms::Save_Edited(edited, Copy_Diseases)) accept();
}
