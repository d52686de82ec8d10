#pragma once

#include <QString>
#include <functional>

class Class_Patient_Info;

// Operations on the patients of the open database that the patient windows share: the
// record of a new patient, the lock that keeps changes to the creating user, saving a
// change with its reason, removing a profile, pictures and attachment link files.
namespace Module_Profile {

// ---- New patients ----

// Appends an empty record for a new patient: a new PIN ("new patient" in IN_Info.KV1),
// the creation stamp of the practice and the logged-in user, the user's default field
// titles. The PIN, or "" when no unique number could be had (nothing is added then).
QString Add_New_Patient_Record();
// A new patient's record is dropped when the editor left its first name, gender and
// birth date all empty.
bool Is_Empty_New_Patient(const QString& PIN);
// Removes the record of that PIN from the table, wherever it stands, the others keeping
// their order. False when the PIN is not in the table.
bool Drop_Patient(const QString& PIN);
// True while the patient has no file yet (a new patient the identity editor has not
// saved).
bool Is_Unsaved_New_Patient(const QString& PIN);

// ---- Lock and saving ----

// True when the logged-in user may change the patient: the record is not locked, or the
// user created it. Otherwise, when asked, "Access denied," is shown.
bool Can_Change_Patient(const QString& PIN, bool show_message);

enum class Change_Result {
    Saved,
    No_Patient,  // not in the table (shown)
    Locked,      // locked by its creator (shown)
    Refused,     // the change itself refused it (the change showed why)
    Failed,      // the file was not stored; the record is as its file holds it (shown)
};

// The one way the patient windows store a change: checks the lock, lets change() edit
// the record (it returns false to refuse, nothing then written), writes the patient file
// with the last-change stamp and the reason. When the write fails the record is read back
// from its file (or put back as it was for a patient not yet on disk) and the failure is
// shown when the writer has not shown it already.
Change_Result Save_Patient_Change(const QString& PIN, const QString& reason,
                                  const std::function<bool(Class_Patient_Info&)>& change);

// ---- Removal ----

// Marks the profile removed by the logged-in user (refused with "Access denied," when
// locked by its creator). With refresh: "0" to server/Last_Check.KV1, the windows above
// the main window closed, the search emptied and the open database read again. False
// when nothing was written.
bool Remove_Patient_Profile(const QString& PIN, bool Refresh);
// The same for a removal already made elsewhere (a removed file from the server): no lock
// check.
void Apply_Removed_Profile(const QString& PIN, bool Refresh);

// What the windows above lend: closing the windows above the main window and emptying its
// search (between a removal's write and the reload), and the hourglass of the program.
struct Profile_Window_Hooks {
    std::function<void()> Unload_Active_Forms;
    std::function<void()> Clear_Search;
    std::function<void(bool busy)> Busy;
};
Profile_Window_Hooks& Window_Hooks();
// The hourglass on, or the normal pointer back (nothing while no hook is set).
void Busy(bool on);

// ---- Pictures and link files ----

// True when the patient has no picture of its own: an empty Patient_ID_IMG, or neither that
// path nor img/ followed by it names an existing file.
bool Is_Default_Picture(const QString& slot);
// The own picture file of an image value (a path, or a name under img/); "" when neither
// exists.
QString Own_Picture_File(const QString& img_value);
// "" when no file has that path; the target of a link file; else the path itself.
QString Resolve_Link_File(const QString& path);

}  // namespace Module_Profile
