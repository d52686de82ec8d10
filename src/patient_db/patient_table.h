#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "patient_db/search_field.h"

class Class_Patient_Info;
class Patient_Pin;

// The in-memory patient table: one slot per patient, a slot possibly empty until first
// reached. It can only be changed through its own operations, and it keeps an index by
// PIN (trimmed) that every change of a slot and every change of a held record's PIN
// updates, so a lookup by PIN costs the same with 50 patients as with 50,000.
class Patient_Table {
  public:
    using Slot_Record = std::unique_ptr<Class_Patient_Info>;

    Patient_Table();
    ~Patient_Table();
    Patient_Table(const Patient_Table&) = delete;
    Patient_Table& operator=(const Patient_Table&) = delete;

    size_t size() const { return Slots.size(); }
    bool empty() const { return Slots.empty(); }
    const Slot_Record& operator[](size_t index) const { return Slots[index]; }
    auto begin() const { return Slots.cbegin(); }
    auto end() const { return Slots.cend(); }

    // The record of a slot, created empty when the slot is empty; nullptr outside.
    Class_Patient_Info* Record(int index);
    // A new empty slot at the end; its index.
    int Append();
    void Pop_Back();
    // A fresh empty record (a new object) in the slot, in place of what it held.
    void Renew(int index);
    // Removes the slot; the slots after it move down by one.
    void Erase(int index);
    void Clear();
    // Every slot, out of the table (their records no longer tell it anything).
    std::vector<Slot_Record> Take_All();
    // Room for this many slots.
    void Reserve(size_t count);
    // Records out of the table, emptied and used again, in their order, as slots get their
    // first record; Drop_Spares frees those left.
    void Reuse(std::vector<Slot_Record> records);
    void Drop_Spares();
    // Slots taken by Take_All back in the table, in place of what it holds.
    void Put_All(std::vector<Slot_Record> taken);

    // The first slot whose record's PIN, trimmed, is the PIN trimmed; -1 when none or the
    // PIN is empty.
    int Find(const QString& PIN);

    // Moves on every change of the table (a slot added, removed, emptied or renewed, a
    // record's PIN) and of the texts the patient search reads in any record (Search_Field);
    // while it stands still, copies taken of those texts are current. Shared by every table,
    // so a table made anew never repeats an earlier table's count.
    static quint64 Changes() { return Patient_Changes::Now(); }

  private:
    friend class Patient_Pin;
    struct Entry {
        int First = -1;  // lowest slot holding the PIN
        int Count = 0;   // slots holding it
    };
    void Attach(int index);
    void Index_Add(const QString& key, int slot);
    void Index_Remove(const QString& key, int slot);
    void Rebuild();
    void Pin_Changed(const Patient_Pin& field, const QString& old_value);

    std::vector<Slot_Record> Slots;
    QHash<QString, Entry> Index;
    std::vector<Slot_Record> Spares;
    size_t Next_Spare = 0;
};
