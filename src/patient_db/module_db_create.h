#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Creating databases, their permission entries, and the whole-database container
// (file_type "vostrika_db_export": export, import, backups).
namespace Module_DB {

// ---- Creation ----

// The sealed one-line info file of a new database: file_type, file_version, name, type,
// pin, owner (the account), per_<User_PIN> with full access, the link values of a related
// database when given, and the seal. Nothing is written or sent.
QString New_DB_Info_Text(const QString& DB_Name, const QString& DB_Type, const QString& DB_ID,
                         const QString& User_PIN, const QString& Related_Type = QString(),
                         const QString& Related_To = QString(),
                         const QString& Related_DB_Id = QString(),
                         const QString& Related_Code = QString());
// Creates DB/<id>/ and DB/<id>/att/ and writes the info file; false when it could not.
[[nodiscard]] bool Make_DB_Folder(const QString& DB_ID, const QString& Info_Text);

// "DB/<id>/info.kv1", the info file's path under the data root.
QString DB_Info_Path(const QString& DB_ID);
// True for the kinds whose info file lives on this computer ("local", "flash"): written
// here even when the service cannot be reached, the upload then waiting.
bool DB_Info_Lives_Here(const QString& Type);
// Stores the sealed info text of the database (kind "db") through
// Module_Call_Server::Store_Info_File, the kind named in the text deciding whether its
// upload may wait. "0" when stored, else the service's answer or the reason; nothing shown.
QString Store_DB_Info_Answer(const QString& DB_ID, const QString& Info_Text);
// Shows "failed to write db info" with the answer (translated) on its next line.
void Failed_DB_Info(const QString& answer);
// The same, false with "failed to write db info" and the answer shown.
bool Store_DB_Info(const QString& DB_ID, const QString& Info_Text);
// True when the info file is stored here and its copy on the service waits.
bool DB_Info_Upload_Waits(const QString& DB_ID);

// A new database: an id from New_IN, its folder and info file stored (Store_DB_Info: a
// local one also offline). The new id, or "" when nothing was created (the plain message
// "failed to write db info" and the answer were shown).
QString Create_Local_DB(const QString& DB_Name, const QString& User_PIN);
QString Create_Cloud_DB(const QString& DB_Name, const QString& User_PIN);
// The link values are written only when given (the database picker gives none).
QString Create_Related_DB(const QString& DB_Name, const QString& User_PIN,
                          const QString& Related_Type, const QString& Related_To,
                          const QString& Related_DB_Id, const QString& Related_Code);

// Sets per_<User_PIN> of the database's info file, reseals it and stores it
// (Store_DB_Info). False when the file is missing or empty, or the service refused
// ("failed to write db info" and the answer shown), or the file could not be written.
bool Set_DB_User_Permission(const QString& DB_ID, const QString& User_PIN,
                            const QString& Permission);

// The access code of a remote-access entry: the first eight characters of the seal
// digest of the seal digest of the two texts joined.
QString DB_Code(const QString& First, const QString& Second);

// ---- The whole-database container ----

// The sealed container of an info file and patient files (an empty text is an empty
// item), stamped now with the practice's account and e-mail: one line, no line end.
QString DB_Export_Text(const QString& Info_Text, const QStringList& Patient_Files);

// Writes the container of a database's folder (its info file and every patient file,
// removed profiles included, also those beyond what the table would take, but none that
// opening refuses for its PIN) to the path.
// Shows "An unexpected error occurred," when the id has no folder or the file cannot be
// written, "need permission" when the user may not use the database, what it lacks when
// not whole and how many files a table would not load; true when written.
bool Export_DB(const QString& DB_ID, const QString& Path);
// What a container written from the open database holds against the database itself.
struct Container_Outcome {
    bool Written = false;    // the file holds the whole container (else it is as it was)
    QStringList Unreadable;  // PINs of stored patients whose file was gone or unreadable
    // Patient files of the folder that the table could not take: in the container all the
    // same.
    int Left_Out = 0;
    // Names of the folder's patient files that opening refuses for their PIN (Fits_Its_Name):
    // not in the container, as they are not in the table.
    QStringList Refused;
    // Names of the folder's second files of a patient (Patient_File_Names' case copies): not
    // in the container, as they are not in the table.
    QStringList Case_Copies;
    // "" when the container holds the whole database; else what it lacks, translated, in
    // one line.
    QString Not_Whole_Text() const;
    // "" when the table took every patient file and refused none; else how many it did not
    // load and which files it refuses, damaged ones and second files of a patient apart,
    // translated, in one line.
    QString Left_Out_Note() const;
};
// The one way a container of the open database is made (its backup and its export): its
// info text as read at opening and, for every slot of the patient table in order, the
// patient file as it is on disk now; a slot without a stored file (a new patient not yet
// saved, an empty slot, a file refused for its PIN now) is an empty item. Then the patient
// files of the folder that the table could not take, in name order, as they are on disk
// now, but for those refused for their PIN. Written whole or not at
// all; progress(i, n) runs before item i and may run window events (the table is listed
// first). With no database open: the empty container.
Container_Outcome Write_Open_DB_Container(const QString& Path,
                                          const std::function<void(int, int)>& progress);
// The container of the open database (Write_Open_DB_Container), with window events
// between patients when asked. False when that database is not open or the file could not
// be written ("An unexpected error occurred," shown); one that is not whole is written and
// says what it lacks.
bool Export_Loaded_DB(const QString& DB_ID, const QString& Path, bool Do_Events);

// Results of Import_DB.
enum Import_Result : int {
    Import_Done = 0,
    Import_Unreadable = 1,     // empty or unreadable file
    Import_Wrong_Type = 2,     // file_type is not "vostrika_db_export"
    Import_Wrong_Version = 3,  // file_version is not "1"
    Import_No_Seal = 4,        // no hash
    Import_Bad_Seal = 5,       // the hash does not match the text
    Import_Not_Created = 6,    // the new database could not be created
    Import_Write_Error = 7,    // a patient file could not be written: no database made
};
// A new local database named as the exported one, for the logged-in user with full
// access, holding every patient file of the container as <PIN>.kv1 (its PIN as
// Patient_File_PIN decides it, as opening takes it), each restamped with the new database's
// id and name and the user's PIN and name and resealed. An item that is no patient file (its
// file_type as the reader finds it), or of no PIN or two, is left out, and so are a second
// item of a PIN (the first is kept) and an item that opening would not take once stamped
// (one holding its PIN inside a stamped element, or whose new seal cannot hold): said in one
// "Warning," once the database is made. The files are written on a stage under tmp/,
// synced to the disk once, and the database is listed only then, whole; whatever fails
// before, no database is left. progress(i, n) runs before item i and once more with i = n
// (the sync and the service follow). Results 1 to 5 leave everything as it was.
int Import_DB(const QString& Path, const std::function<void(int, int)>& progress = {});

}  // namespace Module_DB
