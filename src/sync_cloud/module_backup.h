#pragma once

#include <QList>
#include <QString>
#include <functional>

// The whole-database backup (the sealed container of the open database, kept in
// files/upload/, copied to the practice's backup folder and uploaded) and the list of the
// backups the service keeps.
namespace Module_Backup {

// ---- Backup of the open database ----

// The per-user value "backup_upload": the time of the last successful upload, "" for none.
QString Last_Upload();
// "Last successful backup upload in:", a blank and that time, or the translated
// "Unavailable" when there is none.
QString Upload_Date_Text();

// What the procedure shows and waits on: the status texts (already translated), the pauses
// (seconds; events are not handled), the hourglass on and off.
struct Backup_Hooks {
    std::function<void(const QString& status)> Status;
    std::function<void(double seconds)> Pause;
    std::function<void(bool busy)> Busy;
};

struct Backup_Outcome {
    bool Uploaded = false;
    QString Container;   // the file in files/upload/, "" when none was written
    QString Local_Copy;  // its copy in the backup folder, "" when none was made
    QString Output;      // what the transfer tool printed
    // Written offline: its upload waits for the next online run.
    bool Waiting = false;
    // "" when the container holds the whole database; else what it lacks (also in the
    // last status).
    QString Not_Whole;
};

// Probes the connection, writes the container of the open database as it is stored now
// (Module_DB::Write_Open_DB_Container) as files/upload/db_<IN>.kv1, copies it into
// the backup folder given ("" for none) when that folder exists, uploads it and on "0"
// records the time.
// A container or copy that cannot be written ends with "error cann't write on hard disk"
// and nothing is sent. The last status is the result: "Done.", the tool's output, or the
// failure.
// Offline with an existing backup folder the container and its copy are written all the
// same and wait ("backup_waiting"); the next online run sends every waiting container
// before its own. Offline without a folder nothing is written.
Backup_Outcome Backup_Now(const Backup_Hooks& hooks, const QString& Local_Folder);
// The same with the practice's stored backup folder (backup_local_path).
Backup_Outcome Backup_Now(const Backup_Hooks& hooks);

// ---- The service's backup list ----

struct Listed_Backup {
    QString File_Name;
    QString Date;
    qint64 Size = 0;  // 0 when the field is missing, empty or no whole number
};

// The items of a list reply (not "empty", not an error) in the order sent, "#" between items
// and ";" between fields; empty items are skipped, fields after the third ignored.
QList<Listed_Backup> Parse_List(const QString& reply);
// "A backup copy was created on <date> (<size>)", translated.
QString Entry_Text(const Listed_Backup& backup);

// What the window shows for a reply of Module_Call_Server::Backup_List_DBR.
struct List_View {
    QList<Listed_Backup> Items;  // shown in the list when not empty
    QString Picture;             // the overlay's theme picture otherwise ("alert")
    QString Text;                // and its text
};
List_View View_Of(const QString& reply);

}  // namespace Module_Backup
