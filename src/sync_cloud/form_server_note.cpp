/*
 * Lists the notes that Module_Server_Notes finds for the patients, opens a patient from a row and
 * clears all notes from the server. Load_Notes fills two lists in step, the visible text and the
 * hidden PIN, and Open_Patient goes from one to the other by row number. It leaves either the list
 * with the button or a lone message on view, and this also decides what the keys do: Delete works
 * while the button is visible, and a row opens while the list is.
 */
#include "sync_cloud/form_server_note.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "core/module_lng.h"
#include "patient_db/module_profile.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_server_notes.h"
#include "ui_common/form_helpers.h"
#include "ui_common/translate_form.h"
#include "ui_common/window_launchers.h"
#include "web_client/module_call_server.h"

using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
constexpr int Window_Width = 600;
constexpr int Window_Height = 480;

}  // namespace

Form_Server_Note::Form_Server_Note(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Server_Note", QStringLiteral("Notes via server"),
                              QSize(Window_Width, Window_Height), Back);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(16, 16, 568, 380);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Open_Patient(); });
    // Stays hidden: it is storage for the PINs behind the rows of List1.
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();
    Label_No = Cloud_Forms::Text(this, "Label_No", QString(), QRect(0, 0, 400, 24),
                                 QColor(150, 150, 150), false, Qt::AlignCenter);
    const Cloud_Forms::Drawn_Button remove = Cloud_Forms::Make_Button(
        this, "Shape2", "Label4", "Label_Remove_Over",
        QStringLiteral("Remove all notes from server"), QRect(170, 420, 260, 36), QColor(192, 0, 0),
        [this] { Remove_All(); });
    Shape2 = remove.Shape;
    Label4 = remove.Caption;
    Label_Remove_Over = remove.Over;

    Translate_Form();
    List1->setFrameShape(QFrame::NoFrame);
    // Centred in the window: (600 - 400) / 2 = 100 across and (480 - 24) / 2 = 228 down.
    Label_No->move((width() - Label_No->width()) / 2, (height() - Label_No->height()) / 2);
    Load_Notes();
}

void Form_Server_Note::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// Hides the list and the button first, so that the early returns leave just the message on view;
// they come back when there is at least one row.
void Form_Server_Note::Load_Notes() {
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(Shape2),
                       static_cast<QWidget*>(Label_Remove_Over), static_cast<QWidget*>(Label4)})
        w->hide();
    Label_No->setText(Translate(QStringLiteral("Loading...")));
    Label_No->show();
    // This return comes before the lists are cleared, so rows of an earlier load may remain in
    // them; the visibility test in Open_Patient keeps those from being opened.
    if (Module_Profile::Patient_Count() == 0) {
        Label_No->setText(Translate(QStringLiteral("No patients!")));
        return;
    }
    List1->clear();
    List2->clear();
    // Both lists grow in the same pass; sorting or filtering one of them alone would open the
    // wrong patient.
    for (const Module_Server_Notes::Note_Row& row : Module_Server_Notes::List_Notes()) {
        List2->addItem(row.PIN);
        List1->addItem(row.Text);
    }
    if (List1->count() == 0) {
        Label_No->setText(Translate(QStringLiteral("No notes")));
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(Shape2),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label_Remove_Over)})
        w->show();
    Label_No->hide();
}

void Form_Server_Note::Open_Patient() {
    const int row = List1->currentRow();
    if (row < 0 || row >= List2->count() || !List1->isVisible()) return;
    // The launcher is a callback that may not be set; opening a row then does nothing.
    const auto& open = Launchers().Open_Patient_Profile;
    if (open) open(List2->item(row)->text(), QStringLiteral("-1"), false, false);
}

void Form_Server_Note::Remove_All() {
    QString reply;
    {
        const Cloud_Forms::Busy busy;
        QString db_id;  // the open database
        reply = Module_Call_Server::Clear_Server_Note_All(db_id);
    }
    if (reply == QLatin1String("0"))
        Module_Forms::Show_Message(
            QStringLiteral("Done,"),
            {QStringLiteral("Notes were deleted from the server for all patients.")}, 1);
    else
        Module_Forms::Show_Message(QStringLiteral("Error,"), {reply}, 2);
}

void Form_Server_Note::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F5:
            Load_Notes();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Open_Patient();
            return;
        case Qt::Key_Delete:
            // Label_Remove_Over is visible when notes are listed, so Delete does the same as the
            // button there and nothing on the message page.
            if (Label_Remove_Over->isVisible()) Remove_All();
            return;
        default:
            QDialog::keyPressEvent(event);  // Escape closes
    }
}
