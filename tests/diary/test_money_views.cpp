// One patient's money seen side by side in every window that shows it: the agreement
// editor's check and net, the file panel's row and totals, the payers overview, the visit
// editor's payment check, the diary's day list, the report and the automatic-message
// placeholders.
#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "diary/module_diary.h"
#include "diary/module_report.h"
#include "diary_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_file/profile_panels.h"
#include "qt_print.h"
#include "visits/module_deals.h"
#include "visits/module_payers.h"
#include "visits/visit_draft.h"

namespace {

const QString Day = QStringLiteral("2024/05/10");

class Money_Views : public Diary_Test {
  protected:
    Money_Views() {
        State().Settings.currency = "$";
        State().User.currency_format = "###,###";
        State().User.currency_space = "1";
    }
    static QString M(const QString& whole) { return Module_Fun::Format_Money(whole); }

    // A payer (so the overview lists him) with agreements at these prices and discounts
    // and visits on Day paying these amounts.
    int Patient_With(const QString& pin, const QList<QPair<QString, QString>>& deals,
                     const QStringList& pays) {
        std::vector<Visit> visits;
        for (const QString& pay : pays) visits.push_back({Day, pay, "", ""});
        const int p = Add(pin, "P" + pin, visits);
        Class_Patient_Info& r = Patient(p);
        r.Patient_Deal_Payer = "payer";
        int n = 0;
        for (const auto& [price, discount] : deals)
            EXPECT_TRUE(r.Add_New_Deal(pin + "d" + QString::number(n++), "Crown", "11", Day, "",
                                       price, discount, ""));
        return p;
    }

    Module_Payers::Payer_Details Overview(const QString& pin) {
        for (const Module_Payers::Payer_Row& row : Module_Payers::Payer_Rows())
            if (row.Key == pin) return Module_Payers::Details(row);
        ADD_FAILURE() << "no payer " << pin;
        return {};
    }

    // The figures of the views that sum one patient's agreements.
    void Expect_Deal_Views(int p, const QString& pin, const QString& whole, const QString& why) {
        const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(Patient(p));
        const QString net =
            whole == "0" ? "All paid " + M(whole) : "Net: " + M(whole) + ", Rest: " + M(whole);
        EXPECT_EQ(t.Net_Rest, net) << why;
        EXPECT_EQ(Overview(pin).Due.Text(), whole) << why;
        EXPECT_EQ(Module_Fun::Fill_Template("%TotalDeal%", p, -1), whole) << why;
    }
};

}  // namespace

