/*
 * Maintains the procedure catalogue, held as nine parallel columns in a settings object, and turns
 * its entries into display values. Of gathers the columns in one fixed order, through which
 * adding, storing and removing touch all nine at the same index. Show_In_Code packs three choices
 * into a digit code that Show_In_Flags unpacks and Offered_In tests. Edits work on the settings
 * passed in, and Copy_Catalogue carries a whole catalogue from one settings object to another.
 */
#include "procedures/module_procedures.h"

#include <cmath>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/module_fun_lookups.h"

namespace Module_Procedures {

namespace {

using Module_LNG::Translate;

struct Columns {
    Class_My_List* All[9];
};

// The order is a contract: Add_Procedure relies on the name at 0 and the show-in code at 8, and
// Store_Procedure lists its values in the same sequence.
Columns Of(Practice_Settings& s) {
    return {{&s.Proc_Name_List, &s.Proc_Price_List, &s.Proc_Price_For_All_List, &s.Proc_LAB_List,
             &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List, &s.Proc_LAB_Price_List,
             &s.Proc_LAB_For_All_List, &s.Proc_Show_In_List}};
}

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

bool Is_Number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

int Add_Procedure(Practice_Settings& s) {
    const int index = s.Proc_Name_List.ListCount();
    if (index >= Class_My_List::Max_Items) return -1;
    const QString in = Module_Fun::New_IN(QStringLiteral("procedure id"));
    const Columns c = Of(s);
    for (int i = 0; i < 9; ++i) {
        // The generated name keeps a new entry from starting out nameless, and "111" offers it in
        // all three lists; the other seven columns start empty.
        const QString value = i == 0   ? QStringLiteral("procedure_") + in
                              : i == 8 ? QStringLiteral("111")
                                       : QString();
        (void)c.All[i]->AddItem(value);
    }
    return index;
}

// All refusals come before the first write, so a refused entry stays unchanged. Names are compared
// trimmed and in lower case, so " Crown " clashes with "crown", yet the name is stored as typed.
// An index outside the list also returns Empty_Name.
Store_Result Store_Procedure(Practice_Settings& s, int index, Procedure_Values& v) {
    const QString wanted = v.Name.trimmed().toLower();
    if (wanted.isEmpty()) return Store_Result::Empty_Name;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i)
        if (i != index && s.Proc_Name_List.List(i).toLower().trimmed() == wanted)
            return Store_Result::Duplicate_Name;
    if (index < 0 || index >= s.Proc_Name_List.ListCount()) return Store_Result::Empty_Name;
    // A price that does not read as a number is cleared in v itself, so the caller sees what was
    // really stored.
    if (!v.Price.isEmpty() && !Money::Is_Number(v.Price)) v.Price.clear();
    if (!v.Lab_Price.isEmpty() && !Money::Is_Number(v.Lab_Price)) v.Lab_Price.clear();
    // Laboratory price and scope belong only to work coming from the laboratory. With Lab on and
    // Lab_From off, the way is "to", the laboratory id is kept and both of those columns are
    // emptied.
    const bool from = v.Lab && v.Lab_From;
    const QString values[9] = {
        v.Name,
        v.Price,
        Flag(v.Price_For_All),
        Flag(v.Lab),
        v.Lab ? (from ? QStringLiteral("from") : QStringLiteral("to")) : QString(),
        v.Lab ? v.Lab_ID : QString(),
        from ? v.Lab_Price : QString(),
        from ? Flag(v.Lab_For_All) : QString(),
        Show_In_Code(v.Show_Visit, v.Show_Deal, v.Show_Lab),
    };
    const Columns c = Of(s);
    for (int i = 0; i < 9; ++i) c.All[i]->Set_List(index, values[i]);
    return Store_Result::Stored;
}

// Call it only after a refusal: any result other than Duplicate_Name, even Stored, yields the
// missing-name text.
void Refusal_Text(Store_Result result, QString& title, QString& text) {
    if (result == Store_Result::Duplicate_Name) {
        title = Translate(QStringLiteral("Duplicate name,"));
        text = Translate(QStringLiteral("The name you entered already exists.")) +
               QStringLiteral("\r\n") +
               Translate(QStringLiteral("You must enter a different name for each procedure."));
        return;
    }
    title = Translate(QStringLiteral("Procedure name,"));
    text = Translate(QStringLiteral("A name must be entered for each procedure."));
}

void Remove_Procedure(Practice_Settings& s, int index) {
    if (index < 0 || index >= s.Proc_Name_List.ListCount()) return;
    const Columns c = Of(s);
    for (Class_My_List* column : c.All) column->RemoveItem(index);
}

// Returns the first match in any case but does not trim, unlike the duplicate test in
// Store_Procedure: "crown" does not find a stored "Crown ".
int Find_Procedure(const Practice_Settings& s, const QString& name) {
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i)
        if (s.Proc_Name_List.List(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Find_Procedure(const QString& name) {
    return Find_Procedure(State().Settings, name);
}

// Text that is no number, an empty code included, is read as "111". A numeric code is normalised
// first, so "011" becomes "11", which is 3 in binary and sets deal and laboratory but not visit.
// Numbers outside the table, such as "2", give a default Show_In.
Show_In Show_In_Flags(const QString& code) {
    QString digits = QStringLiteral("111");
    if (Is_Number(code)) {
        const double n = code.trimmed().toDouble();
        // Fractions match no code, and the size limit keeps the conversion to qint64 within range.
        digits = n == std::floor(n) && std::fabs(n) < 1e9 ? QString::number(qint64(n)) : QString();
    }
    static const char* const codes[] = {"0", "1", "10", "11", "100", "101", "110", "111"};
    for (const char* c : codes) {
        if (digits != QLatin1String(c)) continue;
        const int bits = QString::fromLatin1(c).toInt(nullptr, 2);
        return {(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
    }
    return {};
}

// Adds decimal digits, not bits: visit and laboratory give "101", deal alone gives "10" and no
// choice gives "0".
QString Show_In_Code(bool visit, bool deal, bool lab) {
    return QString::number((visit ? 100 : 0) + (deal ? 10 : 0) + (lab ? 1 : 0));
}

// Compares the exact text without normalising, so codes must be spelled as Show_In_Code writes
// them, without leading zeros.
bool Offered_In(const QString& code, Offer_List list) {
    static const char* const visit[] = {"111", "110", "101", "100"};
    static const char* const deal[] = {"111", "110", "11", "10"};
    static const char* const lab[] = {"111", "101", "11", "1"};
    const char* const* codes = list == Offer_List::Visit  ? visit
                               : list == Offer_List::Deal ? deal
                                                          : lab;
    for (int i = 0; i < 4; ++i)
        if (code == QLatin1String(codes[i])) return true;
    return false;
}

Row_Texts Catalogue_Row(const Practice_Settings& s, int i) {
    Row_Texts r;
    r.Name = s.Proc_Name_List.List(i);
    const QString dash = QStringLiteral("-");
    const auto scope = [](const QString& flag) {
        return Translate(flag == QLatin1String("1") ? QStringLiteral("For all teeth")
                                                    : QStringLiteral("For every teeth"));
    };
    const QString price = s.Proc_Price_List.List(i);
    // Only an empty price or exactly "0" becomes a dash; "0.00" would be shown as money with its
    // scope.
    r.Price = price.isEmpty() || price == QLatin1String("0")
                  ? dash
                  : Module_Fun::Shown_Money(price) + QStringLiteral(" - ") +
                        scope(s.Proc_Price_For_All_List.List(i));
    const QString lab = s.Proc_LAB_List.List(i);
    if (lab.isEmpty() || lab == QLatin1String("0")) {
        r.Way = r.Lab = r.Lab_Price = dash;
    } else if (lab == QLatin1String("1")) {
        r.Way =
            Translate(s.Proc_LAB_Way_List.List(i) == QLatin1String("to") ? QStringLiteral("to")
                                                                         : QStringLiteral("from"));
        const QString id = s.Proc_LAB_ID_List.List(i);
        // Five dashes mean laboratory work with no laboratory chosen, unlike the single dash for a
        // procedure without laboratory work.
        r.Lab = id.isEmpty() ? QStringLiteral("-----") : Module_Fun::Get_LAB_Name(id, QString());
        const QString lab_price = s.Proc_LAB_Price_List.List(i);
        r.Lab_Price = lab_price.isEmpty() ? dash
                                          : Module_Fun::Shown_Money(lab_price) +
                                                scope(s.Proc_LAB_For_All_List.List(i));
    }
    r.Ticks = Show_In_Flags(s.Proc_Show_In_List.List(i));
    return r;
}

// Must name the same nine columns as Of; one left out would keep the target's old entries beside
// the new names.
void Copy_Catalogue(const Practice_Settings& from, Practice_Settings& to) {
    to.Proc_Name_List = from.Proc_Name_List;
    to.Proc_Price_List = from.Proc_Price_List;
    to.Proc_Price_For_All_List = from.Proc_Price_For_All_List;
    to.Proc_LAB_List = from.Proc_LAB_List;
    to.Proc_LAB_Way_List = from.Proc_LAB_Way_List;
    to.Proc_LAB_ID_List = from.Proc_LAB_ID_List;
    to.Proc_LAB_Price_List = from.Proc_LAB_Price_List;
    to.Proc_LAB_For_All_List = from.Proc_LAB_For_All_List;
    to.Proc_Show_In_List = from.Proc_Show_In_List;
}

}  // namespace Module_Procedures
