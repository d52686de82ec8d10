// The actions behind the patient file window's controls.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "core/money.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/form_patient_profile_views.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/profile_actions.h"
#include "patient_file/profile_editors.h"
#include "patient_file/profile_panels.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;
using Module_LNG::Translate_As;

namespace {

// Win_Color takes Windows-order values, with blue in the high byte: 0xC00000 is a blue, and the
// 0x0000FF given to the Delete button further down is a red.
const QColor Button_Blue = Module_GDI::Win_Color(0xC00000);

// Fixes the caption, colours and single Ok button, so callers choose title, text and icon. In this
// file 2 goes with refused input and 3 with the two reports on finished agreements. The result of
// Show_MSG is passed back, though no caller here uses it.
int Info_Box(const QString& title, const QString& text, int icon) {
    return Module_Fun::Show_MSG(title, text, icon, QStringLiteral("Vostrika"),
                                Translate(QStringLiteral("For more information click here")),
                                QString(), QColor(0, 0, 128), 0, Translate(QStringLiteral("Ok")),
                                Button_Blue, Qt::white);
}

}  // namespace

// ---- identity and tags ----

void Form_Patient_Profile::Open_Identity() {
    // With no editor registered the control does nothing. The tag, health and weight editors are
    // guarded the same way.
    if (!Profile_Editors::Has_Identity_Editor()) return;
    Profile_Editors::Open_Identity_Editor(this, PIN);
    Refresh_Info();
}

// Ends with Reload_And_Refresh, as adding a visit and recovering the profile do; the identity and
// health editors make do with Refresh_Info.
void Form_Patient_Profile::Open_Tags() {
    if (!Profile_Editors::Has_Tag_Editor()) return;
    Profile_Editors::Open_Tag_Editor(this, PIN);
    Reload_And_Refresh();
}

// ---- agreements ----

void Form_Patient_Profile::Add_Agreement() {
    // A launcher is a callable slot that tests false until something is assigned to it. Most
    // actions here test theirs first and return quietly if it is unfilled.
    const auto& open = Launchers().Form_Patient_Deal;
    const Class_Patient_Info* p = Record();
    if (!open || !p) return;
    // The limit is tested before the window opens: with 18 agreements a 19th can still be added,
    // with 19 the warning appears instead.
    if (p->Get_Deal_Count() >= 19) {
        QMessageBox::warning(
            this, QStringLiteral("Vostrika"),
            Translate(QStringLiteral(
                "The maximum number of agreements allowed per patient has been reached.")));
        return;
    }
    // The empty third argument stands for a new agreement; Open_Agreement passes a row number as
    // text in that place.
    open(this, Slot, QString());
    Refresh_Info();
}

// Rows count from 0 and must be below Deals: with 3 agreements, rows 0 to 2 open and a press on
// anything else is ignored.
void Form_Patient_Profile::Open_Agreement(int row) {
    const auto& open = Launchers().Form_Patient_Deal;
    if (!open || Deals <= 0 || row < 0 || row >= Deals) return;
    open(this, Slot, QString::number(row));
    Refresh_Info();
}

// Recomputes the record's finished flag, then tells the user whether the file counts as finished.
// Without a record the first step is skipped and the message still appears.
void Form_Patient_Profile::Report_Finished() {
    Class_Patient_Info* p = Record();
    if (p) p->Get_Deal_Finished_All = p->Get_Deal_Finished_All_Must();
    // Exactly "no" gives the unfinished message; any other Tag, an unset one included, gives the
    // finished one.
    if (Image_Finish->property("Tag").toString() == QLatin1String("no")) {
        Info_Box(
            Translate(QStringLiteral("agreements not finished yet,")),
            Translate(QStringLiteral("It seems that the procedures are not finished yet")) +
                QStringLiteral("\r\n") +
                Translate(QStringLiteral("so you cannot set the patient file as 'completed'.")) +
                QStringLiteral("\r\n") +
                Translate(QStringLiteral(
                    "Every agreement in the list must be recorded as completed or deleted.")),
            3);
    } else {
        Info_Box(Translate(QStringLiteral("agreements finished,")),
                 Translate(QStringLiteral("This patient's file has been marked 'Finished'.")), 3);
    }
}

