/*
 * Edits one health condition as a set of values and leaves storing to the caller. The boxes show
 * translated texts, while English keys go in through Given and come out through Values. Fill
 * builds both lists from the settings and the icon names, and runs again after the disease list
 * was edited. Save merely marks the dialog as accepted; Edit then copies the result into the
 * caller's values.
 */
#include "patient_file/form_patient_health.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_file/form_patient_common.h"
#include "ui_common/form_controls.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"
#include "users_settings/module_users.h"

namespace {

using Module_LNG::Translate;

}  // namespace

bool Form_Patient_Health::Edit(QWidget* owner, Module_Profile::Health_Values& values) {
    Form_Patient_Health window(values, owner);
    window.exec();
    // The caller's values are overwritten after a save and stay untouched when the dialog is
    // closed otherwise.
    if (!window.Saved()) return false;
    values = window.Values();
    return true;
}

Form_Patient_Health::Form_Patient_Health(const Module_Profile::Health_Values& values,
                                         QWidget* owner)
    : QDialog(owner), Given(values) {
    setObjectName(QStringLiteral("Form_Patient_Health"));
    setModal(true);
    auto* question = new QLabel(this);
    question->setObjectName(QStringLiteral("Label3"));
    question->setProperty("English",
                          QStringLiteral("Is the patient suffering from an illness or taking "
                                         "medication?"));
    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setProperty("English", QStringLiteral("What is the problem?"));
    auto* label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setProperty("English", QStringLiteral("Icon:"));
    auto* label4 = new QLabel(this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setProperty("English", QStringLiteral("Note:"));
    Combo_Health = new QComboBox(this);
    Combo_Health->setObjectName(QStringLiteral("Combo_Health"));
    Combo_Health->setEditable(true);
    // Without this, Enter on a typed name would add it to the box as a new entry.
    Combo_Health->setInsertPolicy(QComboBox::NoInsert);
    // The typed text is the condition: leaving the box must not swap "Asthma" for a listed
    // "asthma" (an editable combo box takes a case-insensitive match on leaving otherwise).
    Combo_Health->completer()->setCaseSensitivity(Qt::CaseSensitive);
    Combo_Health->setMinimumWidth(260);
    Combo_Icon = new QComboBox(this);
    Combo_Icon->setObjectName(QStringLiteral("Combo_Icon"));
    Image_Prev = Patient_Forms::Picture(this, "Image_Prev", 32, 32);
    Image_Edit = Patient_Forms::Picture(this, "Image_Edit", 24, 24);
    Image_Edit->setToolTip(QStringLiteral("Edit disease list"));
    // The disease list window comes with its own part of the program; until then the cog
    // is off.
    Image_Edit->setEnabled(bool(Launchers().Form_Med));
    // The click filter is installed only on an enabled picture, so a disabled one has no action to
    // run.
    if (Image_Edit->isEnabled())
        Patient_Forms::On_Click(Image_Edit, [this] { Edit_Disease_List(); });
    Text_Note = new QLineEdit(this);
    Text_Note->setObjectName(QStringLiteral("Text_Note"));
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setAutoDefault(false);
    connect(Label_Ok, &QPushButton::clicked, this, [this] { Save(); });
    // Connected before Fill runs, which is why Fill blocks the signals of this box while it
    // rebuilds the entries.
    connect(Combo_Icon, &QComboBox::currentIndexChanged, this, [this] { Show_Icon(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(question, 0, 0, 1, 3);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Combo_Health, 1, 1);
    grid->addWidget(Image_Edit, 1, 2);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(Combo_Icon, 2, 1);
    grid->addWidget(Image_Prev, 2, 2);
    grid->addWidget(label4, 3, 0);
    grid->addWidget(Text_Note, 3, 1, 1, 2);
    grid->addWidget(Label_Ok, 4, 1, 1, 2, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Needs the labels to exist. The entries of the two boxes are not translated here but as Fill
    // adds them.
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("cog"), Image_Edit,
                                   palette().color(QPalette::Window));
    Fill();
}

void Form_Patient_Health::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Health")));
    Patient_Forms::Translate_Captions(this);
    Image_Edit->setToolTip(Translate(QStringLiteral("Edit disease list")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

void Form_Patient_Health::Fill() {
    // Read from the settings on each call, so a list changed in the disease window shows up at the
    // next Fill.
    const Class_My_List& diseases = State().Settings.Disease_List;
    Combo_Health->clear();
    for (int i = 0; i < diseases.ListCount(); ++i)
        Combo_Health->addItem(Translate(diseases.List(i)), diseases.List(i));
    {
        // Clearing the box and adding its first entry both change the current index, and each
        // change would load a preview picture for a half-built list.
        const QSignalBlocker block(Combo_Icon);
        Combo_Icon->clear();
        for (const QString& icon : Module_Profile::Health_Icon_Names())
            Combo_Icon->addItem(Translate(Module_Profile::Health_Icon_Caption(icon)), icon);
    }
    Text_Note->setText(Given.Note);
    // Deselecting first empties the edit line; the name is written afterwards, so one that is not
    // in the list still appears. In the other order the name would be wiped.
    Combo_Health->setCurrentIndex(-1);
    Combo_Health->setEditText(Translate(Given.Name));
    Combo_Icon->setCurrentIndex(Module_Profile::Health_Icon_Index(Given.Icon));
    // Called directly because the signal comes only on a change: adding entries already selected
    // index 0, so a condition whose icon has index 0 would otherwise get no preview.
    Show_Icon();
}

void Form_Patient_Health::Show_Icon() {
    Module_Fun::Load_Theme_Picture(Combo_Icon->currentData().toString(), Image_Prev,
                                   palette().color(QPalette::Window));
}

// The name is taken from the text of the box, not from the data of an entry, since it may have
// been typed; Health_Name_Key turns that text back into the key. The icon box cannot be typed in,
// so its entry data is the key.
Module_Profile::Health_Values Form_Patient_Health::Values() const {
    Module_Profile::Health_Values v;
    v.Name = Module_Profile::Health_Name_Key(Combo_Health->currentText());
    v.Note = Text_Note->text();
    v.Icon = Combo_Icon->currentData().toString();
    return v;
}

// Nothing is checked here, so an empty name is accepted too and reaches the caller like another
// value.
void Form_Patient_Health::Save() {
    Was_Saved = true;
    accept();
}

void Form_Patient_Health::Edit_Disease_List() {
    // 0 brings the message about the wrong password, 1 goes on to the list window, and another
    // answer ends without a word.
    const int answer = Module_Users::Ask_Admin_Password();
    if (answer == 0) {
        (void)Module_Fun::Show_MSG(
            Translate(QStringLiteral("Access denied")),
            Translate(QStringLiteral("The administrator password is incorrect")) +
                QStringLiteral("\r\n") +
                Translate(QStringLiteral("To continue, you must enter the administrator password")),
            2, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128), 0,
            Translate(QStringLiteral("Ok")), QColor(0, 0, 192), QColor(255, 255, 255), QString(),
            QColor(0, 0, 192), QColor(255, 255, 255), QString(), QColor(0, 0, 192),
            QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255),
            State().Settings.msg_auto_hide_delay);
        return;
    }
    if (answer != 1) return;
    const auto& open = Launchers().Form_Med;
    // Tested again at the moment of use, since calling an empty std::function throws.
    if (!open) return;
    open(this);
    // Rebuilds the entries from the list as it is after the window has returned.
    Fill();
}
