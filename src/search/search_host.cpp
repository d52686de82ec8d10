/*
 * Supplies the functions and objects a search program calls, and runs the program against them.
 * Script values are first turned into whole numbers, patients, dates, times or plain numbers; then
 * the comparisons answer with the text "1" or "0". Record values come through the Identity_Values
 * table, visit values through Visit_Test, and the patients found go into the results list. The
 * registered lambdas keep plain pointers to that list and to the bar, so both must outlive every
 * Run. The bar is also the way to end a search early, since a refused width becomes a script
 * error.
 */
#include "search/search_host.h"

#include <QDate>
#include <cmath>
#include <limits>
#include <utility>

#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "search/search_money.h"

namespace {

const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

Script_Value Text(QString s) {
    return Script_Value::From_Text(std::move(s));
}

// A whole number as the program passes it (a number or a numeric text); nullopt for an
// empty value, a text that is no number and a fraction.
std::optional<int> Whole_Of(const Script_Value& v) {
    // Empty values are turned away before the conversion, so the result does not depend on how
    // To_Double reads them.
    if (v.Is_Empty() || (v.Is_Text() && v.Text_Value().isEmpty())) return std::nullopt;
    double d = 0;
    // The limit of 1e9 keeps the cast to int in range and leaves room for the subtractions callers
    // make afterwards.
    if (!v.To_Double(d) || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e9)
        return std::nullopt;
    return int(d);
}

// The record of patient number pi; nullptr when pi designates no patient. An empty slot
// gets its empty record.
Class_Patient_Info* Patient_At(const Script_Value& pi) {
    const std::optional<int> n = Whole_Of(pi);
    // The program counts patients from 1 and the profile from 0: pi 1 reads slot 0, and pi equal
    // to the count reads the last one.
    if (!n || *n < 1 || *n > Module_Profile::Patient_Count()) return nullptr;
    return Module_Profile::Patient(*n - 1);
}

// ---- framework comparisons ----

QString Look_For(const QString& text, const QString& part) {
    // An empty part is found in any text except an empty one; contains alone would report it there
    // too. The comparison is case sensitive, so the program lowers both texts itself when case is
    // not to count.
    if (part.isEmpty()) return text.isEmpty() ? Zero : One;
    return text.contains(part) ? One : Zero;
}

// The number of an all-digit text; false for "" and for any other character.
bool Digits(QStringView s, int& out) {
    if (s.isEmpty()) return false;
    out = 0;
    // There is no overflow check, so a caller must limit the length first; the calls here pass at
    // most four characters. Digits of other scripts are refused.
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
}

// A full or partial date completed as a birth date, read year first or day first.
bool Read_Day(const QString& text, qint64& day) {
    // A whole date of digits, year first or day first, reads as the general parser reads
    // it, without its patterns: the search compares thousands of them.
    QDate d;
    const QList<QStringView> p = QStringView(text).split(QLatin1Char('/'));
    int a = 0, b = 0, c = 0;
    // The lengths are tested before the Digits calls, which keeps the numbers small enough for an
    // int.
    if (p.size() == 3 && p[0].size() <= 4 && p[1].size() <= 2 && p[2].size() <= 4 &&
        Digits(p[0], a) && Digits(p[1], b) && Digits(p[2], c)) {
        // The part with four characters is taken as the year: "1990/5/9" and "9/5/1990" give the
        // same day. If both outer parts have four or neither has, d stays invalid and the general
        // parser below decides.
        if (p[0].size() == 4 && p[2].size() <= 2)
            d = QDate(a, b, c);
        else if (p[0].size() <= 2 && p[2].size() == 4)
            d = QDate(c, b, a);
    }
    // Reached for every text the short way did not settle: a partial date, other separators, or a
    // day the calendar does not have.
    if (!d.isValid()) d = Module_Fun::Parse_Date(Module_Fun::Normalize_Birth_Date(text));
    if (!d.isValid()) return false;
    day = d.toJulianDay();
    return true;
}

QString Date_Between(const QString& d, const QString& from, const QString& to) {
    qint64 x = 0, a = 0, b = 0;
    // Both ends belong to the range. A date that cannot be read answers "0", the same as one
    // outside, so a program line asking for "0" also picks patients whose birthday is empty or
    // unreadable. A from later than the to contains nothing.
    if (!Read_Day(d, x) || !Read_Day(from, a) || !Read_Day(to, b)) return Zero;
    return a <= x && x <= b ? One : Zero;
}

// "hh:mm:ss", blanks around allowed.
bool Read_Time(const QString& text, int& seconds) {
    const QStringView t = QStringView(text).trimmed();
    int h = 0, m = 0, s = 0;
    // The size must be tested first, since t[2] and t[5] need a text that long. A one-digit hour
    // such as "9:05:00" is refused, and seconds is left untouched on failure.
    if (t.size() != 8 || t[2] != QLatin1Char(':') || t[5] != QLatin1Char(':') ||
        !Digits(t.mid(0, 2), h) || !Digits(t.mid(3, 2), m) || !Digits(t.mid(6, 2), s) || h > 23 ||
        m > 59 || s > 59)
        return false;
    seconds = h * 3600 + m * 60 + s;
    return true;
}

QString Time_Between(const QString& t, const QString& from, const QString& to) {
    int x = 0, a = 0, b = 0;
    // Times are compared within a single day: a range from 22:00:00 to 06:00:00 holds no time at
    // all. Both ends count as inside, and an unreadable time answers "0".
    if (!Read_Time(t, x) || !Read_Time(from, a) || !Read_Time(to, b)) return Zero;
    return a <= x && x <= b ? One : Zero;
}

// A number the program passes bare, or a text read as a plain decimal.
bool Number_Of(const Script_Value& v, double& out) {
    // Text and numbers take different ways: record values and quoted bounds arrive as text and go
    // through Read_Number, while bounds written bare in the program are already numbers. A value
    // that is neither gives false.
    if (v.Is_Text()) return Search_Money::Read_Number(v.Text_Value(), out);
    return v.Is_Number() && v.To_Double(out) && std::isfinite(out);
}

QString Num_Between(const Script_Value& v, const Script_Value& lower, const Script_Value& upper) {
    double x = 0, a = 0, b = 0;
    // One unreadable value among the three is enough for "0", so a patient with no usable number
    // counts as out of range.
    if (!Number_Of(v, x) || !Number_Of(lower, a) || !Number_Of(upper, b)) return Zero;
    return Search_Money::Between(x, a, b) ? One : Zero;
}

// ---- patient values ----

using Record_Text = QString (*)(const Class_Patient_Info&);

// Read is a plain function pointer, so the lambdas in the table cannot capture anything and work
// from the record alone.
struct Named_Value {
    const char* Name;
    Record_Text Read;
};

QString Trimmed(const QString& s) {
    return s.trimmed();
}

// Every row becomes a function of one argument, pi. The names written by TrnsScript must be found
// here; some differ from it in letter case, such as visitscount for VisitsCount.
const Named_Value Identity_Values[] = {
    {"PatientFirstName",
     [](const Class_Patient_Info& r) { return Trimmed(r.Patient_ID_First_Name); }},
    {"PatientSecondName",
     [](const Class_Patient_Info& r) { return Trimmed(r.Patient_ID_Father_Name); }},
    {"PatientName",
     [](const Class_Patient_Info& r) { return Trimmed(r.Patient_ID_Complete_Name()); }},
    {"PatientNickName",
     [](const Class_Patient_Info& r) { return Trimmed(r.Patient_ID_Nick_Name); }},
    // The phones in Latin digits, as the program's terms for them stand (TrnsScript): one typed
    // on the Arabic keyboard before the boxes took its digits as Latin ones is stored so.
    {"PatientMobile",
     [](const Class_Patient_Info& r) {
         return Module_Fun::Latin_Digits(r.Patient_ID_Mobile.Get());
     }},
    {"PatientMobileNote", [](const Class_Patient_Info& r) { return r.Patient_ID_Mobile_Note; }},
    {"PatientTelephone",
     [](const Class_Patient_Info& r) {
         return Module_Fun::Latin_Digits(r.Patient_ID_Telephone.Get());
     }},
    {"PatientTelephoneNote",
     [](const Class_Patient_Info& r) { return r.Patient_ID_Telephone_Note; }},
    {"PatientEmail", [](const Class_Patient_Info& r) { return r.Patient_ID_Email; }},
    {"PatientWork", [](const Class_Patient_Info& r) { return r.Patient_ID_work; }},
    {"PatientAdress", [](const Class_Patient_Info& r) { return r.Patient_ID_Adress; }},
    {"PatientNote", [](const Class_Patient_Info& r) { return r.Patient_ID_Note; }},
    {"PatientGender", [](const Class_Patient_Info& r) { return r.Patient_ID_Gender.Get(); }},
    {"PatientBirthday", [](const Class_Patient_Info& r) { return r.Patient_ID_Birthday.Get(); }},
    {"PatientDateOfBirth", [](const Class_Patient_Info& r) { return r.Patient_ID_Birthday.Get(); }},
    {"PatientAge",
     [](const Class_Patient_Info& r) {
         return QString::number(Record_Values::Age_From_Birth(r.Patient_ID_Birthday));
     }},
    {"DealTotal", [](const Class_Patient_Info& r) { return Search_Money::Deal_Total(r); }},
    {"DealRest", [](const Class_Patient_Info& r) { return Search_Money::Deal_Rest(r); }},
    {"DealPaid", [](const Class_Patient_Info& r) { return Search_Money::Deal_Paid(r); }},
    {"AttchCount", [](const Class_Patient_Info& r) { return r.Get_Att_Count(); }},
    {"PatientWeight", [](const Class_Patient_Info& r) { return r.Health_Weight.Get(); }},
    {"PatientTall", [](const Class_Patient_Info& r) { return r.Health_Height.Get(); }},
    {"VisitsCount", [](const Class_Patient_Info& r) { return r.Get_Visit_Count(); }},
};

// ---- visit predicates ----

enum class Visit_Value { Date, App_Date, Time, App_Time, Pay };

struct Visit_Predicate {
    const char* Name;
    Visit_Value Value;
};
const Visit_Predicate Visit_Predicates[] = {
    {"VisitDate", Visit_Value::Date}, {"AppDate", Visit_Value::App_Date},
    {"VisitTime", Visit_Value::Time}, {"AppTime", Visit_Value::App_Time},
    {"VisitPay", Visit_Value::Pay},
};

// The value of the visit at the index; an absent visit reads "" (its payment "0").
QString Visit_Text(const Class_Patient_Info& r, int index, Visit_Value value) {
    switch (value) {
        case Visit_Value::Date:
            return r.Get_Visit_Date(index);
        case Visit_Value::App_Date:
            return r.Get_Visit_Next(index);
        case Visit_Value::Time:
            return r.Get_Visit_Time(index);
        case Visit_Value::App_Time:
            return r.Get_Visit_Next_Time(index);
        case Visit_Value::Pay: {
            const QString pay = r.Get_Visit_Pay(index);
            // An empty payment counts as 0 so that it can be compared: a range from 0 to 50 takes
            // in a visit with nothing entered.
            return pay.isEmpty() ? Zero : pay;
        }
    }
    return {};
}

QString Compare_Visit(const Class_Patient_Info& r, int index, Visit_Value value,
                      const Script_Value& from, const Script_Value& to) {
    // Date and time bounds are handed on as text, but payment bounds keep their script type,
    // because Number_Of tells bare numbers from text.
    const QString x = Visit_Text(r, index, value);
    switch (value) {
        case Visit_Value::Date:
        case Visit_Value::App_Date:
            return Date_Between(x, Script_Text(from), Script_Text(to));
        case Visit_Value::Time:
        case Visit_Value::App_Time:
            return Time_Between(x, Script_Text(from), Script_Text(to));
        case Visit_Value::Pay:
            return Num_Between(Text(x), from, to);
    }
    return Zero;
}

QString Visit_Test(const Script_Value& pi, const Script_Value& choice_value, Visit_Value value,
                   const Script_Value& from, const Script_Value& to) {
    // Arguments that cannot be used give "", which differs from both "1" and "0".
    if (!Whole_Of(pi)) return {};
    // The choice stays a double, so a fraction is not refused at once: 1.5 falls through to the
    // final "0", and 3.5 is treated as a visit that does not exist.
    double choice = 0;
    if (choice_value.Is_Empty() ||
        (choice_value.Is_Text() && choice_value.Text_Value().isEmpty()) ||
        !choice_value.To_Double(choice))
        return {};
    const Class_Patient_Info* r = Patient_At(pi);
    if (!r) return {};
    const int count = r->Get_Visit_Count().toInt();
    if (choice == 0) {
        QString answer = Zero;
        // One visit in range is enough, and a patient without visits keeps "0". The opposite
        // criterion, tested as <> 1, therefore means that no visit lies in the range, not that
        // some visit lies outside it.
        for (int i = 0; i < count; ++i)
            if (Compare_Visit(*r, i, value, from, to) == One) answer = One;
        return answer;
    }
    if (choice == 1) return Compare_Visit(*r, 0, value, from, to);
    // Without visits this asks for index -1, an absent visit. Its date or time is unreadable and
    // gives "0", but its payment reads as 0 and can lie in a range, for the first visit as well as
    // the last.
    if (choice == 2) return Compare_Visit(*r, count - 1, value, from, to);
    if (choice >= 3) {
        // A choice beyond the visits, or a fraction, names a visit the patient does not have.
        const bool whole = choice == std::floor(choice) && choice < 1e9;
        // Choice 3 is the first visit, so choice 5 reads index 2. The test for less than 1e9 comes
        // before the cast, which could not hold a larger value.
        return Compare_Visit(*r, whole ? int(choice) - 3 : -1, value, from, to);
    }
    return Zero;
}

// VisitDuration, VisitPayNote, VisitNote: slot pi - 1 and a visit index from 0.
std::optional<std::pair<int, int>> Visit_Position(const Script_Value& pi,
                                                  const Script_Value& position) {
    const std::optional<int> p = Whole_Of(pi);
    const std::optional<int> v = Whole_Of(position);
    if (!p || !v) return std::nullopt;
    // The visit number is used as it stands, as an index from 0, unlike the choices of the visit
    // tests, where the first numbered visit is 3.
    return std::make_pair(*p - 1, *v);
}

QString Visit_Note_Text(const Script_Value& pi, const Script_Value& position, bool pay_note) {
    const auto at = Visit_Position(pi, position);
    if (!at) return {};
    // Only the second half of the position is used here; the patient is looked up again through
    // Patient_At because that checks the range of pi.
    const Class_Patient_Info* r = Patient_At(pi);
    if (!r) return {};
    return pay_note ? r->Get_Visit_Pay_Note(at->second) : r->Get_Visit_Note(at->second);
}

// ---- the bar ----

void Add_Bar(Script_Host& host, Search_Bar& bar) {
    Search_Bar* b = &bar;
    Script_Object& prg = host.Add_Object(QStringLiteral("Label_PRG"));
    prg.Add_Property(
        QStringLiteral("Visible"), [b](QString&) { return Script_Value::From_Bool(b->Visible()); },
        [b](const Script_Value& v, QString& error) {
            // A value that does not convert sets the error text and leaves the bar as it was; the
            // Width setter below does likewise.
            bool shown = false;
            if (!v.To_Bool(shown))
                error = QStringLiteral("Invalid property value");
            else
                b->Set_Visible(shown);
        });
    prg.Add_Property(
        QStringLiteral("Width"), [b](QString&) { return Script_Value::From_Long(b->Width()); },
        [b](const Script_Value& v, QString& error) {
            double d = 0;
            if (!v.To_Double(d) || !std::isfinite(d) || std::fabs(d) > 1e9) {
                error = QStringLiteral("Invalid property value");
                return;
            }
            // The program sets the width after each patient to a share of the background's width,
            // which is seldom whole: 200 * (1/3) is rounded to 67. When Set_Width answers false,
            // the error raised here is what ends the loop.
            if (!b->Set_Width(int(std::nearbyint(d)))) error = QStringLiteral("Search stopped");
        });
    Script_Object& back = host.Add_Object(QStringLiteral("Label_PRG_Back"));
    back.Add_Property(QStringLiteral("Width"),
                      [b](QString&) { return Script_Value::From_Long(b->Back_Width()); });
}

}  // namespace