// Asks until the answer is readable, unchanged or dismissed, and stores it only in the first case.
// The record is read once, before the first box, and the stored text is kept in current for the
// comparison.
void Form_Patient_Profile::Edit_Total_Discount() {
    const Class_Patient_Info* p = Record();
    if (!p) return;
    const QString current = p->Patient_Deal_Discount_Total;
    const QString title = Translate(QStringLiteral("Discount/Tax"));
    const QString text =
        Translate(QStringLiteral("Enter new value for discount/tax")) + QStringLiteral("\r\n") +
        Translate(QStringLiteral("negative value (less than zero) for discount")) +
        QStringLiteral("\r\n") +
        Translate(QStringLiteral("positive value (more than zero) for tax")) +
        QStringLiteral("\r\n") +
        Translate(QStringLiteral(
            "Use a numerical value to specify a fixed discount/tax value, or use a percentage "
            "to specify a variable value, such as '9%'"));
    // A discount the panel and the net cannot read would be left out of the net without a word:
    // it is refused, and the box opens again with what was typed.
    QString typed = current;
    for (;;) {
        typed =
            Module_Fun::Show_Input_Box(this, title, text, QStringLiteral("\n"), typed, title,
                                       Translate(QStringLiteral("Save")), QStringLiteral("Cancel"),
                                       100, Module_Fun::Box_Reads::Decimals);
        // The line feed handed to the box is its answer for "dismissed", which keeps that apart
        // from an empty answer, a valid entry that clears the discount. The comparison is with the
        // stored text, not the last attempt: with "5" stored, "abc" is refused and offered again,
        // and typing "5" then leaves without saving.
        if (typed == QLatin1String("\n") || typed == current) return;
        // Empty means none, as "0" does.
        if (typed.isEmpty() || Money::Read_Discount(typed)) break;
        Info_Box(Translate(QStringLiteral("Error,")),
                 Translate(QStringLiteral("Invalid discount/tax value")), 2);
    }
    // At this point typed is either empty or something Money::Read_Discount accepts, and it
    // differs from the stored text.
    Profile_Actions::Set_Total_Discount(PIN, typed);
    Refresh_Info();
}

// An answer equal to the stored note ends the action before anything is written or redrawn.
void Form_Patient_Profile::Edit_Total_Note() {
    const Class_Patient_Info* p = Record();
    if (!p) return;
    const QString current = p->Patient_Deal_Note_Total;
    const QString answer = Module_Fun::Show_Text_Editor(current, this, 0);
    if (answer == current) return;
    Profile_Actions::Set_Total_Note(PIN, answer);
    Refresh_Info();
}

void Form_Patient_Profile::Open_Fin() {
    const auto& open = Launchers().Form_Patient_Fin;
    if (!open) return;
    open(this, Slot);
    Refresh_Info();
}

// ---- visits ----

void Form_Patient_Profile::Add_New_Visit(const QString& slot) {
    // Takes the patient from the slot argument, the text of a patient index, and not from the
    // window's own PIN. Text that is not a number leaves p null, and nothing opens.
    const auto& open = Launchers().Open_Patient_Visit;
    bool ok = false;
    const int index = slot.toInt(&ok);
    const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
    if (!open || !p) return;
    const int count = p->Get_Visit_Count().toInt();
    // The count doubles as the index of the new visit, so 300 is the highest index that can be
    // opened; at 301 visits the list is full.
    if (count >= 301) {
        Info_Box(Translate(QStringLiteral("Error,")),
                 Translate(QStringLiteral("The list is full.")), 2);
        return;
    }
    // Copied out of the record, so the calls below do not depend on p still pointing at the same
    // patient.
    const QString pin = p->Patient_PIN;
    Window_Launchers::New_Visit_Values values = Profile_Actions::New_Visit_Values(pin);
    // Values without an IN cannot identify a visit, so the window is not opened.
    if (values.IN.isEmpty()) return;
    // The launcher's arguments have no room for the prepared values, so they travel through the
    // shared New_Visit field, which has to be filled before open is called.
    Launchers().New_Visit = values;
    // The count is the index one past the last visit: with 4 visits, 0 to 3 exist and the new one
    // opens at 4. The final true marks it as new; Open_Visit passes false.
    open(pin, QString::number(count), true);
}

