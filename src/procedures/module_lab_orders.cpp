/*
 * Reads, writes and lists the laboratory part of visit procedures in the open patient table.
 * List_Orders walks patients, visits and procedures, lets Order_Test decide which procedures are
 * orders and Passes which of those the filter keeps, and gives each row an Order_Key beside its
 * table positions. Find_Order turns such a key back into positions, and Save_Lab_Order uses it
 * again inside the change before Write_Lab_Order stores the values. The text functions format a
 * finished row, and the box functions draw their choices from the practice settings.
 */
#include "procedures/module_lab_orders.h"

#include <QHash>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/record_values.h"
#include "ui_common/module_date.h"

namespace Module_Lab_Orders {

namespace {

using Module_LNG::Translate;
using Module_LNG::Translate_Back;

// An empty part matches nothing here, whereas QString::contains alone would find it in every text.
bool Contains(const QString& text, const QString& part) {
    return !part.isEmpty() && text.contains(part, Qt::CaseSensitive);
}

// What decides whether a procedure is an order, found once per name for a whole build.
class Order_Test {
  public:
    explicit Order_Test(const Practice_Settings& s) : S(s) {
        // The first laboratory with an id wins: QHash::insert would otherwise replace its name
        // with that of a later duplicate.
        for (int i = 0; i < s.LAB_ID_List.ListCount(); ++i)
            if (!Lab_By_ID.contains(s.LAB_ID_List.List(i)))
                Lab_By_ID.insert(s.LAB_ID_List.List(i), s.LAB_Name_List.List(i));
    }
    // Searches the settings lists once per spelling and keeps the answer, because the same names
    // recur across many visits. The cache key is case-sensitive, so "Crown" and "crown" take two
    // entries. Answers are not refreshed, so an Order_Test must not outlive a change of the
    // settings.
    bool Named_As_Order(const QString& name) {
        const auto found = By_Name.constFind(name);
        if (found != By_Name.cend()) return *found;
        const int at = S.Proc_Name_List.Search_For(name);
        const bool flag =
            S.Proc_LAB_List.List(at) == QLatin1String("1") || S.LAB_Name_List.Search_For(name) >= 0;
        By_Name.insert(name, flag);
        return flag;
    }
    QString Lab_Name(const QString& id, const QString& stored) const {
        return Lab_By_ID.value(id, stored);
    }

  private:
    const Practice_Settings& S;
    QHash<QString, bool> By_Name;
    QHash<QString, QString> Lab_By_ID;
};

// Remembers each Translate_Back result for one build of the list. The reference returned by Of
// points into the hash, and a later insertion may move it, so use it before the next call.
class Back_Cache {
  public:
    const QString& Of(const QString& text) {
        auto found = Cache.find(text);
        if (found == Cache.end()) found = Cache.insert(text, Translate_Back(text));
        return *found;
    }

