#pragma once

#include <QString>
#include <QStringList>

#include "core/stamp.h"

// A list of texts with a fixed capacity. Slots beyond the count may hold text written
// directly with Set_List; they count for FastArraySearch and ListArray, not as items.
class Class_String_List {
  public:
    explicit Class_String_List(int capacity) : Capacity(capacity) {}
    // Copies only: a list moved from would keep its stamp without its texts.
    Class_String_List(const Class_String_List&) = default;
    Class_String_List& operator=(const Class_String_List&) = default;

    int Capacity_Of() const { return Capacity; }
    int ListCount() const { return Count; }
    // Every slot from 0 to the last one.
    QStringList ListArray() const;

    // False, and nothing stored, when the list is full.
    [[nodiscard]] bool AddItem(const QString& value);
    QString List(int index) const;
    void Set_List(int index, const QString& text);
    void RemoveItem(int index);
    void Clear();
    void ClearAll() { Clear(); }
    // Clears the other list and adds this list's items; false when the other one is full
    // before all fit (it then holds the first items up to its capacity).
    [[nodiscard]] bool CopyToMyList(Class_String_List& other) const;
    // Lowest slot containing the phrase (case-sensitive); -1 when none, 0 for "".
    int FastArraySearch(const QString& phrase) const;
    // First item equal to the phrase ignoring case; -1 when none.
    int Search_For(const QString& phrase) const;
    // Fresh after every change of the count or a slot; a copy takes it with the texts.
    quint64 Stamp() const { return Changed; }

  private:
    int Capacity;
    int Count = 0;
    // Slots 0 .. Slots.size()-1; higher slots are empty.
    QStringList Slots;
    quint64 Changed = Fresh_Stamp();
};

class Class_My_List : public Class_String_List {
  public:
    static constexpr int Max_Items = 30001;
    Class_My_List() : Class_String_List(Max_Items) {}
};

class Class_Small_List : public Class_String_List {
  public:
    static constexpr int Max_Items = 301;
    Class_Small_List() : Class_String_List(Max_Items) {}
};