// The launcher is tested before the overlay is hidden, so the overlay stays in place when no visit
// can be opened. The reload follows even if Add_New_Visit turned the request down, for example
// because the list is full.
void Form_Patient_Profile::Add_Visit_And_Reload(bool from_menu) {
    if (!Launchers().Open_Patient_Visit) return;
    if (from_menu) Picture_Over_Set->hide();
    Add_New_Visit(Slot);
    Reload_And_Refresh();
}

void Form_Patient_Profile::Open_Visit(int row) {
    const auto& open = Launchers().Open_Patient_Visit;
    if (!open) return;
    open(PIN, QString::number(row), false);
    Refresh_Info();
}

// The visit to remove is named by its IN. Pressed_Visit only shows that a row was pressed, so its
// number need not still match the visit's place in the record.
void Form_Patient_Profile::Remove_Pressed_Visit() {
    const QString visit_in = Pressed_Visit_IN;
    if (Pressed_Visit < 0 || visit_in.isEmpty()) return;
    Profile_Actions::Remove_Visit(PIN, visit_in);
    Refresh_Info();
}

// ---- health ----

void Form_Patient_Profile::Add_Health() {
    if (!Profile_Editors::Has_Health_Editor()) return;
    // These start empty and are filled in by the editor. A dismissed editor or an empty name adds
    // nothing.
    QString name, note, icon;
    if (!Profile_Editors::Edit_Health(this, name, note, icon) || name.isEmpty()) return;
    Profile_Actions::Add_Health(PIN, name, note, icon);
    Refresh_Info();
}

// Records the pressed row for the actions that follow, which may run after the list was redrawn.
// Health_Row_Press and Remove_Pressed_Health build their Health_Key from what is kept here.
void Form_Patient_Profile::Remember_Health_Row(int row) {
    Pressed_Health = row;
    // What the row shows now; the record may already hold something else (a server change
    // not drawn yet), so the action finds this condition again.
    const auto& rows = Picture_Health_Frame->Rows();
    const bool condition = row >= 0 && row < int(rows.size()) && !rows[size_t(row)].Placeholder;
    // A placeholder or a row outside the list gives -1, and the name and note then keep the values
    // of an earlier press. Test Pressed_Health_Condition before using either.
    Pressed_Health_Condition = condition ? row : -1;
    if (!condition) return;
    // The key needs the name as the record holds it, so Stored_Name is taken here; the Name of the
    // same row is the one Health_View draws.
    Pressed_Health_Name = rows[size_t(row)].Stored_Name;
    Pressed_Health_Note = rows[size_t(row)].Note;
}

// Any button remembers the row, so a later action knows what was pressed. A left press goes
// further: on the placeholder it adds a condition, on a real row it edits that one.
void Form_Patient_Profile::Health_Row_Press(int row, Qt::MouseButton button) {
    Remember_Health_Row(row);
    if (button != Qt::LeftButton || !Record()) return;
    const auto& rows = Picture_Health_Frame->Rows();
    if (row >= 0 && row < int(rows.size()) && rows[size_t(row)].Placeholder) {
        Add_Health();
        return;
    }
    if (!Profile_Editors::Has_Health_Editor() || Pressed_Health_Condition < 0) return;
    // The key holds the old name and note, by which Change_Health finds the condition. The editor
    // works on separate copies, so its changes do not alter the key.
    const Profile_Actions::Health_Key key{row, Pressed_Health_Name, Pressed_Health_Note};
    QString name = key.Name, note = key.Note, icon = rows[size_t(row)].Icon;
    if (!Profile_Editors::Edit_Health(this, name, note, icon)) return;
    Profile_Actions::Change_Health(PIN, key, name, note, icon);
    Refresh_Info();
}

