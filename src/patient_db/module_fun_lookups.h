#pragma once

#include <QString>
#include <QStringList>

// Read-only questions over the practice catalogues and the patient table.
namespace Module_Fun {

// True when a patient of the table has this payer (exact text); false for "".
bool Payer_In_Use(const QString& payer_id);
// The payer's name (identifier ignoring case); "" when unknown.
QString Get_Payer_Name(const QString& payer_id);
// Position of the attachment IN among the patient's attachments; -1 when absent or the
// patient index is no slot of the table.
int Find_Patient_Att_Index(const QString& patient_index, const QString& att_in);
// The laboratories' unique numbers and names in catalogue order, the same position in both;
// the window copies them into its two list controls.
void Fill_LAB_List(QStringList& numbers, QStringList& names);
// The laboratory's name (exact number); the default when unknown.
QString Get_LAB_Name(const QString& lab_id, const QString& default_value);
// The laboratory's position (exact number); -1 when unknown.
qint16 Get_LAB_Index(const QString& lab_id);
// The catalogue price of the procedure for the teeth ("."-separated): the first entry of
// that name (any case) with a price other than "0" or ""; its price as it is with one price
// for all teeth, else times the number of teeth (at least one), worked out exactly. "0"
// when the catalogue has no priced entry of that name.
QString Get_Proc_Default_Price(const QString& proc_name, const QString& teeth);
// True when the procedure (any case) is marked as laboratory work.
bool Proc_Flag(const QString& proc_name);
// The decoded first fields of a "#" list of ";" records joined by " + "; the default when
// that gives "".
QString Proc_List_Text(const QString& list, const QString& default_value);
// Minutes from the visit's start to its end time, counted in minute boundaries; negative
// when the end lies before the start. "" when a time is missing or no time, or the patient
// index is no slot of the table.
QString Visit_Minutes(int patient_index, int visit_index);
// Patients with a server note not shown yet.
int Count_Server_Notes();

}  // namespace Module_Fun
