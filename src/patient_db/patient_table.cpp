/*
 * Keeps patient records in numbered slots and finds them by trimmed PIN through a hash that
 * stores, per PIN, its lowest slot and the number of slots holding it. A slot starts empty; Record
 * fills it on first use and Attach ties the record's PIN field to the table. From then on an
 * assignment to that field runs through Patient_Pin::Set to Pin_Changed, which moves the index
 * entry. Bulk changes such as Erase and Put_All go through Rebuild instead.
 */
#include "patient_db/patient_table.h"

#include "patient_db/class_patient_info.h"
#include "patient_db/patient_pin.h"

#include <utility>

namespace {

// Plain_Text leaves spaces in a PIN, so " 12 " and "12" must be brought to one key here, for
// storing and for lookup alike.
QString Key_Of(const QString& pin) {
    return pin.trimmed();
}

}  // namespace

void Patient_Pin::Set(const QString& text) {
    const QString now = Plain_Text(text);
    if (now == Value.Get()) return;
    const QString old = Value.Get();
    // Stored before the table is told, because Pin_Changed reads the new key from the field and
    // gets the old one only as an argument.
    Value = now;
    if (Owner) Owner->Pin_Changed(*this, old);
    Patient_Changes::Note();
}

Patient_Table::Patient_Table() {
    Patient_Changes::Note();
}

// Defined here, where Class_Patient_Info is complete, as unique_ptr needs that to delete the
// records.
Patient_Table::~Patient_Table() = default;

Class_Patient_Info* Patient_Table::Record(int index) {
    if (index < 0 || size_t(index) >= Slots.size()) return nullptr;
    if (!Slots[size_t(index)]) {
        if (Next_Spare < Spares.size()) {
            Slot_Record& spare = Spares[Next_Spare++];
            // Next_Spare moves past each spare taken, leaving a null pointer behind it in Spares.
            Class_Patient_Info::Renew_In_Place(spare.get());
            Slots[size_t(index)] = std::move(spare);
        } else {
            Slots[size_t(index)] = std::make_unique<Class_Patient_Info>();
        }
        Attach(index);
        Patient_Changes::Note();
    }
    return Slots[size_t(index)].get();
}

int Patient_Table::Append() {
    Slots.emplace_back();
    Patient_Changes::Note();
    return int(Slots.size()) - 1;
}

void Patient_Table::Pop_Back() {
    if (Slots.empty()) return;
    // The key comes from the record itself, so the index is updated before the slot goes.
    if (const Slot_Record& last = Slots.back())
        Index_Remove(Key_Of(last->Patient_PIN), int(Slots.size()) - 1);
    Slots.pop_back();
    Patient_Changes::Note();
}

void Patient_Table::Renew(int index) {
    if (index < 0 || size_t(index) >= Slots.size()) return;
    if (const Slot_Record& old = Slots[size_t(index)])
        Index_Remove(Key_Of(old->Patient_PIN), index);
    // Record creates only into an empty slot, hence the reset before the call.
    Slots[size_t(index)].reset();
    Patient_Changes::Note();
    (void)Record(index);
}

void Patient_Table::Erase(int index) {
    if (index < 0 || size_t(index) >= Slots.size()) return;
    Slots.erase(Slots.begin() + index);
    Patient_Changes::Note();
    // Every slot after it has a new number.
    for (size_t i = size_t(index); i < Slots.size(); ++i)
        if (Slots[i]) Slots[i]->Patient_PIN.Slot = int(i);
    Rebuild();
}

void Patient_Table::Clear() {
    Drop_Spares();
    Slots.clear();
    Index.clear();
    Patient_Changes::Note();
}

std::vector<Patient_Table::Slot_Record> Patient_Table::Take_All() {
    for (const Slot_Record& r : Slots) {
        if (!r) continue;
        // Cuts the tie to the table, so a later PIN change in a record taken out does not reach
        // the index.
        r->Patient_PIN.Owner = nullptr;
        r->Patient_PIN.Slot = -1;
    }
    Index.clear();
    Patient_Changes::Note();
    return std::exchange(Slots, {});
}

