/*
 * Prepares the medication picker's rows from the catalogue and filters them by a search text. Load
 * works out the range, shown texts and lowered search keys of each medication for one patient;
 * Rebuild then picks the matching rows from these entries. Load leaves the old rows standing, so
 * Rebuild has to follow it. The selection holds catalogue indexes rather than rows, which is why
 * it survives a search.
 */
#include "prescriptions/med_picker_model.h"

#include "core/module_lng.h"

using Module_LNG::Translate;

void Med_Picker_Model::Load(const QString& age, const QString& weight,
                            const QStringList& conditions, bool upkeep, const QString& gender) {
    Age_Text = age;
    Gender_Text = gender;
    Weight_Text = weight;
    Conditions = Module_Med::Prepare_Conditions(conditions);
    Is_Upkeep = upkeep;
    Weight_Known = Module_Med::Is_Med_Number(weight);
    const int count = Module_Med::Med_Count();
    // Fresh entries also drop the contraindications remembered for the previous patient.
    Entries.assign(size_t(count), Entry());
    // The translations are looked up once per load, not at every letter typed.
    for (int i = 0; i < count; ++i) {
        Entry& e = Entries[size_t(i)];
        e.Range = upkeep ? -1 : Module_Med::Med_Usage_Index(weight, i);
        // With weight "70" and a single range of 10 to 20 kg, Range is -1 and the medication is
        // not listed; without a usable weight the same one is.
        e.Listed = upkeep || !Weight_Known || e.Range >= 0;
        if (!e.Listed) continue;
        const QString name = Module_Med::Med_Name(i);
        e.Name = Translate(name);
        e.Type = Translate(Module_Med::Med_Type(i));
        e.Dose = Translate(Module_Med::Med_Dose(i));
        if (e.Range >= 0) e.Usage = Translate(Module_Med::Med_Usage(i, e.Range));
        e.Name_Key = name.toLower();
        e.Type_Key = e.Type.toLower();
        e.Dose_Key = e.Dose.toLower();
        e.Usage_Key = e.Usage.toLower();
    }
    // A medication that left the catalogue leaves the selection.
    Selected.removeIf([count](int i) { return i >= count; });
}

void Med_Picker_Model::Rebuild(const QString& look_for) {
    Row_List.clear();
    const QString key = look_for.toLower();
    for (size_t i = 0; i < Entries.size(); ++i) {
        Entry& e = Entries[i];
        if (!e.Listed) continue;
        if (!key.isEmpty() && !e.Name_Key.contains(key) && !e.Type_Key.contains(key) &&
            !e.Dose_Key.contains(key) && !e.Usage_Key.contains(key))
            continue;
        // The reference holds only until the next emplace_back, which may move the rows.
        Med_Picker_Row& row = Row_List.emplace_back();
        row.Med_Index = int(i);
        row.Name = e.Name;
        row.Type = e.Type;
        row.Dose = e.Dose;
        row.Usage = e.Usage;
        // Checked for rows that pass the search and then kept in the entry, so typing further
        // letters does not repeat the check.
        if (!Is_Upkeep && !e.Contra_Known) {
            e.Contra = Module_Med::Med_Contra_Text(int(i), Age_Text, Conditions);
            e.Contra_Known = true;
        }
        row.Contra = e.Contra;
    }
}

QString Med_Picker_Model::Heading() const {
    if (Is_Upkeep) return Translate(QStringLiteral("All medications:"));
    if (!Weight_Known) return Translate(QStringLiteral("Weight not recorded, all medications:"));
    return Module_LNG::Translate_Gendered(
               QStringLiteral("Suitable medications for a patient weighing"), Gender_Text) +
           QLatin1Char(' ') + Weight_Text + Translate(QStringLiteral("kg:"));
}

QStringList Med_Picker_Model::Line_Texts(int med_index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (med_index < 0 || size_t(med_index) >= Entries.size()) return {};
    const Entry& e = Entries[size_t(med_index)];
    return {e.Name, e.Type, e.Dose, e.Usage};
}

void Med_Picker_Model::Toggle(int med_index) {
    // Removing fails when the index is absent, and then it is added; choosing a medication again
    // therefore puts it last in the order.
    if (!Selected.removeOne(med_index)) Selected.append(med_index);
}
