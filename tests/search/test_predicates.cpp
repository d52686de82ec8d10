// The operations the search program calls, over patient files written and read back by the
// program's own writer and reader, called as the program calls them.
#include <memory>

#include "core/class_my_list.h"
#include "patient_db/class_patient_info.h"
#include "qt_print.h"
#include "search/search_host.h"
#include "search_fixture.h"
#include "search_oracle.h"

namespace {

// Appends one visit. The order of the calls is the order of the visits, which is what first, last
// and numbered choices go by, whatever the dates say.
void Visit(Class_Patient_Info& r, const QString& date, const QString& pay, const QString& time = {},
           const QString& time_to = {}, const QString& next = {}, const QString& next_time = {}) {
    const int v = r.Add_Visit();
    ASSERT_GE(v, 0);
    // The id joins the patient number and the visit index, as in 7001_v0, so it is unique across
    // patients.
    r.Set_Visit_IN(v, r.Patient_PIN + "_v" + QString::number(v));
    r.Set_Visit_Date(v, date);
    r.Set_Visit_Pay(v, pay);
    r.Set_Visit_Time(v, time);
    r.Set_Visit_Time_To(v, time_to);
    // The appointment fields are touched only when given, so the other visits have no appointment
    // at all.
    if (!next.isEmpty()) r.Set_Visit_Next(v, next);
    if (!next_time.isEmpty()) r.Set_Visit_Next_Time(v, next_time);
}

void Deal(Class_Patient_Info& r, const QString& status, const QString& price,
          const QString& discount = {}) {
    // The count is read before the agreement is added, so the ids run _d0, _d1 and so on.
    const QString in = r.Patient_PIN + "_d" + QString::number(r.Get_Deal_Count());
    ASSERT_TRUE(r.Add_New_Deal(in, "Crown", "11", "2024/01/01", status, price, discount, {}));
}

// Six patients in slots 0 to 5, which expressions address as 1 to 6. Eval is public because
// Expect_All, a free function, calls it.
class Predicates : public Search_Test {
  public:
    void SetUp() override {
        // 1: names with blanks, two completed agreements, a patient-wide discount.
        Class_Patient_Info& a = Add("7001");
        // The blanks around the name must be gone in PatientFirstName and PatientName, while those
        // around the mobile number must come back unchanged.
        a.Patient_ID_First_Name = "  Ann  ";
        a.Patient_ID_Sur_Name = "Lee";
        a.Patient_ID_Nick_Name = "Al";
        a.Patient_ID_Gender = "female";
        a.Patient_ID_Mobile = " 0912 ";
        a.Patient_ID_Birthday = "1980";
        // Quotes and # in a note must survive both the file and the script.
        a.Patient_ID_Note = "call \"first\" # twice";
        a.Health_Height = "160";
        // Expected nowhere in the figures: the total stays 1000 + 500 = 1500, and the rest is 1500
        // - 1200 = 300.
        a.Patient_Deal_Discount_Total = "-100";
        Deal(a, "finish", "1000");
        Deal(a, "finish", "500");
        Visit(a, "2024/01/10", "700", "10:00:00", "10:45:00", "2024/09/01", "09:00:00");
        a.Set_Visit_Pay_Note(0, "cash");
        a.Set_Visit_Note(0, "first visit");
        Visit(a, "2024/03/05", "500", "16:30:00");
        // 2: no agreements; three visits out of date order.
        Class_Patient_Info& b = Add("7002");
        b.Patient_ID_First_Name = "Bob";
        // PatientSecondName returns this field, not the surname; patient 6 has only a surname and
        // gets an empty text.
        b.Patient_ID_Father_Name = "Smith";
        b.Patient_ID_Gender = "male";
        // Two digits are completed to 1985, giving age 41.
        b.Patient_ID_Birthday = "85";
        Visit(b, "2024/01/10", "100", "08:00:00");
        Visit(b, "2024/03/05", "150", "12:00:00", {}, "2024/04/01", "13:00:00");
        // Entered last but dated before the second visit, so last by order and last by date
        // differ. Its time is one second past noon, just outside a range that ends at 12:00:00.
        Visit(b, "2024/02/01", "", "12:00:01");
        // 3: every agreement removed; payments with an empty and a wrong one.
        Class_Patient_Info& c = Add("7003");
        c.Patient_ID_First_Name = "Carl";
        c.Patient_ID_Birthday = "3/1990";
        // With only removed agreements the total is 0 and DealFinished is "1", unlike patient 2,
        // who has none and gets "0".
        Deal(c, "removed", "800");
        Deal(c, "removed", "200");
        Visit(c, "2023/05/01", "100");
        Visit(c, "2023/06/01", "");
        // A payment that is no number counts as nothing, so 100 is all that was paid.
        Visit(c, "2023/07/01", "x");
        // 4: one agreement open, prices that add nothing, paid more than agreed.
        Class_Patient_Info& d = Add("7004");
        d.Patient_ID_First_Name = "Dana";
        // Ten weeks old on the fixture's date, yet PatientAge gives 1, because only the years are
        // subtracted.
        d.Patient_ID_Birthday = "2025/12/31";
        Deal(d, "warning", "1000");
        Deal(d, "finish", "", "5");
        // Neither the empty price nor this one adds to the total, nor do their discounts take from
        // it: 1000 remains, and 1000 - 1200 leaves a rest of -200.
        Deal(d, "finish", "abc", "10%");
        Visit(d, "2024/12/31", "1200");
        // 5: nothing recorded at all.
        Class_Patient_Info& e = Add("7005");
        e.Patient_ID_First_Name = "Eve";
        // 6: the whole name, measures, attachments and thirty visits.
        Class_Patient_Info& f = Add("7006");
        f.Patient_ID_First_Name = "Ann";
        f.Patient_ID_Sur_Name = "Lee";
        f.Patient_ID_Nick_Name = "Bee";
        f.Patient_ID_Gender = "male";
        // Completed to 2050, not 1950, so the expected age is 2026 - 2050 = -24.
        f.Patient_ID_Birthday = "50";
        f.Health_Weight = "75.5";
        f.Health_Height = "180";
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(f.Add_New_Att("7006_a" + QString::number(i), {}, {}, {}, "jpg", {}, {},
                                      "2024/01/01", {}, {}, {}, {}, {}, {}));
        // The end lies before the start, for a length of -30 minutes. The appointment is later
        // than the one on the last visit, to tell the last visit's appointment from the latest.
        Visit(f, "2022/01/01", "150", "10:00:00", "09:30:00", "2025/06/01", "10:00:00");
        // Fills indexes 1 to 28 with one visit a day from 2022/02/01 to 2022/02/28; the visit
        // after the loop is the thirtieth.
        for (int i = 1; i < 29; ++i)
            Visit(f, QString("2022/02/%1").arg(i, 2, 10, QChar('0')), "10");
        Visit(f, "2022/03/01", "150", "08:00:00", {}, "2024/01/05", "08:30:00");
        // A fatal failure inside the helper would end only the helper; the macro ends SetUp too,
        // so no host is built over patients that were not reloaded.
        ASSERT_NO_FATAL_FAILURE(Store_And_Reload());
        Host = std::make_unique<Search_Host>(Found, Bar);
    }

