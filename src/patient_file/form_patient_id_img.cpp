/*
 * Lets the user pick a patient's picture: the default one, a file on disk or a built-in icon.
 * Choose runs the dialog and reads the result after it closes. Fill builds the icon grid and
 * checks the option that matches the current picture. An icon click and the Save button both end
 * in Commit, which, with Store set, writes to the patient's record first and closes the dialog
 * only if that succeeded. Without Store nothing is written here, and the caller gets the chosen
 * value back.
 */
#include "patient_file/form_patient_id_img.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_common.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"

namespace {

using Module_LNG::Translate;

constexpr int Icon_Size = 48;
constexpr int Frame_Width = 665;

}  // namespace

// When the dialog is closed without a choice, value stays as the caller passed it. With store set
// it receives the choice too, after the record was written.
bool Form_Patient_ID_IMG::Choose(QWidget* owner, const QString& PIN, bool store, QString& value) {
    Form_Patient_ID_IMG window(PIN, store, value, owner);
    window.exec();
    if (!window.Was_Chosen()) return false;
    value = window.Value();
    return true;
}

Form_Patient_ID_IMG::Form_Patient_ID_IMG(const QString& PIN, bool store, const QString& value,
                                         QWidget* owner)
    : QDialog(owner), Pin(PIN), Store(store) {
    setObjectName(QStringLiteral("Form_Patient_ID_IMG"));
    setModal(true);
    Option_Default = new QRadioButton(QStringLiteral("Default image."), this);
    Option_Default->setObjectName(QStringLiteral("Option_Default"));
    // The three radio buttons share this dialog as parent, so Qt keeps just one checked; Fill and
    // File_Chosen check one and leave the unchecking to Qt.
    Option_Default->setChecked(true);
    Option_Custom = new QRadioButton(QStringLiteral("Custom image:"), this);
    Option_Custom->setObjectName(QStringLiteral("Option_Custom"));
    Option_Choose = new QRadioButton(QStringLiteral("Choose image:"), this);
    Option_Choose->setObjectName(QStringLiteral("Option_Choose"));
    Label_Path = new QLabel(this);
    Label_Path->setObjectName(QStringLiteral("Label_Path"));
    Label_Path->setTextFormat(Qt::PlainText);
    Label_Path->setMinimumWidth(400);
    Label_Path->setFrameShape(QFrame::StyledPanel);
    Patient_Forms::On_Click(Label_Path, [this] {
        File_Chosen(Module_CommonDialogue::Open_Save_Dialog(
            this, Module_CommonDialogue::Dialog_Kind::Pictures, false,
            Translate(QStringLiteral("personal image")), QStringLiteral("*.*|*.*")));
    });
    Picture_Frame = new QFrame(this);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    // Room for four grid rows of Icon_Size + 8 = 56 pixels, 224 in all. Fill steps its rows by the
    // same 56, so change both together.
    Picture_Frame->setFixedSize(Frame_Width, 4 * (Icon_Size + 8));
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then run
    // Save.
    Label_Ok->setAutoDefault(false);
    connect(Label_Ok, &QPushButton::clicked, this, [this] { Save(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(Option_Default, 0, 0, 1, 2);
    layout->addWidget(Option_Custom, 1, 0);
    layout->addWidget(Label_Path, 1, 1);
    layout->addWidget(Option_Choose, 2, 0, 1, 2);
    layout->addWidget(Picture_Frame, 3, 0, 1, 2);
    layout->addWidget(Label_Ok, 4, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Translate_Form();
    // Comes last because it parents the icons to Picture_Frame and sets the options and the path
    // label made above.
    Fill(value);
}

void Form_Patient_ID_IMG::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Patient image")));
    Option_Default->setText(Translate(QStringLiteral("Default image.")));
    Option_Custom->setText(Translate(QStringLiteral("Custom image:")));
    Option_Choose->setText(Translate(QStringLiteral("Choose image:")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

void Form_Patient_ID_IMG::Fill(const QString& value) {
    const QStringList icons = Module_Profile::Builtin_Icon_Names();
    const QString folder = State().Data_Root + QStringLiteral("img/");
    int column = 0, row = 0;
    for (int i = 0; i < icons.size(); ++i) {
        QLabel* box = Patient_Forms::Picture(Picture_Frame, "Picture_IMG", Icon_Size, Icon_Size);
        // The icon's file name travels in the Tag property: Icon_Click builds the choice from it,
        // and the marking below compares it with the current picture.
        box->setProperty("Tag", icons[i]);
        int w = Icon_Size, h = Icon_Size;
        const QImage picture =
            Module_GDI::Load_Image_Picture(folder + icons[i], w, h, Qt::white, false);
        // An icon that can't be loaded leaves a blank box, which still joins the list, so
        // positions in Picture_IMG match those in icons.
        if (!picture.isNull()) box->setPixmap(QPixmap::fromImage(picture));
        const int left = column * (Icon_Size + 16);
        box->move(left, row * (Icon_Size + 8));
        box->show();
        Patient_Forms::On_Click(box, [this, i] { Icon_Click(i); });
        Picture_IMG << box;
        // Boxes stand 64 pixels apart, and the row ends once left passes 665 - 96 = 569. Column 9
        // stands at 576, so a row holds ten icons, the last ending at 624, inside the frame.
        if (left > Picture_Frame->width() - 2 * Icon_Size) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    QString current = value;
    // With Store the record decides and the value passed in is ignored. A PIN without a record
    // gives an empty string.
    if (Store) {
        const int slot = Module_Profile::Patient_Index_By_PIN(Pin).toInt();
        const Class_Patient_Info* p = slot >= 0 ? Module_Profile::Patient(slot) : nullptr;
        current = p ? p->Patient_ID_IMG : QString();
    }
    switch (Module_Profile::Picture_Form_Of(current)) {
        case Module_Profile::Picture_Form::Default:
            Option_Default->setChecked(true);
            break;
        case Module_Profile::Picture_Form::Custom:
            Label_Path->setText(current);
            Option_Custom->setChecked(true);
            break;
        case Module_Profile::Picture_Form::Choose:
            Option_Choose->setChecked(true);
            for (QLabel* box : std::as_const(Picture_IMG))
                box->setFrameShape(box->property("Tag").toString() == current ? QFrame::Box
                                                                              : QFrame::NoFrame);
            break;
    }
}

void Form_Patient_ID_IMG::File_Chosen(const QString& path) {
    if (!path.isEmpty() && Module_Fun::File_Exists(path)) {
        Label_Path->setText(path);
        Option_Custom->setChecked(true);
        return;
    }
    Patient_Forms::Plain_Box(this, QMessageBox::Critical,
                             Translate(QStringLiteral("File not found")));
}

void Form_Patient_ID_IMG::Icon_Click(int index) {
    if (index < 0 || index >= Picture_IMG.size()) return;
    Commit(Module_Profile::Icon_Picture_Choice(Picture_IMG[index]->property("Tag").toString()));
}

void Form_Patient_ID_IMG::Save() {
    if (Option_Default->isChecked()) {
        Commit(Module_Profile::Default_Picture_Choice());
    } else if (Option_Custom->isChecked()) {
        const QString path = Label_Path->text();
        // Tested again here: the path may come from the record through Fill, which doesn't look
        // for the file, or the file may have gone since it was chosen.
        if (path.isEmpty() || !Module_Fun::File_Exists(path)) {
            Patient_Forms::Plain_Box(this, QMessageBox::Critical,
                                     Translate(QStringLiteral("Couldn't find image file!")));
            return;
        }
        Commit(Module_Profile::Custom_Picture_Choice(path));
    } else {
        Patient_Forms::Plain_Box(this, QMessageBox::Warning,
                                 Translate(QStringLiteral("Choose one of this icons")));
    }
}

void Form_Patient_ID_IMG::Commit(const Module_Profile::Picture_Choice& choice) {
    // A refused or failed write has been shown; the window stays open with the choice.
    if (Store &&
        Module_Profile::Store_Picture_Choice(Pin, choice) != Module_Profile::Change_Result::Saved)
        return;
    // Set only once the write has succeeded or wasn't asked for, so Was_Chosen stays false when
    // the user gives up after a failed one.
    Chosen = choice.Value;
    Done = true;
    accept();
}
