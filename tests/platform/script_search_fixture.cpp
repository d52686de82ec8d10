/*
 * Runs a patient search over an in-memory table in two ways that share the same readers and
 * comparisons. Register exposes them to a script host as functions, together with two progress bar
 * objects, while Direct_Search reads the criterion codes itself and tests each patient natively.
 * Both record their outcome in a Run_State through Add_Result and Set_Bar_Visible, so results and
 * bar activity take the same form. Patient numbers count from 1 throughout and become zero-based
 * only when a result is stored. Comparisons answer with the texts "1" and "0" rather than
 * booleans, because the script receives them as they are. Make_Table builds a repeatable random
 * table from a seed.
 */
#include "script_search_fixture.h"

#include <QDate>
#include <cmath>
#include <random>
#include <utility>

#include "core/module_base64.h"
#include "platform/script/script_host.h"
#include "search/module_advsearch.h"

namespace Search_Fixture {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

// ---- the patient operations, on the patient number pi (from 1) ----

const Patient* At(const Table& t, int pi) {
    // Any number outside 1 to the table size, including the -1 that Whole_Of gives for an unusable
    // argument, yields null; callers turn that into an empty text or "0". The pointer refers into
    // the table, so the table must not be resized while it is in use.
    return pi >= 1 && pi <= int(t.size()) ? &t[size_t(pi - 1)] : nullptr;
}

// The parts are joined untrimmed, so " ann " and "Smith" give two spaces between them. An empty
// first name leaves a leading space, which Field trims off along with other outer blanks.
QString Complete_Name(const Patient& p) {
    QString s = p.First_Name;
    if (!p.Father_Name.isEmpty()) s += QLatin1Char(' ') + p.Father_Name;
    if (!p.Sur_Name.isEmpty()) s += QLatin1Char(' ') + p.Sur_Name;
    return s;
}

// The text field of the text criterion's field number.
QString Field(const Table& t, int pi, int field) {
    const Patient* p = At(t, pi);
    if (!p) return {};
    // Only the name fields are trimmed. A mobile stored as " 0912 " keeps its blanks, so a full
    // match on "0912" fails while a partial match succeeds.
    switch (field) {
        case 0:
            return p->First_Name.trimmed();
        case 1:
            return p->Father_Name.trimmed();
        case 2:
            return Complete_Name(*p).trimmed();
        case 3:
            return p->Nick_Name.trimmed();
        case 4:
            return p->Mobile;
        case 5:
            return p->Mobile_Note;
        case 6:
            return p->Telephone;
        case 7:
            return p->Telephone_Note;
        case 8:
            return p->Email;
        case 9:
            return p->Work;
        case 10:
            return p->Adress;
        case 11:
            return p->Note;
    }
    return {};
}

// These values link the Range_Kinds table to the switch in Measure; a new kind needs an entry in
// both.
enum Value_Kind { Deal_Total, Deal_Rest, Deal_Paid, Visits_Count, Attch_Count, Weight, Tall };

QString Measure(const Table& t, int pi, int kind) {
    const Patient* p = At(t, pi);
    if (!p) return {};
    switch (kind) {
        case Deal_Total:
            return QString::number(p->Deal_Total);
        case Deal_Rest:
            // The rest goes negative when more was paid than agreed: 1000 less 3000 gives "-2000",
            // which a range with a negative lower bound can still find.
            return QString::number(p->Deal_Total - p->Deal_Paid);
        case Deal_Paid:
            return QString::number(p->Deal_Paid);
        case Visits_Count:
            return QString::number(p->Visits.size());
        case Attch_Count:
            return QString::number(p->Att_Count);
        case Weight:
            // Weight and height are free text and pass through unchanged; Num_Between answers "0"
            // for one that is empty or not a number.
            return p->Weight;
        case Tall:
            return p->Height;
    }
    return {};
}

QString Deal_Finished(const Table& t, int pi) {
    const Patient* p = At(t, pi);
    // The && binds before the ?:, so an unknown patient counts as not finished instead of giving
    // an empty text.
    return p && p->Deal_Finished ? One : Zero;
}

// ---- the framework comparisons ----

QString Look_For(const QString& text, const QString& part) {
    // QString::contains finds an empty part in any text, even an empty one. Here an empty part
    // matches only a text that has something in it.
    if (part.isEmpty()) return text.isEmpty() ? Zero : One;
    return text.contains(part) ? One : Zero;
}

// Accepts ASCII digits only, which keeps out signs and inner blanks that toInt could let through.
// An empty part fails too, so "2024//01" is no date.
bool All_Digits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// A full date, a month and year, or a year of four or two digits; a date that does not
// start with its year reads day first.
bool Read_Date(QStringView text, qint64& day) {
    const QStringView t = text.trimmed();
    QStringView parts[3];
    int n = 0;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // part just as a slash does.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == QLatin1Char('/')) {
            // A fourth part is refused before it is stored, which keeps the write below within the
            // three elements of parts.
            if (n == 3) return false;
            parts[n++] = t.mid(start, i - start);
            start = i + 1;
        }
    }
    for (int i = 0; i < n; ++i)
        if (!All_Digits(parts[i])) return false;
    // Parts that are not given default to the first: "1985" reads as 1985/01/01 and "3/1990" as
    // 1990/03/01.
    int y = 0, m = 1, d = 1;
    if (n == 1 && parts[0].size() == 2) {
        const int v = parts[0].toInt();
        // Two digits above 50 belong to the 1900s, the others to the 2000s: 85 is 1985, 51 is 1951
        // and 50 is 2050. This holds only for a year standing alone; "1/1/97" has no four-digit
        // end and is refused.
        y = v > 50 ? 1900 + v : 2000 + v;
    } else if (n == 1 && parts[0].size() == 4) {
        y = parts[0].toInt();
    } else if (n == 2 && parts[1].size() == 4) {
        m = parts[0].toInt();
        y = parts[1].toInt();
    } else if (n == 3 && parts[0].size() == 4) {
        y = parts[0].toInt();
        m = parts[1].toInt();
        d = parts[2].toInt();
    } else if (n == 3 && parts[2].size() == 4) {
        d = parts[0].toInt();
        m = parts[1].toInt();
        y = parts[2].toInt();
    } else {
        return false;
    }
    // QDate rejects impossible days such as 2023/02/30. It also catches an overlong month or day,
    // for which toInt returns 0.
    const QDate date(y, m, d);
    if (!date.isValid()) return false;
    day = date.toJulianDay();
    return true;
}

