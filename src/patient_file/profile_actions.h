#pragma once

#include <QString>

#include "ui_common/window_launchers.h"

class Class_Patient_Info;

// The changes the patient file window makes to its patient itself, each on the record found
// by PIN at the moment of the change and stored at once with its reason. A change that
// could not be stored leaves the record as its file holds it.
namespace Profile_Actions {

enum class Result {
    Saved,
    Unchanged,  // nothing to do: nothing written
    No_Patient,
    Refused,  // locked, full, or the file was not stored (already shown)
    Gone,     // the item acted on is no longer in the patient's file (shown)
};

// The values a new visit starts with: a new IN ("new visit for patient <PIN>"), the creation
// stamp of the practice and the logged-in user, today and now. An empty IN when no unique
// number could be had.
Window_Launchers::New_Visit_Values New_Visit_Values(const QString& pin);

// Removes the visit that has this IN; the reason names its row at that moment. Unchanged
// when the visit is gone.
Result Remove_Visit(const QString& pin, const QString& visit_in);

// The discount or tax and the note on the agreements as a whole, stored as typed.
Result Set_Total_Discount(const QString& pin, const QString& value);
Result Set_Total_Note(const QString& pin, const QString& value);

// Health conditions; names and icons are stored as the editor returned them.
Result Add_Health(const QString& pin, const QString& name, const QString& note,
                  const QString& icon);
// A condition as the window showed it when it was pressed: its row then, its name as the
// record holds it and its note. Row -1: no condition.
struct Health_Key {
    int Row = -1;
    QString Name, Note;
};
// Where the condition stands in the record now: its row when that still holds it, else the
// first condition with its name and note; -1 when none has them.
int Find_Health(const Class_Patient_Info& p, const Health_Key& key);
// The condition found again by its key is changed or removed ("health_remove_" names its
// row now); when it is gone, "This condition is no longer in the patient's file." and
// nothing is written.
Result Change_Health(const QString& pin, const Health_Key& key, const QString& name,
                     const QString& note, const QString& icon);
Result Remove_Health(const QString& pin, const Health_Key& key);

}  // namespace Profile_Actions