TEST_F(Money_Views, Every_View_Reads_A_Money_Text_Alike) {
    struct Case {
        QString text;
        bool number;  // accepted by the editors' checks
        QString whole;
    } cases[] = {
        {"150", true, "150"},
        {" 150 ", true, "150"},
        {"1,000", false, "0"},
        {"1e2", false, "0"},
        {"-1e1%", false, "0"},
        {"2.5000000001", true, "3"},
        {"1.4999999999", true, "1"},
        {"0.25000000004", true, "0"},
        {"1e30", false, "0"},
        {"1e400", false, "0"},
        {"abc", false, "0"},
        {"12.3.4", false, "0"},
        {"-", false, "0"},
        {"%", false, "0"},
        {QString(100, QLatin1Char('9')), true, QString(100, QLatin1Char('9'))},
        {QString(400, QLatin1Char('9')), false, "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString why = "\"" + c.text + "\"";
        // The agreement editor: its check and the net beside the price.
        QString price = c.text, discount;
        EXPECT_EQ(Module_Deals::Check_Values(price, discount) == Module_Deals::Check::Ok, c.number)
            << why;
        EXPECT_EQ(Module_Deals::Net_Text(c.text, ""), c.whole) << why;
        // The visit editor's payment check.
        Visit_Editor::Visit_Values v;
        v.Date = Day;
        v.Pay = c.text;
        EXPECT_EQ(Visit_Editor::Check_Values(v) == Visit_Editor::Save_Check::Ok, c.number) << why;

        // Stored as written elsewhere: an agreement at that price, a visit paying it.
        Module_Profile::Erase_Patient_Array();
        const QString pin = QString::number(9400 + n++);
        const int p = Patient_With(pin, {{c.text, "0"}}, {c.text});
        const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(Patient(p));
        ASSERT_EQ(t.Proc_Lines.size(), 1) << why;
        EXPECT_EQ(t.Proc_Lines[0], "Crown.11 (" + M(c.whole) + ") ") << why;
        // Paid as much as agreed: every figure is one and the same.
        EXPECT_EQ(t.Net_Rest, "All paid " + M(c.whole)) << why;
        const Module_Payers::Payer_Details o = Overview(pin);
        EXPECT_EQ(o.Due.Text(), c.whole) << why;
        EXPECT_EQ(o.Paid.Text(), c.whole) << why;
        EXPECT_EQ(o.Remain.Text(), "0") << why;
        EXPECT_EQ(Module_Fun::Fill_Template("%TotalDeal% %Payment% %Rest%", p, -1),
                  c.whole + " " + c.whole + " 0")
            << why;

        const Module_Diary::Day_List list = Module_Diary::Build_Day_List(Day);
        ASSERT_EQ(list.Items.size(), 1u) << why;
        EXPECT_EQ(Module_Fun::Format_Money(list.Total), M(c.whole)) << why;
        // A stored "0" (what a text that is no number reads as) shows an empty cell.
        EXPECT_EQ(Module_Diary::Pay_Text(list.Items[0]), c.number ? M(c.whole) : "") << why;
        const Module_Report::Report report = Module_Report::Build_Report(Day, Day);
        ASSERT_EQ(report.Days.size(), 1u) << why;
        EXPECT_EQ(report.Days[0].Income.Text(), c.whole) << why;
        EXPECT_EQ(report.Income.Text(), c.whole) << why;
    }
}

TEST_F(Money_Views, Small_Parts_Add_Up_Before_Rounding) {
    // Two agreements and two payments of 0.25000000004: nothing is cut at nine decimals,
    // so the 0.50000000008 they make is shown as 1 wherever the sum is rounded once.
    const int p =
        Patient_With("9501", {{"0.25000000004", ""}, {"0.25000000004", ""}}, {"0.25000000004"});
    Patient(p).Set_Visit_Pay(Patient(p).Add_Visit(), "0.25000000004");
    const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(Patient(p));
    EXPECT_EQ(t.Proc_Lines[0], "Crown.11 (" + M("0") + ") ");
    EXPECT_EQ(t.Net_Rest, "All paid " + M("1"));
    const Module_Payers::Payer_Details o = Overview("9501");
    EXPECT_EQ(o.Due.Text(), "1");
    EXPECT_EQ(o.Paid.Text(), "1");
    EXPECT_EQ(Module_Fun::Fill_Template("%TotalDeal% %Payment%", p, -1), "1 1");

    // The same two payments by two patients on one day: the diary's total is exact...
    Add("9502", "Other", {{Day, "0.25000000004", "", ""}});
    const Module_Diary::Day_List list = Module_Diary::Build_Day_List(Day);
    EXPECT_EQ(list.Total.Text(), "0.50000000008");
    EXPECT_EQ(Module_Fun::Format_Money(list.Total), M("1"));
    // ...while the report makes the day's sum whole after each payment: 0, then 0 again.
    EXPECT_EQ(Module_Report::Build_Report(Day, Day).Days[0].Income.Text(), "0");
}

TEST_F(Money_Views, Half_Values_Go_To_The_Even_Neighbour_Everywhere) {
    const int p = Patient_With("9601", {{"105", "-10%"}}, {"2.5"});
    const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(Patient(p));
    EXPECT_EQ(t.Proc_Lines[0], "Crown.11 (" + M("94") + ") ");
    EXPECT_EQ(t.Net_Rest, "Net: " + M("94") + ", Rest: " + M("92"));
    EXPECT_EQ(t.Payed, M("2") + " payed");
    const Module_Payers::Payer_Details o = Overview("9601");
    EXPECT_EQ(o.Due.Text(), "94");
    EXPECT_EQ(o.Paid.Text(), "2");
    EXPECT_EQ(o.Remain.Text(), "92");
    EXPECT_EQ(Module_Deals::Net_Text("105", "-10%"), "94");
    EXPECT_EQ(Module_Fun::Fill_Template("%TotalDeal% %Payment% %Rest%", p, -1), "94 2 92");
    const Module_Diary::Day_List list = Module_Diary::Build_Day_List(Day);
    EXPECT_EQ(Module_Diary::Pay_Text(list.Items[0]), M("2"));
    EXPECT_EQ(Module_Fun::Format_Money(list.Total), M("2"));
    EXPECT_EQ(Module_Report::Build_Report(Day, Day).Days[0].Income.Text(), "2");

    // The report's own cases: two visits paying 0.5 on a day give 0, one of 1.5 gives 2.
    Module_Profile::Erase_Patient_Array();
    Add("9602", "Half", {{Day, "0.5", "", ""}});
    Add("9603", "Half", {{Day, "0.5", "", ""}});
    Add("9604", "More", {{"2024/05/11", "1.5", "", ""}});
    const Module_Report::Report r = Module_Report::Build_Report(Day, "2024/05/11");
    ASSERT_EQ(r.Days.size(), 2u);
    EXPECT_EQ(r.Days[0].Income.Text(), "0");
    EXPECT_EQ(r.Days[1].Income.Text(), "2");
    EXPECT_EQ(r.Income.Text(), "2");
}

TEST_F(Money_Views, Discounts_Read_As_The_Net_Reads_Them) {
    // "1,000%" is no percentage: the editor's net, the row and the total agree on 200.
    const int p = Patient_With("9701", {{"200", "1,000%"}}, {});
    EXPECT_EQ(Module_Deals::Net_Text("200", "1,000%"), "200");
    EXPECT_EQ(Profile_Panels::Deals(Patient(p)).Proc_Lines[0], "Crown.11 (" + M("200") + ") ");
    Expect_Deal_Views(p, "9701", "200", "1,000%");

    // A total discount that is no number is named as none and changes no figure.
    struct Total {
        const char* discount;
        const char* line;  // "" for "No total discount or tax"
        const char* net;
    } totals[] = {
        {"-1,000", "", "200"},
        {"-1e1%", "", "200"},
        {"5%%", "", "200"},
        {"-10%", "Total: 200 $, Discount: -10%", "180"},
        {"-50", "Total: 200 $, Discount: -50 $", "150"},
        {"0%", "Total: 200 $, Tax: 0%", "200"},
        {"2.5", "Total: 200 $, Tax: 2.5 $", "202"},
    };
    for (const Total& c : totals) {
        Patient(p).Patient_Deal_Discount_Total = c.discount;
        const Profile_Panels::Deal_Texts t = Profile_Panels::Deals(Patient(p));
        const QString line = *c.line ? QString(c.line) : QString("No total discount or tax");
        EXPECT_EQ(t.Total_Discount, line) << c.discount;
        EXPECT_EQ(t.Net_Rest, "Net: " + M(c.net) + ", Rest: " + M(c.net)) << c.discount;
    }
}