Search_Host::Search_Host(Class_My_List& results, Search_Bar& bar) {
    Script_Host& h = Host_Of;
    Class_My_List* found = &results;
    h.Add_Function(QStringLiteral("PatientsCount"), 0, [](Script_Args, QString&) {
        // The count is a text with a blank in front, such as " 250". The program uses it as the
        // loop's limit and as a divisor, so it depends on the script reading such a text as a
        // number.
        return Text(QLatin1Char(' ') + QString::number(Module_Profile::Patient_Count()));
    });
    h.Add_Function(QStringLiteral("AddToResults"), 1, [found](Script_Args a, QString&) {
        // The results hold slot numbers from 0 while the program counts from 1, so pi 1 is stored
        // as "0". An argument that is no finite number is passed over without an error.
        double i = 0;
        if (a[0].To_Double(i) && std::isfinite(i))
            (void)found->AddItem(Script_Value::Format_Double(i - 1));
        return Script_Value();
    });
    h.Add_Function(
        QStringLiteral("Base64_Decode_String_Local"), 1,
        [](Script_Args a, QString&) {
            return Text(Module_Base64::Base64_Decode(Script_Text(a[0])));
        },
        true);
    h.Add_Function(QStringLiteral("LookFor"), 2, [](Script_Args a, QString&) {
        return Text(Look_For(Script_Text(a[0]), Script_Text(a[1])));
    });
    h.Add_Function(QStringLiteral("DateBetween"), 3, [](Script_Args a, QString&) {
        return Text(Date_Between(Script_Text(a[0]), Script_Text(a[1]), Script_Text(a[2])));
    });
    h.Add_Function(QStringLiteral("TimeBetween"), 3, [](Script_Args a, QString&) {
        return Text(Time_Between(Script_Text(a[0]), Script_Text(a[1]), Script_Text(a[2])));
    });
    h.Add_Function(QStringLiteral("NumBetween"), 3,
                   [](Script_Args a, QString&) { return Text(Num_Between(a[0], a[1], a[2])); });
    for (const Named_Value& v : Identity_Values) {
        const Record_Text read = v.Read;
        h.Add_Function(QLatin1String(v.Name), 1, [read](Script_Args a, QString&) {
            const Class_Patient_Info* r = Patient_At(a[0]);
            // A pi that designates no patient reads as an empty text and does not stop the
            // program.
            return Text(r ? read(*r) : QString());
        });
    }
    h.Add_Function(QStringLiteral("DealFinished"), 1, [](Script_Args a, QString&) {
        const Class_Patient_Info* r = Patient_At(a[0]);
        // No patient answers "0", just as an unfinished agreement does, so the two cannot be told
        // apart by the program.
        return Text(r && r->Get_Deal_Finished_All ? One : Zero);
    });
    for (const Visit_Predicate& p : Visit_Predicates) {
        const Visit_Value value = p.Value;
        h.Add_Function(QLatin1String(p.Name), 4, [value](Script_Args a, QString&) {
            // The arguments are pi, the choice, then the two bounds, the order in which TrnsScript
            // writes them and not the order of the fields in a code.
            return Text(Visit_Test(a[0], a[1], value, a[2], a[3]));
        });
    }
    h.Add_Function(QStringLiteral("VisitDuration"), 2, [](Script_Args a, QString&) {
        // The position already holds pi less 1, so Visit_Minutes is given a slot number and not
        // the program's patient number.
        const auto at = Visit_Position(a[0], a[1]);
        return Text(at ? Module_Fun::Visit_Minutes(at->first, at->second) : QString());
    });
    h.Add_Function(QStringLiteral("VisitPayNote"), 2,
                   [](Script_Args a, QString&) { return Text(Visit_Note_Text(a[0], a[1], true)); });
    h.Add_Function(QStringLiteral("VisitNote"), 2, [](Script_Args a, QString&) {
        return Text(Visit_Note_Text(a[0], a[1], false));
    });
    Add_Bar(h, bar);
}

Script_Error Search_Host::Run(const QString& program) const {
    // Nothing here empties the results list or resets the bar, so a second run adds its finds
    // after those of the first.
    return Script_Run(program, Host_Of);
}
