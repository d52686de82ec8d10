#include "core/module_fun_helpers.h"
#include "diary/module_diary.h"
#include "diary_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace D = Module_Diary;

namespace {
const QString Day = "2024/05/10";

class Day_List : public Diary_Test {
  protected:
    Day_List() {
        // A: an earlier visit set the appointment it kept today.
        Add("9001", "Amal", {{"2024/05/01", "10", Day, ""}, {Day, "100", "", ""}}, "Amo");
        // B: two visits on the day, the first counts.
        Add("9002", "Badr",
            {{"2024/05/02", "", "", ""}, {Day, "50.5", "", ""}, {Day, "7", "", ""}});
        // C: first visit today, with an appointment for today set at it as well.
        const int c = Add("9003", "Cala", {{Day, "0", Day, ""}});
        Proc(c, 0, "A", "16");
        Proc(c, 0, "B", "");
        // E: only an appointment; F: a visit on another day.
        Add("9005", "Emad", {{"2024/05/03", "30", Day, "bring x-ray\r\nfasting"}});
        Add("9006", "Fadi", {{"2024/05/04", "30", "2024/05/11", "later"}});
    }
};

QStringList PINs(const D::Day_List& l) {
    QStringList out;
    for (const D::Day_Item& it : l.Items) out << it.PIN;
    return out;
}
}  // namespace

TEST_F(Day_List, Visits_First_Then_Appointments_With_Marks_And_Total) {
    const D::Day_List l = D::Build_Day_List(Day);
    ASSERT_EQ(PINs(l), (QStringList{"9001", "9002", "9003", "9005"}));
    const D::Day_Item &a = l.Items[0], &b = l.Items[1], &c = l.Items[2], &e = l.Items[3];
    EXPECT_TRUE(a.Visit);
    EXPECT_EQ(a.Visit_Index, 1);  // the visit beats the appointment
    EXPECT_EQ(a.Item_Mark, D::Mark::On_Time);
    EXPECT_EQ(D::Mark_Picture(a.Item_Mark), "16_time");
    EXPECT_EQ(a.Nick_Name, "Amo");
    EXPECT_EQ(b.Visit_Index, 1);  // the lower visit index
    EXPECT_EQ(b.Pay, "50.5");
    EXPECT_EQ(b.Item_Mark, D::Mark::None);
    EXPECT_EQ(c.Item_Mark, D::Mark::First_Visit);  // replaces the on-time mark
    EXPECT_EQ(D::Mark_Text(c.Item_Mark),
              "This symbol means that this is the patient's first visit.");
    EXPECT_EQ(c.Proc, "A.16, B");
    EXPECT_EQ(D::Pay_Text(c), "");  // paid "0"
    EXPECT_EQ(D::Pay_Text(b), Module_Fun::Format_Money(QStringLiteral("50.5")));
    EXPECT_FALSE(e.Visit);
    EXPECT_EQ(e.Proc, "bring x-ray fasting");
    EXPECT_EQ(e.Pay, "30");
    EXPECT_EQ(D::Pay_Text(e), "30");  // raw, not counted
    EXPECT_EQ(l.Total.Text(), "150.5");
    EXPECT_EQ(l.Proc_Title, "procedures");
    // The places inside the strip.
    EXPECT_EQ(D::Proc_Top(a, 0), 12);
    EXPECT_EQ(D::Proc_Top(e, 3), 0);
}

TEST_F(Day_List, A_Day_Of_Appointments_Only) {
    Add("9007", "Gala", {{"2024/05/05", "0", "2024/05/11", "a\nb"}});
    // A note copied from a web page keeps to the row as well.
    Add("9008", "Hala", {{"2024/05/05", "0", "2024/05/11", "c\u2028d\u0085e\u2029f"}});
    const D::Day_List l = D::Build_Day_List("2024/05/11");
    ASSERT_EQ(PINs(l), (QStringList{"9006", "9007", "9008"}));
    EXPECT_EQ(l.Items[2].Proc, "c d e f");
    EXPECT_EQ(l.Proc_Title, "Notes");
    EXPECT_EQ(l.Total.Text(), "0");
    EXPECT_EQ(D::Pay_Text(l.Items[1]), "0");  // the raw amount, also "0"
    EXPECT_EQ(l.Items[1].Proc, "a b");
    EXPECT_EQ(D::Proc_Top(l.Items[0], 0), 12);
    EXPECT_EQ(D::Proc_Top(l.Items[1], 1), 0);
    EXPECT_TRUE(D::Build_Day_List("2024/05/12").Items.empty());
}

TEST_F(Day_List, Bad_Payments_And_Dates) {
    Module_Profile::Erase_Patient_Array();
    Add("9101", "Pay1", {{Day, "", "", ""}});
    Add("9102", "Pay2", {{Day, "abc", "", ""}});
    Add("9103", "Pay3", {{Day, "75kg", "", ""}});
    Add("9104", "Pay4", {{Day, "0.25", "", ""}});
    // Stored unpadded: found by the normalised comparison, first visit included.
    Add("9105", "Short", {{"2024/1/5", "5", "", ""}});
    Add("9106", "Next", {{"2023/12/1", "5", "2024/1/5", ""}});
    Add("9107", "Bad", {{"31/02/2024", "5", "", ""}});
    const D::Day_List l = D::Build_Day_List(Day);
    ASSERT_EQ(l.Items.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(D::Pay_Text(l.Items[size_t(i)]), "");
    EXPECT_EQ(l.Total.Text(), "0.25");
    const D::Day_List jan = D::Build_Day_List("2024/01/05");
    ASSERT_EQ(PINs(jan), (QStringList{"9105", "9106"}));
    EXPECT_EQ(jan.Items[0].Item_Mark, D::Mark::First_Visit);
    EXPECT_FALSE(jan.Items[1].Visit);
    for (const char* none : {"", "31/02/2024", "nothing"})
        EXPECT_TRUE(D::Build_Day_List(none).Items.empty()) << none;
    // An emptied table lists nothing.
    Module_Profile::Erase_Patient_Array();
    EXPECT_TRUE(D::Build_Day_List(Day).Items.empty());
}

TEST_F(Day_List, Record_Lookups_Of_A_Day) {
    const int a = Add("9201", "Look",
                      {{"2024/5/10", "", "2024/05/12", ""}, {"2024/05/12", "", "2024/5/12", ""}});
    const Class_Patient_Info& r = Patient(a);
    EXPECT_EQ(r.Has_Visit_In_Date_Index("2024/05/10"), 0);
    EXPECT_EQ(r.Has_Visit_In_Date_Index("2024/5/12"), 1);
    EXPECT_EQ(r.Has_Visit_In_Date_Index(""), -1);
    EXPECT_EQ(r.Has_App_In_Date_without_Visit_Index("2024/05/12"), 0);
    // A visit dated on the day hides its appointments from this one.
    EXPECT_EQ(r.Has_App_In_Date_with_Visit_Index("2024/05/12"), -1);
    EXPECT_EQ(r.Has_App_In_Date_with_Visit_Index("2024/05/13"), -1);
    EXPECT_EQ(r.Has_App_In_Date_without_Visit_Index(""), -1);
}

TEST(Day_List_Places, Scroll_Range_From_Twelve_Items) {
    EXPECT_EQ(D::Strip_Height(11), 539);
    EXPECT_EQ(D::Scroll_Max(11, 577), 0);
    EXPECT_EQ(D::Strip_Height(12), 588);
    EXPECT_EQ(D::Scroll_Max(12, 577), 11);
    EXPECT_EQ(D::Item_Top(3), 147);
}