    // The value of one expression as the program would get it ("unset" is a variable the
    // program never set).
    QString Eval(const QString& expression) {
        Script_Error e;
        // The expression is compiled as part of a real script, so parsing, name lookup and
        // argument passing are tested along with the operation. Names are found in any letter
        // case: the tests write both numbetween and NumBetween.
        Script_Program p =
            Script_Program::Compile("dim unset\r\nr = " + expression, Host->Host(), e);
        EXPECT_FALSE(e.Failed()) << expression.toStdString() << ": " << e.Text().toStdString();
        e = p.Run();
        EXPECT_FALSE(e.Failed()) << expression.toStdString() << ": " << e.Text().toStdString();
        const Script_Value v = p.Variable("r");
        // Every operation must answer with text, even for numbers and yes or no. Any other type
        // comes back marked, so it cannot match an expected value by looking alike.
        return v.Is_Text() ? v.Text_Value() : "<not text: " + v.To_String() + ">";
    }

    // Receives the slots that AddToResults reports. Being declared before Host, it and Bar are
    // destroyed after it.
    Class_My_List Found;
    Plain_Bar Bar;
    std::unique_ptr<Search_Host> Host;
};

struct Case {
    const char* Expression;
    const char* Value;
};

void Expect_All(Predicates& t, std::initializer_list<Case> cases) {
    // The expression is added to the message, since all rows fail on this same line.
    for (const Case& c : cases) EXPECT_EQ(t.Eval(c.Expression), c.Value) << c.Expression;
}

}  // namespace

