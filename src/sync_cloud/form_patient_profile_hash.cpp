/*
 * Warns that a patient's data may have been altered and lets the user switch the warning off for
 * that patient. The constructor builds and translates the texts; the caller then names the patient
 * through Set_Patient, which keeps the PIN in a hidden label. The button, Return and Enter run
 * Dont_Show_Again, which finds the patient, clears its Hash_Error flag and closes with accept.
 * Escape closes with reject and leaves the flag set.
 */
#include "sync_cloud/form_patient_profile_hash.h"

#include <QKeyEvent>
#include <QLabel>

#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "sync_cloud/form_cloud_controls.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_date.h"
#include "ui_common/translate_form.h"

namespace {

const QColor Back(255, 255, 255);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 600;
constexpr int Window_Height = 500;
constexpr int Text_Left = 24;
// Leaves a margin of 24 on both sides, so the text is 552 wide.
constexpr int Text_Width = Window_Width - 48;

}  // namespace

Form_Patient_Profile_Hash::Form_Patient_Profile_Hash(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Patient_Profile_Hash", QStringLiteral("Security alert"),
                              QSize(Window_Width, Window_Height), Back);

    Image1 = Cloud_Forms::Picture(this, "Image1", QRect(Text_Left, 24, 96, 96));
    Label7 = Cloud_Forms::Text(this, "Label7",
                               QStringLiteral("This patient's data has been illegally altered"),
                               QRect(136, 24, Window_Width - 160, 96), QColor(192, 28, 40), true);
    Cloud_Forms::Bold(Label7, 14);
    // Each entry points to the member that is to receive its label, so the loop below creates the
    // paragraphs and fills the members in one pass.
    const struct {
        QLabel** Label;
        const char* Name;
        const char* Text;
        int Height;
    } paragraphs[] = {
        {&Label2, "Label2",
         "Each patient file has a security code that ensures that the patient's data cannot be "
         "modified from outside the program.",
         48},
        {&Label3, "Label3",
         "Here a security problem has been discovered in the code, meaning that the current data "
         "has not been written correctly by the program.",
         48},
        {&Label4, "Label4",
         "This may be due to data corruption, due to the file being transferred and its data "
         "being damaged during the copying process.",
         48},
        {&Label5, "Label5", "Or due to someone modifying the data in an irregular manner.", 32},
        {&Label1, "Label1",
         "This message tells you that there may be a problem, make sure that the patient's data "
         "has not been changed, use data recovery if necessary.",
         64},
    };
    // With the heights above and 8 between them, the paragraphs start at 140, 196, 252, 308 and
    // 348. The last ends at 412, above the button at 432; a taller or additional paragraph has to
    // respect that limit.
    int top = 140;
    for (const auto& p : paragraphs) {
        *p.Label = Cloud_Forms::Text(this, p.Name, QString::fromLatin1(p.Text),
                                     QRect(Text_Left, top, Text_Width, p.Height), Ink, true,
                                     Qt::AlignLeft | Qt::AlignTop);
        top += p.Height + 8;
    }
    const Cloud_Forms::Drawn_Button button =
        Cloud_Forms::Make_Button(this, "Shape1", "Label6", "Label_Download_Now_Over",
                                 QStringLiteral("Don't show this message again"),
                                 QRect((Window_Width - 300) / 2, Window_Height - 68, 300, 44),
                                 QColor(38, 162, 105), [this] { Dont_Show_Again(); });
    Shape1 = button.Shape;
    Label6 = button.Caption;
    Label_Download_Now_Over = button.Over;
    Label_PID = new QLabel(this);
    Label_PID->setObjectName(QStringLiteral("Label_PID"));
    Label_PID->hide();

    Module_Fun::Load_Theme_Picture(QStringLiteral("96_denied"), Image1, Back);
    // Comes last because it is given the whole window, whose labels must exist by then.
    Translate_Form();
}

void Form_Patient_Profile_Hash::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// Must be called before the user can act: with an empty PIN, Dont_Show_Again does nothing and the
// window stays open.
void Form_Patient_Profile_Hash::Set_Patient(const QString& PIN) {
    Label_PID->setText(PIN);
}

void Form_Patient_Profile_Hash::Dont_Show_Again() {
    const QString pin = Label_PID->text();
    if (pin.isEmpty()) return;
    // The PIN is first turned into an index, which arrives as text, and the index into the
    // patient. If there is no such patient, the window stays open and no flag changes.
    Class_Patient_Info* p =
        Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    if (!p) return;
    {
        const Cloud_Forms::Busy busy;
        // Changes only the flag on the patient object; nothing is saved here.
        p->Hash_Error = false;
        Module_Date::Wait_Seconds(0.5, false);
    }
    accept();
}

void Form_Patient_Profile_Hash::keyPressEvent(QKeyEvent* event) {
    // Keys other than these are accepted and go no further, so neither QDialog nor a parent window
    // reacts to them.
    switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Dont_Show_Again();
            return;
        default:
            event->accept();
    }
}
