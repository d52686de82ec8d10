/*
 * Holds the main window's notifications as seven parallel lists plus a list of composers, where
 * one index is one entry. Both ways of adding go through Add, which updates or appends across all
 * of them, and removal and reordering must likewise touch every list. Additions, updates and
 * Noti_Compose_Again renew the change stamp through Touch; removal does not. Noti_Open finds an
 * entry by id, since indexes shift when entries are removed or sorted.
 */
#include "main_window/module_noti.h"

#include <QList>
#include <algorithm>
#include <numeric>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_in.h"
#include "core/stamp.h"
#include "ui_common/module_support.h"

namespace Module_Noti {

namespace {

// The order here must match the values array in Add, which fills the lists by the same index.
Class_My_List* Fields(Noti_State& n, int i) {
    Class_My_List* all[] = {&n.Noti_ID,    &n.Noti_Key,  &n.Noti_Text, &n.Noti_Icon,
                            &n.Noti_Color, &n.Noti_Kind, &n.Noti_Param};
    return all[i];
}
// Must equal the number of lists in Fields; a larger value would read past its array.
constexpr int Field_Count = 7;

void Touch(Noti_State& n) {
    n.Noti_Stamp = Module_Fun::Date_Time_Text(QStringLiteral("\r\n"));
    n.Noti_Change = Fresh_Stamp();
}

void Add(int key, const QString& text, const Noti_Composer& compose, const QString& icon,
         const QString& colour, const QString& kind, const QString& param, bool always_add) {
    Noti_State& n = Noti();
    const QString key_text = QString::number(key);
    if (!always_add) {
        for (int i = 0; i < n.Noti_Key.ListCount(); ++i) {
            if (n.Noti_Key.List(i).toLower() != key_text) continue;
            n.Noti_Text.Set_List(i, text);
            n.Noti_Icon.Set_List(i, icon);
            n.Noti_Color.Set_List(i, colour);
            n.Noti_Param.Set_List(i, param);
            // Replaced even by an empty composer; otherwise Noti_Compose_Again would overwrite a
            // plain text with the old composed one.
            n.Noti_Compose[i] = compose;
            Touch(n);
            return;
        }
    }
    // A full list takes no more; the entry is dropped as a whole.
    if (n.Noti_ID.ListCount() >= Class_My_List::Max_Items) return;
    const QString values[Field_Count] = {Module_Fun::New_IN(QStringLiteral("notification id")),
                                         key_text,
                                         text,
                                         icon,
                                         colour,
                                         kind,
                                         param};
    for (int f = 0; f < Field_Count; ++f) (void)Fields(n, f)->AddItem(values[f]);
    n.Noti_Compose << compose;
    Touch(n);
}

// Where a start raises the entries of a key, earliest first.
int Start_Rank(const QString& key) {
    // A key that is no number gives 0 and so ranks last.
    const int k = key.trimmed().toInt();
    if (k == 4 || k == 7) return 0;
    if (k == Backup_Key) return 1;
    if (k == 5) return 2;
    return 3;
}

}  // namespace

Noti_State& Noti() {
    return State().Slot<Noti_State>();
}

int Noti_Count() {
    return Noti().Noti_ID.ListCount();
}

void Noti_Add(int key, const QString& text, const QString& icon, const QString& colour,
              const QString& kind, const QString& param, bool always_add) {
    Add(key, text, Noti_Composer(), icon, colour, kind, param, always_add);
}

void Noti_Add_Composed(int key, const Noti_Composer& compose, const QString& icon,
                       const QString& colour, const QString& kind, const QString& param,
                       bool always_add) {
    // An empty composer gives an empty text instead of a throwing call.
    Add(key, compose ? compose() : QString(), compose, icon, colour, kind, param, always_add);
}

void Noti_Compose_Again() {
    Noti_State& n = Noti();
    const int count = Noti_Count();
    for (int i = 0; i < count; ++i)
        if (n.Noti_Compose[i]) n.Noti_Text.Set_List(i, n.Noti_Compose[i]());
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes while the lists are still untouched; stability keeps entries of equal rank in
    // order of arrival. Keys 5, 9, 4, 7 rank 2, 3, 0, 0, so the order is 2, 3, 0, 1 and the keys
    // end as 4, 7, 5, 9.
    std::stable_sort(order.begin(), order.end(), [&n](int a, int b) {
        return Start_Rank(n.Noti_Key.List(a)) < Start_Rank(n.Noti_Key.List(b));
    });
    for (int f = 0; f < Field_Count; ++f) {
        Class_My_List* list = Fields(n, f);
        // The copy is needed because Clear empties the list that the loop reads from.
        const Class_My_List was = *list;
        list->Clear();
        for (const int i : order) (void)list->AddItem(was.List(i));
    }
    QList<Noti_Composer> composers;
    for (const int i : order) composers << n.Noti_Compose[i];
    n.Noti_Compose = composers;
    Touch(n);
}

int Noti_Remove(int key) {
    Noti_State& n = Noti();
    for (int i = 0; i < n.Noti_Key.ListCount(); ++i) {
        if (n.Noti_Key.List(i).trimmed().toDouble() != double(key)) continue;
        for (int f = 0; f < Field_Count; ++f) Fields(n, f)->RemoveItem(i);
        // Keeps the composers aligned with the lists.
        n.Noti_Compose.removeAt(i);
        return 0;
    }
    return -1;
}

void Noti_Remove_Key(int key) {
    // Each call removes at most one entry, so the starting count is enough to reach them all; the
    // loop stops at the first miss.
    const int count = Noti_Count();
    for (int i = 0; i < count; ++i)
        if (Noti_Remove(key) != 0) return;
}

int Noti_Index_Of(const QString& id) {
    const Noti_State& n = Noti();
    for (int i = 0; i < n.Noti_ID.ListCount(); ++i)
        if (n.Noti_ID.List(i) == id) return i;
    return -1;
}

Noti_Action Noti_Open(const QString& id) {
    const int i = Noti_Index_Of(id);
    if (i < 0) return Noti_Action::None;
    const Noti_State& n = Noti();
    const QString kind = n.Noti_Kind.List(i);
    if (kind == QLatin1String("5")) return Noti_Action::Server_Notes;
    if (kind == QLatin1String("6")) {
        (void)Module_Fun::Open_Web_Link(QUrl(n.Noti_Param.List(i).trimmed()));
        return Noti_Action::None;
    }
    if (kind == QLatin1String("8")) {
        // This takes out the opened entry itself if it has key 4, and the patients-to-call entry
        // too, so the index i must not be used afterwards.
        Noti_Remove_Key(4);
        return Noti_Action::Lab_Orders;
    }
    return Noti_Action::None;
}

}  // namespace Module_Noti