TEST_F(Predicates, Identity) {
    // A patient number may be a number or a text holding one, as "3" shows. PatientName joins
    // first name and surname and leaves out the nickname; with no surname, as for patient 5, no
    // blank is left behind. A patient without a birthday has age 0, not an empty text.
    Expect_All(*this, {
                          {"PatientFirstName(1)", "Ann"},
                          {"PatientFirstName(\"3\")", "Carl"},
                          {"PatientMobile(1)", " 0912 "},
                          {"PatientNote(1)", "call \"first\" # twice"},
                          {"PatientName(1)", "Ann Lee"},
                          {"PatientName(6)", "Ann Lee"},
                          {"PatientName(5)", "Eve"},
                          {"PatientNickName(6)", "Bee"},
                          {"PatientSecondName(2)", "Smith"},
                          {"PatientSecondName(6)", ""},
                          {"PatientGender(1)", "female"},
                          {"PatientBirthday(1)", "1980"},
                          {"PatientDateOfBirth(1)", "1980"},
                          {"PatientBirthday(3)", "3/1990"},
                          // Ages on 2026/03/14, partial dates completed.
                          {"PatientAge(1)", "46"},
                          {"PatientAge(2)", "41"},
                          {"PatientAge(3)", "36"},
                          {"PatientAge(4)", "1"},
                          {"PatientAge(5)", "0"},
                          {"PatientAge(6)", "-24"},
                      });
}

TEST_F(Predicates, Agreements_Counts_And_Measures) {
    // Patient 2 has paid 100 + 150 without any agreement, so the rest is 0 - 250. An unrecorded
    // weight is an empty text, which is no number and fits no range, even one that includes 0. A
    // count of no visits is a real "0" and does fit 0 to 0. Both ends of a range belong to it, as
    // 75.5 to 75.5 shows.
    Expect_All(*this, {
                          {"DealFinished(1)", "1"},
                          {"DealTotal(1)", "1500"},
                          {"DealPaid(1)", "1200"},
                          {"DealRest(1)", "300"},
                          {"DealFinished(2)", "0"},
                          {"DealTotal(2)", "0"},
                          {"DealRest(2)", "-250"},
                          {"DealFinished(3)", "1"},
                          {"DealTotal(3)", "0"},
                          {"DealPaid(3)", "100"},
                          {"DealFinished(4)", "0"},
                          {"DealTotal(4)", "1000"},
                          {"DealRest(4)", "-200"},
                          {"numbetween(DealRest(4), 0, 5000)", "0"},
                          {"DealFinished(5)", "0"},
                          {"PatientWeight(5)", ""},
                          {"numbetween(PatientWeight(5), 0, 500)", "0"},
                          {"PatientWeight(6)", "75.5"},
                          {"PatientTall(6)", "180"},
                          {"numbetween(PatientWeight(6), 75.5, 75.5)", "1"},
                          {"AttchCount(6)", "2"},
                          {"AttchCount(5)", "0"},
                          {"VisitsCount(2)", "3"},
                          {"VisitsCount(5)", "0"},
                          {"numbetween(VisitsCount(5), 0, 0)", "1"},
                          {"VisitsCount(6)", "30"},
                      });
}

