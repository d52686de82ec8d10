/*
 * Reads and changes who pays for a patient, keeps the list of external payers and adds up what a
 * payer's patients owe. One text field per patient carries the link: Save_Fin and Make_Payer write
 * it through Store_Field, Load_Fin turns it into a choice, and Payer_Rows and Details search the
 * patients by it. External payers live in five parallel settings lists, which are edited on a copy
 * and written by Save_Edited. Payer_In_Use guards both the removal of an external payer and a
 * patient's change away from payer.
 */
#include "visits/module_payers.h"

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/record_values.h"
#include "visits/visits_state.h"

namespace Module_Payers {

namespace {

const QString Payer = QStringLiteral("payer");

// Callers take a negative index as "no such patient"; Link_Name and Save_Fin rely on this to tell
// an external payer's id from a patient's PIN.
int Index_Of(const QString& PIN) {
    return Module_Profile::Patient_Index_By_PIN(PIN).toInt();
}

// Sets the field of the patient with that PIN through the one save path.
Fin_Result Store_Field(const QString& PIN, const QString& value) {
    // The change runs inside Save_Patient_Change, so the field is set only through that call. A
    // lock is reported apart; any other result but Saved becomes Write_Failed.
    const Module_Profile::Change_Result saved = Module_Profile::Save_Patient_Change(
        PIN, QStringLiteral("financially_change"), [&value](Class_Patient_Info& p) {
            p.Patient_Deal_Payer = value;
            return true;
        });
    if (saved == Module_Profile::Change_Result::Saved) return Fin_Result::Saved;
    return saved == Module_Profile::Change_Result::Locked ? Fin_Result::Locked
                                                          : Fin_Result::Write_Failed;
}

}  // namespace

Fin_State Load_Fin(const QString& patient_index) {
    Fin_State s;
    bool ok = false;
    const int index = patient_index.trimmed().toInt(&ok);
    // Text that is no number clears ok and "-1" fails the range test; both return the default
    // state with Option::None.
    const Class_Patient_Info* p = ok && index >= 0 ? Module_Profile::Patient(index) : nullptr;
    if (!p) return s;
    s.Link = p->Patient_Deal_Payer;
    // Lower case serves the comparison only; Link keeps the text as stored.
    const QString field = s.Link.toLower();
    if (field.isEmpty()) {
        s.Choice = Option::Indep;
    } else if (field == Payer) {
        s.Choice = Option::Payer;
    } else {
        s.Choice = Option::Linked;
        s.Linked_To = Link_Name(s.Link);
    }
    return s;
}

QString Link_Name(const QString& link) {
    const int index = Index_Of(link);
    // Patients are tried before external payers. A link that matches neither still gets a text to
    // show, so the result is not empty for a payer that has gone.
    if (index >= 0) return Module_Profile::Patient(index)->Patient_ID_Complete_Name();
    const QString name = Module_Fun::Get_Payer_Name(link);
    return name.isEmpty() ? Module_LNG::Translate(QStringLiteral("Unknown")) : name;
}

bool Can_Pay_For_Others(const QString& PIN) {
    const Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    return p && (p->Patient_Deal_Payer.isEmpty() || p->Patient_Deal_Payer == Payer);
}

Fin_Result Save_Fin(const QString& PIN, const Fin_State& state) {
    const Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    if (!p) return Fin_Result::Patient_Gone;
    const int self = Index_Of(PIN);
    // Choosing Payer again passes, since the patients linked to him keep a valid payer.
    if (p->Patient_Deal_Payer == Payer && state.Choice != Option::Payer &&
        Module_Fun::Payer_In_Use(p->Patient_PIN))
        return Fin_Result::Payer_In_Use;
    const bool linked = state.Choice == Option::Linked;
    if (linked && (state.Linked_To.isEmpty() || state.Linked_To == QLatin1String("-1")))
        return Fin_Result::Invalid_Id;
    // For an external payer's id this is negative, so the block that marks a paying patient is
    // skipped and only this patient's record is written.
    const int paying = Index_Of(state.Link);
    if (linked && paying == self) return Fin_Result::Self_Link;
    // Independent is stored as the empty text, and Option::None ends up the same way.
    QString value;
    if (state.Choice == Option::Payer) value = Payer;
    if (linked) value = state.Link;
    // Neither file is written for a patient locked by another user.
    if (!Module_Profile::Can_Change_Patient(PIN, true)) return Fin_Result::Locked;
    // The paying patient first, so no patient is ever stored linked to a non-payer. One who
    // is linked himself is never turned into a payer behind the user's back.
    if (paying >= 0 && paying != self) {
        const Class_Patient_Info& other = *Module_Profile::Patient(paying);
        // A copy of the PIN, so it does not depend on the record that Store_Field is about to
        // change.
        const QString payer = other.Patient_PIN;
        if (!Can_Pay_For_Others(payer)) {
            if (linked) return Fin_Result::Linked_Payer;
        } else if (other.Patient_Deal_Payer == Payer &&
                   !Module_Profile::Can_Change_Patient(payer, false)) {
            // Already a payer and locked by another user: nothing to change in his file.
        } else if (const Fin_Result r = Store_Field(payer, Payer); r != Fin_Result::Saved) {
            // The patient's own field is still unchanged at this point, so a paying patient who is
            // locked or cannot be written leaves no new link behind.
            return r;
        }
    }
    return Store_Field(PIN, value);
}

Fin_Result Make_Payer(const QString& PIN) {
    if (!Module_Visits::Patient_By_PIN(PIN)) return Fin_Result::Patient_Gone;
    // The field of a linked patient holds his payer, and storing "payer" would overwrite that
    // link.
    if (!Can_Pay_For_Others(PIN)) return Fin_Result::Tied_To_Payer;
    return Store_Field(PIN, Payer);
}

// The first entry is the title, the others are the lines below it.
QStringList Fin_Message(Fin_Result result) {
    switch (result) {
        case Fin_Result::Patient_Gone:
            return {QStringLiteral("Error,"), QStringLiteral("Cann't find patient profile!")};
        case Fin_Result::Payer_In_Use:
            return {QStringLiteral("Error,"),
                    QStringLiteral("You cannot change the financial status from 'Payer' to "
                                   "any other status"),
                    QStringLiteral(
                        "as long as there are one or more patients associated with this payer.")};
        case Fin_Result::Invalid_Id:
            return {QStringLiteral("Error,"), QStringLiteral("Invalid payers id.")};
        case Fin_Result::Self_Link:
            return {QStringLiteral("Error,"),
                    QStringLiteral("A patient cannot be financially linked to himself.")};
        case Fin_Result::Linked_Payer:
            return {QStringLiteral("Error!"),
                    QStringLiteral(
                        "You are trying to connect an existing patient with another patient"),
                    QStringLiteral("who is already associated with a payer.")};
        case Fin_Result::Tied_To_Payer:
            return {QStringLiteral("Error!"),
                    QStringLiteral("This patient is financially tied to a payer,"),
                    QStringLiteral("you cannot designate him as a payer.")};
        // Locked gives an empty list as well, so a caller has to tell these three apart by the
        // result itself.
        case Fin_Result::Saved:
        case Fin_Result::Locked:
        case Fin_Result::Write_Failed:
            break;
    }
    return {};
}

List_Result Add_Payer(const QString& name) {
    if (name.trimmed().isEmpty()) return List_Result::Empty_Name;
    Practice_Settings edited;
    Module_Fun::Copy_Payers(State().Settings, edited);
    // The room is checked once on the id list, which stands for all five because they grow and
    // shrink together; the AddItem results below are dropped for that reason.
    if (edited.Payer_ID_List.ListCount() >= Class_My_List::Max_Items) return List_Result::Full;
    // Fetched before anything is added, so a missing id ends the call with the lists untouched.
    const QString id = Module_Fun::New_IN(QStringLiteral("payer id"));
    if (id.isEmpty()) return List_Result::Failed;
    (void)edited.Payer_ID_List.AddItem(id);
    (void)edited.Payer_Name_List.AddItem(name);
    // Empty texts keep the lists aligned: with 3 payers stored, the new one has index 3 in all
    // five.
    for (Class_My_List* c :
         {&edited.Payer_Mobile_List, &edited.Payer_Telephone_List, &edited.Payer_Email_List})
        (void)c->AddItem(QString());
    return Module_Visits::Save_Edited(edited, Module_Fun::Copy_Payers) ? List_Result::Done
                                                                       : List_Result::Failed;
}

List_Result Remove_Payer(int index) {
    Practice_Settings edited;
    Module_Fun::Copy_Payers(State().Settings, edited);
    if (index < 0 || index >= edited.Payer_ID_List.ListCount()) return List_Result::No_Row;
    // Patients refer to an external payer by id, not by row, so the id is what the check needs.
    if (Module_Fun::Payer_In_Use(edited.Payer_ID_List.List(index))) return List_Result::In_Use;
    // The same row leaves every list; skipping one would give the later payers another's name or
    // contact data.
    for (Class_My_List* c :
         {&edited.Payer_ID_List, &edited.Payer_Name_List, &edited.Payer_Mobile_List,
          &edited.Payer_Telephone_List, &edited.Payer_Email_List})
        c->RemoveItem(index);
    return Module_Visits::Save_Edited(edited, Module_Fun::Copy_Payers) ? List_Result::Done
                                                                       : List_Result::Failed;
}

QList<Payer_Row> Payer_Rows() {
    QList<Payer_Row> rows;
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i) {
        const Class_Patient_Info& p = *Module_Profile::Patient(i);
        if (p.Patient_Deal_Payer == Payer)
            rows.append({p.Patient_ID_Complete_Name(), p.Patient_PIN, true});
    }
    const Practice_Settings& s = State().Settings;
    // External payers carry their id as the key, which Details compares with the patients' fields
    // just like a PIN.
    for (int i = 0; i < s.Payer_ID_List.ListCount(); ++i)
        rows.append({s.Payer_Name_List.List(i), s.Payer_ID_List.List(i), false});
    return rows;
}