bool Read_Time(QStringView text, qint64& seconds) {
    const QStringView t = text.trimmed();
    // The length is tested first, so the fixed positions 2 and 5 exist when they are read. The
    // form must be exactly two digits for each part: "9:30:00" is refused.
    if (t.size() != 8 || t[2] != QLatin1Char(':') || t[5] != QLatin1Char(':')) return false;
    if (!All_Digits(t.mid(0, 2)) || !All_Digits(t.mid(3, 2)) || !All_Digits(t.mid(6, 2)))
        return false;
    seconds = t.mid(0, 2).toInt() * 3600 + t.mid(3, 2).toInt() * 60 + t.mid(6, 2).toInt();
    return true;
}

// Both ends are included, and one unreadable date among the three gives "0". A short bound means
// its first day: with "1990" as the upper end, 1990/01/01 is inside and 1990/06/01 is outside.
QString Date_Between(const QString& d, const QString& from, const QString& to) {
    qint64 x = 0, a = 0, b = 0;
    if (!Read_Date(d, x) || !Read_Date(from, a) || !Read_Date(to, b)) return Zero;
    return a <= x && x <= b ? One : Zero;
}

QString Time_Between(const QString& t, const QString& from, const QString& to) {
    qint64 x = 0, a = 0, b = 0;
    if (!Read_Time(t, x) || !Read_Time(from, a) || !Read_Time(to, b)) return Zero;
    return a <= x && x <= b ? One : Zero;
}

