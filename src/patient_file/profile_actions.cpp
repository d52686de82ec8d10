/*
 * Carries out changes to one patient's record, which is found by PIN. Each changing function hands
 * Store a lambda that edits the record and answers Saved when there is something to write; Store
 * passes it to Module_Profile::Save_Patient_Change and turns the outcome into a Result. Visits and
 * health conditions are edited by row number, so the row is looked up from the visit's IN or a
 * Health_Key just before the save. New_Visit_Values stores nothing: it gathers starting values
 * from the application state and the clock.
 */
#include "patient_file/profile_actions.h"

#include <QDateTime>
#include <functional>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "patient_file/module_profile_ops.h"
#include "ui_common/show_msg.h"

using Module_LNG::Translate;

namespace Profile_Actions {

namespace {

Class_Patient_Info* Record(const QString& pin) {
    // The lookup answers with text, and "-1" stands for an unknown PIN, so it has to be ruled out
    // before the text is turned into a slot number.
    const QString slot = Module_Profile::Patient_Index_By_PIN(pin);
    if (slot == QLatin1String("-1")) return nullptr;
    return Module_Profile::Patient(slot.toInt());
}

// Stores one change of the patient through the patient windows' one way of saving (lock
// check, write, the record read back on failure): change() edits the record and says
// whether there is anything to write.
Result Store(const QString& pin, const QString& reason,
             const std::function<Result(Class_Patient_Info&)>& change) {
    if (!Record(pin)) return Result::No_Patient;
    // Kept outside the lambda because the save only learns true or false from it; the exact reason
    // for a false is read from here afterwards.
    Result edited = Result::Unchanged;
    const Module_Profile::Change_Result saved =
        Module_Profile::Save_Patient_Change(pin, reason, [&](Class_Patient_Info& r) {
            edited = change(r);
            return edited == Result::Saved;
        });
    if (saved == Module_Profile::Change_Result::Saved) return Result::Saved;
    // A refusal while edited still reads Unchanged is reported as Unchanged. A Refused from the
    // lambda, such as a full health list, comes out as Refused below.
    if (saved == Module_Profile::Change_Result::Refused && edited == Result::Unchanged)
        return Result::Unchanged;
    return saved == Module_Profile::Change_Result::No_Patient ? Result::No_Patient
                                                              : Result::Refused;
}

}  // namespace

Window_Launchers::New_Visit_Values New_Visit_Values(const QString& pin) {
    Window_Launchers::New_Visit_Values v;
    v.IN = Module_Fun::New_IN(QStringLiteral("new visit for patient ") + pin);
    // One reading of the clock serves the stamp, the date and the time, so the three cannot
    // disagree when a second or midnight passes in between.
    const QDateTime now = Record_Values::Now();
    v.Create_Date = Module_Fun::Date_Time_Text(QStringLiteral("\r\n"), now);
    v.Create_VostID = State().Settings.vostid;
    v.Create_VostID_Name = State().Settings.name;
    v.Create_UIN = State().User.PIN;
    v.Create_Email = State().User.Email;
    v.Create_UN = State().User.Name;
    v.Date = now.date().toString(QStringLiteral("yyyy/MM/dd"));
    v.Time = now.time().toString(QStringLiteral("HH:mm:ss"));
    return v;
}

Result Remove_Visit(const QString& pin, const QString& visit_in) {
    Class_Patient_Info* p = Record(pin);
    if (!p) return Result::No_Patient;
    // The same row goes into the reason and into the lambda: IN "A7" found at row 2 gives
    // "visit_remove_2_A7" and removes row 2.
    const int row = p->Get_Visit_Index_By_IN(visit_in);
    if (row < 0) return Result::Unchanged;
    return Store(
        pin, QStringLiteral("visit_remove_") + QString::number(row) + QLatin1Char('_') + visit_in,
        [row](Class_Patient_Info& r) {
            r.Remove_Visit(row);
            return Result::Saved;
        });
}

Result Set_Total_Discount(const QString& pin, const QString& value) {
    return Store(pin, QStringLiteral("deal_change_discount"), [&](Class_Patient_Info& r) {
        // The comparison is on text, so "10" replaced by "10.0" counts as a change and is written.
        if (r.Patient_Deal_Discount_Total == value) return Result::Unchanged;
        r.Patient_Deal_Discount_Total = value;
        return Result::Saved;
    });
}

Result Set_Total_Note(const QString& pin, const QString& value) {
    return Store(pin, QStringLiteral("deal_change_note"), [&](Class_Patient_Info& r) {
        if (r.Patient_Deal_Note_Total == value) return Result::Unchanged;
        r.Patient_Deal_Note_Total = value;
        return Result::Saved;
    });
}

Result Add_Health(const QString& pin, const QString& name, const QString& note,
                  const QString& icon) {
    if (name.isEmpty()) return Result::Unchanged;
    return Store(pin, QStringLiteral("health_add"), [&](Class_Patient_Info& r) {
        // A false from Add_Health is taken as a full list. Answering Refused makes the lambda in
        // Store return false, so nothing is reported as ready to write.
        if (!r.Add_Health(name, note, icon)) {
            Module_Fun::Show_MSG(Translate(QStringLiteral("Error,")),
                                 Translate(QStringLiteral("The list is full.")), 2);
            return Result::Refused;
        }
        return Result::Saved;
    });
}

int Find_Health(const Class_Patient_Info& p, const Health_Key& key) {
    // Without this check a key that names no condition could still match a record entry whose name
    // and note are both empty.
    if (key.Row < 0) return -1;
    const auto holds = [&](int i) {
        return p.Get_Health_Name(i) == key.Name && p.Get_Health_Note(i) == key.Note;
    };
    // The row is tried first so that the pressed one wins among duplicates. With equal conditions
    // in rows 1 and 3, a key of row 3 gives 3; once row 3 holds something else, the search below
    // gives 1.
    if (key.Row < p.Get_Health_Count() && holds(key.Row)) return key.Row;
    for (int i = 0; i < p.Get_Health_Count(); ++i)
        if (holds(i)) return i;
    return -1;
}

namespace {

// The condition of the key in the patient's record now; -1 (shown) when it is gone.
int Health_Row_Now(const QString& pin, const Health_Key& key) {
    const Class_Patient_Info* p = Record(pin);
    const int row = p ? Find_Health(*p, key) : -1;
    // An unknown patient also yields -1 but shows no message, so callers check for the patient
    // before they read -1 as a lost condition.
    if (p && row < 0)
        Module_Fun::Show_MSG(
            Translate(QStringLiteral("Error,")),
            Translate(QStringLiteral("This condition is no longer in the patient's file.")), 2);
    return row;
}

}  // namespace

Result Change_Health(const QString& pin, const Health_Key& key, const QString& name,
                     const QString& note, const QString& icon) {
    if (!Record(pin)) return Result::No_Patient;
    const int row = Health_Row_Now(pin, key);
    if (row < 0) return Result::Gone;
    // Nothing changed: nothing to check or write.
    if (const Class_Patient_Info* p = Record(pin); p->Get_Health_Name(row) == name &&
                                                   p->Get_Health_Note(row) == note &&
                                                   p->Get_Health_Icon(row) == icon)
        return Result::Unchanged;
    // The lambda writes to the row found above. The icon is not part of the key, so a condition
    // whose icon alone has changed since the press is still found.
    return Store(pin, QStringLiteral("health_change"), [&](Class_Patient_Info& r) {
        r.Set_Health_Name(row, name);
        r.Set_Health_Note(row, note);
        r.Set_Health_Icon(row, icon);
        return Result::Saved;
    });
}

Result Remove_Health(const QString& pin, const Health_Key& key) {
    if (!Record(pin)) return Result::No_Patient;
    const int row = Health_Row_Now(pin, key);
    if (row < 0) return Result::Gone;
    return Store(pin, QStringLiteral("health_remove_") + QString::number(row),
                 [row](Class_Patient_Info& r) {
                     r.Remove_Health(row);
                     return Result::Saved;
                 });
}

}  // namespace Profile_Actions
