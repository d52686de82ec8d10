#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// What the database windows show and write: the picker's rows, one database's info file
// as its property windows hold it, the text a save writes, removal and the reconciliation
// of a local database with the web service. No widgets here.
namespace Module_DB_Set {

// ---- The picker ----

struct Picker_Row {
    QString Name;
    // icons/<file> of the kind; "" for a kind without one (and then no tool tip).
    QString Icon_File;
    QString Tip;
    // "" when the catalogue gave no known access: the row's access line stays as it was.
    QString Access_Text;
    QColor Access_Colour;
};
// Catalogue entry i for the user; texts in English, the window translates them.
Picker_Row DB_Picker_Row(int index, const QString& user_pin);

// ---- One database's properties ----

struct User_Entry {
    QString PIN;
    QString Per;  // the permission string, written back as read
};
struct Remote_Entry {
    QString DB_IN;
    QString Value;
};

struct DB_Settings {
    // The catalogue folder: the database id.
    QString ID;
    // Why nothing may be written back ("" when the file is usable): a missing, empty or
    // unreadable info file, or one that names another database.
    QString Problem;
    // "empty db hash" / "error db hash" when the seal does not hold, else "".
    QString Seal_Problem;
    QString Name, Type, Pin, Owner;
    std::vector<User_Entry> Users;
    std::vector<Remote_Entry> Remote;
    // Link fields of a related database.
    QString Related_Type, Related_To, Related_DB_ID, Related_Code;
};

// Reads the info file of the catalogue entry; every field empty when it cannot be read.
DB_Settings Load_DB_Settings(int index);
// The user row: the name (or "Unknown user") and the translated access word in brackets.
QString User_Row_Text(const User_Entry& user);
// "access is forbidden" for "", "full access" for nineteen "1", else "partial access".
QString Access_Word(const QString& per);

// The sealed one-line info text a save writes: file_type, file_version, name, the type
// given, pin, owner, every per_ and ac_ entry in list order; a related database writes its
// four link fields instead of the ac_ entries.
QString Info_Text(const DB_Settings& db, const QString& type);

// A typed value that cannot go into the info file unencoded: "" when it may, else the
// English message. The name must also hold something but blanks.
QString Check_Name(const QString& name);
QString Check_Link_Field(const QString& value);
// A remote database id names the element ac_<id>: digits only.
bool Is_Remote_ID(const QString& id);

// Stores the text as the info file of the database (Module_DB::Store_DB_Info_Answer: a
// local one also offline, its upload waiting). "0" when saved; else the text shown after
// "failed to write db info".
QString Save_Info(const QString& db_id, const QString& text);

// ---- Export, removal, synchronisation ----

// The path with ".qb1" appended unless it ends so (in any letter case).
QString Export_Path(const QString& path);
enum Export_Result : int {
    Export_Written = 0,
    Export_Failed = 1,  // the failure was shown
    Export_Busy = 2,    // the open database is being loaded: nothing written or shown
};
// From memory when the database is open, else from its folder.
int Export(const QString& db_id, const QString& path);

// Copies DB/<id>/ to db_recover/db_<id>_<IN>/, checks that the copy holds every file with
// the same bytes, and only then deletes the folder; the open database is closed and the
// main window refreshed. "" when removed, else the English reason (nothing deleted unless
// it says so).
QString Remove_DB(const QString& db_id);
// True when every file below the source is below the target with the same bytes.
bool Same_Files(const QString& source, const QString& target);

struct Sync_Result {
    // The answer of the request that failed, or the reason; "" when done.
    QString Error;
    int Queued = 0;
    // The PINs the service was asked to drop, in its list's order.
    QStringList Removed;
};
// Drops from the service the PINs the database no longer holds and queues the local
// patients the service lacks (server/to_upload.kv1). Nothing is sent unless the local
// PINs could be listed in full.
Sync_Result Sync_DB(const QString& db_id);

// ---- Permission strings ----

// The string a permission editor starts from: nineteen "0" for "".
QString Per_Start(const QString& per);
// "0" and "1" swapped; any other character stays.
QChar Per_Flip(QChar c);

}  // namespace Module_DB_Set