bool Read_Number(QStringView text, double& out) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

QString Num_Between(QStringView v, double lower, double upper) {
    double x = 0;
    if (!Read_Number(v, x)) return Zero;
    return lower <= x && x <= upper ? One : Zero;
}

enum Visit_Value { Visit_Date, App_Date, Visit_Time, App_Time, Visit_Pay };

QString Visit_Field(const Patient& p, int index, int value) {
    // A visit that does not exist has empty dates and times, which no range accepts, but a payment
    // of "0", which a range such as 0 to 50 does accept.
    if (index < 0 || index >= int(p.Visits.size())) return value == Visit_Pay ? Zero : QString();
    const Visit& v = p.Visits[size_t(index)];
    switch (value) {
        case Visit_Date:
            return v.Date;
        case App_Date:
            return v.Next_Date;
        case Visit_Time:
            return v.Time;
        case App_Time:
            return v.Next_Time;
        case Visit_Pay: {
            double d = 0;
            // An empty or non-numeric payment counts as "0"; a readable one keeps its own text.
            return Read_Number(v.Pay, d) ? v.Pay : Zero;
        }
    }
    return {};
}

QString Compare_Visit(const Patient& p, int index, int value, const QString& from,
                      const QString& to) {
    const QString x = Visit_Field(p, index, value);
    switch (value) {
        case Visit_Date:
        case App_Date:
            return Date_Between(x, from, to);
        case Visit_Time:
        case App_Time:
            return Time_Between(x, from, to);
        default: {
            double a = 0, b = 0;
            if (!Read_Number(from, a) || !Read_Number(to, b)) return Zero;
            return Num_Between(x, a, b);
        }
    }
}

// The five visit predicates: the visit choice picks the visit or visits tested.
QString Visit_Test(const Table& t, int pi, int value, int choice, const QString& from,
                   const QString& to) {
    const Patient* p = At(t, pi);
    // A negative choice means none was given and yields an empty text, which differs from the "0"
    // of a failed test.
    if (!p || choice < 0) return {};
    const int count = int(p->Visits.size());
    // Choice 0 asks whether at least one visit matches, so a patient without visits gets "0" here,
    // even for a payment range that includes 0.
    if (choice == 0) {
        QString answer = Zero;
        for (int i = 0; i < count; ++i)
            if (Compare_Visit(*p, i, value, from, to) == One) answer = One;
        return answer;
    }
    // Choice 1 is the first visit, 2 the last, and 3 upwards counts from the first again: 3 is
    // index 0, 4 is index 1. Without visits, choice 2 gives index -1, which Visit_Field treats as
    // a missing visit, so a payment range of 0 to 50 then matches.
    const int index = choice == 1 ? 0 : choice == 2 ? count - 1 : choice - 3;
    return Compare_Visit(*p, index, value, from, to);
}

// ---- the script side: values in, texts out ----

// A patient number or visit choice as the script passes it; -1 for none.
int Whole_Of(const Script_Value& v) {
    double d = 0;
    // The range test is written in the positive and negated so that NaN fails it as well, and the
    // conversion to int below cannot overflow. In the default rounding mode halves go to the even
    // number: 2.5 becomes 2 and 3.5 becomes 4.
    if (v.Is_Empty() || !v.To_Double(d) || !(d >= -1e9 && d <= 1e9)) return -1;
    return int(std::nearbyint(d));
}

double Bound_Of(const Script_Value& v, bool& ok) {
    double d = 0;
    // A text bound goes through Read_Number and may carry outer blanks; any other bound must
    // already be a number. The caller has to check ok, since d stays 0 or is meaningless
    // otherwise.
    ok = v.Is_Text() ? Read_Number(v.Text_Value(), d) : (v.Is_Number() && v.To_Double(d));
    return d;
}

Script_Value Text(QString s) {
    return Script_Value::From_Text(std::move(s));
}

