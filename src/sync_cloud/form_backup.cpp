/*
 * Shows the backup settings in a fixed dialog and runs the backup procedure, either from the
 * dialog's button or through static methods that need no window. The stored settings fill the
 * controls at construction and go back only through Save_Click; choosing a folder changes just the
 * label. Both ways of running a backup hand Module_Backup the callbacks that Hooks_Of builds for
 * status texts, pauses and the wait cursor.
 */
#include "sync_cloud/form_backup.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_backup.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_date.h"
#include "ui_common/translate_form.h"

using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 560;
constexpr int Window_Height = 320;

// Copies just the two settings this window edits, so the untouched fields of the edited record are
// not carried along.
void Copy_Backup_Settings(const Practice_Settings& from, Practice_Settings& to) {
    to.backup_start_at_startup = from.backup_start_at_startup;
    to.backup_local_path = from.backup_local_path;
}

}  // namespace

Form_Backup::Form_Backup(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Backup", QStringLiteral("Backup"),
                              QSize(Window_Width, Window_Height), Back);

    Label_Upload_Date =
        Cloud_Forms::Text(this, "Label_Upload_Date", QString(), QRect(16, 16, 528, 24), Ink);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(16, 62, 20, 20);
    Label1 = Cloud_Forms::Text(this, "Label1",
                               QStringLiteral("Create a backup copy and upload it to the server "
                                              "every time the database is loaded."),
                               QRect(44, 52, 500, 40), Ink, true);
    // The caption is a separate label, so a click on it has to toggle the box explicitly.
    Cloud_Forms::On_Click(Label1, [this] { Check1->toggle(); });
    Label2 = Cloud_Forms::Text(
        this, "Label2", QStringLiteral("Save the backup file locally in the following path:"),
        QRect(16, 104, 528, 22), Ink);
    Label_Path = Cloud_Forms::Text(this, "Label_Path", QString(), QRect(16, 130, 528, 28),
                                   QColor(26, 95, 180));
    Label_Path->setFrameShape(QFrame::StyledPanel);
    Label_Path->setIndent(6);
    Cloud_Forms::On_Click(Label_Path, [this] { Choose_Folder(); });

    const Cloud_Forms::Drawn_Button now = Cloud_Forms::Make_Button(
        this, "Shape2", "Label4", "Label_Backup_Now_Over",
        QStringLiteral("Create backup now and upload"), QRect(16, 178, 260, 36),
        QColor(38, 162, 105), [this] { Backup_Now_Click(); });
    Shape2 = now.Shape;
    Label4 = now.Caption;
    Label_Backup_Now_Over = now.Over;
    Label_Backup_Now_Stat =
        Cloud_Forms::Text(this, "Label_Backup_Now_Stat", QString(), QRect(16, 222, 528, 24), Ink);

    Button_Ok = Module_Users::Make_Ok_Button(this, QStringLiteral("Save"));
    // Keeps the button 16 pixels inside the lower right corner whatever its size: a shape 100 wide
    // starts at 560 - 100 - 16 = 444.
    Button_Ok.Shape->move(Window_Width - Button_Ok.Shape->width() - 16,
                          Window_Height - Button_Ok.Shape->height() - 16);
    Label_Ok = Button_Ok.Label;
    connect(Label_Ok, &QPushButton::clicked, this, [this] { Save_Click(); });

    // Loading: the stored values go in after the translation, which must not touch them.
    Translate_Form();
    const Practice_Settings& s = State().Settings;
    Label_Upload_Date->setText(Module_Backup::Upload_Date_Text());
    // Only "1" checks the box; an empty or other stored value shows as unchecked.
    Check1->setChecked(s.backup_start_at_startup == QLatin1String("1"));
    Label_Path->setText(s.backup_local_path);
}

void Form_Backup::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_Backup::keyPressEvent(QKeyEvent* event) {
    // Both Enter keys save and stop here, so QDialog does not also click a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Save_Click();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes without saving
}

void Form_Backup::Choose_Folder() {
    const QString folder = Module_CommonDialogue::Browse_Folder(
        this, Module_CommonDialogue::Dialog_Kind::Backups_Exports,
        Translate(QStringLiteral("Save backup in:")));
    // An empty result leaves the shown path as it was.
    if (!folder.isEmpty()) Label_Path->setText(folder);
}

void Form_Backup::Save_Click() {
    Practice_Settings edited;
    edited.backup_start_at_startup =
        Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    edited.backup_local_path = Label_Path->text();
    // When saving reports failure the window stays open with the values still in it.
    if (Module_Forms::Save_Edited(edited, &Copy_Backup_Settings)) accept();
}

namespace {

// The callbacks hold copies of show_status and pause_scale, so they stay usable after this
// function returns.
Module_Backup::Backup_Hooks Hooks_Of(const std::function<void(const QString& status)>& show_status,
                                     double pause_scale) {
    Module_Backup::Backup_Hooks hooks;
    hooks.Status = show_status;
    hooks.Pause = [pause_scale](double seconds) {
        // A scale of 0 skips the wait altogether; 0.5 turns 2 seconds into 1.
        if (pause_scale > 0) Module_Date::Wait_Seconds(seconds * pause_scale, false);
    };
    // Qt stacks override cursors, so each call with true needs a matching one with false to bring
    // the old cursor back.
    hooks.Busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return hooks;
}

}  // namespace

Module_Backup::Backup_Outcome Form_Backup::Run_Backup(
    const QString& folder, const std::function<void(const QString& status)>& show_status,
    double pause_scale) {
    return Module_Backup::Backup_Now(Hooks_Of(show_status, pause_scale), folder);
}

Module_Backup::Backup_Outcome Form_Backup::Run_Load_Backup(
    const std::function<void(const QString& status)>& show_status,
    std::function<void(const Module_Backup::Status_Text& status, bool taken)> finished) {
    const Module_Backup::Backup_Outcome out = Module_Backup::Backup_At_Load(
        Hooks_Of(show_status, 0),
        [finished](const Module_Backup::Backup_Outcome& ended, const QString&) {
            if (finished) finished(ended.Last_Status, ended.Uploaded);
        });
    // Reports a backup that ended here. While Sending is set the callback above reports instead,
    // and without a last status there is nothing to report.
    if (!out.Sending && out.Last_Status && finished) finished(out.Last_Status, false);
    return out;
}

void Form_Backup::Backup_Now_Click() {
    if (Running) return;  // the upload handles events: a second click waits for the first
    Running = true;
    (void)Run_Backup(
        Label_Path->text(),
        [this](const QString& text) {
            Label_Backup_Now_Stat->setText(text);
            // Painted at once, since the procedure is still running inside this click and an
            // ordinary paint would wait for the event loop.
            Label_Backup_Now_Stat->repaint();
        },
        Pause_Scale);
    // A waiting upload may have gone out even when this run's own did not.
    Label_Upload_Date->setText(Module_Backup::Upload_Date_Text());
    // Reset only after the date is refreshed; from here the button works again.
    Running = false;
}
