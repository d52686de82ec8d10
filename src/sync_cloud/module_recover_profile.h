#pragma once

#include <QList>
#include <QString>

// Removed patient profiles of one database: finding the marked files, and taking the mark
// off one of them the way that database's kind stores patient files.
namespace Module_Recover_Profile {

// One marked file; a missing value holds its translated default ("[Date not available]").
struct Removed_Profile {
    QString Path;
    QString Name;  // decoded complete name
    QString Vostid;
    QString Email;
    QString User_Name;
    QString Date;
};

// The marked patient files (<digits>.kv1) of the database folder at that catalogue index,
// in name order; unmarked and unreadable files are left out.
QList<Removed_Profile> Find_Removed_Profiles(int db_index);
// "<name>, deleted on <date>"
QString Row_Text(const Removed_Profile& p);
// The three lines of the details label (name; removal date and how long ago; who removed).
QString Details_Text(const Removed_Profile& p);

// The patient file behind the mark, sealed again: every removal mark and every seal element
// taken off first. "" when the text carries no mark, a mark or seal element is not whole, or
// the file lacks its end mark (cut short).
QString Unmarked_Text(const QString& marked);

enum class Recover_Result {
    Recovered,      // the file is unmarked (and queued where the kind asks)
    Unreadable,     // empty or no longer marked: nothing written
    Damaged,        // cut short, a mark or seal not whole, or another patient's: nothing written
    Not_Supported,  // removable, local-partner or unknown kind: nothing written
    Upload_Failed,  // the service did not take it ("cann't write to the server" shown)
    Write_Failed,   // the file could not be replaced: nothing after it was written
};

// Takes the mark off the file of the database at that index: the unmarked text replaces
// the file (uploaded first for a cloud database or a related one with a cloud partner);
// for a local database the upload-queue and change-log lines follow; then "0" goes to
// server/Last_Check.KV1. Server changes and reopening wait meanwhile.
Recover_Result Recover_Profile(int db_index, const QString& path);
// The English message a result other than Recovered shows ("" when already shown).
QString Failure_Text(Recover_Result result);

// True when the database at that index is the one open.
bool Is_Open_DB(int db_index);

}  // namespace Module_Recover_Profile
