#pragma once

#include <QString>

#include "patient_db/module_profile_save.h"

// Operations on the patients of the open database that the patient windows share: the
// record of a new patient, pictures and attachment link files (the lock, saving a change
// and removing a profile come from the patient database).
namespace Module_Profile {

// ---- New patients ----

// Appends an empty record for a new patient: a new PIN ("new patient" in IN_Info.KV1),
// the creation stamp of the practice and the logged-in user, the user's default field
// titles. The PIN, or "" when no unique number could be had (nothing is added then).
QString Add_New_Patient_Record();
// A new patient's record is dropped when the editor left its first name, gender and
// birth date all empty.
bool Is_Empty_New_Patient(const QString& PIN);
// Removes the record of that PIN from the table, wherever it stands, the others keeping
// their order. False when the PIN is not in the table.
bool Drop_Patient(const QString& PIN);
// True while the patient has no file yet (a new patient the identity editor has not
// saved).
bool Is_Unsaved_New_Patient(const QString& PIN);

// ---- Pictures and link files ----

// True when the patient has no picture of its own: an empty Patient_ID_IMG, or neither that
// path nor img/ followed by it names an existing file.
bool Is_Default_Picture(const QString& slot);
// The own picture file of an image value (a path, or a name under img/); "" when neither
// exists.
QString Own_Picture_File(const QString& img_value);
// "" when no file has that path; the target of a link file; else the path itself.
QString Resolve_Link_File(const QString& path);

}  // namespace Module_Profile
