#pragma once

#include <QString>

#include "patient_db/plain_value.h"

class Patient_Table;

// A record's PIN. Cleaned as a Plain_Value; a record in the patient table tells the table
// of every change, so the table's index by PIN stays current whoever assigns it.
class Patient_Pin {
  public:
    Patient_Pin() = default;
    // A copy (or a moved record) carries the value only: it belongs to no table slot.
    Patient_Pin(const Patient_Pin& other) : Value(other.Value) {}
    Patient_Pin(const QString& text) : Value(text) {}  // implicit on purpose
    ~Patient_Pin() = default;
    Patient_Pin& operator=(const Patient_Pin& other) {
        Set(other.Value.Get());
        return *this;
    }
    Patient_Pin& operator=(const QString& text) {
        Set(text);
        return *this;
    }
    Patient_Pin& operator=(const char* text) { return *this = QString::fromUtf8(text); }

    operator const QString&() const { return Value.Get(); }
    const QString& Get() const { return Value.Get(); }
    bool isEmpty() const { return Value.isEmpty(); }

    friend bool operator==(const Patient_Pin& a, const QString& b) { return a.Get() == b; }
    friend bool operator==(const Patient_Pin& a, const char* b) {
        return a.Get() == QString::fromUtf8(b);
    }
    friend bool operator==(const Patient_Pin& a, const Patient_Pin& b) {
        return a.Get() == b.Get();
    }

  private:
    friend class Patient_Table;
    void Set(const QString& text);

    Plain_Value Value;
    // The table and slot holding the record, while it is in a table.
    Patient_Table* Owner = nullptr;
    int Slot = -1;
};
