#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "legacy_import/old_files/module_old_fun.h"

// Finding the older generation's installations and importing every patient of one of their
// databases into the open database.
namespace Module_Old_Import {

using Module_Old_Fun::Code_Page;

// ---- installations ----

// The roots the older generation's own settings name (App_Root_List, else AP), split at
// "*"; empty parts are left out. Read only.
QStringList Stored_Roots();
// The installation root the path names, found ignoring case and ending in "/", when it holds
// vostrika.exe and a vostrika/db/ folder; "" otherwise.
QString Installation_Root(const QString& path);

struct Old_Database {
    QString Folder;  // <root>vostrika/DB<n>/ as it is named on disk
    QString Name;    // DB.KV0 before its first "#"
};
// The databases of an installation in name order: the folders "db" and digits (any case)
// whose DB.KV0 is not empty.
std::vector<Old_Database> Old_Databases(const QString& root, Code_Page page);

// ---- the run ----

enum class Reimport { Skip_Imported, Import_Again, Cancel };

struct Run_Hooks {
    // The progress text ("Reading 3 of 10").
    std::function<void(const QString& text)> Progress;
    // True once the window has been closed: the run ends before the next folder.
    std::function<bool()> Closed;
    // Asked before anything is read when patients of this older database were imported whole
    // into the open database before.
    std::function<Reimport()> Ask_Reimport;
};

enum class Run_End {
    Finished,     // every folder read
    Closed,       // the window closed; the patients written so far stay
    Failed,       // a patient or its list line could not be written: the run stopped there
    Cancelled,    // "Cancel" at the question, nothing read
    Not_Started,  // no database open, or one being loaded
};

struct Run_Result {
    Run_End End = Run_End::Not_Started;
    // The end text of the window, in the user's language: "finished", or why the run
    // stopped and how to go on; then what could not be imported and which saves missed a
    // step, by folder. "" when there is nothing to say.
    QString Text;
    int Written = 0;
};

// Every patient folder (a name of digits) of the older database folder becomes a new patient
// of the open database, written as its patient file, with its lines in old_import.kv1. A run
// that stops leaves in the table exactly what the files hold, and the next run finishes the
// patient it stopped at, so each older patient is imported once.
Run_Result Import_Database(const QString& database_folder, Code_Page page, const Run_Hooks& hooks);

// The data root's list of the older patients imported so far: one line per patient, "#"
// between the open database's id, the older database folder as stored text, the older folder
// name and the new PIN. A line that adds "#begun" is written before the patient's first
// write: until its plain line follows, the patient is unfinished, and the next run finishes
// it under that PIN rather than importing the folder again.
QString Imported_List_File();
struct Imported_Patients {
    QStringList Folders;                 // older folder names imported whole
    QHash<QString, QString> Unfinished;  // older folder name: PIN of the patient begun
};
// What of that older database was imported into the open database.
Imported_Patients Read_Imported(const QString& database_folder);

}  // namespace Module_Old_Import
