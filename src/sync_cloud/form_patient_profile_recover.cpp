/*
 * Offers the stored versions of one patient's file and restores the one the user picks. The
 * constructor builds the list, the button and a splash that covers them. Profile_Recover has to
 * fill the list before the window is shown, because Splash_Tick judges by the row count whether to
 * uncover it or to say that nothing was found. A double click and the button both end in
 * Recover_Selected, which asks for confirmation, restores through Module_Versions and closes the
 * window on success.
 */
#include "sync_cloud/form_patient_profile_recover.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"

using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 640;
constexpr int Window_Height = 460;

}  // namespace

Form_Patient_Profile_Recover::Form_Patient_Profile_Recover(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Patient_Profile_Recover",
                              QStringLiteral("Recover patient info"),
                              QSize(Window_Width, Window_Height), Back);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(16, 16, Window_Width - 32, 360);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Recover_Selected(); });

    const Cloud_Forms::Drawn_Button recover =
        Cloud_Forms::Make_Button(this, "Shape_Recover", "Label_Recover", "Label_Recover_Now_Over",
                                 QStringLiteral("Recover patient profile"), QRect(16, 392, 240, 44),
                                 QColor(0, 192, 0), [this] { Recover_Selected(); });
    Shape_Recover = recover.Shape;
    Shape_Recover->setStyleSheet(QStringLiteral(
        "QLabel { background: #00c000; border: 1px solid #008000; border-radius: 6px; }"));
    Label_Recover = recover.Caption;
    Label_Recover_Now_Over = recover.Over;

    Picture_Splash = new QWidget(this);
    Picture_Splash->setObjectName(QStringLiteral("Picture_Splash"));
    Cloud_Forms::Fill(Picture_Splash, Back);
    Image_Splash = Cloud_Forms::Picture(Picture_Splash, "Image_Splash", QRect(0, 0, 128, 128));
    Label_No = Cloud_Forms::Text(Picture_Splash, "Label_No",
                                 QStringLiteral("No data was found to restore"),
                                 QRect(0, 0, Window_Width, 24), Ink, false, Qt::AlignCenter);
    Label_No->hide();

    Timer_Splash = new QTimer(this);
    Timer_Splash->setObjectName(QStringLiteral("Timer_Splash"));
    // The interval of 1 doubles as a marker: Splash_Tick takes it to mean that no tick has yet
    // been handled with the window visible.
    Timer_Splash->setInterval(1);
    connect(Timer_Splash, &QTimer::timeout, this, [this] { Splash_Tick(); });

    // Loading: the translation, then the splash over the whole window.
    Translate_Form();
    Picture_Splash->setGeometry(0, 0, width(), height());
    Image_Splash->move((width() - Image_Splash->width()) / 2,
                       (height() - Image_Splash->height()) / 2);
    Label_No->move((width() - Label_No->width()) / 2,
                   Image_Splash->y() + Image_Splash->height() + 16);
    Module_Fun::Load_Theme_Picture(QStringLiteral("restore_page"), Image_Splash, Back);
    // Raised above the list and the button, which stay covered until Splash_Tick has seen rows.
    Picture_Splash->raise();
    Timer_Splash->start();
}

void Form_Patient_Profile_Recover::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// Fills the records and the rows from the same list in the same order, since Recover_Selected uses
// the row number as the index into Versions. List1 must therefore not be sorted on its own.
void Form_Patient_Profile_Recover::Profile_Recover(const QString& pin) {
    Versions.clear();
    List1->clear();
    PIN = pin;
    Versions = Module_Versions::List_Versions(pin);
    for (const Module_Versions::Version& v : std::as_const(Versions))
        List1->addItem(Module_Versions::Row_Text(v));
}

void Form_Patient_Profile_Recover::Splash_Tick() {
    // Ticks that arrive before the window is shown change nothing, so the half second of splash
    // counts from when it becomes visible.
    if (!isVisible()) return;
    // The first tick only slows the timer, so the splash stays a moment.
    if (Timer_Splash->interval() == 1) {
        Timer_Splash->setInterval(500);
        return;
    }
    // With rows the splash goes away; without them it stays as the page itself, showing the alert
    // picture and Label_No in place of the list.
    if (List1->count() > 0) {
        Picture_Splash->hide();
        return;
    }
    Picture_Splash->show();
    Image_Splash->show();
    Label_No->show();
    Module_Fun::Load_Theme_Picture(QStringLiteral("alert"), Image_Splash, Back);
}

void Form_Patient_Profile_Recover::Recover_Selected() {
    const int row = List1->currentRow();
    // A list can keep a current row that is not selected, so both are checked. The range test
    // comes first because currentItem() is null when there is no current row.
    if (row < 0 || row >= Versions.size() || !List1->currentItem()->isSelected()) return;
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Recover,")),
        Translate(QStringLiteral("Confirm the process of restoring the patient profile.")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("This may cause loss of data added after the required date.")),
        5, QStringLiteral("Vostrika"), QStringLiteral("For more information click here"), QString(),
        QColor(0, 0, 128), 0, Translate(QStringLiteral("Recover")), Qt::white, QColor(0, 128, 0),
        Translate(QStringLiteral("Cancel")), QColor(0, 0, 192), Qt::white);
    if (answer != 1) return;
    Module_Versions::Restore_Outcome outcome;
    {
        // Busy lives just for the restore; the braces end it before a message box can open below.
        const Cloud_Forms::Busy busy;
        outcome = Module_Versions::Restore_Version(PIN, Versions[row].File_Name);
    }
    switch (outcome.Result) {
        case Module_Versions::Restore_Result::Restored:
        case Module_Versions::Restore_Result::Restored_Removed:
            // After a removed profile's version the windows above the main one are closed.
            if (isVisible()) accept();
            return;
        // Both failures show the text that the restore put in outcome.Error, and the window stays
        // open so that another version can be chosen.
        case Module_Versions::Restore_Result::Unreadable:
        case Module_Versions::Restore_Result::Damaged:
            Module_Forms::Show_Message(QStringLiteral("Error,"), {outcome.Error}, 2);
            return;
        case Module_Versions::Restore_Result::Not_Saved:
            return;  // the save has said why; the window stays
    }
}

// Keys other than Escape end here without reaching QDialog, whose own handling of Enter could
// click a default button.
void Form_Patient_Profile_Recover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    event->accept();
}