// The position in this list is the field number that Field switches on, and Register passes it
// along, so the order must follow that switch.
const char* const Field_Functions[12] = {
    "PatientFirstName", "PatientSecondName", "PatientName",      "PatientNickName",
    "PatientMobile",    "PatientMobileNote", "PatientTelephone", "PatientTelephoneNote",
    "PatientEmail",     "PatientWork",       "PatientAdress",    "PatientNote"};

// The keyword starts a criterion code and the function name is what Register gives the host. They
// need separate columns because "visitcount" goes with "visitscount".
struct Range_Kind {
    const char* Keyword;
    const char* Function;  // as the program writes it
    int Value;
};
const Range_Kind Range_Kinds[] = {
    {"dealtotal", "dealtotal", Deal_Total},    {"dealrest", "dealrest", Deal_Rest},
    {"dealpaid", "dealpaid", Deal_Paid},       {"visitcount", "visitscount", Visits_Count},
    {"attchcount", "attchcount", Attch_Count}, {"patientweight", "patientweight", Weight},
    {"patienttall", "patienttall", Tall},
};

// Here a single word serves both as the criterion keyword and as the name of the registered
// function.
struct Visit_Kind {
    const char* Keyword;
    int Value;
};
const Visit_Kind Visit_Kinds[] = {
    {"visitdate", Visit_Date}, {"visittime", Visit_Time}, {"visitpay", Visit_Pay},
    {"appdate", App_Date},     {"apptime", App_Time},
};

const Range_Kind* Find_Range(const QString& keyword) {
    for (const Range_Kind& r : Range_Kinds)
        if (keyword == QLatin1String(r.Keyword)) return &r;
    return nullptr;
}

const Visit_Kind* Find_Visit(const QString& keyword) {
    for (const Visit_Kind& v : Visit_Kinds)
        if (keyword == QLatin1String(v.Keyword)) return &v;
    return nullptr;
}

}  // namespace

QString Trns_Script(const QString& code) {
    return Module_AdvSearch::TrnsScript(code);
}

QString Create_Script(const QStringList& codes) {
    return Module_AdvSearch::CreateScript(codes);
}

namespace {

// The counters count calls, not changes: showing a bar that is already visible still adds one to
// Bar_Shown.
void Set_Bar_Visible(Run_State& s, bool visible) {
    s.Bar_Visible = visible;
    ++(visible ? s.Bar_Shown : s.Bar_Hidden);
}

// Takes a patient number from 1 and stores the zero-based index as text, so patient 3 is recorded
// as 2. Once Max_Results are held, further matches are dropped without notice and the search goes
// on.
void Add_Result(Run_State& s, double i) {
    if (s.Results.size() < Max_Results) s.Results << Script_Value::Format_Double(i - 1);
}

}  // namespace