  private:
    QHash<QString, QString> Cache;
};

// Tests a row that is only partly filled: List_Orders sets the patient's name, the PIN, the
// positions and Proc_IN after this call, so a new filter on those would see empty values. The
// wanted text must already have gone through Translate_Back, as the row's names do here.
bool Passes(const Order_Filter& f, const Order_Row& r, const QString& wanted, Back_Cache& back) {
    switch (f.Kind) {
        case All_Procedures:
            return true;
        case Tagged_Done:
            return r.Done == QLatin1String("1");
        case Not_Tagged_Done:
            // Whatever is not exactly "1" counts as not done, an empty value included.
            return r.Done != QLatin1String("1");
        case Not_Sent:
            // Looks at the sent date alone, so an order with a received date but no sent date
            // passes both this filter and Received.
            return r.Send.isEmpty();
        case Sent_Not_Received:
            return !r.Send.isEmpty() && r.Recieve.isEmpty();
        case Received:
            return !r.Recieve.isEmpty();
        case Date_Between:
            return Module_Date::Is_Date_In_Range(r.Date, f.From, f.To);
        case Sent_Between:
            return Module_Date::Is_Date_In_Range(r.Send, f.From, f.To);
        case Received_Between:
            return Module_Date::Is_Date_In_Range(r.Recieve, f.From, f.To);
        case Lab_Name:
            return Contains(r.Lab_Name, f.Lab_Text);
        case Procedure:
            return Contains(back.Of(r.Proc_Name), wanted);
        case Required_Procedure:
            return Contains(back.Of(r.Lab_Proc), wanted);
        default:
            return false;
    }
}

}  // namespace

// Must cover the same fields as Write_Lab_Order. A field written there but not read here would be
// emptied when an order is read, edited and saved.
Lab_Order Read_Lab_Order(const Class_Patient_Info& r, int v, int p) {
    Lab_Order o;
    o.Teeth = r.Get_Visit_Proc_Teeth(v, p);
    o.Lab_ID = r.Get_Visit_Proc_Lab_LabID(v, p);
    o.Lab_Proc = r.Get_Visit_Proc_Lab_Proc(v, p);
    o.Price = r.Get_Visit_Proc_Lab_Price(v, p);
    o.Payed = r.Get_Visit_Proc_Lab_Payed(v, p);
    o.Send = r.Get_Visit_Proc_Lab_Send(v, p);
    o.Recieve = r.Get_Visit_Proc_Lab_Recieve(v, p);
    o.IsDone = r.Get_Visit_Proc_Lab_IsDone(v, p);
    o.Done_Date = r.Get_Visit_Proc_Lab_DoneDate(v, p);
    o.Note = r.Get_Visit_Proc_Lab_Note(v, p);
    return o;
}

void Write_Lab_Order(Class_Patient_Info& r, int v, int p, const Lab_Order& o) {
    r.Set_Visit_Proc_Teeth(v, p, o.Teeth);
    r.Set_Visit_Proc_Lab_LabID(v, p, o.Lab_ID);
    r.Set_Visit_Proc_Lab_Proc(v, p, o.Lab_Proc);
    r.Set_Visit_Proc_Lab_Price(v, p, o.Price);
    r.Set_Visit_Proc_Lab_Payed(v, p, o.Payed);
    r.Set_Visit_Proc_Lab_Send(v, p, o.Send);
    r.Set_Visit_Proc_Lab_Recieve(v, p, o.Recieve);
    r.Set_Visit_Proc_Lab_IsDone(v, p, o.IsDone);
    r.Set_Visit_Proc_Lab_DoneDate(v, p, o.Done_Date);
    r.Set_Visit_Proc_Lab_Note(v, p, o.Note);
}

// Walks to the first visit with the key's IN and looks for the procedure in that visit only. The
// three outputs are changed during the search, so they mean something only when the result is
// true.
bool Find_Order(const Order_Key& key, int& patient, int& visit, int& proc) {
    patient = Module_Profile::Patient_Index_By_PIN(key.PIN).toInt();
    const Class_Patient_Info* r = patient >= 0 ? Module_Profile::Patient(patient) : nullptr;
    // Empty INs are refused first; otherwise they could match a visit or procedure whose own IN is
    // empty.
    if (!r || key.Visit_IN.isEmpty() || key.Proc_IN.isEmpty()) return false;
    const int visits = r->Get_Visit_Count().toInt();
    for (visit = 0; visit < visits; ++visit) {
        if (r->Get_Visit_IN(visit) != key.Visit_IN) continue;
        for (proc = 0; proc < r->Get_Visit_Proc_Count(visit); ++proc)
            if (r->Get_Visit_Proc_IN(visit, proc) == key.Proc_IN) return true;
        return false;
    }
    return false;
}

// Checks the key before starting a change, so an order already gone costs no save. The positions
// found here are not relied on for writing.
Order_Save Save_Lab_Order(const Order_Key& key, const Lab_Order& order) {
    int p = -1, v = -1, k = -1;
    if (!Find_Order(key, p, v, k)) return Order_Save::Gone;
    bool gone = false;
    const auto saved = Module_Profile::Save_Patient_Change(
        key.PIN, QStringLiteral("lab_procedure_change"), [&](Class_Patient_Info& r) {
            // The key is looked up again at the moment of writing, because positions may have
            // shifted since the first check. If the order has vanished, nothing is written and the
            // callback returns false.
            gone = !Find_Order(key, p, v, k);
            if (!gone) Write_Lab_Order(r, v, k, order);
            return !gone;
        });
    if (saved == Module_Profile::Change_Result::Saved) return Order_Save::Saved;
    // The flag tells the two failures apart: it is true only if the second lookup failed, and any
    // other unsuccessful save is reported as Not_Saved.
    return gone ? Order_Save::Gone : Order_Save::Not_Saved;
}

QString Filter_Caption(int kind) {
    // The order must follow Filter_Kind, whose values index this array: kind 3, Not_Sent, gives
    // "Not sent". Both -1 and Filter_Count give an empty string.
    static const char* const captions[] = {"All procedures",
                                           "Procedures tagged as done",
                                           "Procedures not tagged as done",
                                           "Not sent",
                                           "That was sent without being received",
                                           "That have been received",
                                           "The date of the procedure is between",
                                           "Sent between",
                                           "Received between",
                                           "LAB name",
                                           "Procedure",
                                           "Required procedure"};
    return kind >= 0 && kind < Filter_Count ? QString::fromLatin1(captions[kind]) : QString();
}

// Works in two passes over the patients: the first counts procedures to reserve room, the second
// builds the rows. The settings and the patient table must stay unchanged meanwhile, since
// references and record pointers into them are held.
std::vector<Order_Row> List_Orders(const Order_Filter& f) {
    std::vector<Order_Row> rows;
    if (f.Kind < 0 || f.Kind >= Filter_Count) return rows;
    const bool by_text = f.Kind == Lab_Name || f.Kind == Procedure || f.Kind == Required_Procedure;
    // The box shows translated names, so the wanted text is turned back once here, and Passes
    // compares it with stored names treated the same way.
    const QString wanted = Translate_Back(f.Proc_Text);
    // An empty search text could match no row, so the walk over all patients is skipped.
    if (by_text && (f.Kind == Lab_Name ? f.Lab_Text : wanted).isEmpty()) return rows;
    Order_Test test(State().Settings);
    Back_Cache back;
    const int count = Module_Profile::Patient_Count();
    // Room for every procedure at once: the rows are large, and growing the list step by
    // step writes them all again; room never used takes no memory pages.
    size_t procedures = 0;
    for (int p = 0; p < count; ++p)
        if (const Class_Patient_Info* rec = Module_Profile::Patient(p))
            for (int v = 0, visits = rec->Get_Visit_Count().toInt(); v < visits; ++v)
                procedures += size_t(rec->Get_Visit_Proc_Count(v));
    rows.reserve(procedures);
    QString proc_name, send, note, price, complete_name, pin, date, visit_in;
    for (int p = 0; p < count; ++p) {
        const Class_Patient_Info* rec = Module_Profile::Patient(p);
        if (!rec) continue;
        bool named = false;
        const int visits = rec->Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v) {
            const int procs = rec->Get_Visit_Proc_Count(v);
            bool dated = false;
            for (int k = 0; k < procs; ++k) {
                proc_name = rec->Get_Visit_Proc_Name(v, k);
                send = rec->Get_Visit_Proc_Lab_Send(v, k);
                note = rec->Get_Visit_Proc_Lab_Note(v, k);
                price = rec->Get_Visit_Proc_Lab_Price(v, k);
                // The three stored values are tested first, so the name is looked up only when all
                // are empty. Any text counts: a price of "0" already makes the procedure an order.
                if (send.isEmpty() && note.isEmpty() && price.isEmpty() &&
                    !test.Named_As_Order(proc_name))
                    continue;
                // The date and IN of a visit are read at its first order and copied into each
                // further row, so visits without orders cost nothing.
                if (!dated) {
                    date = rec->Get_Visit_Date(v);
                    visit_in = rec->Get_Visit_IN(v);
                    dated = true;
                }
                // The row is made where it is kept; one the filter refuses is taken back.
                Order_Row& r = rows.emplace_back();
                // Moving is fine for these four because each turn of the loop assigns them anew.
                // The date and visit_in strings are copied instead, as the next procedure of the
                // visit needs them.
                r.Proc_Name = std::move(proc_name);
                r.Send = std::move(send);
                r.Note = std::move(note);
                r.Price = std::move(price);
                r.Date = date;
                r.Key.Visit_IN = visit_in;
                r.Teeth = rec->Get_Visit_Proc_Teeth(v, k);
                r.Lab_Proc = rec->Get_Visit_Proc_Lab_Proc(v, k);
                r.Recieve = rec->Get_Visit_Proc_Lab_Recieve(v, k);
                r.Done_Date = rec->Get_Visit_Proc_Lab_DoneDate(v, k);
                r.Done = rec->Get_Visit_Proc_Lab_IsDone(v, k);
                r.Lab_Name = test.Lab_Name(rec->Get_Visit_Proc_Lab_LabID(v, k),
                                           rec->Get_Visit_Proc_Lab_Name(v, k));
                r.Payed = rec->Get_Visit_Proc_Lab_Payed(v, k);
                if (!Passes(f, r, wanted, back)) {
                    // This ends the life of r, so nothing may touch it before the next turn.
                    rows.pop_back();
                    continue;
                }
                // Name and PIN are fetched only once a row of this patient has passed the filter,
                // then reused for the patient's other rows.
                if (!named) {
                    complete_name = rec->Patient_ID_Complete_Name();
                    pin = rec->Patient_PIN;
                    named = true;
                }
                r.Complete_Name = complete_name;
                r.Key.PIN = pin;
                r.Patient = p;
                r.Visit = v;
                r.Proc = k;
                r.Key.Proc_IN = rec->Get_Visit_Proc_IN(v, k);
            }
        }
    }
    return rows;
}

