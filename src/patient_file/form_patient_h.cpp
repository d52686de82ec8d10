/*
 * Lets the user pick a height and a weight for one patient and hands both to Module_Profile for
 * storing. The constructor fills the two boxes and selects what the record holds; Save sends the
 * chosen texts, each with a flag that tells whether the first entry is selected. The dialog closes
 * as saved only when the store reports success.
 */
#include "patient_file/form_patient_h.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/patient_editors.h"
#include "ui_common/form_controls.h"

namespace {

using Module_LNG::Translate;

// The label stays blank until Translate_Form reads its "English" property, so a caption created
// after that call would show nothing.
QLabel* Caption(QWidget* parent, const char* name, const char* english) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("English", QString::fromUtf8(english));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// exec() blocks until the dialog closes. Closing it by the title bar or Escape leaves Was_Saved
// false, so the caller gets false.
bool Form_Patient_H::Edit(QWidget* owner, const QString& PIN) {
    Form_Patient_H window(PIN, owner);
    window.exec();
    return window.Saved();
}

Form_Patient_H::Form_Patient_H(const QString& PIN, QWidget* owner) : QDialog(owner), Pin(PIN) {
    setObjectName(QStringLiteral("Form_Patient_H"));
    setModal(true);
    Combo_H = new QComboBox(this);
    Combo_H->setObjectName(QStringLiteral("Combo_H"));
    Combo_W = new QComboBox(this);
    Combo_W->setObjectName(QStringLiteral("Combo_W"));
    Module_Fun::Number_Box(Combo_H);
    Module_Fun::Number_Box(Combo_W, Module_Fun::Box_Reads::Decimals);
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Keeps Enter in one of the boxes from pressing Save.
    Label_Ok->setAutoDefault(false);
    connect(Label_Ok, &QPushButton::clicked, this, [this] { (void)Save(); });
    QLabel* tip = Patient_Forms::Picture(this, "Image_TIP", 24, 24);
    QLabel* label1 = Caption(this, "Label1",
                             "By default, this value is estimated based on the age and gender of "
                             "the patient, based on tables from the World Health Organization.");
    label1->setMinimumWidth(320);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Caption(this, "Label2", "Height:"), 0, 0);
    grid->addWidget(Combo_H, 0, 1);
    grid->addWidget(Caption(this, "Label5", "cm"), 0, 2);
    grid->addWidget(Caption(this, "Label3", "Weight:"), 1, 0);
    grid->addWidget(Combo_W, 1, 1);
    grid->addWidget(Caption(this, "Label4", "kg"), 1, 2);
    grid->addWidget(tip, 2, 0, Qt::AlignTop);
    grid->addWidget(label1, 2, 1, 1, 2);
    grid->addWidget(Caption(this, "Label6",
                            "The symbol * means that the value is estimated by default "
                            "according to age and gender."),
                    3, 0, 1, 3);
    grid->addWidget(Label_Ok, 4, 1, 1, 2, Qt::AlignRight);
    // The window takes the size its layout asks for, so it follows captions that grow or shrink
    // with the language.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come after the last Caption call, as it works on the labels that exist at that
    // moment.
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("tip"), tip, palette().color(QPalette::Window));

    QStringList heights = Module_Profile::Height_Entries();
    QStringList weights = Module_Profile::Weight_Entries();
    const int slot = Module_Profile::Patient_Index_By_PIN(PIN).toInt();
    const Class_Patient_Info* p = slot >= 0 ? Module_Profile::Patient(slot) : nullptr;
    // The index is looked up in the same list that then fills the box, before addItems copies it,
    // so index and entries agree. Without a record both boxes start at entry 0.
    const int h = p ? Module_Profile::Select_Stored_Value(heights, p->Health_Height) : 0;
    const int w = p ? Module_Profile::Select_Stored_Value(weights, p->Health_Weight) : 0;
    Combo_H->addItems(heights);
    Combo_W->addItems(weights);
    Combo_H->setCurrentIndex(h);
    Combo_W->setCurrentIndex(w);
    Module_Profile::Busy(false);
}

void Form_Patient_H::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Patient height/weight")));
    Patient_Forms::Translate_Captions(this);
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

// Index 0, or -1 for an empty box, sets the flag that goes with the text. With height at index 3
// and weight at index 0, the height is sent with false and the weight with true.
bool Form_Patient_H::Save() {
    const auto result = Module_Profile::Save_Weight_Height(
        Pin, Combo_H->currentText(), Combo_H->currentIndex() <= 0, Combo_W->currentText(),
        Combo_W->currentIndex() <= 0);
    // With another result the dialog stays open and keeps the choices, so the user can try again
    // or close it.
    if (result != Module_Profile::Change_Result::Saved) return false;
    Was_Saved = true;
    accept();
    return true;
}