TEST_F(Predicates, Visits_And_Appointments) {
    // The second argument is the editor's list index: 0 any visit, 1 the first, 2 the last, and n
    // from 3 on the visit at index n - 3. For patient 2, choice 4 is index 1, dated 2024/03/05,
    // and choice 6 is index 3, which does not exist. An absent visit has no date or time to match
    // but pays 0, so VisitPay(5, 1) holds for 0 to 100. VisitPay(5, 0) does not, as there is no
    // visit to go through.
    Expect_All(*this, {
                          // Visits out of date order: any, first, last, numbered.
                          {"VisitDate(2, 0, \"2024/02/01\", \"2024/02/28\")", "1"},
                          {"VisitDate(2, 1, \"2024/02/01\", \"2024/02/28\")", "0"},
                          {"VisitDate(2, 2, \"2024/02/01\", \"2024/02/28\")", "1"},
                          {"VisitDate(2, 4, \"2024/03/01\", \"2024/03/31\")", "1"},
                          {"VisitDate(2, 5, \"2024/02/01\", \"2024/02/01\")", "1"},
                          {"VisitDate(2, 6, \"2000/01/01\", \"2099/12/31\")", "0"},
                          // An end before the start holds no date.
                          {"VisitDate(2, 0, \"2024/12/31\", \"2024/01/01\")", "0"},
                          // No visits: nothing in range, an absent visit pays 0.
                          {"VisitDate(5, 0, \"2000/01/01\", \"2099/12/31\")", "0"},
                          {"VisitDate(5, 1, \"2000/01/01\", \"2099/12/31\")", "0"},
                          {"VisitTime(5, 2, \"00:00:00\", \"23:59:59\")", "0"},
                          {"AppDate(5, 2, \"2000/01/01\", \"2099/12/31\")", "0"},
                          {"VisitPay(5, 0, \"0\", \"100\")", "0"},
                          {"VisitPay(5, 1, \"0\", \"100\")", "1"},
                          {"VisitPay(5, 2, \"0\", \"100\")", "1"},
                          // An empty payment is 0.
                          {"VisitPay(2, 2, \"0\", \"0\")", "1"},
                          {"VisitPay(3, 4, \"0\", \"0\")", "1"},
                          {"VisitPay(1, 0, \"600\", \"800\")", "1"},
                          {"VisitPay(1, 1, \"600\", \"800\")", "1"},
                          {"VisitPay(1, 2, \"600\", \"800\")", "0"},
                          {"VisitTime(2, 0, \"12:00:00\", \"12:00:00\")", "1"},
                          {"VisitTime(2, 2, \"12:00:00\", \"12:00:00\")", "0"},
                          // A visit without an appointment is never in its range.
                          {"AppDate(2, 1, \"2000/01/01\", \"2099/12/31\")", "0"},
                          {"AppTime(2, 1, \"00:00:00\", \"23:59:59\")", "0"},
                          {"AppDate(2, 0, \"2024/04/01\", \"2024/04/01\")", "1"},
                          {"AppTime(2, 3, \"13:00:00\", \"13:00:00\")", "0"},
                          {"AppTime(2, 4, \"13:00:00\", \"13:00:00\")", "1"},
                          // The last visit's appointment, not the latest one.
                          {"AppDate(6, 2, \"2025/01/01\", \"2025/12/31\")", "0"},
                          {"AppDate(6, 2, \"2024/01/05\", \"2024/01/05\")", "1"},
                          {"AppDate(6, 0, \"2025/01/01\", \"2025/12/31\")", "1"},
                          // Visit number 30 and 31 of thirty.
                          {"VisitDate(6, 32, \"2022/03/01\", \"2022/03/01\")", "1"},
                          {"VisitPay(6, 33, \"0\", \"0\")", "1"},
                          {"VisitDate(6, 33, \"2000/01/01\", \"2099/12/31\")", "0"},
                          // Lengths, notes: slot pi - 1, a visit index from 0.
                          {"VisitDuration(1, 0)", "45"},
                          {"VisitDuration(1, 1)", ""},
                          {"VisitDuration(6, 0)", "-30"},
                          {"VisitPayNote(1, 0)", "cash"},
                          {"VisitNote(1, 0)", "first visit"},
                          {"VisitNote(1, 1)", ""},
                          {"VisitNote(1, 5)", ""},
                      });
}

