#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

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

// A status as the procedure composes it: its English texts and the values put in them,
// read in the language in effect each time it is called.
using Status_Text = std::function<QString()>;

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
    // Written and online: its upload goes on after Backup_In_Background has returned.
    bool Sending = false;
    // The last status given, to be read again in another language; empty when none was.
    Status_Text Last_Status;
};

// Probes the connection, writes the container of the open database as it is stored now
// (Module_DB::Write_Open_DB_Container) as files/upload/db_<IN>.kv1, copies it into
// the backup folder given ("" for none) when that folder exists, uploads it and on "0"
// records the time.
// A container or copy that cannot be written ends with "error cann't write on hard disk"
// and nothing is sent. The last status is the result: "Done.", the tool's output, a
// transfer that printed nothing said in words, or the failure.
// A container waits ("backup_waiting") until the service has taken it: refused, cut off
// mid-upload or written offline, the next upload sends it before its own. Offline with an
// existing backup folder the container and its copy are written all the same; offline
// without a folder nothing is written.
Backup_Outcome Backup_Now(const Backup_Hooks& hooks, const QString& Local_Folder);
// The same with the practice's stored backup folder (backup_local_path).
Backup_Outcome Backup_Now(const Backup_Hooks& hooks);
// The same procedure, returning once the container is written: its upload (after the
// containers that wait) goes on while the program runs, and uploaded then gets the outcome
// and the last status Backup_Now would have shown, from the event loop. Without an upload
// (offline, a failure) the last status has been shown when it returns and uploaded never
// runs; Sending tells which.
Backup_Outcome Backup_In_Background(
    const Backup_Hooks& hooks, const QString& Local_Folder,
    std::function<void(const Backup_Outcome& outcome, const QString& status)> uploaded);

// ---- What files/upload/ keeps, and the backup at each load ----

// The record of the data root's backups (files/backup_record.kv1): the containers of
// files/upload/ the service has taken, and the day of each database's last load backup.
struct Backup_Record {
    QStringList Taken;                             // container names, in the order taken
    QList<std::pair<QString, QString>> Load_Days;  // database id, "yyyy/mm/dd"
    bool operator==(const Backup_Record&) const = default;
};
// Reads any text: only container names ("db_" letters, digits, "-" or "_", ".kv1"), ids
// that can stand in the record and real days survive, each name and id once.
Backup_Record Parse_Backup_Record(const QString& text);
QString Backup_Record_Text(const Backup_Record& record);

// The service took the container (a name in files/upload/): the upload time is recorded,
// and of the containers it has taken only the one taken last stays in files/upload/ (by
// the record's order, never by file time); the others are removed unless they wait (the
// backup folder is never touched). "" when all was recorded, else a note for the status
// (the record could not be written; nothing taken is lost).
QString Took_Container(const QString& name);

enum class Load_Backup { Due, Done_Today, Not_Recorded };
// The backup at a load of the database: Due (and recorded for today) at its first load of
// the day, Done_Today after that; Not_Recorded when the record cannot be written (the
// backup does not run then, so a full disk is not filled at every load).
Load_Backup Claim_Load_Backup(const QString& db_id);

// The backup a load of the open database asks for: Backup_In_Background with the stored
// backup folder at its first load of the day (Claim_Load_Backup), nothing after that. When
// the day cannot be recorded the write failure is the last status and nothing is written.
Backup_Outcome Backup_At_Load(
    const Backup_Hooks& hooks,
    std::function<void(const Backup_Outcome& outcome, const QString& status)> uploaded);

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
