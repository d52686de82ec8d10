/*
 * Pins the rules of the visit editor at two levels: free functions of Visit_Editor that take text
 * or plain structs, and fixture tests that start with one patient whose file is already written.
 * In the fixture tests a draft is loaded from a visit or made for a new one, edited on its own,
 * and reaches the record, the patient file and the change log only through Save_Draft. The checks
 * therefore look at both sides, the draft after a command and the stored columns, file bytes and
 * log lines after a save. Stored values are text: dates as yyyy/MM/dd, times as HH:mm:ss and
 * lengths as a number of minutes.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/app_state.h"
#include "core/current_user.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"
#include "time_zone.h"
#include "visits/visit_draft.h"
#include "visits/visit_times.h"
#include "visits_fixture.h"

namespace E = Visit_Editor;
using Column = Class_Patient_Info::Proc_Column;

namespace {

class Visit_Rules : public Visits_Test {
  protected:
    // The file is written here so that File_Of has bytes to compare with before a test saves
    // anything. EXPECT is used because googletest's fatal ASSERT macros cannot be used in a
    // constructor.
    Visit_Rules() {
        Ann = Add_Patient("8101", "Ann", "2024/05/01");
        EXPECT_EQ(Module_DB::Write_Patient_File("8101", true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    // Returns the raw bytes of the patient's file, so two calls around an action show whether
    // anything at all was written. The folder comes from the database that is current at the time
    // of the call.
    QByteArray File_Of(const QString& pin) const {
        return Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/" + pin + ".kv1");
    }
    // A patient of the table with an appointment on visit 0.
    void Booked(const QString& pin, const QString& name, const QString& date, const QString& time,
                const QString& length) {
        Class_Patient_Info& r = Patient(Add_Patient(pin, name, "2024/04/01"));
        r.Set_Visit_Next(0, date);
        r.Set_Visit_Next_Time(0, time);
        r.Set_Visit_Next_Period(0, length);
    }
    // Index that Add_Patient gave for PIN 8101. Patient() takes this index, while the editor
    // functions take the PIN text.
    int Ann = -1;
};

TEST(Visit_Money, Plain_Decimals_Keep_Their_Exact_Normal_Text) {
    // Leading and trailing zeros, a plus sign, outer blanks and a negative zero disappear. Blank
    // text, exponents and a decimal comma all give empty text, so a caller cannot tell blank from
    // unreadable. The last case has 21 significant digits in its result, more than a double can
    // hold, so going through floating point would break it.
    const std::pair<const char*, const char*> cases[] = {
        {"12.50", "12.5"}, {"007", "7"},
        {"-20", "-20"},    {"0.00", "0"},
        {"+5", "5"},       {".5", "0.5"},
        {"5.", "5"},       {"-0.0", "0"},
        {" 12 ", "12"},    {"abc", ""},
        {"  ", ""},        {"1e3", ""},
        {"1,5", ""},       {"12345678901234567890.10", "12345678901234567890.1"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(E::Normal_Money(typed), QString::fromLatin1(stored)) << typed;
}

TEST(Visit_Checks, Run_In_Order_And_Fill_An_Empty_Payment) {
    struct Case {
        const char *Date, *Pay, *Next;
        E::Save_Check Check;
        const char* Pay_After;
    };
    // The rows with several bad fields fix the order of the checks: with date, payment and next
    // date all wrong the date is reported, and with a good date the payment comes before the next
    // date. Only a truly empty payment becomes "0"; three blanks are refused and left as typed.
    const Case cases[] = {
        {"2024/05/01", "", "", E::Save_Check::Ok, "0"},
        {"2024/05/01", "12.50", "2024/05/08", E::Save_Check::Ok, "12.50"},
        {"", "abc", "x", E::Save_Check::Invalid_Date, "abc"},
        {"2024/02/30", "5", "", E::Save_Check::Invalid_Date, "5"},
        {"2024/05/01", "abc", "x", E::Save_Check::Pay_Not_Numeric, "abc"},
        {"2024/05/01", "   ", "", E::Save_Check::Pay_Not_Numeric, "   "},
        {"2024/05/01", "3", "none", E::Save_Check::Invalid_Next_Date, "3"},
    };
    for (const Case& c : cases) {
        E::Visit_Values v;
        v.Date = c.Date;
        v.Pay = c.Pay;
        v.Next_Date = c.Next;
        EXPECT_EQ(E::Check_Values(v), c.Check) << c.Date << "|" << c.Pay << "|" << c.Next;
        // Check_Values changes its argument, but only to fill the empty payment. "12.50" stays as
        // typed here and becomes "12.5" when the draft is saved.
        EXPECT_EQ(v.Pay, QString::fromLatin1(c.Pay_After));
    }
    EXPECT_EQ(E::Check_Text(E::Save_Check::Pay_Not_Numeric), "Payment value must be numeric!");
}

TEST(Visit_Times, Dates_Days_And_Length) {
    EXPECT_EQ(E::Next_Date_After("2024/05/01", "7"), "2024/05/08");
    EXPECT_EQ(E::Next_Date_After("2024/05/01", "-1"), "2024/04/30");
    // Fractions of a day are rounded, not cut: 2.6 becomes 3, and May 1 plus 3 days is May 4.
    EXPECT_EQ(E::Next_Date_After("2024/05/01", "2.6"), "2024/05/04");
    // Counts too large to give a date yield empty text, just like blank or non-numeric ones; none
    // of them may wrap round to some other day.
    for (const char* days : {"", "abc", "1e99", "99999999999"})
        EXPECT_EQ(E::Next_Date_After("2024/05/01", days), "") << days;
    EXPECT_EQ(E::Next_Date_After("", "3"), "");
    EXPECT_EQ(E::Days_Between("2024/05/01", "2024/05/04"), "3");
    // A time after the date has no influence on the day count.
    EXPECT_EQ(E::Days_Between("2024/05/01", "2024/05/04 10:00:00"), "3");
    EXPECT_EQ(E::Days_Between("2024/05/01", ""), "");
    // Seconds are dropped: 45 minutes and 59 seconds count as 45. An end before the start gives a
    // negative length, not one that runs past midnight.
    EXPECT_EQ(E::Period_Text("09:00:00", "09:45:59"), "45 minutes");
    EXPECT_EQ(E::Period_Text("10:00:00", "09:30:00"), "-30 minutes");
    EXPECT_EQ(E::Period_Text("", "09:30:00"), "");
    EXPECT_EQ(E::Period_Text("none", "09:30:00"), "");
    // A picked day keeps its date part only.
    EXPECT_EQ(E::Date_Part("2024/06/02 10:30:00"), "2024/06/02");
    EXPECT_EQ(E::Date_Part(""), "");
}

// The header names the visit's weekday, once, whatever the user's long date format.
TEST(Visit_Times, The_Header_Date_Leads_With_Its_Weekday) {
    Current_User& u = State().User;
    // The format belongs to the shared application state, so it is put back at the end for the
    // tests that follow. The checks in between are EXPECT, which lets the function go on to that
    // line even after a failure.
    const QString kept = u.date_format_long;
    // In these formats a lower-case m means the month, unlike in Qt's own patterns. The first two
    // have no weekday and get one in front; the last two already contain dddd, in either case, and
    // must not show it twice.
    const struct {
        const char* Format;
        const char* Shown;
    } cases[] = {{"yyyy/mmm/dd", " Thursday 2026/Dec/17 "},
                 {"dd/mm/yyyy", " Thursday 17/12/2026 "},
                 {"dddd dd mmmm yyyy", " Thursday 17 December 2026 "},
                 {"DDDD, d/m", " Thursday, 17/12 "}};
    for (const auto& c : cases) {
        u.date_format_long = c.Format;
        EXPECT_EQ(E::Date_Show("2026/12/17"), c.Shown) << c.Format;
    }
    // An unreadable date leaves just the two surrounding blanks.
    EXPECT_EQ(E::Date_Show("no date"), "  ");
    u.date_format_long = kept;
}

TEST(Visit_Mode_Rules, One_Tick_Settles_The_Appointment_Controls) {
    struct Case {
        E::Next_Mode Mode;
        const char *Date, *Time;
        bool Check_Before, Check_After, Emptied, Status;
    };
    // None and On_Call untick the time box and empty the date, the days and the length.
    // Appointment keeps them and ticks the box only if there is a time, so the last row loses its
    // tick but not its date. The status shows for On_Call alone.
    const Case cases[] = {
        {E::Next_Mode::None, "2024/05/08", "09:00:00", true, false, true, false},
        {E::Next_Mode::On_Call, "2024/05/08", "09:00:00", true, false, true, true},
        {E::Next_Mode::Appointment, "2024/05/08", "09:00:00", false, true, false, false},
        {E::Next_Mode::Appointment, "2024/05/08", "", true, false, false, false},
    };
    for (const Case& c : cases) {
        E::Mode_Controls m;
        m.Mode = c.Mode;
        m.Next_Date = c.Date;
        m.Next_Time = c.Time;
        // Days and Period_Index start with non-empty values so that the clearing can be seen.
        m.Days = "7";
        m.Period_Index = 3;
        m.Check_Time = c.Check_Before;
        E::Apply_Mode_Rules(m);
        EXPECT_EQ(m.Check_Time, c.Check_After);
        EXPECT_EQ(m.Status_Visible, c.Status);
        EXPECT_EQ(m.Next_Date.isEmpty() && m.Days.isEmpty() && m.Period_Index == 0, c.Emptied);
    }
}

TEST(Visit_Strip, Items_Stack_78_Apart_And_Scroll_Past_The_Panel) {
    EXPECT_FALSE(E::Layout_Strip(0).Visible);
    // Each item takes 78: five need 5 * 78 = 390, with the last one starting at 4 * 78 = 312.
    // Scrolling begins with the sixth, at 468.
    const E::Strip_Layout five = E::Layout_Strip(5);
    EXPECT_EQ(five.Height, 390);
    EXPECT_FALSE(five.Scroll);
    EXPECT_EQ(five.Tops, (std::vector<int>{0, 78, 156, 234, 312}));
    const E::Strip_Layout six = E::Layout_Strip(6);
    EXPECT_EQ(six.Height, 468);
    EXPECT_TRUE(six.Scroll);
    EXPECT_EQ(six.Scroll_Max, 37);
}

TEST_F(Visit_Rules, Conflicts_Are_Other_Patients_Overlapping_Appointments) {
    Booked("8102", "Bob", "2024/05/08", "09:15:00", "30");
    Booked("8103", "Cem", "2024/05/08", "09:30:00", "30");
    Booked("8104", "Dan", "2024/05/08", "08:45:00", "30");
    Booked("8105", "Eda", "2024/05/09", "09:00:00", "30");
    // The patient's own appointments never count.
    Patient(Ann).Set_Visit_Next(0, "2024/05/08");
    Patient(Ann).Set_Visit_Next_Time(0, "09:00:00");
    Patient(Ann).Set_Visit_Next_Period(0, "30");
    // The span asked for is 09:00 to 09:30. Bob (09:15 to 09:45) and Dan (08:45 to 09:15) overlap
    // it; Cem starts exactly at its end, which is no conflict, and Eda is on another day. Bob is
    // listed before Dan although Dan starts earlier, so the lines are not sorted by time.
    const QStringList lines = E::Conflict_Lines("8101", "2024/05/08", "09:00:00", "30");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Bob")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" - From:09:15:00 To 09:45:00")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" - From:08:45:00 To 09:15:00")) << lines[1].toStdString();
    const QString text = E::Conflict_Text(lines);
    // One heading and two conflict lines, parted by CRLF. An empty list gives empty text without
    // the heading, so empty text means no conflict.
    EXPECT_EQ(text.split("\r\n").size(), 3);
    EXPECT_TRUE(text.startsWith("This appointment will confilict with apoointments to:\r\n"));
    EXPECT_EQ(E::Conflict_Text({}), "");
    // No date, no time or no length: nothing overlaps but a time span.
    EXPECT_TRUE(E::Conflict_Lines("8101", "", "09:00:00", "30").isEmpty());
    EXPECT_TRUE(E::Conflict_Lines("8101", "2024/05/08", "none", "30").isEmpty());
    // An unreadable length acts as a single moment. At 10:00 nobody is booked any more, while
    // 09:16 falls inside Bob's 09:15 to 09:45 and just after Dan's end at 09:15, which leaves one
    // conflict.
    EXPECT_TRUE(E::Conflict_Lines("8101", "2024/05/08", "10:00:00", "abc").isEmpty());
    EXPECT_EQ(E::Conflict_Lines("8101", "2024/05/08", "09:16:00", "abc").size(), 1);
}

// On a day whose clocks go forward at 00:00 (Africa/Cairo, 2027/04/30), as on the day after,
// appointments in the hour the clocks skip still conflict.
TEST_F(Visit_Rules, Conflicts_On_A_Day_Without_Midnight) {
    Time_Zone cairo("Africa/Cairo");
    // The test means something only while this zone applies, so it stops here otherwise.
    ASSERT_TRUE(cairo.In_Force());
    Booked("8102", "Bob", "2027/04/30", "00:15:00", "30");
    Booked("8103", "Cem", "2027/05/01", "00:15:00", "30");
    for (const QDate& day : {QDate(2027, 4, 30), QDate(2027, 5, 1)}) {
        // Proves that the first day really lacks its midnight and the second has it, so the same
        // checks run on the special day and on an ordinary one.
        ASSERT_EQ(Skips_Midnight(day), day.day() == 30);
        // Both spellings must be read as the same day; 01/05/2027 has to be May 1, day first, to
        // find Cem.
        for (const QString& date : {day.toString("yyyy/MM/dd"), day.toString("dd/MM/yyyy")}) {
            // 00:30 to 01:00 overlaps the booked 00:15 to 00:45 by a quarter of an hour. On April
            // 30 neither start exists on the local clock, so the comparison must not depend on
            // them being valid local times.
            const QStringList lines = E::Conflict_Lines("8101", date, "00:30:00", "30");
            ASSERT_EQ(lines.size(), 1) << date.toStdString();
            EXPECT_TRUE(lines[0].startsWith(day.day() == 30 ? "Bob" : "Cem"))
                << lines[0].toStdString();
        }
    }
}

TEST_F(Visit_Rules, Draft_Reads_Odd_Stored_Values_As_The_Editor_Shows_Them) {
    Class_Patient_Info& r = Patient(Ann);
    // The record's setters accept text the editor would not produce, which is how the odd values
    // get in.
    r.Set_Visit_Pay(0, "abc");
    r.Set_Visit_Next(0, "2024/05/08");
    r.Set_Visit_Next_Time(0, "09:00:00");
    r.Set_Visit_Next_Period(0, "240");
    r.Set_Visit_Next_OnCall(0, "1");
    r.Set_Visit_Next_OnCall_Status(0, "7");
    r.Set_Visit_Pay_Methode(0, "Card");
    ASSERT_TRUE(r.Add_Visit_Att(0, "gone-in"));
    E::Visit_Draft d = E::Load_Draft(r, 0);
    EXPECT_EQ(d.Values.Pay, "0");
    // The on-call flag wins over the next date and time that are still stored beside it.
    EXPECT_EQ(d.Values.Mode, E::Next_Mode::On_Call);
    // A length of 240 is not among the editor's choices and falls back to index 0, while 45 below
    // maps to index 2. A status of 7 is likewise marked unknown, whereas 2 is kept.
    EXPECT_EQ(d.Values.Period_Index, 0);
    EXPECT_FALSE(d.Values.Status_Known);
    EXPECT_EQ(d.Values.Pay_Method, "Card");
    EXPECT_EQ(d.Atts, std::vector<QString>{"gone-in"});
    r.Set_Visit_Next_Period(0, "45");
    r.Set_Visit_Next_OnCall(0, "0");
    r.Set_Visit_Next_OnCall_Status(0, "2");
    d = E::Load_Draft(r, 0);
    EXPECT_EQ(d.Values.Mode, E::Next_Mode::Appointment);
    EXPECT_EQ(d.Values.Period_Index, 2);
    EXPECT_TRUE(d.Values.Status_Known);
    EXPECT_EQ(d.Values.OnCall_Status, 2);
}

TEST_F(Visit_Rules, Draft_Commands_Keep_Lists_And_Laboratory_Defaults) {
    E::Visit_Draft d = E::Load_Draft(Patient(Ann), 0);
    // With exactly one laboratory a new procedure takes its id and name by itself. With two, as
    // further down, there is no obvious choice and the columns stay empty.
    Set_Labs({"Only Lab"});
    ASSERT_TRUE(E::Add_Proc(d, "Crown", "16.17", ""));
    EXPECT_EQ(E::Proc_Value(d.Procs[0], Column::Lab_LabID), "L1");
    EXPECT_EQ(E::Proc_Value(d.Procs[0], Column::Lab_Name), "Only Lab");
    Set_Labs({"A", "B"});
    ASSERT_TRUE(E::Add_Proc(d, "Scaling", "", "upper jaw"));
    EXPECT_EQ(E::Proc_Value(d.Procs[1], Column::Lab_LabID), "");
    // The second part follows a dot and the note stands in brackets; an empty part leaves no
    // separator behind.
    EXPECT_EQ(E::Proc_Line("Crown", "16.17", ""), "Crown.16.17");
    EXPECT_EQ(E::Proc_Line("Scaling", "", "upper jaw"), "Scaling [upper jaw]");
    E::Remove_Proc(d, 0);
    ASSERT_EQ(d.Procs.size(), 1u);
    EXPECT_EQ(E::Proc_Value(d.Procs[0], Column::Name), "Scaling");
    while (d.Procs.size() < 301) ASSERT_TRUE(E::Add_Proc(d, "Fill", "", ""));
    // A draft holds at most 301 procedures, and the next one is refused. The same limit applies to
    // attachments below.
    EXPECT_FALSE(E::Add_Proc(d, "Fill", "", ""));
    ASSERT_TRUE(E::Add_Att(d, "A1"));
    ASSERT_TRUE(E::Add_Att(d, "B2"));
    ASSERT_TRUE(E::Add_Att(d, "a1"));
    // Attachments are matched with regard to case: "A1" goes, "a1" stays, and the others keep
    // their order.
    EXPECT_TRUE(E::Remove_Att(d, "A1"));
    EXPECT_EQ(d.Atts, (std::vector<QString>{"B2", "a1"}));
    EXPECT_FALSE(E::Remove_Att(d, "zz"));
    while (d.Atts.size() < 301) ASSERT_TRUE(E::Add_Att(d, "C3"));
    // The list was filled with the same "C3" over and over, so the refusal comes from the limit
    // and not from a duplicate.
    EXPECT_FALSE(E::Add_Att(d, "C3"));
    // Nothing reached the record.
    EXPECT_EQ(Patient(Ann).Get_Visit_Proc_Count(0), 0);
    EXPECT_EQ(Patient(Ann).Get_Visit_Att_Count(0), 0);
}

TEST_F(Visit_Rules, Record_Removes_Procedures_And_Links) {
    Class_Patient_Info& r = Patient(Ann);
    // The fixture's Add_Proc puts the procedure straight on the record, unlike the editor's
    // function of the same name, which changes a draft.
    Add_Proc(Ann, "One");
    Add_Proc(Ann, "Two", "", "2024/05/02");
    Add_Proc(Ann, "Three");
    EXPECT_TRUE(r.Remove_Visit_Proc(0, 0));
    // An index outside the procedures or the visits returns false and removes nothing, as the
    // count of 2 shows.
    EXPECT_FALSE(r.Remove_Visit_Proc(0, 5));
    EXPECT_FALSE(r.Remove_Visit_Proc(7, 0));
    ASSERT_EQ(r.Get_Visit_Proc_Count(0), 2);
    EXPECT_EQ(r.Get_Visit_Proc_Name(0, 0), "Two");
    // Later procedures move down one place with all their columns, so the date of "Two" must come
    // along with its name.
    EXPECT_EQ(r.Get_Visit_Proc_Lab_Send(0, 0), "2024/05/02");
    r.Set_Visit_Proc_Name(0, 1, "Third");
    r.Set_Visit_Proc_note(0, 1, "n");
    EXPECT_EQ(r.Get_Visit_Proc_Name(0, 1), "Third");
    EXPECT_EQ(r.Get_Visit_Proc_note(0, 1), "n");
    ASSERT_TRUE(r.Add_Visit_Att(0, "X1"));
    ASSERT_TRUE(r.Add_Visit_Att(0, "x1"));
    EXPECT_TRUE(r.Remove_Visit_Att(0, "X1"));
    EXPECT_EQ(r.Get_Visit_Att_IN(0, 0), "x1");
    EXPECT_FALSE(r.Remove_Visit_Att(0, "none"));
}

TEST_F(Visit_Rules, Save_Writes_The_Stored_Columns_Once) {
    struct Case {
        E::Next_Mode Mode;
        const char* Pay;
        const char *Next, *Next_Time, *Period, *OnCall, *Status, *Stored_Pay;
    };
    // Each row gives the same length index and status to another mode. None stores length "0",
    // On_Call keeps "45" without a date or time, and the status is written for On_Call only. The
    // payment is stored in its normal form.
    const Case cases[] = {
        {E::Next_Mode::None, "12.50", "", "", "0", "0", "", "12.5"},
        {E::Next_Mode::Appointment, "007", "2024/05/08", "09:00:00", "45", "0", "", "7"},
        {E::Next_Mode::On_Call, "-20", "", "", "45", "1", "1", "-20"},
    };
    // All rows save to the same visit, so this counter is also the expected number of procedures
    // and of log lines.
    int writes = 0;
    QByteArray before = File_Of("8101");
    for (const Case& c : cases) {
        // Loaded anew in each round, so that the draft already holds the procedures saved before
        // and adds one to them.
        E::Visit_Draft d = E::Load_Draft(Patient(Ann), 0);
        E::Visit_Values& v = d.Values;
        v.Mode = c.Mode;
        v.Pay = c.Pay;
        // The outer blanks pass the check and are gone in the stored date.
        v.Date = " 2024/05/02 ";
        v.Time_From = "09:00:00";
        v.Time_To = "09:40:00";
        v.Next_Date = c.Mode == E::Next_Mode::Appointment ? "2024/05/08" : "";
        v.Next_Time = c.Mode == E::Next_Mode::Appointment ? "09:00:00" : "";
        v.Period_Index = 2;
        v.OnCall_Note = "call after lunch";
        v.OnCall_Status = 1;
        v.Pay_Method = "Card";
        v.Presc = "";
        ASSERT_EQ(E::Check_Values(v), E::Save_Check::Ok);
        ASSERT_TRUE(E::Add_Proc(d, "Crown", "16", ""));
        const E::Save_Outcome out = E::Save_Draft(d);
        ASSERT_EQ(out.Result, E::Save_Outcome::Saved);
        ++writes;
        const Class_Patient_Info& r = Patient(Ann);
        EXPECT_EQ(r.Get_Visit_Pay(0), c.Stored_Pay);
        EXPECT_EQ(r.Get_Visit_Date(0), "2024/05/02");
        EXPECT_EQ(r.Get_Visit_Next(0), c.Next);
        EXPECT_EQ(r.Get_Visit_Next_Time(0), c.Next_Time);
        EXPECT_EQ(r.Get_Visit_Next_Period(0), c.Period);
        EXPECT_EQ(r.Get_Visit_Next_OnCall(0), c.OnCall);
        EXPECT_EQ(r.Get_Visit_Next_OnCall_Status(0), c.Status);
        EXPECT_EQ(r.Get_Visit_Next_OnCall_Note(0), "call after lunch");
        EXPECT_EQ(r.Get_Visit_Pay_Methode(0), "Card");
        EXPECT_EQ(r.Get_Visit_Proc_Count(0), writes) << "each save adds one procedure";
        // A procedure has an identifier of its own once it is saved.
        EXPECT_FALSE(r.Get_Visit_Proc_IN(0, writes - 1).isEmpty());
        EXPECT_EQ(Change_Log_Lines("visit_change"), writes);
        // Compared with the bytes after the previous round, so every save must change the file,
        // not just the first.
        EXPECT_NE(File_Of("8101"), before);
        before = File_Of("8101");
    }
}

TEST_F(Visit_Rules, New_Visit_Reaches_The_Record_Only_When_Saved) {
    Window_Launchers::New_Visit_Values nv;
    nv.IN = "NEWVISIT1";
    nv.Date = "2024/06/01";
    nv.Time = "10:00:00";
    nv.Create_UN = "Dr A";
    E::Visit_Draft d = E::New_Draft("8101", nv);
    EXPECT_EQ(d.Values.Pay, "0");
    // Making the draft leaves the record alone: the patient still has the one visit from the
    // fixture. The count is text, hence the quotes.
    EXPECT_EQ(Patient(Ann).Get_Visit_Count(), "1");
    ASSERT_EQ(E::Save_Draft(d).Result, E::Save_Outcome::Saved);
    ASSERT_EQ(Patient(Ann).Get_Visit_Count(), "2");
    EXPECT_EQ(Patient(Ann).Get_Visit_IN(1), "NEWVISIT1");
    EXPECT_EQ(Patient(Ann).Get_Visit_create_UN(1), "Dr A");
    EXPECT_EQ(Patient(Ann).Get_Visit_Time(1), "10:00:00");
    // Saved again, the same visit is updated, not appended.
    d.Values.Note = "second";
    ASSERT_EQ(E::Save_Draft(d).Result, E::Save_Outcome::Saved);
    EXPECT_EQ(Patient(Ann).Get_Visit_Count(), "2");
    EXPECT_EQ(Patient(Ann).Get_Visit_Note(1), "second");
}

TEST_F(Visit_Rules, Gone_Patient_Or_Visit_Writes_Nothing) {
    E::Visit_Draft d = E::Load_Draft(Patient(Ann), 0);
    // Taken before the visit is removed from the record. The final comparison thus also shows that
    // Remove_Visit by itself does not write the file.
    const QByteArray before = File_Of("8101");
    Patient(Ann).Remove_Visit(0);
    const E::Save_Outcome gone_visit = E::Save_Draft(d);
    EXPECT_EQ(gone_visit.Result, E::Save_Outcome::Refused);
    EXPECT_FALSE(gone_visit.Message.isEmpty());
    // The same draft now points to a PIN that was never added. Here only success is ruled out,
    // whichever failure is reported.
    d.PIN = "9999";
    EXPECT_NE(E::Save_Draft(d).Result, E::Save_Outcome::Saved);
    EXPECT_EQ(File_Of("8101"), before);
    EXPECT_EQ(Change_Log_Lines("visit_change"), 0);
}

TEST_F(Visit_Rules, Automatic_Messages_Follow_The_Template_Used_And_The_Amount) {
    Current_User& u = State().User;
    u.Auto_Messages_Enabled = true;
    u.Auto_Message_New_Visit = "visit";
    u.Auto_Message_Appointment = "";
    u.Auto_Message_Payment = "paid";
    E::Visit_Values v;
    v.Pay = "12.5";
    EXPECT_EQ(E::Auto_Message_Templates(v), (QStringList{"visit", "paid"}));
    // An appointment replaces the new-visit message instead of joining it. As its template is
    // empty nothing is proposed at all; there is no fall back to "visit".
    v.Mode = E::Next_Mode::Appointment;
    v.Pay = "0";
    EXPECT_EQ(E::Auto_Message_Templates(v), QStringList{});
    u.Auto_Message_Appointment = "booked";
    EXPECT_EQ(E::Auto_Message_Templates(v), QStringList{"booked"});
    // A payment is an amount above zero, however the zero is written; a refund is none.
    const struct {
        const char* Pay;
        bool Paid;
    } amounts[] = {{"0", false},   {"0.00", false}, {"-0", false},    {" 0.0 ", false},
                   {"", false},    {"-50", false},  {"-0.01", false}, {"50", true},
                   {"0.01", true}, {" 12.5 ", true}};
    for (const auto& a : amounts) {
        v.Pay = a.Pay;
        // The mode is still Appointment, so "booked" is in every list and only "paid" depends on
        // the amount.
        const QStringList proposed = a.Paid ? QStringList{"booked", "paid"} : QStringList{"booked"};
        EXPECT_EQ(E::Auto_Message_Templates(v), proposed) << a.Pay;
    }
    // The main switch overrides everything: templates are set and the payment is above zero, yet
    // nothing is proposed.
    u.Auto_Messages_Enabled = false;
    v.Pay = "3";
    EXPECT_EQ(E::Auto_Message_Templates(v), QStringList{});
}

}  // namespace
