#pragma once

#include <QString>

class Class_Patient_Info;

// The patient table of the open database (Patient_Array in the patient database state).
namespace Module_Profile {

// Slots of the table: its highest index plus one, 0 when empty.
int Patient_Count();
// Index, as text, of the first slot whose record's PIN equals the PIN (both trimmed);
// "-1" when none or the PIN is empty.
QString Patient_Index_By_PIN(const QString& PIN);
// The record of a slot, created empty when the slot is empty; nullptr outside the table.
Class_Patient_Info* Patient(int index);
// Grows the table by one empty slot; its index.
int Add_Patient_Slot();
// Empties the table (no slots).
void Erase_Patient_Array();

// A PIN for a new patient (New_IN with the description) that no patient holds where this
// desk can see: not in the table, not as a file in the open database's folder under any
// case of ".kv1" (a removed profile, a file another desk's change brought in) and, for a cloud
// database the service answers for, not on the service. "" when no number could be taken
// (Last_New_IN_Error).
QString New_Patient_PIN(const QString& description);

// The age-and-gender icon: <data root>img/<size>_<icon>.png; any gender but exactly
// "female" counts as male.
QString Patient_Age_Icon(const QString& age, const QString& gender, int size);
// The picture file of the patient: its own picture (a path, or a name under img/) when that
// file exists, else its age icon; "" when the PIN is not in the table.
QString Patient_Picture_File(const QString& PIN, int size);

}  // namespace Module_Profile
