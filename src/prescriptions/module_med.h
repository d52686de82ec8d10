#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "prescriptions/class_med.h"
#include "prescriptions/med_numbers.h"

// The medication catalogue: one Class_Med per valid file of med/ under the data root, held
// in State().Slot<Med_Catalogue>() and replaced as a whole by every load.
struct Med_Catalogue {
    std::vector<Class_Med> Med_Array;
};

namespace Module_Med {

// Discards the catalogue and reads every plain file of med/ in name order; files of
// another type or version are skipped without a message. A missing folder is an empty
// catalogue.
void Med_Load_All();
int Med_Count();
// The record at the index; every caller walks 0 to Med_Count() - 1.
const Class_Med& Med(int index);
QString Med_File_Name(int index);
QString Med_Name(int index);
QString Med_Type(int index);
QString Med_Dose(int index);
// The usage text of that weight range, "" for a range it does not hold (-1 included).
QString Med_Usage(int index, int range);

// The weight range of the medication that holds the weight; -1 when none or when the
// weight is no number (Is_Med_Number).
int Med_Usage_Index(const QString& weight, int index);

// Why the medication does not suit the patient, one translated reason a line (CR LF); ""
// when nothing speaks against it. An age limit names the limit ("Age less than 12:
// reason"); with an age that is no number a medication with an age limit gives "Age not
// recorded". A condition gives its name and, when there is one, ": " and the reason.
QString Med_Contra_Text(int index, const QString& age, const QStringList& conditions);

// A patient's conditions as the check compares them, looked up once for many medications:
// each in lower case as shown in its line, and its English form.
struct Patient_Conditions {
    QStringList Shown, English;
};
Patient_Conditions Prepare_Conditions(const QStringList& conditions);
QString Med_Contra_Text(int index, const QString& age, const Patient_Conditions& conditions);

// The path of med/ under the data root, with a trailing "/".
QString Med_Folder();

}  // namespace Module_Med