void Form_Patient_Profile::Remove_Pressed_Health() {
    // The placeholder row of a patient without conditions has nothing to remove.
    if (!Record() || Pressed_Health_Condition < 0) return;
    // Copied before the question is shown, so whatever happens to the remembered row while the box
    // is open cannot change which condition is removed.
    const Profile_Actions::Health_Key key{Pressed_Health_Condition, Pressed_Health_Name,
                                          Pressed_Health_Note};
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Remove this item?")),
        Translate(QStringLiteral("The deletion will be final.")), 5, QStringLiteral("Vostrika"),
        QString(), QString(), QColor(0, 0, 128), 0,
        Translate_As(QStringLiteral("Delete"), QStringLiteral("Remove")), Qt::white,
        Module_GDI::Win_Color(0x0000FF), Translate(QStringLiteral("Cancel")), Button_Blue,
        Qt::white, QString(), Button_Blue, Qt::white, Qt::white, Qt::white, 0, 1);
    // 1 is the answer of the first button, Delete. Any other result leaves the condition in place.
    if (answer != 1) return;
    Profile_Actions::Remove_Health(PIN, key);
    Refresh_Info();
}

void Form_Patient_Profile::Open_Weight_Height() {
    if (!Profile_Editors::Has_Weight_Height_Editor()) return;
    Profile_Editors::Open_Weight_Height_Editor(this, Slot);
    Refresh_Info();
}

// ---- attachments ----

void Form_Patient_Profile::Open_Attachment(int item) {
    // The item is a position on the strip, not an attachment number. The file is found from the
    // record, checked on disk and then handed to the image viewer; a failure on the way ends in an
    // error box.
    const auto& items = Picture_Att->Items();
    // Translates the text itself, so callers pass the English wording.
    const auto error = [](const QString& text) {
        Module_Fun::Show_MSG(Translate(QStringLiteral("Unexpected error,")), Translate(text), 2,
                             QStringLiteral("Vostrika"),
                             QStringLiteral("For more information click here"), QString(),
                             QColor(0, 0, 128), 0, QStringLiteral("Ok"), Button_Blue, Qt::white);
    };
    const Class_Patient_Info* p = Record();
    // Att_Strip_View reports -1 for a point on no thumbnail, and the bounds test catches that
    // before items is indexed.
    if (!p || item < 0 || item >= int(items.size())) {
        error(QStringLiteral("Couldn't open this attachment."));
        return;
    }
    // Index is the attachment's number in the record, which can differ from its place on the
    // strip; the Get_Att calls need this number.
    const int t = items[size_t(item)].Index;
    const QString in = p->Get_Att_IN(t), ext = p->Get_Att_Ext(t);
    QString resolved;
    // The name is tested before it is joined to the folder. If the test fails, resolved stays
    // empty and the user gets the same "File not found" as for a missing file.
    if (Module_Fun::Is_Plain_Name(in + QLatin1Char('.') + ext)) {
        const QString path = Module_DB::Current_DB().DB_Folder + QStringLiteral("att/") + in +
                             QLatin1Char('.') + ext;
        // Run twice, so the result of the first pass is itself resolved once more.
        resolved = Profile_Editors::Resolve_Link_File(Profile_Editors::Resolve_Link_File(path));
    }
    // isFile is also false for a folder, so a path that exists but is no file is reported as not
    // found.
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile()) {
        error(QStringLiteral("File not found"));
        return;
    }
    const QString argument =
        Profile_Panels::Viewer_Argument(Label_PIN->text(), in, ext, Module_DB::Current_DB().DB_Pin,
                                        State().User.PIN, p->Get_Att_Type(t));
    Profile_Views::Busy(true);
    Profile_Panels::Start_Image_Viewer(argument, resolved);
    // Without this pause the wait cursor would vanish as soon as Start_Image_Viewer returns.
    Module_Date::Wait_Seconds(0.6, true);
    Profile_Views::Busy(false);
}

void Form_Patient_Profile::Open_Attachments() {
    const auto& open = Launchers().Form_Att;
    if (!open) return;
    open(this, Slot);
    Refresh_Info();
}

void Form_Patient_Profile::Add_Attachment() {
    const auto& add = Launchers().Add_Atth;
    if (!add) return;
    Picture_Over_Set->hide();
    // Lets the hidden overlay disappear from the screen before the file dialog takes over.
    QApplication::processEvents();
    const QString path = Patient_Forms::Choose_Attachment_File(this);
    // An empty path means no file was chosen. The wait cursor is switched on after this point, so
    // it does not cover the dialog.
    if (path.isEmpty()) return;
    Profile_Views::Busy(true);
    add(this, Slot, path, true, true);
    Refresh_Info();
    Profile_Views::Busy(false);
}

