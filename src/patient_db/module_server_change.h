#pragma once

#include <QString>
#include <functional>

// The changes the companion agent announces in server/server_change.kv1, one per line:
// "patient-cloud;<db id>;<PIN>", "patient-related;<db id>;<PIN>", "server_note;<db id>;
// <PIN>", "msg;<stored text of: text;icon;colour;action>", "update;...". Database ids and
// PINs are digits only; a line with anything else has no effect.
namespace Module_DB {

enum Server_Change_Result : int {
    Change_Busy = -1,     // a database loads or a patient file is being stored: try later
    Change_None = 0,      // ignored line, "update", "msg", or a condition not met
    Change_Reloaded = 1,  // a patient of the table was read again
    Change_Added = 2,     // a new patient was added at the end of the table
    Change_Note = 3,      // a server note was attached to a patient
    Change_Removed = 4,   // a patient's removal was applied (the database was reopened)
};

// Applies one line (without its line end) to the open database.
int Apply_Server_Change(const QString& line);

// The main loop's share: renames server/server_change.kv1 aside (so lines the agent
// appends meanwhile start a new file), applies its non-empty lines in order, calling
// after_line with each result, and deletes it. An empty file is left as it is (the agent
// may be about to write into it). A file left aside by an interrupted run is applied
// first. False, with the file left for the next call, while a database is loading,
// a patient file is being stored or the file is already being applied.
bool Apply_Server_Change_File(const std::function<void(int result)>& after_line = {});

}  // namespace Module_DB