// The registered functions keep plain pointers to the table and the state, so both must outlive
// every script run on this host. Nothing is copied: each call sees the table as it is at that
// moment.
void Register(Script_Host& host, const Table& table, Run_State& state) {
    const Table* t = &table;
    Run_State* s = &state;
    host.Add_Function("PatientsCount", 0, [t](Script_Args, QString&) {
        // The count is sent as text with a leading space, " 40" for 40 patients, the way Visual
        // Basic's Str writes a number that is not negative.
        return Text(QLatin1Char(' ') + QString::number(t->size()));
    });
    host.Add_Function("AddToResults", 1, [s](Script_Args a, QString&) {
        double i = 0;
        // An argument that does not convert to a number adds no result and raises no error.
        if (a[0].To_Double(i)) Add_Result(*s, i);
        return Script_Value();
    });
    host.Add_Function(
        "Base64_Decode_String_Local", 1,
        [](Script_Args a, QString&) {
            return Text(Module_Base64::Base64_Decode(Script_Text(a[0])));
        },
        true);
    host.Add_Function("LookFor", 2, [](Script_Args a, QString&) {
        return Text(Look_For(Script_Text(a[0]), Script_Text(a[1])));
    });
    host.Add_Function("DateBetween", 3, [](Script_Args a, QString&) {
        return Text(Date_Between(Script_Text(a[0]), Script_Text(a[1]), Script_Text(a[2])));
    });
    host.Add_Function("TimeBetween", 3, [](Script_Args a, QString&) {
        return Text(Time_Between(Script_Text(a[0]), Script_Text(a[1]), Script_Text(a[2])));
    });
    // Both bounds are settled before the value is looked at, so an unreadable bound gives "0"
    // whatever the value is.
    host.Add_Function("NumBetween", 3, [](Script_Args a, QString&) {
        bool lo_ok = false, hi_ok = false;
        const double lo = Bound_Of(a[1], lo_ok);
        const double hi = Bound_Of(a[2], hi_ok);
        if (!lo_ok || !hi_ok) return Text(Zero);
        return Text(Num_Between(Script_Text(a[0]).Get(), lo, hi));
    });
    for (int field = 0; field < 12; ++field) {
        // The field number is captured by value because the loop variable is gone by the time the
        // script calls the function.
        host.Add_Function(
            QLatin1String(Field_Functions[field]), 1,
            [t, field](Script_Args a, QString&) { return Text(Field(*t, Whole_Of(a[0]), field)); });
    }
    host.Add_Function("PatientGender", 1, [t](Script_Args a, QString&) {
        const Patient* p = At(*t, Whole_Of(a[0]));
        return Text(p ? p->Gender : QString());
    });
    host.Add_Function("PatientBirthday", 1, [t](Script_Args a, QString&) {
        const Patient* p = At(*t, Whole_Of(a[0]));
        return Text(p ? p->Birthday : QString());
    });
    host.Add_Function("DealFinished", 1, [t](Script_Args a, QString&) {
        return Text(Deal_Finished(*t, Whole_Of(a[0])));
    });
    for (const Range_Kind& r : Range_Kinds) {
        const int value = r.Value;
        host.Add_Function(QLatin1String(r.Function), 1, [t, value](Script_Args a, QString&) {
            return Text(Measure(*t, Whole_Of(a[0]), value));
        });
    }
    for (const Visit_Kind& v : Visit_Kinds) {
        const int value = v.Value;
        host.Add_Function(QLatin1String(v.Keyword), 4, [t, value](Script_Args a, QString&) {
            return Text(Visit_Test(*t, Whole_Of(a[0]), value, Whole_Of(a[1]), Script_Text(a[2]),
                                   Script_Text(a[3])));
        });
    }
    Script_Object& bar = host.Add_Object("Label_Prg");
    // A value that cannot be converted sets the error text and leaves both the visibility and the
    // counters as they were.
    bar.Add_Property(
        "Visible", [s](QString&) { return Script_Value::From_Bool(s->Bar_Visible); },
        [s](const Script_Value& v, QString& error) {
            bool b = false;
            if (!v.To_Bool(b))
                error = "Invalid property value";
            else
                Set_Bar_Visible(*s, b);
        });
    bar.Add_Property(
        "Width", [s](QString&) { return Script_Value::From_Long(s->Bar_Width); },
        [s](const Script_Value& v, QString& error) {
            double d = 0;
            if (!v.To_Double(d))
                error = "Invalid property value";
            else
                s->Bar_Width = int(std::nearbyint(d));
        });
    Script_Object& back = host.Add_Object("Label_Prg_Back");
    back.Add_Property("Width",
                      [s](QString&) { return Script_Value::From_Long(s->Bar_Back_Width); });
}

namespace {

// One criterion code read once, with the pass rule of its fragment.
struct Criterion {
    // Kind_Of decides which of the other members count; the rest keep their defaults and are not
    // read by Passes.
    enum Kind { Text_Kind, Gender, Birthday, Finished, Range, Visits } Kind_Of = Text_Kind;
    int Field_Number = 0;
    bool Flag = false;  // included / finished / inside / between
    bool Full = false;
    bool Match_Case = false;
    QString Term;  // decoded (lower-cased when case is ignored)
    QString From, To, Between;
    double Lower = 0, Upper = 0;
    bool Bounds_Ok = false;
    int Value = 0;
    int Choice = 0;

