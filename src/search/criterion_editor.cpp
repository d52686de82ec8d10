/*
 * Translates between a search criterion as text, fields joined by '#' with a keyword first, and
 * the Values behind the editor's boxes. Values.Kind is a position in Entries, and that entry
 * decides which panel is shown and which fields are written. Read_Code lays a code over the values
 * it is given, such as those of New_Values, and Compose_Code builds a code from the values. The
 * two must agree on the order of fields for each keyword.
 */
#include "search/criterion_editor.h"

#include "core/module_base64.h"
#include "core/module_dates.h"
#include "search/module_advsearch.h"

namespace Criterion_Editor {

namespace {

using Module_AdvSearch::Kind;

struct Entry {
    const char* Caption;
    Panel Shows;
};

// The order is part of the format: entries 0 to 11 are written into text codes as the last field,
// so moving one would change what existing codes mean. The index constants and Range_Kinds below
// depend on the same positions.
const Entry Entries[Kind_Entries] = {
    {"Patient first name", Panel::Text},
    {"Patient second name", Panel::Text},
    {"Patient full name", Panel::Text},
    {"Patient nickname", Panel::Text},
    {"Patient Mobile number", Panel::Text},
    {"Patient mobile note", Panel::Text},
    {"Patient telephone number", Panel::Text},
    {"Patient telephone note", Panel::Text},
    {"Patient email", Panel::Text},
    {"Patient work", Panel::Text},
    {"Patient adress", Panel::Text},
    {"Patient note", Panel::Text},
    {"Patient gender: male", Panel::Empty},
    {"Patient gender: female", Panel::Empty},
    {"Patient birthday", Panel::Birthday},
    {"All agreements completed", Panel::Empty},
    {"Not all agreements are finalized", Panel::Empty},
    {"The total value of the agreement", Panel::Money_Range},
    {"The remaining amount of the agreement", Panel::Money_Range},
    {"The amount paid from the agreement.", Panel::Money_Range},
    {"Visits count", Panel::Money_Range},
    {"Attchments count", Panel::Money_Range},
    {"Patient weight", Panel::Money_Range},
    {"Patient tall", Panel::Money_Range},
    {"Visit date", Panel::Date},
    {"Visit time", Panel::Time},
    {"Visit pay", Panel::Money_Range},
    {"Appointment date", Panel::Date},
    {"Appointment time", Panel::Time},
    {"Last appointment date", Panel::Date},
    {"Last appointment time", Panel::Time},
};

// Positions in Entries counted from zero; they have to move together with the table.
constexpr int Gender_Male = 12, Gender_Female = 13, Birthday = 14, Finished = 15, Not_Finished = 16,
              Visit_Pay = 26, Visit_Date = 24, Visit_Time = 25, App_Date = 27, App_Time = 28,
              Last_App_Date = 29, Last_App_Time = 30;

// The range kinds in the kind list's order, from entry 17.
const Kind Range_Kinds[] = {Kind::Deal_Total,  Kind::Deal_Rest,   Kind::Deal_Paid,
                            Kind::Visit_Count, Kind::Attch_Count, Kind::Patient_Weight,
                            Kind::Patient_Tall};
constexpr int First_Range = 17;

// Visit_Pay is handled apart because it sits at 26, outside the run from 17 to 23. Deal_Paid is at
// index 2 of Range_Kinds and so gives 19. A kind that is no range gives -1.
int Range_Entry(Kind k) {
    if (k == Kind::Visit_Pay) return Visit_Pay;
    for (int i = 0; i < int(std::size(Range_Kinds)); ++i)
        if (Range_Kinds[i] == k) return First_Range + i;
    return -1;
}

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A whole number 0 to max written plainly; -1 otherwise.
int Index_Field(const QString& f, int max) {
    bool ok = false;
    const int n = f.toInt(&ok);
    return ok && n >= 0 && n <= max ? n : -1;
}

QString Join(const QStringList& fields) {
    return fields.join(QLatin1Char('#'));
}

}  // namespace

QString Kind_Caption(int kind) {
    return kind >= 0 && kind < Kind_Entries ? QLatin1String(Entries[kind].Caption) : QString();
}

// A position outside the table falls back to the text panel.
Panel Panel_Of(int kind) {
    return kind >= 0 && kind < Kind_Entries ? Entries[kind].Shows : Panel::Text;
}

// Covers entries 24 to 28. The last-appointment entries 29 and 30 are left out, as Compose_Code
// writes a fixed "2" for them in place of the choice.
bool Shows_Visit_Choice(int kind) {
    return kind >= Visit_Date && kind <= App_Time;
}

// The default date range is the week up to today. The birthday range starts with the higher age
// because that is the earlier year: in the year 2000, ages 29 and 9 give 1971 and 1991.
Values New_Values(const QDate& today) {
    Values v;
    v.Date_From = today.addDays(-7).toString(QStringLiteral("yyyy/MM/dd"));
    v.Date_To = today.toString(QStringLiteral("yyyy/MM/dd"));
    v.Birthday_From = Birthday_Of_Age(29, today.year());
    v.Birthday_To = Birthday_Of_Age(9, today.year());
    return v;
}

// Works on its own copy of v, so a field missing from the code keeps the value passed in. An empty
// code or an unknown keyword returns v unchanged.
Values Read_Code(const QString& code, Values v) {
    if (code.isEmpty()) return v;
    const QStringList f = code.split(QLatin1Char('#'));
    const std::optional<Kind> kind = Module_AdvSearch::Kind_Of(f[0]);
    if (!kind) return v;
    // Codes may be shorter than the full form, so a field is tested before it is read.
    const auto has = [&f](int i) { return i < f.size(); };
    // Field 4 holds the visit choice; a missing or out-of-range value leaves the present choice
    // alone.
    const auto choice = [&] {
        if (!has(4)) return;
        const int n = Index_Field(f[4], Visit_Entries - 1);
        if (n >= 0) v.Visit_Choice = n;
    };
    switch (*kind) {
        case Kind::Text: {
            // Field 5 names the text entry, 0 to 11. With 3 the nickname is chosen; a missing or
            // bad number falls back to 0, the first name.
            const int field = has(5) ? Index_Field(f[5], 11) : -1;
            v.Kind = field >= 0 ? field : 0;
            if (has(1)) v.Term = Module_Base64::Base64_Decode(f[1]);
            if (has(2)) v.Included = f[2] == QLatin1String("1");
            if (has(3)) v.Match_Case = f[3] == QLatin1String("1");
            if (has(4)) v.Full_Text = f[4] == QLatin1String("1");
            return v;
        }
        case Kind::Gender:
            // Any value but "male", even a missing one, selects the female entry.
            v.Kind = f.value(1) == QLatin1String("male") ? Gender_Male : Gender_Female;
            return v;
        case Kind::Deal_Finished:
            v.Kind = f.value(1) == QLatin1String("1") ? Finished : Not_Finished;
            return v;
        case Kind::Birthday:
            v.Kind = Birthday;
            if (has(1)) v.Birthday_From = f[1];
            if (has(2)) v.Birthday_To = f[2];
            if (has(3)) v.Birthday_Between = f[3] == QLatin1String("1");
            return v;
        case Kind::Visit_Date:
        case Kind::App_Date:
        case Kind::Visit_Time:
        case Kind::App_Time: {
            const bool date = *kind == Kind::Visit_Date || *kind == Kind::App_Date;
            // The last-appointment entries share the appointment keywords, so a code composed from
            // entry 29 is read as App_Date (27), with its "2" offered to the visit choice.
            v.Kind = *kind == Kind::Visit_Date   ? Visit_Date
                     : *kind == Kind::App_Date   ? App_Date
                     : *kind == Kind::Visit_Time ? Visit_Time
                                                 : App_Time;
            // The references pick the date boxes or the time boxes; the other set keeps its
            // values.
            QString& from = date ? v.Date_From : v.Time_From;
            QString& to = date ? v.Date_To : v.Time_To;
            bool& between = date ? v.Date_Between : v.Time_Between;
            if (has(1)) from = f[1];
            if (has(2)) to = f[2];
            if (has(3)) between = f[3] == QLatin1String("1");
            choice();
            return v;
        }
        default:
            break;
    }
    // The kinds with other panels have returned above, so what arrives here is looked up as a
    // range.
    v.Kind = Range_Entry(*kind);
    if (has(1)) v.Range_From = f[1];
    if (has(2)) v.Range_To = f[2];
    if (has(3)) v.Inside = f[3] == QLatin1String("1");
    // Among the ranges, Visit_Pay alone carries a fifth field, matching what Compose_Code adds.
    if (*kind == Kind::Visit_Pay) choice();
    return v;
}

// Returns an empty string when a range bound is refused and sets bad_box to 1 for the lower box or
// 2 for the upper; 0 means no bad box. The lower is tested first, so with two bad bounds 1 is
// reported.
QString Compose_Code(Values& v, int& bad_box) {
    bad_box = 0;
    const QString choice = QString::number(v.Visit_Choice);
    switch (Panel_Of(v.Kind)) {
        case Panel::Text: {
            return Join({QStringLiteral("text"), Module_AdvSearch::Term_Field(v.Term),
                         Flag(v.Included), Flag(v.Match_Case), Flag(v.Full_Text),
                         QString::number(v.Kind)});
        }
        case Panel::Birthday:
            return Join({QStringLiteral("birthday"), v.Birthday_From, v.Birthday_To,
                         Flag(v.Birthday_Between)});
        case Panel::Empty:
            if (v.Kind == Gender_Male) return QStringLiteral("gender#male");
            if (v.Kind == Gender_Female) return QStringLiteral("gender#female");
            return v.Kind == Finished ? QStringLiteral("dealfinished#1")
                                      : QStringLiteral("dealfinished#0");
        case Panel::Money_Range: {
            // An empty bound becomes "0" in v itself, so the caller sees the filled-in value too.
            if (v.Range_From.isEmpty()) v.Range_From = QStringLiteral("0");
            if (v.Range_To.isEmpty()) v.Range_To = QStringLiteral("0");
            if (!Module_AdvSearch::Is_Bound(v.Range_From)) {
                bad_box = 1;
                return {};
            }
            if (!Module_AdvSearch::Is_Bound(v.Range_To)) {
                bad_box = 2;
                return {};
            }
            // The money panel belongs to entries 17 to 23 and 26. With 26 taken out first, the
            // subtraction stays within Range_Kinds: 19 - 17 = 2, Deal_Paid.
            const Kind k =
                v.Kind == Visit_Pay ? Kind::Visit_Pay : Range_Kinds[v.Kind - First_Range];
            QStringList f = {Module_AdvSearch::Keyword(k), v.Range_From, v.Range_To,
                             Flag(v.Inside)};
            if (k == Kind::Visit_Pay) f << choice;
            return Join(f);
        }
        // Entry 27 writes the user's choice as the last field, entry 29 the fixed "2"; the keyword
        // is the same for both.
        case Panel::Date:
            return Join(
                {v.Kind == Visit_Date ? QStringLiteral("visitdate") : QStringLiteral("appdate"),
                 v.Date_From, v.Date_To, Flag(v.Date_Between),
                 v.Kind == Last_App_Date ? QStringLiteral("2") : choice});
        case Panel::Time:
            return Join(
                {v.Kind == Visit_Time ? QStringLiteral("visittime") : QStringLiteral("apptime"),
                 v.Time_From, v.Time_To, Flag(v.Time_Between),
                 v.Kind == Last_App_Time ? QStringLiteral("2") : choice});
    }
    return {};
}

// Just the year carries the age; day and month are fixed at the first of January. Age_Of_Birthday
// turns the label back into the same age for the same current_year.
QString Birthday_Of_Age(int age, int current_year) {
    return QStringLiteral("1/1/") + QString::number(current_year - age);
}

// Subtracts years without regard to day and month, so 2000 - 1971 gives 29 all year round. An
// unreadable date, a year after current_year or an age above Max_Age gives no value.
std::optional<int> Age_Of_Birthday(const QString& label, int current_year) {
    const QDate d = Module_Fun::Parse_Date(Module_Fun::Normalize_Birth_Date(label));
    if (!d.isValid()) return std::nullopt;
    const int age = current_year - d.year();
    if (age < 0 || age > Max_Age) return std::nullopt;
    return age;
}

}  // namespace Criterion_Editor
