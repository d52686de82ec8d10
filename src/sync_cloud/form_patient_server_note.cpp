/*
 * Shows the notes held in a patient's Cloud_Server_Note as time and text labels stacked in a
 * scrollable frame, and asks the server to delete them. Load_Server_Note resets the window, finds
 * the patient, parses the text and measures the labels; Module_Server_Notes::Lay_Out then turns
 * the heights into positions and a scroll range. Loading also stores the PIN that Remove_Click
 * sends, so it has to come first.
 */
#include "sync_cloud/form_patient_server_note.h"

#include <QLabel>

#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_server_notes.h"
#include "ui_common/form_helpers.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 580;
constexpr int Window_Height = 460;
const QRect Viewport(16, 16, 548, 360);
constexpr int Bar_Width_Px = 18;
constexpr int Margin = 8;

}  // namespace

Form_Patient_Server_Note::Form_Patient_Server_Note(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Patient_Server_Note", QStringLiteral("Note via server"),
                              QSize(Window_Width, Window_Height), Back);

    const Cloud_Forms::Scroll_View view =
        Cloud_Forms::Make_Scroll_View(this, Viewport, Bar_Width_Px);
    Picture_Back = view.Back;
    Picture_Frame = view.Frame;
    Scroll1 = view.Bar;
    // This first pair is made once and reused by later loads; Load_Server_Note calls first() on
    // both lists and relies on them not being empty.
    Label_Time << Make_Label("Label_Time", true);
    Label_TXT << Make_Label("Label_TXT", false);

    const Cloud_Forms::Drawn_Button remove = Cloud_Forms::Make_Button(
        this, "Shape1", "Label4", "Label_Remove_Over", QStringLiteral("Remove notes from server"),
        QRect(160, 396, 260, 36), QColor(192, 0, 0), [this] { Remove_Click(); });
    Shape1 = remove.Shape;
    Label4 = remove.Caption;
    Label_Remove_Over = remove.Over;

    Translate_Form();
}

void Form_Patient_Server_Note::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// Makes a hidden label of zero height inside the frame. Load_Server_Note sets the text first and
// the height after it, since the wrapped height depends on both text and width.
QLabel* Form_Patient_Server_Note::Make_Label(const char* name, bool bold) {
    QLabel* label = Cloud_Forms::Text(Picture_Frame, name, QString(),
                                      QRect(Margin, 0, Picture_Frame->width() - 2 * Margin, 0), Ink,
                                      true, Qt::AlignLeft | Qt::AlignTop);
    if (bold) Cloud_Forms::Bold(label);
    // Labels made after the window was mirrored mirror themselves.
    if (Module_Forms::Is_Mirrored(this)) {
        // AlignAbsolute keeps the text on the right: without it Qt swaps left and right for a
        // right-to-left widget, and AlignRight would come out on the left.
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        label->setLayoutDirection(Qt::RightToLeft);
    }
    label->hide();
    return label;
}

void Form_Patient_Server_Note::Load_Server_Note(const QString& pin) {
    Picture_Frame->move(Picture_Frame->x(), 0);
    List_Time.clear();
    List_Kind.clear();
    List_Text.clear();
    // Goes back to one empty, hidden pair. Deleting from the end leaves element 0 in place, and
    // the frame drops a deleted child by itself.
    for (QList<QLabel*>* labels : {&Label_Time, &Label_TXT}) {
        labels->first()->hide();
        labels->first()->clear();
        while (labels->size() > 1) delete labels->takeLast();
    }

    Patient_Index = Module_Profile::Patient_Index_By_PIN(pin);
    if (Patient_Index == QLatin1String("-1")) {
        Module_Forms::Show_Message(QStringLiteral("Error,"), {QStringLiteral("Unexpected error.")},
                                   2);
        return;
    }
    // Stored before the text is looked at, so removal can also be asked for when the patient's
    // record holds no note text.
    PIN = pin;
    const Class_Patient_Info* p = Module_Profile::Patient(Patient_Index.toInt());
    const QString text = p ? p->Cloud_Server_Note : QString();
    if (text.isEmpty()) return;

    const QList<Module_Server_Notes::Note> notes = Module_Server_Notes::Parse_Notes(text);
    QList<int> time_heights, text_heights;
    for (int i = 0; i < notes.size(); ++i) {
        const Module_Server_Notes::Note& n = notes[i];
        List_Time << n.Time;
        List_Kind << n.Kind;
        List_Text << n.Text;
        // Note 0 uses the pair from the constructor; three notes therefore create two more pairs.
        if (i > 0) {
            Label_Time << Make_Label("Label_Time", true);
            Label_TXT << Make_Label("Label_TXT", false);
        }
        Label_Time[i]->setText(n.Time);
        Label_TXT[i]->setText(n.Text);
        for (QLabel* label : {Label_Time[i], Label_TXT[i]}) {
            const int w = label->width();
            // An empty string gets height 0 instead of a blank line.
            label->resize(w, label->text().isEmpty() ? 0 : label->heightForWidth(w));
        }
        time_heights << Label_Time[i]->height();
        text_heights << Label_TXT[i]->height();
    }
    const Module_Server_Notes::Notes_Layout layout =
        Module_Server_Notes::Lay_Out(time_heights, text_heights, Picture_Back->height());
    for (int i = 0; i < layout.Places.size(); ++i) {
        Label_Time[i]->move(Label_Time[i]->x(), layout.Places[i].Time_Top);
        Label_TXT[i]->move(Label_TXT[i]->x(), layout.Places[i].Text_Top);
        Label_Time[i]->show();
        Label_TXT[i]->show();
    }
    if (layout.Places.isEmpty()) return;
    Picture_Frame->resize(Picture_Frame->width(), layout.Content_Height);
    // A negative Scroll_Max means that the bar is not needed. The range is set before the value,
    // so that 0 is applied to the new range.
    if (layout.Scroll_Max >= 0) {
        Scroll1->Set_Max(layout.Scroll_Max);
        Scroll1->show();
        Scroll1->Set_Value(0);
    } else {
        Scroll1->hide();
    }
}

void Form_Patient_Server_Note::Remove_Click() {
    // A patient that was not found has no notes to remove.
    if (PIN.isEmpty()) {
        Module_Forms::Show_Message(QStringLiteral("Error,"), {QStringLiteral("Unexpected error.")},
                                   2);
        return;
    }
    QString reply;
    {
        const Cloud_Forms::Busy busy;
        reply = Module_Call_Server::Clear_Server_Note(PIN);
    }
    // The server call answers with text: exactly "0" is success, and a different reply is shown as
    // the error.
    if (reply == QLatin1String("0"))
        Module_Forms::Show_Message(
            QStringLiteral("Done,"),
            {QStringLiteral("Notes have been deleted from the server for this patient.")}, 1);
    else
        Module_Forms::Show_Message(QStringLiteral("Error,"), {reply}, 2);
}