Payer_Details Details(const Payer_Row& row) {
    Payer_Details d;
    // Exact over every related patient, each figure rounded once; the rest is what the two
    // shown figures leave, as the patient file shows it.
    Money due, paid;
    // Names and Indexes grow together, so the same position in both means the same patient.
    const auto add = [&](int index) {
        const Class_Patient_Info& p = *Module_Profile::Patient(index);
        d.Names << p.Patient_ID_Complete_Name();
        d.Indexes << index;
        due += p.Deal_Total_Exact();
        paid += p.Deal_Payed_Exact();
    };
    // A patient payer owes for himself too. His own field reads "payer", not his PIN, so the loop
    // below does not count him twice.
    if (row.Is_Patient) {
        const int self = Index_Of(row.Key);
        if (self >= 0) add(self);
    }
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i)
        if (Module_Profile::Patient(i)->Patient_Deal_Payer == row.Key) add(i);
    // With exact sums of 20.4 due and 10.6 paid, rounding to the nearest whole shows 20 and 11,
    // and the rest is 9; rounding the exact rest of 9.8 would show 10, which does not fit the
    // other two figures.
    d.Due = due.Rounded();
    d.Paid = paid.Rounded();
    d.Remain = d.Due - d.Paid;
    return d;
}

}  // namespace Module_Payers
