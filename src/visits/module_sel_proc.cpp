#include "visits/module_sel_proc.h"

#include <vector>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/practice_settings.h"
#include "procedures/module_procedures.h"
#include "ui_common/module_arrange.h"

namespace Module_Sel_Proc {

bool Listed_For(const QString& show_in, const QString& kind) {
    using Module_Procedures::Offer_List;
    if (kind == QLatin1String("visit"))
        return Module_Procedures::Offered_In(show_in, Offer_List::Visit);
    if (kind == QLatin1String("deal"))
        return Module_Procedures::Offered_In(show_in, Offer_List::Deal);
    if (kind == QLatin1String("lab"))
        return Module_Procedures::Offered_In(show_in, Offer_List::Lab);
    return true;
}

namespace {

// The lists handed out lately, each with the stamps of what it was worked out from.
struct Kept_Entries {
    QString Kind;
    bool Sorted = false;
    quint64 Names = 0, Show_In = 0, Language = 0;
    QStringList Entries;
};
struct Entries_Cache {
    std::vector<Kept_Entries> Kept;
};

QStringList Work_Out_Entries(const Practice_Settings& s, const QString& kind, bool sorted) {
    QStringList entries;
    const int count = s.Proc_Name_List.ListCount();
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        if (Listed_For(s.Proc_Show_In_List.List(i), kind))
            entries << Module_LNG::Translate(s.Proc_Name_List.List(i));
    if (!sorted) return entries;
    QStringList ordered;
    ordered.reserve(entries.size());
    for (int i : Module_Arrange::Sort_Order(entries, 0)) ordered << entries[i];
    return ordered;
}

}  // namespace

QStringList Procedure_Entries(const Practice_Settings& s, const QString& kind, bool sorted) {
    // Each opening of the picker would translate and sort the whole catalogue again; it is
    // kept until the names, the show-in codes or the language change.
    const quint64 names = s.Proc_Name_List.Stamp(), show_in = s.Proc_Show_In_List.Stamp(),
                  language = Module_LNG::LNG_Stamp();
    std::vector<Kept_Entries>& kept = State().Slot<Entries_Cache>().Kept;
    for (Kept_Entries& k : kept) {
        if (k.Kind != kind || k.Sorted != sorted) continue;
        if (k.Names != names || k.Show_In != show_in || k.Language != language) {
            k.Names = names;
            k.Show_In = show_in;
            k.Language = language;
            k.Entries = Work_Out_Entries(s, kind, sorted);
        }
        return k.Entries;
    }
    // A handful of kinds are asked for; any other text lists everything.
    if (kept.size() >= 8) kept.erase(kept.begin());
    kept.push_back({kind, sorted, names, show_in, language, Work_Out_Entries(s, kind, sorted)});
    return kept.back().Entries;
}

}  // namespace Module_Sel_Proc