    // Flag is the wanted answer, so a false Flag inverts the test. Missing or unreadable data then
    // passes: a weight of "abc" is not inside 60 to 90, so it satisfies the criterion that asks
    // for outside.
    bool Passes(const Table& t, int pi) const {
        switch (Kind_Of) {
            case Text_Kind: {
                QString f = Field(t, pi, Field_Number);
                if (!Match_Case) f = f.toLower();
                // A full match compares the whole field, so an empty term finds empty fields; the
                // partial match below finds non-empty ones for the same term.
                if (Full) return (f == Term) == Flag;
                return (Look_For(f, Term) != Zero) == Flag;
            }
            case Gender: {
                const Patient* p = At(t, pi);
                // Term is either "male" or "female" after Read_Criterion, so a patient with no
                // gender recorded matches neither.
                return (p ? p->Gender : QString()) == Term;
            }
            case Birthday: {
                const Patient* p = At(t, pi);
                // Between is compared as the raw text of the code, unlike the Flag of the other
                // kinds: "1" wants inside, "0" wants outside, and another text matches nobody.
                return Date_Between(p ? p->Birthday : QString(), From, To) == Between;
            }
            case Finished:
                return (Deal_Finished(t, pi) == One) == Flag;
            case Range: {
                // Unreadable bounds count as "not inside" for everyone, so every patient passes
                // when Flag is false and none when it is true.
                const QString r =
                    Bounds_Ok ? Num_Between(Measure(t, pi, Value), Lower, Upper) : Zero;
                return r == (Flag ? One : Zero);
            }
            case Visits:
                return (Visit_Test(t, pi, Value, Choice, From, To) == One) == Flag;
        }
        return false;
    }
};

Criterion Read_Criterion(const QString& code) {
    // The parts are separated by #, a character the Base64 alphabet lacks, so an encoded term
    // cannot be cut in two. Reading them with value() gives an empty text for a part that is
    // absent, where at() would require it to exist.
    const QStringList f = code.split(QLatin1Char('#'));
    const QString kind = f.value(0);
    Criterion c;
    if (kind == QLatin1String("text")) {
        c.Kind_Of = Criterion::Text_Kind;
        c.Field_Number = f.value(5).toInt();
        c.Flag = f.value(2) == One;
        // Case is ignored only for an exact "0", whereas the neighbouring flags are set only by an
        // exact "1".
        c.Match_Case = f.value(3) != Zero;
        c.Full = f.value(4) == One;
        c.Term = Module_Base64::Base64_Decode(f.value(1));
        // The term is lowered once here and the field in Passes for each patient; both are needed
        // for the comparison to ignore case.
        if (!c.Match_Case) c.Term = c.Term.toLower();
    } else if (kind == QLatin1String("gender")) {
        c.Kind_Of = Criterion::Gender;
        c.Term = f.value(1) == QLatin1String("female") ? "female" : "male";
    } else if (kind == QLatin1String("birthday")) {
        c.Kind_Of = Criterion::Birthday;
        c.From = f.value(1);
        c.To = f.value(2);
        c.Between = f.value(3);
    } else if (kind == QLatin1String("dealfinished")) {
        c.Kind_Of = Criterion::Finished;
        c.Flag = f.value(1) == One;
    } else if (const Range_Kind* r = Find_Range(kind)) {
        c.Kind_Of = Criterion::Range;
        c.Value = r->Value;
        // If the lower bound does not read, the upper one is not tried; Bounds_Ok is then false
        // and Passes uses neither.
        c.Bounds_Ok = Read_Number(f.value(1), c.Lower) && Read_Number(f.value(2), c.Upper);
        c.Flag = f.value(3) == One;
    } else if (const Visit_Kind* v = Find_Visit(kind)) {
        c.Kind_Of = Criterion::Visits;
        c.Value = v->Value;
        c.From = f.value(1);
        c.To = f.value(2);
        c.Flag = f.value(3) == One;
        // A code without a visit choice gives 0, which means any visit.
        c.Choice = f.value(4).toInt();
    }
    return c;
}

}  // namespace

