#include "search_oracle.h"

#include <cmath>
#include <random>
#include <vector>

#include "core/class_my_list.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "search/module_advsearch.h"

namespace Search_Oracle {

namespace {

using Module_AdvSearch::Kind;

const char* const Field_Functions[12] = {
    "PatientFirstName", "PatientSecondName", "PatientName",      "PatientNickName",
    "PatientMobile",    "PatientMobileNote", "PatientTelephone", "PatientTelephoneNote",
    "PatientEmail",     "PatientWork",       "PatientAdress",    "PatientNote"};

const char* Range_Function(Kind k) {
    switch (k) {
        case Kind::Deal_Total:
            return "DealTotal";
        case Kind::Deal_Rest:
            return "DealRest";
        case Kind::Deal_Paid:
            return "DealPaid";
        case Kind::Visit_Count:
            return "VisitsCount";
        case Kind::Attch_Count:
            return "AttchCount";
        case Kind::Patient_Weight:
            return "PatientWeight";
        case Kind::Patient_Tall:
            return "PatientTall";
        default:
            return nullptr;
    }
}

// One code read once: the function it asks, the comparison, and its constant arguments.
struct Rule {
    Kind Of = Kind::Text;
    const Script_Host_Function* Value = nullptr;
    const Script_Host_Function* Compare = nullptr;
    bool Flag = false;
    bool Full = false;
    bool Lower_Case = false;
    QString Word;  // the term, the gender word or the birthday's between flag
    Script_Value A, B, Choice;
};

QString Call(const Script_Host_Function* f, std::initializer_list<Script_Value> args) {
    QString error;
    std::vector<const Script_Value*> items;
    for (const Script_Value& a : args) items.push_back(&a);
    const Script_Value r = f->Call(Script_Args(items.data(), items.size()), error);
    return r.Is_Text() ? r.Text_Value() : r.To_String();
}

Rule Read(const Script_Host& host, const QString& code) {
    const QStringList f = code.split(QLatin1Char('#'));
    Rule r;
    r.Of = *Module_AdvSearch::Kind_Of(f[0]);
    const auto fn = [&host](const char* name) { return host.Find_Function(QLatin1String(name)); };
    switch (r.Of) {
        case Kind::Text:
            r.Value = fn(Field_Functions[f[5].toInt()]);
            r.Compare = fn("LookFor");
            r.Flag = f[2] == QLatin1String("1");
            r.Lower_Case = f[3] == QLatin1String("0");
            r.Full = f[4] == QLatin1String("1");
            // The term as the program line holds it: a phone's in Latin digits.
            r.Word = Call(fn("Base64_Decode_String_Local"),
                          {Script_Value::From_Text(
                              Module_AdvSearch::TrnsScript(code).section(QLatin1Char('"'), 1, 1))});
            if (r.Lower_Case) r.Word = r.Word.toLower();
            return r;
        case Kind::Gender:
            r.Value = fn("PatientGender");
            r.Word = f[1];
            return r;
        case Kind::Birthday:
            r.Value = fn("PatientBirthday");
            r.Compare = fn("DateBetween");
            r.A = Script_Value::From_Text(f[1]);
            r.B = Script_Value::From_Text(f[2]);
            r.Word = f[3];
            return r;
        case Kind::Deal_Finished:
            r.Value = fn("DealFinished");
            r.Flag = f[1] == QLatin1String("1");
            return r;
        default:
            break;
    }
    r.Flag = f[3] == QLatin1String("1");
    if (const char* range = Range_Function(r.Of)) {
        r.Value = fn(range);
        r.Compare = fn("NumBetween");
        // The program holds the bounds as numbers.
        r.A = Script_Value::From_Double(f[1].trimmed().toDouble());
        r.B = Script_Value::From_Double(f[2].trimmed().toDouble());
        return r;
    }
    r.Value = fn(qPrintable(f[0]));
    r.Choice = Script_Value::From_Long(f[4].toInt());
    r.A = Script_Value::From_Text(f[1]);
    r.B = Script_Value::From_Text(f[2]);
    return r;
}

bool Passes(const Rule& r, const Script_Value& pi) {
    switch (r.Of) {
        case Kind::Text: {
            QString field = Call(r.Value, {pi});
            if (r.Lower_Case) field = field.toLower();
            if (r.Full) return (field == r.Word) == r.Flag;
            return (Call(r.Compare, {Script_Value::From_Text(field),
                                     Script_Value::From_Text(r.Word)}) != QLatin1String("0")) ==
                   r.Flag;
        }
        case Kind::Gender:
            return Call(r.Value, {pi}) == r.Word;
        case Kind::Birthday:
            return Call(r.Compare, {Script_Value::From_Text(Call(r.Value, {pi})), r.A, r.B}) ==
                   r.Word;
        case Kind::Deal_Finished:
            return (Call(r.Value, {pi}) == QLatin1String("1")) == r.Flag;
        default:
            break;
    }
    if (r.Compare)
        return Call(r.Compare, {Script_Value::From_Text(Call(r.Value, {pi})), r.A, r.B}) ==
               (r.Flag ? QLatin1String("1") : QLatin1String("0"));
    return (Call(r.Value, {pi, r.Choice, r.A, r.B}) == QLatin1String("1")) == r.Flag;
}

}  // namespace

void Direct_Search(const Search_Host& host, const QStringList& codes, Class_My_List& results,
                   Search_Bar& bar) {
    std::vector<Rule> rules;
    for (const QString& code : codes) rules.push_back(Read(host.Host(), code));
    const int count = Module_Profile::Patient_Count();
    bar.Set_Visible(true);
    for (int pi = 1; pi <= count; ++pi) {
        const Script_Value p = Script_Value::From_Long(pi);
        bool pass = true;
        for (const Rule& r : rules) {
            if (!Passes(r, p)) {
                pass = false;
                break;
            }
        }
        if (pass) (void)results.AddItem(QString::number(pi - 1));
        (void)bar.Set_Width(int(std::nearbyint(bar.Back_Width() * (double(pi) / count))));
    }
    bar.Set_Visible(false);
}

void Fill_Table(int count, unsigned seed) {
    std::mt19937 rng(seed);
    const auto pick = [&rng](std::initializer_list<const char*> list) {
        return QString::fromUtf8(*(list.begin() + rng() % list.size()));
    };
    const auto date = [&rng](int from_year, int years) {
        return QStringLiteral("%1/%2/%3")
            .arg(from_year + int(rng() % unsigned(years)))
            .arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
    };
    const auto time = [&rng] {
        return QStringLiteral("%1:%2:00")
            .arg(7 + rng() % 12, 2, 10, QLatin1Char('0'))
            .arg((rng() % 4) * 15, 2, 10, QLatin1Char('0'));
    };
    for (int n = 0; n < count; ++n) {
        Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        p.Patient_PIN = QString::number(3000000 + n);
        p.Patient_ID_First_Name = pick({"Ann", " ann ", "Bob", "Carl", "Dana", "Eve", "", "Zoe"});
        p.Patient_ID_Father_Name = pick({"Smith", "smithson", "SMITH", "Jones", "", "Smit"});
        p.Patient_ID_Sur_Name = pick({"Lee", "", "Brown", "Green", "Haddad"});
        p.Patient_ID_Nick_Name = pick({"", "Al", "Bee"});
        p.Patient_ID_Gender = pick({"male", "female", "female", ""});
        p.Patient_ID_Mobile = pick({"", " 0912 ", "0933"});
        p.Patient_ID_Email = pick({"", "ann@example.org", "desk@example.org"});
        p.Patient_ID_Note = pick({"", "Allergic to penicillin", "call first"});
        p.Patient_ID_Birthday =
            rng() % 5 == 0 ? pick({"", "1985", "85", "3/1990", "1/1/1997", "x"}) : date(1940, 80);
        p.Health_Weight = pick({"", "60", "75.5", "90", "abc"});
        p.Health_Height = pick({"", "160", "180"});
        const int deals = int(rng() % 4);
        for (int d = 0; d < deals; ++d)
            (void)p.Add_New_Deal(QStringLiteral("%1_d%2").arg(n).arg(d), QStringLiteral("Crown"),
                                 QStringLiteral("11"), date(2022, 4),
                                 pick({"finish", "warning", "removed", "progress"}),
                                 pick({"1000", "500", "250.5", "", "x"}),
                                 pick({"", "-10", "5%", "-100"}), QString());
        p.Get_Deal_Finished_All = p.Get_Deal_Finished_All_Must();
        const int atts = int(rng() % 3);
        for (int a = 0; a < atts; ++a)
            (void)p.Add_New_Att(QStringLiteral("%1_a%2").arg(n).arg(a), {}, {}, {},
                                QStringLiteral("jpg"), {}, {}, date(2023, 2), {}, {}, {}, {}, {},
                                {});
        const int visits = int(rng() % 6);
        for (int i = 0; i < visits; ++i) {
            const int v = p.Add_Visit();
            p.Set_Visit_IN(v, QStringLiteral("%1_v%2").arg(n).arg(i));
            p.Set_Visit_Date(v, date(2022, 4));
            p.Set_Visit_Time(v, time());
            p.Set_Visit_Pay(v, pick({"", "0", "100", "250", "1200", "x", "2.5"}));
            if (rng() % 2) {
                p.Set_Visit_Next(v, date(2023, 4));
                p.Set_Visit_Next_Time(v, time());
            }
        }
    }
}

}  // namespace Search_Oracle