// ---- action menu ----

void Form_Patient_Profile::Send_Message() {
    const auto& open = Launchers().Open_Message_Window;
    bool ok = false;
    // Fill_Template takes the slot as a number while the message window takes it as text, so a
    // slot that does not parse stops the action before the overlay is hidden.
    const int slot = Slot.toInt(&ok);
    if (!open || !ok) return;
    Picture_Over_Set->hide();
    open(Slot, -1, QString(),
         Module_Fun::Fill_Template(State().User.Auto_Message_Reminder, slot, -1), false);
}

void Form_Patient_Profile::Create_QR() {
    if (Profile_Editors::Has_QR()) Profile_Editors::Show_Patient_QR(Slot);
}

void Form_Patient_Profile::Open_Endo() {
    const auto& open = Launchers().Form_Patient_Endo;
    if (!open) return;
    Profile_Views::Busy(true);
    Picture_Over_Set->hide();
    open(this, PIN);
    Profile_Views::Busy(false);
}

void Form_Patient_Profile::Open_Server_Note() {
    const auto& open = Launchers().Form_Patient_Server_Note;
    if (open) open(this, PIN);
}

void Form_Patient_Profile::Recover_Profile() {
    const auto& open = Launchers().Form_Patient_Profile_Recover;
    if (!open) return;
    // The recovery window may have changed the whole record, so a full reload follows. Busy starts
    // after open returns and covers the reload alone.
    open(this, PIN);
    Profile_Views::Busy(true);
    Reload_And_Refresh();
    Profile_Views::Busy(false);
    Picture_Over_Set->hide();
}

void Form_Patient_Profile::Remove_Profile() {
    // The removal may close or destroy this window before it returns. The QPointer then turns
    // null, and Close_Window is not called on a deleted object; self must therefore be tested
    // after the removal, as the order of the condition does.
    const QPointer<Form_Patient_Profile> self(this);
    // A refused removal (a locked patient) leaves the window as it is.
    if (Module_Profile::Remove_Patient_Profile(PIN, true) && self) Close_Window();
}

// ---- opening ----

namespace Module_Profile {

// Opens the patient window and returns when it is closed. The form's constructor takes just a
// parent, so the arguments go through the shared Profile_Open_Values, which must be filled before
// the form is created.
void Open_Patient_Profile(const QString& PIN, const QString& visit, bool add_deal, bool new_visit) {
    Profile_Views::Busy(true);
    Patient_Profile_Open_Values& v = Profile_Open_Values();
    v.Patient_Profile_Form_PIN = PIN;
    v.Patient_Profile_Form_Visit = visit;
    v.Patient_Profile_Form_Add_Deal = add_deal;
    v.Patient_Profile_Form_New_Visit = new_visit;
    // The form can be deleted while exec runs its event loop. The QPointer is null in that case,
    // and deleting a null pointer does nothing.
    QPointer<Form_Patient_Profile> w = new Form_Patient_Profile(nullptr);
    w->exec();
    delete w.data();
    // Busy holds a flag and not a count, so this call has no effect if the cursor was already
    // restored while the window was open.
    Profile_Views::Busy(false);
}

// Fills the two hooks through which other code reaches this window: opening it by PIN, and asking
// open windows to redraw after a patient changed. Until this has run, the Open_Patient_Profile
// launcher does not lead here.
void Install_Patient_Profile_Window() {
    Launchers().Open_Patient_Profile = &Open_Patient_Profile;
    // More than one window may show the same patient, so the loop does not stop at the first
    // match. The redraw goes through Timer_Refresh: starting a running QTimer restarts its wait,
    // so changes in quick succession can share one refresh.
    Module_DB::DB_State().Refresh_Patient_Windows = [](const QString& pin) {
        for (const QPointer<Form_Patient_Profile>& w : Form_Patient_Profile::Open_Windows())
            if (w && w->Label_PIN->text() == pin) w->Timer_Refresh->start();
    };
}

}  // namespace Module_Profile
