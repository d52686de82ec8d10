#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "prescriptions/module_med.h"

// One row of the medication picker, with its texts as shown.
struct Med_Picker_Row {
    int Med_Index = -1;
    QString Name, Type, Dose, Usage;
    // Picking: why the medication may not suit the patient ("" when nothing speaks
    // against it). Upkeep: always "".
    QString Contra;
};

// The rows of the medication picker over the catalogue loaded now. Picking lists the
// medications with a weight range holding the patient's weight, each with that range's
// usage; with no weight recorded it lists all of them without usage. Upkeep lists every
// medication without usage or contraindications. A search text keeps the medications whose
// stored name, or shown type, dose or usage, contains it ignoring case.
class Med_Picker_Model {
  public:
    // Takes the catalogue afresh (after every load of it) for the patient's age, weight and
    // health conditions; the selection is kept. The gender ("female", "male") decides the
    // form of the heading, as on the printed page.
    void Load(const QString& age, const QString& weight, const QStringList& conditions, bool upkeep,
              const QString& gender = QString());
    void Rebuild(const QString& look_for);
    const std::vector<Med_Picker_Row>& Rows() const { return Row_List; }

    bool Upkeep() const { return Is_Upkeep; }
    QString Age() const { return Age_Text; }
    QString Weight() const { return Weight_Text; }
    // The heading above the list, translated.
    QString Heading() const;

    // Name, type, dose and usage as the list shows them, also while the search hides the
    // medication.
    QStringList Line_Texts(int med_index) const;

    // Medications chosen, by catalogue index, in the order chosen.
    const QList<int>& Selection() const { return Selected; }
    bool Is_Selected(int med_index) const { return Selected.contains(med_index); }
    void Toggle(int med_index);
    void Clear_Selection() { Selected.clear(); }

  private:
    struct Entry {
        int Range = -1;
        bool Listed = false;
        QString Name, Type, Dose, Usage;
        // Lowered: the stored name and the shown type, dose and usage.
        QString Name_Key, Type_Key, Dose_Key, Usage_Key;
        // Worked out when the medication is first listed.
        bool Contra_Known = false;
        QString Contra;
    };
    std::vector<Entry> Entries;
    std::vector<Med_Picker_Row> Row_List;
    QList<int> Selected;
    QString Age_Text, Weight_Text, Gender_Text;
    Module_Med::Patient_Conditions Conditions;
    bool Is_Upkeep = false;
    bool Weight_Known = false;
};