TEST_F(Predicates, Framework_Operations) {
    // PatientsCount keeps a leading blank before the number. LookFor respects case and finds an
    // empty text in any text except an empty one. DateBetween completes partial dates with the
    // first month or day, reads 13/2/1997 as day, month, year, and ignores a time of day.
    // TimeBetween wants hours, minutes and seconds, and takes 24:00:00 for no time. NumBetween
    // allows blanks around the number, a sign and decimals, but no exponent or thousands
    // separator. A value or bound that cannot be read gives "0", as does a reversed range.
    Expect_All(*this,
               {
                   {"PatientsCount", " 6"},
                   {"LookFor(\"Smithson\", \"Smith\")", "1"},
                   {"LookFor(\"Smithson\", \"smith\")", "0"},
                   {"LookFor(\"Ann\", \"\")", "1"},
                   {"LookFor(\"\", \"\")", "0"},
                   {"LookFor(\"\", \"a\")", "0"},
                   {"DateBetween(\"1985\", \"1985/01/01\", \"1985/12/31\")", "1"},
                   {"DateBetween(\"85\", \"1985/01/01\", \"1985/01/01\")", "1"},
                   {"DateBetween(\"3/1990\", \"1990/03/01\", \"1990/03/01\")", "1"},
                   {"DateBetween(\"1/1/1997\", \"1997/01/01\", \"1/1/1997\")", "1"},
                   {"DateBetween(\"13/2/1997\", \"1997/02/13\", \"1997/02/13\")", "1"},
                   {"DateBetween(\"2024/03/05 18:00:00\", \"2024/03/05\", \"2024/03/05\")", "1"},
                   {"DateBetween(\"2024/02/01\", \"2024/02/01\", \"2024/02/01\")", "1"},
                   {"DateBetween(\"\", \"1985/01/01\", \"1985/12/31\")", "0"},
                   {"DateBetween(\"x\", \"1985/01/01\", \"1985/12/31\")", "0"},
                   {"DateBetween(\"1985/06/01\", \"\", \"1985/12/31\")", "0"},
                   {"TimeBetween(\"10:00:00\", \"08:00:00\", \"12:00:00\")", "1"},
                   {"TimeBetween(\"12:00:00\", \"12:00:00\", \"12:00:00\")", "1"},
                   {"TimeBetween(\"12:00:01\", \"08:00:00\", \"12:00:00\")", "0"},
                   {"TimeBetween(\"10:00:00\", \"12:00:00\", \"08:00:00\")", "0"},
                   {"TimeBetween(\"\", \"00:00:00\", \"23:59:59\")", "0"},
                   {"TimeBetween(\"24:00:00\", \"00:00:00\", \"23:59:59\")", "0"},
                   {"TimeBetween(\"10:00\", \"00:00:00\", \"23:59:59\")", "0"},
                   {"NumBetween(5, 5, 5)", "1"},
                   {"NumBetween(\" 7 \", \"5\", \"9\")", "1"},
                   {"NumBetween(\"-7.25\", -8, -7)", "1"},
                   {"NumBetween(\"\", 0, 10)", "0"},
                   {"NumBetween(\"abc\", 0, 10)", "0"},
                   {"NumBetween(\"1e2\", 0, 1000)", "0"},
                   {"NumBetween(\"1,000\", 0, 5000)", "0"},
                   {"NumBetween(5, 9, 2)", "0"},
                   {"NumBetween(5, \"\", 9)", "0"},
                   {"Base64_Decode_String_Local(\"U21pdGgg\")", "Smith"},
                   {"Base64_Decode_String_Local(\"\")", ""},
                   {"Base64_Decode_String_Local(\"!!\")", ""},
               });
    // AddToResults takes the patient number, the list keeps the slot.
    EXPECT_EQ(Eval("AddToResults(1) & AddToResults(\"6\")"), "");
    // Patients 1 and 6 are kept as slots 0 and 5. The array is cut to ListCount, so only the
    // entries in use are compared.
    EXPECT_EQ(Found.ListArray().mid(0, Found.ListCount()), QStringList({"0", "5"}));
}