// The dot appears only when there are teeth: name "Crown" with teeth "14" gives "Crown.14" if the
// name is shown unchanged. The line break is added even when no laboratory procedure is stored.
QString Proc_Text(const Order_Row& r) {
    QString text = Translate(r.Proc_Name);
    if (!r.Teeth.isEmpty()) text += QLatin1Char('.') + r.Teeth;
    return text + QLatin1Char('\n') + Translate(r.Lab_Proc);
}

// The procedure's date stands above the sent date with an empty line between them; Recieve_Text
// pairs the received and done dates in the same layout.
QString Send_Text(const Order_Row& r) {
    return Record_Values::Date_To_YMD(r.Date) + QStringLiteral("\n\n") +
           Record_Values::Date_To_YMD(r.Send);
}

QString Recieve_Text(const Order_Row& r) {
    return Record_Values::Date_To_YMD(r.Recieve) + QStringLiteral("\n\n") +
           Record_Values::Date_To_YMD(r.Done_Date);
}

// The star after the price marks an order whose Payed value is exactly "1".
QString Lab_Text(const Order_Row& r) {
    return r.Lab_Name + QStringLiteral("\n\n") + Module_Fun::Shown_Money(r.Price) +
           (r.Payed == QLatin1String("1") ? QStringLiteral("*") : QString());
}