// A patient is recorded only when every criterion passes, and the first failure ends the test; an
// empty code list therefore matches everyone. Results are appended in table order to whatever the
// state already holds.
void Direct_Search(const Table& table, const QStringList& codes, Run_State& state) {
    std::vector<Criterion> criteria;
    for (const QString& code : codes) criteria.push_back(Read_Criterion(code));
    const int count = int(table.size());
    Set_Bar_Visible(state, true);
    for (int pi = 1; pi <= count; ++pi) {
        bool pass = true;
        for (const Criterion& c : criteria) {
            if (!c.Passes(table, pi)) {
                pass = false;
                break;
            }
        }
        if (pass) Add_Result(state, pi);
        // The share is taken as a double because integer division would stay 0 until the last
        // patient. With a back width of 200, patient 3 of 4 gives 150, and the last one fills the
        // bar.
        state.Bar_Width = int(std::nearbyint(state.Bar_Back_Width * (double(pi) / count)));
    }
    Set_Bar_Visible(state, false);
}

// The standard fixes the sequence of mt19937, and plain remainders are used instead of library
// distributions, whose results may differ between implementations. The same count and seed thus
// give the same table, but adding or moving one draw changes the values after it.
Table Make_Table(int count, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<const char*> list) {
        return QString::fromLatin1(*(list.begin() + rng() % list.size()));
    };
    // Days stop at 28 so that every month is valid. The years run from from_year for the given
    // number: 1940 and 80 cover 1940 to 2019.
    auto date = [&](int from_year, int years) {
        return QStringLiteral("%1/%2/%3")
            .arg(from_year + int(rng() % unsigned(years)))
            .arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
    };
    // Gives quarter hours from 07:00:00 to 18:45:00, padded to the eight characters Read_Time
    // demands.
    auto time = [&] {
        return QStringLiteral("%1:%2:00")
            .arg(7 + rng() % 12, 2, 10, QLatin1Char('0'))
            .arg((rng() % 4) * 15, 2, 10, QLatin1Char('0'));
    };
    Table t{size_t(count)};
    for (Patient& p : t) {
        p.First_Name = pick({"Ann", " ann ", "Bob", "Carl", "Dana", "Eve", "", "Zoe"});
        p.Father_Name = pick({"Smith", "smithson", "SMITH", "Jones", "", "Smit", "Black"});
        p.Sur_Name = pick({"Lee", "", "Brown", "Green"});
        p.Nick_Name = pick({"", "Al", "Bee"});
        p.Gender = pick({"male", "female", "female", ""});
        p.Mobile = pick({"", " 0912 ", "0933"});
        // About one birthday in five takes a short, day-first, empty or unreadable form, which
        // exercises the branches of Read_Date beyond the full year-first date.
        p.Birthday =
            rng() % 5 == 0 ? pick({"", "1985", "85", "3/1990", "1/1/1997", "x"}) : date(1940, 80);
        p.Weight = pick({"", "60", "75.5", "90", "abc"});
        p.Height = pick({"", "160", "180"});
        // Total and paid are drawn independently, so the rest is negative for some patients.
        p.Deal_Total = int(rng() % 8000);
        p.Deal_Paid = int(rng() % 8000);
        p.Deal_Finished = rng() % 3 == 0;
        p.Att_Count = int(rng() % 4);
        const int visits = int(rng() % 6);
        for (int i = 0; i < visits; ++i) {
            Visit v;
            v.Date = date(2022, 4);
            v.Time = time();
            v.Pay = pick({"", "0", "100", "250", "1200", "x"});
            // Around half of the visits keep an empty next date and time, which fail each
            // appointment range.
            if (rng() % 2) {
                v.Next_Date = date(2023, 4);
                v.Next_Time = time();
            }
            p.Visits.push_back(v);
        }
    }
    return t;
}

}  // namespace Search_Fixture
