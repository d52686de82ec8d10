/*
 * Adds, changes and removes a patient's agreements, with the value checks and the status mapping
 * that go with them. Save and Remove look the patient up by PIN, keep a copy of the record, edit
 * the record in memory and hand both to Write_Patient; the finished flag is recomputed only after
 * a successful write. Save stores price and discount as given, so Check_Values has to run before
 * it.
 */
#include "visits/module_deals.h"

#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/record_values.h"
#include "visits/visits_state.h"

namespace Module_Deals {

namespace {

// The position is the entry number of the status list, so reordering these texts would change what
// a chosen entry stores.
const char* const Statuses[] = {"", "finish", "warning", "removed"};

}  // namespace

QString Net_Text(const QString& price, const QString& discount) {
    return Module_Fun::Price_After_Discount(price, discount).Text();
}

// Both texts are changed in place. The price is settled first: when it is bad, the discount stays
// untouched, even an empty one.
Check Check_Values(QString& price, QString& discount) {
    if (price.isEmpty()) price = QStringLiteral("0");
    if (!Record_Values::Is_Number(price)) return Check::Bad_Price;
    if (discount.isEmpty()) discount = QStringLiteral("0");
    if (!Record_Values::Is_Number(discount) && !discount.endsWith(QLatin1Char('%')))
        return Check::Bad_Discount;
    return Check::Ok;
}

QString Check_Message(Check check) {
    switch (check) {
        case Check::Bad_Price:
            return QStringLiteral("Invalid price value");
        case Check::Bad_Discount:
            return QStringLiteral("Invalid discount/tax value");
        case Check::Ok:
            break;
    }
    return {};
}

int Status_Entry(const QString& status) {
    for (int i = 1; i < 4; ++i)
        if (status == QLatin1String(Statuses[i])) return i;
    // The loop starts at 1, so entry 0 stands for the empty status and also for a text the table
    // does not hold.
    return 0;
}

QString Entry_Status(int entry, const QString& stored) {
    if (entry < 0 || entry > 3) return stored;
    return QString::fromLatin1(Statuses[entry]);
}

Outcome Save(const QString& PIN, const QString& deal_in, const Values& v) {
    Outcome out;
    Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    if (!p) return {Result::Patient_Gone, deal_in, -1};
    // Must be copied before the first edit, as Write_Patient is given the unchanged record beside
    // the edited one.
    const Class_Patient_Info before = *p;
    int index = -1;
    if (deal_in.isEmpty()) {
        out.IN = Module_Fun::New_IN(QStringLiteral("new deal for patient ") + PIN);
        // Read before the adding: with 3 agreements stored, the new one gets index 3.
        index = p->Get_Deal_Count();
        if (out.IN.isEmpty() ||
            !p->Add_New_Deal(out.IN, QString(), QString(), QStringLiteral("\r\n"), QString(),
                             QStringLiteral("0"), QStringLiteral("0"), QString()))
            return {Result::Full, QString(), -1};
    } else {
        out.IN = deal_in;
        index = p->Get_Deal_Index_By_IN(deal_in);
        if (index < 0) return {Result::Deal_Gone, deal_in, -1};
    }
    out.Index = index;
    p->Set_Deal_Date(index, v.Date);
    p->Set_Deal_Price(index, v.Price);
    p->Set_Deal_Discount(index, v.Discount);
    p->Set_Deal_Note(index, v.Note);
    // The procedure arrives as translated text and is turned back before it is stored.
    p->Set_Deal_Proc(index, Module_LNG::Translate_Back(v.Proc));
    p->Set_Deal_Teeth(index, v.Teeth);
    p->Set_Deal_Status(index, Entry_Status(v.Status_Entry, p->Get_Deal_Status(index)));
    // A failure returns deal_in, not out.IN, so an agreement that was being added comes back with
    // an empty IN.
    if (!Module_Visits::Write_Patient(PIN, QStringLiteral("deal_change"), *p, before))
        return {Result::Write_Failed, deal_in, -1};
    p->Get_Deal_Finished_All = p->Get_Deal_Finished_All_Must();
    return out;
}

Outcome Remove(const QString& PIN, const QString& deal_in) {
    Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    if (!p) return {Result::Patient_Gone, deal_in, -1};
    const Class_Patient_Info before = *p;
    // An empty IN counts as not found and is not passed to Remove_deal.
    const int index = deal_in.isEmpty() ? -1 : p->Remove_deal(deal_in);
    if (index < 0) return {Result::Not_Found, deal_in, -1};
    if (!Module_Visits::Write_Patient(PIN, QStringLiteral("deal_remove_") + deal_in, *p, before))
        return {Result::Write_Failed, deal_in, index};
    p->Get_Deal_Finished_All = p->Get_Deal_Finished_All_Must();
    return {Result::Removed, deal_in, index};
}

QString Outcome_Message(Result result) {
    switch (result) {
        case Result::Patient_Gone:
            return QStringLiteral("Cann't find patient profile!");
        case Result::Deal_Gone:
            return QStringLiteral("This agreement is no longer in the patient's file.");
        case Result::Full:
            return QStringLiteral("The agreement could not be added.");
        // Not_Found and Write_Failed end here too, like the two successes.
        default:
            break;
    }
    return {};
}

}  // namespace Module_Deals