QStringList Lab_Box_Names() {
    const Practice_Settings& s = State().Settings;
    QStringList names;
    for (int i = 0; i < s.LAB_Name_List.ListCount(); ++i) names << s.LAB_Name_List.List(i);
    return names;
}

QStringList Proc_Box_Names(int kind) {
    const Practice_Settings& s = State().Settings;
    // The codes are those of Module_Procedures::Show_In_Code, with visit as hundreds, deal as tens
    // and laboratory as units. The first set has the visit digit on, the second the laboratory
    // digit; leading zeros are dropped, hence "11" and "1".
    static const char* const to_codes[] = {"111", "101", "110", "100"};
    static const char* const from_codes[] = {"111", "101", "11", "1"};
    QStringList names;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i) {
        if (s.Proc_LAB_List.List(i) != QLatin1String("1")) continue;
        // Other kinds skip both tests and list every flagged procedure. For Procedure, a "to"
        // entry with code "110" is listed and one with "10" is not; for Required_Procedure, a
        // "from" entry with "11" is listed.
        if (kind == Procedure || kind == Required_Procedure) {
            const bool to = kind == Procedure;
            if (s.Proc_LAB_Way_List.List(i) != QLatin1String(to ? "to" : "from")) continue;
            const QString code = s.Proc_Show_In_List.List(i);
            bool listed = false;
            for (int c = 0; c < 4; ++c)
                listed = listed || code == QLatin1String(to ? to_codes[c] : from_codes[c]);
            if (!listed) continue;
        }
        names << Translate(s.Proc_Name_List.List(i));
    }
    return names;
}

}  // namespace Module_Lab_Orders
