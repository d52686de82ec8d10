#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include "patient_db/plain_value.h"

class Class_Patient_Info;

// The patient file (DB/<database id>/<PIN>.kv1): one sealed line of header, header digest,
// contents, end marker and seal, optionally behind the removed-profile prefix.
namespace Module_DB {

enum class Save_Result {
    Stored,  // written; uploaded first where the database needs it
    // The patient file holds the change (for a cloud database: the service took it), but
    // a step after it failed; the warning naming what is missing has been shown.
    Stored_Incomplete,
    No_Patient,       // the PIN is not in the patient table; nothing done
    Invalid_PIN,      // the PIN cannot name a file; nothing done
    Load_Overflow,    // the record could not hold all of its file; nothing done
    Device_Refused,   // the removable drive is wrong, not ready or full (already shown)
    Related_Refused,  // a related database with a local partner (the note was offered)
    Upload_Failed,    // the web service did not take the file (re-read and shown)
    Write_Failed,     // the patient file could not be written; nothing after it was done
    // The patient file on disk is no longer the one the record was read from or last wrote
    // (another desk saved, removed or locked the patient): nothing written, the record read
    // again from the file (a removed patient leaves the table once the save has returned),
    // and the refusal shown.
    Changed_Elsewhere,
    // The service took the file, but while its upload waited the companion agent brought in
    // another desk's change or removal of the patient: the local file is left as the agent
    // wrote it, the record is read from it (a removed patient leaves the table once the save
    // has returned), and the user told.
    Overtaken,
    Not_Stored,  // a database kind that stores nothing
};

// The English text a caller shows for a result it has to report; "" when the save
// succeeded or its failure has already been shown.
QString Save_Failure_Text(Save_Result result);
// Whether the patient file holds the change: memory keeps it then.
inline bool Is_Stored(Save_Result result) {
    return result == Save_Result::Stored || result == Save_Result::Stored_Incomplete;
}

// Stores the patient: the file, its snapshot in db_recover/, the upload-queue line and the
// change-log line, as the kind of the open database asks. Stamp: the file's last-change
// stamp is this write's (the record keeps its own). Empty DB_ID, User_PIN: the open
// database and the logged-in user, and DB_Name, User_Name are filled in. Server changes,
// database reopening and removals wait while it runs (a cloud upload runs window events).
Save_Result Write_Patient_File(const QString& PIN, bool Stamp, const QString& Change_Reason,
                               const QString& DB_ID, QString& DB_Name, QString& User_PIN,
                               QString& User_Name, const QString& Prefix);
Save_Result Write_Patient_File(const QString& PIN, bool Stamp, const QString& Change_Reason,
                               const QString& Prefix = QString());

// What the patient file on disk is, against the record's digest of it.
enum class Stored_File {
    As_Recorded,  // the file the record was read from or last wrote (or, for a record
                  // never stored, no file at all)
    Changed,      // another file stands there (or one stands where the record has none)
    Removed,      // the file is gone or now a removed profile
};
// The check every write of a patient file makes first, so that another desk's change is
// never overwritten unseen. Reads the file at the path (the record's own file, or where a
// new record's file will be).
Stored_File Stored_File_State(const Class_Patient_Info& record, const QString& path);

// The text a save of the patient (open database, logged-in user) writes, its change
// identifier made with the given IN rather than a new one; the record's change log takes
// the entry, nothing is written. "" when the PIN is not in the table or cannot name a
// file. For files made in bulk, whose INs are recorded by the caller.
QString Patient_File_Text(const QString& PIN, bool Stamp, const QString& Change_Reason,
                          const QString& Change_IN);

// Loads the file into a slot of the patient table. 0: loaded, or nothing to do (slot not
// in the table, a removed profile); 1: not a patient file; 2: another database's file and
// the user is not the administrator; 3 (Read_Wrong_PIN): a file whose PIN
// (Patient_File_PIN) is not the one its name "<digits>.kv1" gives, or that holds two,
// damaged: said in a plain message once per file while the database is open. Nothing is loaded for
// 1 to 3; the slot keeps what it held. An empty DB_ID means the open database. A missing or wrong
// seal is reported in a plain message and the file is loaded all the same.
inline constexpr int Read_Wrong_PIN = 3;
int Read_Patient_File(const QString& Slot, const QString& Path, const QString& DB_ID);
// The same with the file's text already read (as Read_File gives it with both flags).
int Read_Patient_Text(int slot, const QString& Path, const QString& DB_ID, const QString& data);
// The same with the file's bytes as read; the record keeps their digest as its File_Data. A
// caller that has listed the file's folder passes the names found there (its server-note
// files suffice), so the server note beside the file is found without asking the file
// system.
int Read_Patient_Bytes(int slot, const QString& Path, const QString& DB_ID, QByteArray bytes,
                       const QSet<QString>* folder_files = nullptr);
// A patient file's bytes made ready for Read_Patient_Ahead with the work that needs no
// patient table done already, so that it can be done on another thread while the table
// loads the file before it.
struct Patient_File_Ahead {
    QByteArray Bytes;      // normalised as Read_Patient_Bytes normalises, line feeds removed
    File_Digest Digest;    // of the normalised bytes, line feeds kept
    bool Removed = false;  // a removed profile
    // Where the seal element that closes the bytes starts (-1: none closes them), and the
    // seal digest of the text before it.
    qsizetype Seal_From = -1;
    QByteArray Seal_Digest;
};
// Thread-safe: touches nothing but the bytes.
Patient_File_Ahead Patient_Bytes_Ahead(QByteArray bytes);
// Read_Patient_Bytes on bytes made ready by Patient_Bytes_Ahead; the record keeps nothing of
// them, so their buffer may be used again.
int Read_Patient_Ahead(int slot, const QString& Path, const QString& DB_ID,
                       const Patient_File_Ahead& file, const QSet<QString>* folder_files = nullptr);
// The file's bytes normalised as Read_File normalises its text with both flags; "" for a
// missing or unreadable file, read then false.
QByteArray Read_Stored_Bytes(const QString& path, bool* read = nullptr);
// The bytes of the text Read_File gives with both flags (final CR LF, CRs and up to two
// final LFs removed).
QByteArray Normalized_Bytes(const QByteArray& bytes);
// The PIN a patient file's text stands for, decided by one rule for every reader (opening,
// server changes, recoveries, the import, the exports): the value of its whole `pin`
// elements of the header and identity part, trimmed as the table looks it up, which must
// all name the same patient (a piece at the very start that lost its "<" is no element).
// "" when it holds none, or two different ones: a damaged file. Thread-safe.
QString Patient_File_PIN(const QString& text);
// The same on a file's bytes as read (or as Read_Stored_Bytes gives them).
QString Patient_File_PIN_Of_Bytes(QByteArray bytes);
// Whether the reader takes the file's bytes under its path's name by their PIN: any name but
// "<digits>.kv1" passes when the file holds no two PINs; such a name must be the file's PIN.
// Thread-safe.
bool Fits_Its_Name(const QString& Path, QByteArray bytes);
// What the reader takes from a file's bytes (as read, or as Read_Stored_Bytes gives them)
// before it loads them. Thread-safe.
struct Patient_File_Facts {
    QByteArray Kind;       // its file_type as the reader finds it
    QByteArray DB;         // its db_in
    QString PIN;           // Patient_File_PIN: "" for none or two
    bool Removed = false;  // a removed profile: its mark, then the patient file
    bool Breaks = false;   // a CR or LF stands in the bytes before a final CR LF
    // A patient file or a removed profile (which holds one): the only kind of file that
    // stands for a patient.
    bool Patient() const;
    // Whether opening database db_id loads the file as "<pin>.kv1" for every user, or skips
    // it as a removed profile of that PIN.
    bool Opens_As(const QString& pin, const QString& db_id) const;
};
Patient_File_Facts Patient_File_Facts_Of_Bytes(QByteArrayView file);
// Whether the text ends as a whole patient file does: its end mark, followed by nothing but
// its seal element, whole. A file cut short fails, and must not be sealed again as whole.
bool Has_End_Mark(const QString& text);
// Reads a slot again from its own file, dropping changes that were not saved.
void Reload_Patient(const QString& Slot);

// The seconds since midnight of the moment, as the upload queue's lines hold them.
QString Queue_Time(const QDateTime& now);

// The text without ":", "\", "/" and spaces.
QString Clean_File_Name(const QString& text);
// The prefix that marks a profile removed, stamped by the practice, the logged-in user and
// the current moment.
QString Removed_Profile_Record();

// Change-log entries (eight ";"-separated fields each) stand in the header joined by this
// character, which no field holds.
inline constexpr QChar Change_Log_Separator = QChar(0x1E);
// The entries of a change log, oldest first; also splits the back-to-back entries of files
// written without a separator, where an entry starts with the PIN, "_" and 14 digits.
QStringList Split_Change_Log(const QString& change_log, const QString& PIN);

}  // namespace Module_DB