void Patient_Table::Reserve(size_t count) {
    Slots.reserve(count);
    Index.reserve(qsizetype(count));
}

void Patient_Table::Reuse(std::vector<Slot_Record> records) {
    Drop_Spares();
    Spares = std::move(records);
    // Empty slots of what was taken are no records.
    std::erase(Spares, nullptr);
}

void Patient_Table::Drop_Spares() {
    Spares.clear();
    // Goes back to zero together with the list; otherwise the next batch would be entered partway
    // through.
    Next_Spare = 0;
}

void Patient_Table::Put_All(std::vector<Slot_Record> taken) {
    Slots = std::move(taken);
    Patient_Changes::Note();
    Rebuild();
}

int Patient_Table::Find(const QString& PIN) {
    const QString key = Key_Of(PIN);
    if (key.isEmpty()) return -1;
    // A stale hit gets one rebuild and a second look; a key missing from the index returns -1 at
    // once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto at = Index.constFind(key);
        if (at == Index.cend()) return -1;
        const int slot = at->First;
        // Every hit is checked against the record itself; a mismatch would mean a change
        // the index missed, and the index is built again from the slots.
        if (slot >= 0 && size_t(slot) < Slots.size() && Slots[size_t(slot)] &&
            Key_Of(Slots[size_t(slot)]->Patient_PIN) == key)
            return slot;
        Rebuild();
    }
    return -1;
}

void Patient_Table::Attach(int index) {
    Class_Patient_Info& r = *Slots[size_t(index)];
    r.Patient_PIN.Owner = this;
    r.Patient_PIN.Slot = index;
    Index_Add(Key_Of(r.Patient_PIN), index);
}

void Patient_Table::Index_Add(const QString& key, int slot) {
    if (key.isEmpty()) return;
    Entry& e = Index[key];
    // With slot 7 added before slot 3 under one key, First goes from 7 to 3 and Count ends at 2.
    if (e.Count == 0 || slot < e.First) e.First = slot;
    ++e.Count;
}

void Patient_Table::Index_Remove(const QString& key, int slot) {
    if (key.isEmpty()) return;
    const auto at = Index.find(key);
    if (at == Index.end()) return;
    if (--at->Count <= 0) {
        Index.erase(at);
        return;
    }
    // First is the lowest holder, so only its removal calls for a search, and only upwards: with
    // holders 2, 5 and 9, removing 2 makes First 5.
    if (at->First != slot) return;
    // The PIN was held twice (which a sound database never has): the next holder is found.
    for (size_t i = size_t(slot) + 1; i < Slots.size(); ++i) {
        if (Slots[i] && Key_Of(Slots[i]->Patient_PIN) == key) {
            at->First = int(i);
            return;
        }
    }
    Index.erase(at);
}

void Patient_Table::Rebuild() {
    Index.clear();
    Index.reserve(qsizetype(Slots.size()));
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (!Slots[i]) continue;
        // Records brought in by Put_All get their owner and slot number here.
        Slots[i]->Patient_PIN.Owner = this;
        Slots[i]->Patient_PIN.Slot = int(i);
        Index_Add(Key_Of(Slots[i]->Patient_PIN), int(i));
    }
}

void Patient_Table::Pin_Changed(const Patient_Pin& field, const QString& old_value) {
    const int slot = field.Slot;
    // Only the record the slot holds speaks for it.
    if (slot < 0 || size_t(slot) >= Slots.size() || !Slots[size_t(slot)] ||
        &Slots[size_t(slot)]->Patient_PIN != &field)
        return;
    const QString old_key = Key_Of(old_value), new_key = Key_Of(field.Get());
    // A change of outer spaces only, "12" to "12 ", leaves the key as it was.
    if (old_key == new_key) return;
    Index_Remove(old_key, slot);
    Index_Add(new_key, slot);
}
