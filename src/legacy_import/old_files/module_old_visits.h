#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "legacy_import/old_files/module_old_fun.h"

// The visit files visit<k>.KV0 of an older patient folder: lines 0 to 4 the visit, every
// further non-empty line one procedure "name.teeth#sent=received=laboratory=done=note".
namespace Module_Old_Visits {

// One procedure as the import adds it (the laboratory fields empty when there is no
// laboratory part).
struct Old_Proc {
    QString Name, Teeth;
    QString Lab_Send, Lab_Recieve, Lab_IsDone, Lab_Folder, Lab_Name, Lab_Proc, Lab_Note;
};

// The columns of one visit as stored: dates "yyyy/mm/dd", times "hh:mm:ss", the rest as the
// file holds them (coded fields decoded).
struct Old_Visit {
    QString Date, Time, Time_To;
    QString create_VostID, create_VostID_Name, create_UN, create_UIN, create_Date;
    QString Last_change_VostID, Last_change_VostID_Name, Last_change_UN, Last_change_UIN,
        Last_change_Date;
    QString Lock_changes;
    QString Pay, Pay_Note, Pay_Methode;
    QString Note, Presc, Complain, Presc_Show;
    QString Next, Next_Time, Next_Period, Next_Note;
    std::vector<Old_Proc> Procs;
};

// The visit files of the folder, "visit" followed by digits and ".KV0" in any case, in the
// order of their numbers; other files whose names begin with "visit" are none.
QStringList Old_Visit_Files(const Module_Old_Fun::Old_Folder& folder);

// The visit and its procedures from the file's decoded text. The laboratory names come from
// <lab folder>/<laboratory>/LabName.KV0 ("" reads none).
Old_Visit Read_Old_Visit(const QString& visit_text, Module_Old_Fun::Code_Page page,
                         const QString& lab_folder);

// The medication names (field 1 of each "$" entry, decoded) joined by " + "; entries
// without a field 1 are left out.
QString Old_Presc_Show_Text(const QString& presc, Module_Old_Fun::Code_Page page);

// The working lines of the procedure lines (from line 5, non-empty): the name before the
// first "." translated, followed at once by what follows that ".". Joined by CR LF.
QString Old_Visit_Proc_Lines(const QString& visit_text);
// A working line as the procedure it stands for.
Old_Proc Old_Proc_Of(const QString& working_line, Module_Old_Fun::Code_Page page,
                     const QString& lab_folder);

// The laboratory part of a working line, taken after its first "#".
QString Old_Lab_Send(const QString& working_line);
QString Old_Lab_Recieve(const QString& working_line);
// "" also for a name that could leave the laboratory folder.
QString Old_Lab_Folder(const QString& working_line);
int Old_Lab_Is_Done(const QString& working_line);
QString Old_Lab_Name(const QString& working_line, Module_Old_Fun::Code_Page page,
                     const QString& lab_folder);
QString Old_Lab_Proc(const QString& working_line);

}  // namespace Module_Old_Visits
