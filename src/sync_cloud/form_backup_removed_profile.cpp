/*
 * Lists the removed patient profiles of one database and recovers the one the user picks. Load
 * must return true before the window is shown: it keeps the database index, sets the title and
 * calls Load_Recover_List, which fetches the profiles and adds one row for each. A change of row
 * fills the details text, F5 reads the list again, and the drawn button recovers the current row.
 * List rows and Profiles share their indexes, so both are rebuilt together. When nothing is found,
 * a panel covers the whole window.
 */
#include "sync_cloud/form_backup_removed_profile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile_save.h"
#include "sync_cloud/form_cloud_controls.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/translate_form.h"

using Module_LNG::Translate;
using namespace Module_Recover_Profile;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 560;
constexpr int Window_Height = 520;
constexpr int Row_Height = 30;

}  // namespace

Form_Backup_Removed_Profile::Form_Backup_Removed_Profile(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Backup_Removed_Profile",
                              QStringLiteral("Recover deleted patient profiles"),
                              QSize(Window_Width, Window_Height), Back);

    Label_Title =
        Cloud_Forms::Text(this, "Label_Title", QString(), QRect(16, 12, 528, 44), Ink, true);
    Cloud_Forms::Bold(Label_Title);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(16, 64, 528, 300);
    connect(List1, &QListWidget::currentRowChanged, this, [this] { Show_Details(); });
    Label_Info = Cloud_Forms::Text(this, "Label_Info", QString(), QRect(16, 372, 528, 72), Ink,
                                   true, Qt::AlignLeft | Qt::AlignTop);
    const Cloud_Forms::Drawn_Button recover =
        Cloud_Forms::Make_Button(this, "Shape1", "Label_Caption", "Label_Download_Now_Over",
                                 QStringLiteral("Recover deleted file"), QRect(170, 460, 220, 36),
                                 QColor(0, 192, 0), [this] { Recover_Click(); });
    Shape1 = recover.Shape;
    Label_Caption = recover.Caption;
    Label_Download_Now_Over = recover.Over;

    Picture_No = new QWidget(this);
    Picture_No->setObjectName(QStringLiteral("Picture_No"));
    Cloud_Forms::Fill(Picture_No, Back);
    Image_No = Cloud_Forms::Picture(Picture_No, "Image_No", QRect(0, 0, 96, 96));
    Label_No = Cloud_Forms::Text(Picture_No, "Label_No",
                                 QStringLiteral("No patient profiles were found that could be "
                                                "retrieved"),
                                 QRect(0, 0, 500, 24), Ink, false, Qt::AlignCenter);
    Picture_No->hide();

    // The timer is started by Load, before the window is on screen. Its ticks do nothing until the
    // window is visible; the first tick after that stops the timer and brings up the empty panel
    // if the list has no rows.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer1->stop();
        if (List1->count() == 0) Show_No_Profiles();
    });
}

void Form_Backup_Removed_Profile::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

bool Form_Backup_Removed_Profile::Load(int db_index) {
    Translate_Form();
    Picture_No->setGeometry(0, 0, width(), height());
    // The picture is centred and lifted by 16, with the text 8 below it. In the 560 by 520 window
    // the 96 unit picture lands at (232, 196) and the 500 wide text at (30, 300).
    Image_No->move((width() - Image_No->width()) / 2, (height() - Image_No->height()) / 2 - 16);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_users"), Image_No, Back);
    Label_No->move((width() - Label_No->width()) / 2, Image_No->y() + Image_No->height() + 8);
    // Refused before DB_Index is set and before the timer starts, so a failed call leaves the
    // earlier index and list alone.
    if (db_index == -1) {
        Module_Forms::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("No database selected!")}, 2);
        return false;
    }
    DB_Index = db_index;
    Label_Title->setText(
        Translate(QStringLiteral("These profiles were discovered in the database '")) +
        Module_DB::DB_Name_By_Index(db_index) + QLatin1Char('\''));
    List1->setFrameShape(QFrame::NoFrame);
    Load_Recover_List(db_index);
    Timer1->start();
    return true;
}

void Form_Backup_Removed_Profile::Load_Recover_List(int db_index) {
    List1->clear();
    Label_Info->clear();
    Profiles = Find_Removed_Profiles(db_index);
    for (const Removed_Profile& p : std::as_const(Profiles)) {
        // Passing List1 to the constructor appends the item and gives the list ownership of it.
        // Rows therefore come in the order of Profiles, which Show_Details and Recover_Click rely
        // on.
        auto* item = new QListWidgetItem(Row_Text(p), List1);
        item->setSizeHint(QSize(0, Row_Height));
    }
    // The hide matters on a reload: after an empty result, an F5 that finds profiles has to
    // uncover the list again.
    if (Profiles.isEmpty())
        Show_No_Profiles();
    else
        Picture_No->hide();
}

void Form_Backup_Removed_Profile::Show_No_Profiles() {
    Label_No->setText(
        Translate(QStringLiteral("No patient profiles were found that could be retrieved")));
    Picture_No->show();
    Picture_No->raise();
}

void Form_Backup_Removed_Profile::Show_Details() {
    // The current row is -1 when nothing is selected, also while the list is being cleared, and
    // the details are then blank.
    const int row = List1->currentRow();
    Label_Info->setText(row >= 0 && row < Profiles.size() ? Details_Text(Profiles[row])
                                                          : QString());
}

void Form_Backup_Removed_Profile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Load_Recover_List(DB_Index);
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes
}

void Form_Backup_Removed_Profile::Recover_Click() {
    const int row = List1->currentRow();
    // Without a selected row a click does nothing.
    if (row < 0 || row >= Profiles.size()) return;
    // Read before the recovery; it decides between the plain message and the reopening below.
    const bool open_db = Is_Open_DB(DB_Index);
    Recover_Result result;
    {
        // The inner block ends the wait cursor before a message box can open.
        const Cloud_Forms::Busy busy;
        result = Recover_Profile(DB_Index, Profiles[row].Path);
    }
    if (result != Recover_Result::Recovered) {
        const QString text = Failure_Text(result);
        if (text.isEmpty()) return;  // shown already
        // Unreadable and Damaged get the softer heading; the other failures that have a text are
        // headed as errors.
        Module_Forms::Show_Message(
            result == Recover_Result::Unreadable || result == Recover_Result::Damaged
                ? QStringLiteral("Something went wrong,")
                : QStringLiteral("Error,"),
            {text}, 2);
        return;
    }
    if (!open_db) {
        Module_Forms::Show_Message(QStringLiteral("Done,"),
                                   {QStringLiteral("Profile has been recovered.")}, 1);
        return;
    }
    // Into the open database: every window above the main window closes, this one too,
    // and the database is read again with the patient back in it.
    const QPointer<Form_Backup_Removed_Profile> self(this);
    {
        const Cloud_Forms::Busy busy;
        Module_Profile::Reopen_Open_DB();
    }
    // Reopening may destroy this window while this method is still running. The guarded pointer
    // turns null in that case, so reject is called only on a dialog that still exists.
    if (self) reject();
}
