#include "visits/module_sel_proc.h"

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

QStringList Procedure_Entries(const Practice_Settings& s, const QString& kind, bool sorted) {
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

}  // namespace Module_Sel_Proc
