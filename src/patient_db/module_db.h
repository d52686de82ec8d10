#pragma once

#include <QString>
#include <QStringList>

// The databases of the data root (DB/, one folder per database named by its id, each with
// its sealed info.kv1) and the open one: the catalogue by index and id, opening a
// database into the patient table, and closing it.
namespace Module_DB {

// ---- Catalogue ----
// Every entry of DB/ but "." and "..", plain files included, sorted by name; an index is
// a position in that listing from 0. Each call lists the folder anew.

int DB_Count();
// The entry's name (its database id); "" past the end.
QString DB_Folder_By_Index(int index);
// The `name`, `type` and `pin` of the entry's info file; "" past the end or when absent.
QString DB_Name_By_Index(int index);
QString DB_Type_By_Index(int index);
QString DB_Pin_By_Index(int index);
// "full" for the user "0" (whatever the index); else from the entry's `per_<PIN>`: ""
// or absent "none", nineteen "1" "full", anything else "part"; "" past the end.
QString DB_Access_By_Index(int index, const QString& user_pin);
// Index, as text, of the first entry whose non-empty `pin` equals the id; "-1" when none.
QString DB_Index_By_Pin(const QString& db_pin);
// Name of the last entry whose `pin` equals the id (an empty id matches an entry without
// one); "" when none.
QString DB_Folder_By_Pin(const QString& db_pin);
// The `name` of the first database with that id; "" when none.
QString DB_Name_By_Pin(const QString& db_pin);

// ---- Opening ----

// Results of Open_DB. 0 to 4 are the historical codes; every other failure the opening
// reports has a code of its own, so no caller takes it for success.
enum Open_Result : int {
    DB_Opened = 0,
    DB_Not_Info_File = 1,     // file_type is not "vostrika_db_info"; nothing changed
    DB_No_Permission = 2,     // the user has no entry in the info file; nothing changed
    DB_Not_Found = 3,         // no entry has this id; nothing changed
    DB_Device_Refused = 4,    // removable: another device, or a full one (shown; table empty)
    DB_Wrong_Version = 5,     // "error db version" shown; nothing changed
    DB_Drive_Password = 6,    // removable: "Invalid permission" shown; table empty
    DB_Device_Not_Ready = 7,  // removable: "Device not ready" shown; table empty
    DB_Busy_Loading = 8,      // a database is being loaded right now; nothing changed
    DB_Busy_Saving = 9,       // a patient file is being stored: the opening runs after it
};

// Checks the user's access and the info file (type, version, seal: "empty db hash" /
// "error db hash" for users other than "0", the database opens all the same), clears
// the open database, sets Current_Database and the user's permission flags, and loads
// the patients behind the loading overlay. With Notify the notifications are raised and
// the main window refreshed. Reload is kept for the callers: the database is always
// loaded afresh. While a patient file is being stored it only asks to be run once the
// save has returned (DB_Busy_Saving).
int Open_DB(const QString& DB_ID, bool Reload, bool Notify);
// The notifications the patient table raises (the database analysis, then the server-note
// rule), made afresh: at every opening with Notify, and when the user is loaded again over
// the open database, so they read in that user's language and settings. Nothing while a
// database is loading.
void Raise_DB_Notifications();

// The names <digits>.kv1 (extension in any case) among the plain files of the folder, in
// name order: the files the loader takes for patient files, at most 30,001; left_out, when
// given, gets the further ones. Of names of one PIN that differ only in the extension's
// case, the one spelled <digits>.kv1 (else the first) is the patient's file; case_copies,
// when given, gets the others, which no reader takes.
QStringList Patient_File_Names(const QString& folder, QStringList* left_out = nullptr,
                               QStringList* case_copies = nullptr);

// Fills the patient table from a database folder (ending with "/"): every file named
// <digits>.kv1 as Patient_File_Names takes them, in name order, but removed profiles; at
// most 30,001 files, the further ones counted in the state's Left_Out. A file that is not
// a patient file of the open database keeps an empty slot; a case copy is named once, with
// the file kept as that patient's, and stands in the state's Case_Copy_Files. Returns 0.
int Load_DB_Patients(const QString& folder);
// The removable kind: checks the drive (Check_Flash_Device, messages on; its non-zero
// result is returned with nothing loaded), copies every file of the drive folder but
// info.kv1 to DB_Local_Copy_Folder and loads the patient files as Load_DB_Patients does.
int Load_Flash_DB_Patients(const QString& folder);

// Empties the patient table and the open database's values (DB_Flash_SN and
// DB_Local_Copy_Folder stay).
void Clear_DB();

// True while a database is being loaded; nothing may change the patient table then.
bool Is_Loading();

// The patient files of the open database's folder that the table could not take.
int Patients_Left_Out();
// What is said of them at opening, translated. "" for none.
QString Left_Out_Text(int count);

}  // namespace Module_DB