// A patient number or visit choice that designates nothing gives the empty text (and
// DealFinished "0"), never a failure.
TEST_F(Predicates, Numbers_That_Designate_No_Patient) {
    // Every operation that takes nothing but a patient number; they share one rule for a bad one,
    // so they are tested in one loop.
    const char* const one_argument[] = {
        "PatientFirstName", "PatientSecondName", "PatientName",        "PatientNickName",
        "PatientMobile",    "PatientMobileNote", "PatientTelephone",   "PatientTelephoneNote",
        "PatientEmail",     "PatientWork",       "PatientAdress",      "PatientNote",
        "PatientGender",    "PatientBirthday",   "PatientDateOfBirth", "PatientAge",
        "DealTotal",        "DealRest",          "DealPaid",           "AttchCount",
        "PatientWeight",    "PatientTall",       "VisitsCount",        "DealFinished"};
    // With six patients, 0 and 7 lie just outside on either side. 2.5 must not be rounded to a
    // patient, nor True be taken for a number. The last value is a text that reads like the end of
    // the call and a second statement; it must stay a plain argument.
    const char* const bad_pi[] = {
        "\"\"", "unset", "\"abc\"", "0", "7", "-1", "2.5", "True", "\"1) : AddToResults(1\""};
    for (const char* name : one_argument) {
        // DealFinished is the exception because its answer is always "1" or "0".
        const QString expected = QString(name) == "DealFinished" ? "0" : "";
        for (const char* pi : bad_pi)
            EXPECT_EQ(Eval(QString("%1(%2)").arg(name, pi)), expected) << name << " " << pi;
    }
    for (const char* name : {"VisitDate", "AppDate", "VisitTime", "AppTime", "VisitPay"}) {
        // The choice is 0, any visit, so the bad patient number alone accounts for the empty
        // answer.
        for (const char* pi : bad_pi)
            EXPECT_EQ(Eval(QString("%1(%2, 0, \"0\", \"99999\")").arg(name, pi)), "")
                << name << " " << pi;
        // Patient 1 is valid here, so the choice is at fault. One that is no number gives the
        // empty text, while a number outside the list, such as -1, gives "0".
        for (const char* choice : {"\"\"", "unset", "\"x\""})
            EXPECT_EQ(Eval(QString("%1(1, %2, \"0\", \"99999\")").arg(name, choice)), "")
                << name << " " << choice;
        // Numeric choices outside the list test nothing.
        EXPECT_EQ(Eval(QString("%1(1, -1, \"0\", \"99999\")").arg(name)), "0") << name;
    }
    for (const char* name : {"VisitDuration", "VisitPayNote", "VisitNote"}) {
        // These take a visit index from 0 rather than a choice from the list, and 0 exists for
        // patient 1, so again only the patient number is wrong.
        for (const char* pi : bad_pi)
            EXPECT_EQ(Eval(QString("%1(%2, 0)").arg(name, pi)), "") << name << " " << pi;
        EXPECT_EQ(Eval(QString("%1(1, \"\")").arg(name)), "") << name;
        EXPECT_EQ(Eval(QString("%1(1, \"a\")").arg(name)), "") << name;
    }
    // Nothing was added to the results: the AddToResults inside the last bad value was not run by
    // any of the operations.
    EXPECT_EQ(Found.ListCount(), 0);
}
