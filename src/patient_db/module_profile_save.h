#pragma once

#include <QString>
#include <functional>

class Class_Patient_Info;

// The one way a window stores a change of a patient file, and the removal of a profile:
// the lock that keeps changes to the creating user, the checked write and the record read
// back when the write failed.
namespace Module_Profile {

// True when the logged-in user may change the patient: the record is not locked, or the
// user created it. Otherwise, when asked, "Access denied," is shown.
bool Can_Change_Patient(const QString& PIN, bool show_message);

enum class Change_Result {
    Saved,       // the patient file holds the change (a later step that failed was shown)
    No_Patient,  // not in the table (shown)
    Locked,      // locked by its creator (shown)
    Refused,     // the change itself refused it (the change showed why)
    Failed,      // the file was not stored; the record is as its file holds it (shown)
};

// Checks the lock, lets change() edit the record (it returns false to refuse, nothing is
// written then), writes the patient file with the last-change stamp and the reason. When
// the file was not replaced the record is read back from its file (or put back as it was
// for a patient not yet on disk) and the failure is shown when the writer has not shown it
// already. Server changes, database reopening and removals wait until it has returned.
// A prefix (the removed-profile mark) goes in front of the file text.
Change_Result Save_Patient_Change(const QString& PIN, const QString& reason,
                                  const std::function<bool(Class_Patient_Info&)>& change,
                                  const QString& Prefix = QString());

// Marks the profile removed by the logged-in user (refused with "Access denied," when
// locked by its creator). With refresh: "0" to server/Last_Check.KV1, the windows above
// the main window closed, the search emptied and the open database read again. False, with
// everything left open, when the removed file was not stored (or the removal waits for a
// save under way).
bool Remove_Patient_Profile(const QString& PIN, bool Refresh);
// What follows a stored removal: "0" to server/Last_Check.KV1, the windows above the main
// window closed, the search emptied and the open database read again.
void Reopen_After_Removal();
// A removal already made elsewhere (a removed file from the server): applied on this desk
// only, nothing written or sent. With refresh the open database is read again as after a
// removal; without, the patient leaves the table. It waits while a patient file is being
// stored.
void Apply_Removed_Profile(const QString& PIN, bool Refresh);

// After patient files of the open database changed on disk: the windows above the main
// window closed, its search emptied, the main window redrawn and the database read again.
void Reopen_Open_DB();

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

}  // namespace Module_Profile
