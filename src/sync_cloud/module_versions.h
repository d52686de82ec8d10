#pragma once

#include <QList>
#include <QString>

// The earlier versions of a patient file: the copies every save leaves in db_recover/,
// each labelled by its own change-log entry, and putting one of them back.
namespace Module_Versions {

// One snapshot of the patient, as its own change-log entry describes the save that wrote it.
struct Version {
    QString Id;         // the entry's snapshot id: PIN, "_", time stamp, "_", IN
    QString File_Name;  // the snapshot's name in db_recover/
    QString Date;       // "yyyy/mm/dd hh:mm:ss"
    QString Vostid;     // the practice's account
    QString User_PIN;
    QString User_Name;  // decoded
    QString Reason;     // the change reason code, "" for none
};

// The display text of a change reason code (translated); an unknown code as it stands.
QString Get_Log_Name(const QString& code);

// The snapshots of the patient written for the open database, in name order: plain files
// named PIN "_" ... ".kv1" whose db_in is the open database's and whose change log holds
// their own entry. Unreadable snapshots, and those without that entry, are left out.
QList<Version> List_Versions(const QString& PIN);

// "<reason> on <date> by <user name>-<user PIN>", the words translated.
QString Row_Text(const Version& version);

enum class Restore_Result {
    Restored,          // the patient file holds the snapshot
    Restored_Removed,  // a removed profile's snapshot: stored with its mark, database reopened
    Unreadable,        // the snapshot is missing or empty (Error says so)
    Damaged,           // not a whole, sealed patient file of this patient and database
    Not_Saved,         // the save refused or failed (the save has shown why)
};

struct Restore_Outcome {
    Restore_Result Result = Restore_Result::Not_Saved;
    // The English text to show for Unreadable and Damaged; "" otherwise.
    QString Error;
};

// Puts the snapshot (a name List_Versions gave) back as the patient's file through the one
// save path (lock checked, reason "profile_recover"), so the save leaves its own snapshot,
// queue and change-log lines. A snapshot of a removed profile is stored with its mark,
// after which the database is opened again as after a removal.
Restore_Outcome Restore_Version(const QString& PIN, const QString& file_name);

}  // namespace Module_Versions
