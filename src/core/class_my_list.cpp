#include "core/class_my_list.h"

QStringList Class_String_List::ListArray() const {
    QStringList all = Slots;
    while (all.size() < Capacity) all.append(QString());
    return all;
}

bool Class_String_List::AddItem(const QString& value) {
    if (Count >= Capacity) return false;
    // The usual case: nothing stored past the items, so the item goes on the end.
    if (Count == Slots.size()) {
        if (!value.isEmpty()) Slots.append(value);
    } else {
        Set_List(Count, value);
    }
    ++Count;
    Changed = Fresh_Stamp();
    return true;
}

QString Class_String_List::List(int index) const {
    if (index < 0 || index >= Slots.size()) return {};
    return Slots[index];
}

void Class_String_List::Set_List(int index, const QString& text) {
    if (index < 0 || index >= Capacity) return;
    if (index >= Slots.size()) {
        if (text.isEmpty()) return;
        // Grown by doubling, so filling a column slot by slot does not copy it each time.
        if (index >= Slots.capacity())
            Slots.reserve(qMin<qsizetype>(Capacity, qMax<qsizetype>(index + 1, 2 * Slots.size())));
        Slots.resize(index + 1);
    }
    Slots[index] = text;
    Changed = Fresh_Stamp();
}

void Class_String_List::RemoveItem(int index) {
    if (Count <= 0) return;
    const int new_count = Count - 1;
    // A negative index removes the first item, one past the count the last one.
    const int from = index < 0 ? 0 : (index > new_count ? new_count : index);
    // Items at the end may be empty slots that were never stored.
    for (int j = from; j < new_count; ++j) Set_List(j, List(j + 1));
    Set_List(new_count, QString());
    Count = new_count;
    Changed = Fresh_Stamp();
}

void Class_String_List::Clear() {
    Slots.clear();
    Count = 0;
    Changed = Fresh_Stamp();
}

bool Class_String_List::CopyToMyList(Class_String_List& other) const {
    other.Clear();
    for (int i = 0; i < Count; ++i) {
        if (!other.AddItem(List(i))) return false;
    }
    return true;
}

int Class_String_List::FastArraySearch(const QString& phrase) const {
    if (phrase.isEmpty()) return 0;
    static const QChar Sep(0x00A7);
    QString joined = Slots.join(Sep);
    // A phrase with the separator can run on into the empty slots past the stored ones.
    if (phrase.contains(Sep) && Slots.size() < Capacity)
        joined += QString(Slots.isEmpty() ? Capacity - 1 : Capacity - int(Slots.size()), Sep);
    const int pos = joined.indexOf(phrase);
    if (pos < 0) return -1;
    qint64 total = 0;
    for (int i = 0; i < Capacity; ++i) {
        total += (i < Slots.size() ? Slots[i].size() : 0) + 1;
        if (total >= pos + 1) return i;
    }
    return -1;
}

int Class_String_List::Search_For(const QString& phrase) const {
    const QString lower = phrase.toLower();
    for (int i = 0; i < Count; ++i) {
        if (List(i).toLower() == lower) return i;
    }
    return -1;
}
