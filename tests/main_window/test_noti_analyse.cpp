/*
 * Checks the scan that turns patient records into two notifications, laboratory work and patients
 * to call, and the separate scan that raises one notification for unseen server notes. A case
 * builds a Temp_Data_Root, fills the settings and patient table through the helpers, runs
 * Noti_Analyse_DB or Noti_Add_Server_Notes, and then reads the lists of Noti(). Settings, patients
 * and notifications are shared global state, and the expected counts hold only if a case starts
 * with none left over, so the root comes first, inside the loop where a test has a table of cases.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "core/app_state.h"
#include "main_window/module_noti.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "temp_data_root.h"
#include "time_zone.h"

using namespace Module_Noti;

namespace {

// Counts from the current date, as Noti_Analyse_DB() does when called without a day. A negative
// argument gives a future date: Days_Ago(-3) is three days ahead.
QString Days_Ago(int days) {
    return QDate::currentDate().addDays(-days).toString("yyyy/MM/dd");
}

// A catalogue of three procedures, two of them with laboratory work.
void Put_Catalogue() {
    // The name and laboratory lists are matched by index, so both are cleared and then filled in
    // step; "1" marks a procedure with laboratory work.
    Practice_Settings& s = State().Settings;
    s.Proc_Name_List.Clear();
    s.Proc_LAB_List.Clear();
    // The first element names std::pair so that the type of the braced list can be deduced; the
    // other two convert to it.
    for (const auto& [name, lab] : {std::pair{"Crown", "1"}, {"Filling", "0"}, {"Bridge", "1"}}) {
        ASSERT_TRUE(s.Proc_Name_List.AddItem(name));
        ASSERT_TRUE(s.Proc_LAB_List.AddItem(lab));
    }
}

// Returns a reference to the table's own record, so later writes change what the scan reads. The
// tests finish with one patient before adding the next slot, and so do not depend on the reference
// surviving that. An empty surname is allowed.
Class_Patient_Info& Add_Patient(const QString& first, const QString& sur = QString()) {
    Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    r.Patient_PIN = QString::number(6000 + Module_Profile::Patient_Count());
    r.Patient_ID_First_Name = first;
    r.Patient_ID_Sur_Name = sur;
    return r;
}

// Returns the visit's index, which Add_Proc needs. The default empty status means the patient is
// not on call.
int Add_Visit(Class_Patient_Info& r, const QString& date, const QString& oncall_status = {}) {
    const int v = r.Add_Visit();
    r.Set_Visit_Date(v, date);
    r.Set_Visit_Next_OnCall_Status(v, oncall_status);
    return v;
}

// Only the name and the sent and received dates matter to the scan tests; the other fields stay
// blank. It returns void because ASSERT_TRUE needs that, and a failure leaves this helper only,
// not the calling test.
void Add_Proc(Class_Patient_Info& r, int visit, const QString& name, const QString& sent,
              const QString& received = {}) {
    ASSERT_TRUE(r.Add_Visit_Proc(visit, name, "", "", sent, received, "", "", "", "", "", "", "",
                                 "", "", ""));
}

// The texts of the entries of a key, in list order.
QStringList Texts_Of(int key) {
    QStringList texts;
    const Noti_State& n = Noti();
    // The lists are parallel: index i gives the key, text, kind, icon, colour and parameter of one
    // entry. Keys are held as text, so the number is converted before comparing.
    for (int i = 0; i < Noti_Count(); ++i)
        if (n.Noti_Key.List(i) == QString::number(key)) texts << n.Noti_Text.List(i);
    return texts;
}

}  // namespace

TEST(Noti_Analyse, Laboratory_Lines_By_Catalogue_And_Day_Count) {
    // An unsent procedure is listed as "Must send" only if the catalogue marks it as laboratory
    // work, in the catalogue's spelling and even when a received date exists. A sent one is listed
    // once its age reaches Late_Days and nothing was received, whether or not the catalogue knows
    // it: at a setting of 7, 7 days is listed and 6 is not. The two texts space the name
    // differently, and the comparison is exact.
    const struct {
        const char* What;
        QString Proc, Sent, Received;
        int Late_Days;
        QString Expected;  // the laboratory entry's text, "" for none
    } cases[] = {
        {"sent exactly the days ago", "Crown", Days_Ago(7), "", 7,
         " Crown: Ann Lee: Since 7 days. "},
        {"one day less", "Crown", Days_Ago(6), "", 7, ""},
        {"a shorter setting", "Crown", Days_Ago(3), "", 3, " Crown: Ann Lee: Since 3 days. "},
        {"the time of day plays no part", "Crown", Days_Ago(7) + " 23:59:00", "", 7,
         " Crown: Ann Lee: Since 7 days. "},
        {"sent in the future", "Crown", Days_Ago(-3), "", 7, ""},
        {"received back", "Crown", Days_Ago(10), Days_Ago(2), 7, ""},
        {"a sent date that is no date", "Implant", "soon", "", 7, ""},
        {"not sent, the catalogue's spelling", "cROWN", "", "", 7, "Crown:  Ann Lee: Must send. "},
        {"received without being sent", "Bridge", "", Days_Ago(1), 7,
         "Bridge:  Ann Lee: Must send. "},
        {"no laboratory work", "Filling", "", "", 7, ""},
        {"not in the catalogue, not sent", "Implant", "", "", 7, ""},
        {"not in the catalogue, overdue", "Implant", Days_Ago(8), "", 7,
         " Implant: Ann Lee: Since 8 days. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Temp_Data_Root root;
        Put_Catalogue();
        State().User.Noti_Proc_Late_Days = c.Late_Days;
        Class_Patient_Info& r = Add_Patient("Ann", "Lee");
        // The visit is 30 days old but has no on-call status, so no call entry can add to the
        // count.
        Add_Proc(r, Add_Visit(r, Days_Ago(30)), c.Proc, c.Sent, c.Received);
        Noti_Analyse_DB();
        if (c.Expected.isEmpty()) {
            EXPECT_EQ(Noti_Count(), 0);
            continue;
        }
        ASSERT_EQ(Noti_Count(), 1);
        const Noti_State& n = Noti();
        EXPECT_EQ(n.Noti_Text.List(0), c.Expected);
        // Laboratory and call entries share key 4; the kind tells them apart, "8" for laboratory
        // and "0" for calls.
        EXPECT_EQ(n.Noti_Key.List(0), "4");
        EXPECT_EQ(n.Noti_Kind.List(0), "8");
        EXPECT_EQ(n.Noti_Icon.List(0), "alert_small");
        EXPECT_EQ(n.Noti_Color.List(0), "0");
        EXPECT_EQ(n.Noti_Param.List(0), "");
    }
}

TEST(Noti_Analyse, Call_List_By_Status_And_Days) {
    // Statuses "0" and "2" put a visit on the list, while "1" and an empty status keep it off
    // however old it is. The limit is inclusive, so 7 days at a setting of 7 is listed.
    const struct {
        const char* What;
        QString Status, Date;
        int Days;
        bool Listed;
    } cases[] = {
        {"not contacted, exactly the days ago", "0", Days_Ago(7), 7, true},
        {"failed to connect", "2", Days_Ago(40), 7, true},
        {"contacted", "1", Days_Ago(40), 7, false},
        {"not on call", "", Days_Ago(40), 7, false},
        {"one day less", "0", Days_Ago(6), 7, false},
        {"a visit in the future", "0", Days_Ago(-2), 7, false},
        {"a visit date that is no date", "0", "later", 7, false},
        {"a longer setting", "0", Days_Ago(10), 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Temp_Data_Root root;
        State().User.Noti_Visit_Oncall_Days = c.Days;
        Class_Patient_Info& r = Add_Patient("Ann", "Lee");
        (void)Add_Visit(r, c.Date, c.Status);  // no procedures: the visit still counts
        Noti_Analyse_DB();
        if (!c.Listed) {
            EXPECT_EQ(Noti_Count(), 0);
            continue;
        }
        ASSERT_EQ(Noti_Count(), 1);
        const Noti_State& n = Noti();
        // Worked out from the row's date, so that one expected text serves both listed rows, 7 and
        // 40 days.
        const qint64 days = QDate::fromString(c.Date, "yyyy/MM/dd").daysTo(QDate::currentDate());
        EXPECT_EQ(n.Noti_Text.List(0), QString(" Don't forget to contact: \r\n Ann Lee: Last visit "
                                               "since %1 days. ")
                                           .arg(days));
        EXPECT_EQ(n.Noti_Kind.List(0), "0");
        EXPECT_EQ(n.Noti_Icon.List(0), "32_phone");
    }
}

TEST(Noti_Analyse, Scan_Order_Two_Entries_And_Opening_The_Laboratory_One_Removes_Both) {
    Temp_Data_Root root;
    Put_Catalogue();
    // An entry under another key, which must keep its place at the front through both scans and
    // the opening below.
    Noti_Add(6, "from the service", "msg_info", "0", "7", "", false);
    Class_Patient_Info& ann = Add_Patient("Ann", "Lee");
    // The day limits are not set in this test, so the ones in place must be met by visits of 10
    // and 8 days and an order of 9 days.
    int v = Add_Visit(ann, Days_Ago(10), "0");
    Add_Proc(ann, v, "Crown", "");
    Add_Proc(ann, v, "Implant", Days_Ago(9));
    v = Add_Visit(ann, Days_Ago(8), "2");
    Add_Proc(ann, v, "Bridge", "");
    (void)Module_Profile::Add_Patient_Slot();  // a slot not reached yet
    Class_Patient_Info& bob = Add_Patient("Bob");
    // Status "1" keeps Bob off the call list despite the 40 days. His overdue line keeps the
    // procedure's own spelling, "crown", unlike a "Must send" line.
    Add_Proc(bob, Add_Visit(bob, Days_Ago(40), "1"), "crown", Days_Ago(30));

    Noti_Analyse_DB();
    ASSERT_EQ(Noti_Count(), 3);
    const Noti_State& n = Noti();
    EXPECT_EQ(n.Noti_Key.List(0), "6");
    // All "Must send" lines come before the overdue ones, so Bridge precedes Implant although it
    // belongs to a later visit. Within each group the lines follow table order, joined by "\r\n"
    // with none at the end.
    EXPECT_EQ(n.Noti_Text.List(1),
              "Crown:  Ann Lee: Must send. \r\nBridge:  Ann Lee: Must send. \r\n"
              " Implant: Ann Lee: Since 9 days. \r\n crown: Bob: Since 30 days. ");
    EXPECT_EQ(n.Noti_Kind.List(1), "8");
    EXPECT_EQ(n.Noti_Text.List(2),
              " Don't forget to contact: \r\n Ann Lee: Last visit since 10 days. \r\n"
              " Ann Lee: Last visit since 8 days. ");
    EXPECT_EQ(n.Noti_Kind.List(2), "0");

    // A second run replaces its own entries.
    const QString lab_id = n.Noti_ID.List(1);
    Noti_Analyse_DB();
    ASSERT_EQ(Noti_Count(), 3);
    // The texts are the same after the second run, so the changed ID is what shows that the entry
    // was replaced and not kept.
    EXPECT_NE(n.Noti_ID.List(1), lab_id);

    // Opening the laboratory entry withdraws everything under key 4, the call entry included.
    EXPECT_EQ(Noti_Open(n.Noti_ID.List(1)), Noti_Action::Lab_Orders);
    EXPECT_EQ(Texts_Of(4), QStringList());
    EXPECT_EQ(Texts_Of(6), QStringList{"from the service"});
}

// A visit and a laboratory order of a day whose clocks go forward at 00:00 (Africa/Cairo,
// 2023/04/28) are counted as those of the day after are.
TEST(Noti_Analyse, A_Day_Without_Midnight_Counts) {
    Temp_Data_Root root;
    Time_Zone cairo("Africa/Cairo");
    // Without these three checks the test could pass on a day that has a midnight and prove
    // nothing. The 29th is the ordinary day to compare with.
    ASSERT_TRUE(cairo.In_Force());
    ASSERT_TRUE(Skips_Midnight(QDate(2023, 4, 28)));
    ASSERT_FALSE(Skips_Midnight(QDate(2023, 4, 29)));
    Put_Catalogue();
    State().User.Noti_Visit_Oncall_Days = 7;
    State().User.Noti_Proc_Late_Days = 7;
    Class_Patient_Info& ann = Add_Patient("Ann", "Lee");
    Add_Proc(ann, Add_Visit(ann, "2023/04/28", "0"), "Crown", "2023/04/28");
    Class_Patient_Info& bob = Add_Patient("Bob");
    Add_Proc(bob, Add_Visit(bob, "2023/04/29", "2"), "Crown", "2023/04/29");

    // A fixed day makes the counts constant: from 28 April to 10 May is 12 days, from 29 April 11.
    // Losing the day without midnight would drop Ann's lines or change her number.
    Noti_Analyse_DB(QDate(2023, 5, 10));
    EXPECT_EQ(Texts_Of(4), (QStringList{" Crown: Ann Lee: Since 12 days. \r\n"
                                        " Crown: Bob: Since 11 days. ",
                                        " Don't forget to contact: \r\n"
                                        " Ann Lee: Last visit since 12 days. \r\n"
                                        " Bob: Last visit since 11 days. "}));
}

TEST(Noti_Analyse, Switches_Choose_The_Parts_And_Off_Only_Withdraws) {
    const QString send = "Crown:  Ann Lee: Must send. ";
    const QString late = " Bridge: Ann Lee: Since 9 days. ";
    const QString call = " Don't forget to contact: \r\n Ann Lee: Last visit since 9 days. ";
    // With sending off, the laboratory text starts directly with the overdue line, without a
    // leading line break. With both laboratory switches off there is no such entry at all.
    const struct {
        bool Send, Late, Call;
        QStringList Expected;
    } cases[] = {
        {true, true, true, {send + "\r\n" + late, call}},
        {false, true, true, {late, call}},
        {true, false, false, {send}},
        {false, false, true, {call}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Send << c.Late << c.Call);
        Temp_Data_Root root;
        Put_Catalogue();
        Current_User& u = State().User;
        u.Noti_Proc_Send_Enabled = c.Send;
        u.Noti_Proc_Late_Enabled = c.Late;
        u.Noti_Visit_Oncall_Enabled = c.Call;
        // Two earlier entries under key 4 must go in every row, even with all switches off, while
        // the one under key 5 must stay.
        Noti_Add(4, "old laboratory", "alert_small", "0", "8", "", false);
        Noti_Add(4, "old calls", "32_phone", "0", "0", "", true);
        Noti_Add(5, "update", "update", "0", "6", "https://example.org/", false);
        Class_Patient_Info& r = Add_Patient("Ann", "Lee");
        const int v = Add_Visit(r, Days_Ago(9), "0");
        Add_Proc(r, v, "Crown", "");
        Add_Proc(r, v, "Bridge", Days_Ago(9));
        Noti_Analyse_DB();
        EXPECT_EQ(Texts_Of(4), c.Expected);
        EXPECT_EQ(Texts_Of(5), QStringList{"update"});
    }
}

TEST(Noti_Analyse, Empty_Table_Withdraws_And_Shows_The_Status_First) {
    Temp_Data_Root root;
    QStringList shown;
    // Records the number of entries at the moment the status is shown. A count of 2 proves that
    // the status comes before the old entries are withdrawn.
    Noti().Show_Status = [&shown](const QString& english) {
        shown << english + " with " + QString::number(Noti_Count());
    };
    Noti_Add(4, "old laboratory", "alert_small", "0", "8", "", false);
    Noti_Add(4, "old calls", "32_phone", "0", "0", "", true);
    Noti_Analyse_DB();
    EXPECT_EQ(shown, QStringList{"Database analysis... with 2"});
    EXPECT_EQ(Noti_Count(), 0);
}

TEST(Noti_Server_Notes, One_Entry_While_Any_Note_Is_Unseen) {
    // A note is unseen when its text is not empty and its flag is not "1", so both "" and "0"
    // count as unseen. Several unseen notes still give a single entry.
    const struct {
        const char* What;
        QList<std::pair<QString, QString>> Notes;  // note, shown flag per patient
        bool Enabled;
        bool Raised;
    } cases[] = {
        {"no notes", {{"", ""}, {"", "1"}}, true, false},
        {"all seen", {{"Call me", "1"}, {"Thanks", "1"}}, true, false},
        {"one unseen", {{"Call me", "1"}, {"", ""}, {"New note", "0"}}, true, true},
        {"several unseen", {{"a", ""}, {"b", ""}, {"c", "1"}}, true, true},
        {"switched off", {{"a", ""}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Temp_Data_Root root;
        State().User.Noti_Server_Note_Enabled = c.Enabled;
        // The old entry under key 7 must go even when no new one is raised.
        Noti_Add(7, "old", "msg_info", "0", "5", "server_note", false);
        Noti_Add(6, "kept", "msg_info", "0", "7", "", false);
        for (const auto& [note, show] : c.Notes) {
            Class_Patient_Info& r = Add_Patient("P");
            r.Cloud_Server_Note = note;
            r.Cloud_Server_Note_Show = show;
        }
        Noti_Add_Server_Notes();
        EXPECT_EQ(Texts_Of(6), QStringList{"kept"});
        if (!c.Raised) {
            EXPECT_EQ(Texts_Of(7), QStringList());
            continue;
        }
        ASSERT_EQ(Texts_Of(7), QStringList{"Note sent via server"});
        const Noti_State& n = Noti();
        // With "old" withdrawn, "kept" moves up to index 0 and the new entry follows at 1.
        EXPECT_EQ(n.Noti_Kind.List(1), "5");
        EXPECT_EQ(n.Noti_Icon.List(1), "msg_info");
        EXPECT_EQ(n.Noti_Param.List(1), "server_note");
        EXPECT_EQ(n.Noti_Color.List(1), "0");
    }
}
