/*
 * Exercises the patient record in memory, without reading or writing a patient file: sums,
 * cleaning of values, limits, dates, reset and the table that holds the records. Values are put in
 * through setters or plain assignment and cleaned on the way in, so most tests store a difficult
 * text and compare what is read back. Tests that depend on today's date replace the shared clock
 * with a fixed one first. Setters and getters take an index, and outside the range they do nothing
 * or give an empty value.
 */
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"
#include "patient_fixture.h"
#include "temp_data_root.h"
#include "time_zone.h"

using R = Class_Patient_Info;

TEST(Patient_Record, Money_Is_Summed_Exactly_And_Rounded_Once) {
    Temp_Data_Root root;
    // Halves go to the even neighbour after the whole sum is made: 1.15 + 1.35 is 2.5 and gives 2,
    // while 2.5 + 1 is 3.5 and gives 4. Texts that are no number count as nothing, and blanks
    // around a number are ignored, so 12 and " 3 " make 15.
    struct Case {
        QStringList pays;
        int expected;
    } cases[] = {
        {{"0.5", "0.5"}, 1},  // rounding each partial sum would give 0
        {{"1.15", "1.35"}, 2},
        {{"2.5", "1"}, 4},
        {{"0.1", "0.2", "0.2"}, 0},
        {{"", "abc", "12", " 3 "}, 15},
        {{"-2.5"}, -2},
        {{}, 0},
    };
    for (const Case& c : cases) {
        R r;
        // Each payment is put on a visit of its own, because the sum runs over the visits.
        for (const QString& pay : c.pays) r.Set_Visit_Pay(r.Add_Visit(), pay);
        EXPECT_EQ(r.Get_Deal_Payed().Text(), QString::number(c.expected))
            << c.pays.join(',').toStdString();
    }

    struct Deal {
        const char* price;
        const char* discount;
        const char* status;
    };
    // A discount is added with its sign, as a share when it ends in a percent sign: 100 with
    // "-10%" gives 90, 100 with "10" gives 110. Three times 10 less 33.3333% is 20.00001 and gives
    // 20, where rounding each to 7 would give 21. Removed agreements do not count, those with
    // "warning" or "finish" do. Two prices of 0.25000000004 pass the half and give 1; cut to fewer
    // digits they would give 0.
    struct Total_Case {
        std::vector<Deal> deals;
        int expected;
    } totals[] = {
        {{{"100", "-10%", ""}}, 90},
        {{{"100", "10", ""}}, 110},
        {{{"100", "%", ""}, {"100", "abc", "finish"}}, 200},
        {{{"99.5", "", ""}}, 100},
        {{{"98.5", "", ""}}, 98},
        {{{"0.5", "", ""}, {"0.5", "", ""}}, 1},
        {{{"10", "-33.3333%", ""}, {"10", "-33.3333%", ""}, {"10", "-33.3333%", ""}}, 20},
        {{{"500", "", "removed"}, {"abc", "", ""}, {"", "5", ""}, {"40", "", "warning"}}, 40},
        // Texts that are no plain decimal count nothing; long decimals are kept whole.
        {{{"1e2", "", ""}, {"1,000", "", ""}, {"200", "1,000%", ""}}, 200},
        {{{"2.5000000001", "", ""}}, 3},
        {{{"0.25000000004", "", ""}, {"0.25000000004", "", ""}}, 1},
    };
    for (const Total_Case& c : totals) {
        R r;
        int n = 0;
        for (const Deal& d : c.deals)
            ASSERT_TRUE(r.Add_New_Deal(QString::number(n++), {}, {}, {}, d.status, d.price,
                                       d.discount, {}));
        EXPECT_EQ(r.Get_Deal_Total().Text(), QString::number(c.expected)) << c.deals.front().price;
    }
}

TEST(Patient_Record, Plain_Values_Cannot_Break_The_File) {
    Temp_Data_Root root;
    R r;
    // The field cleans a value as it is assigned: angle brackets would be taken for tags, and a
    // line end would break the file's single line.
    r.Patient_ID_Mobile = "05<01>\r\n23";
    EXPECT_EQ(r.Patient_ID_Mobile, "050123");
    // Here the number sign stays and only the brackets go, so the cleaning differs from that of a
    // procedure's columns below.
    r.Str_Endo = QStringLiteral("QQ==#<x>#");
    EXPECT_EQ(r.Str_Endo, "QQ==#x#");
    const int v = r.Add_Visit();
    // A visit number also loses its semicolon, since the file lists these numbers separated by
    // semicolons. One left inside would turn a single visit into two.
    r.Set_Visit_IN(v, QStringLiteral("55;01"));
    r.Set_Visit_Pay(v, QStringLiteral("1<2"));
    // The note is free text and keeps all its signs, unlike the plain columns around it.
    r.Set_Visit_Note(v, QStringLiteral("free <text>; #ok"));
    EXPECT_EQ(r.Get_Visit_IN(v), "5501");
    EXPECT_EQ(r.Get_Visit_Pay(v), "12");
    EXPECT_EQ(r.Get_Visit_Note(v), "free <text>; #ok");
    // The name is kept as written, while teeth, numbers and price lose both the semicolon and the
    // number sign: "11#12;13" becomes 111213 and "1#0" becomes 10.
    ASSERT_TRUE(r.Add_Visit_Proc(v, "Name #1; a", "11#12;13", "n", "", "", "", "", "L;1", "", "",
                                 "", "1#0", "", "", "p;1"));
    EXPECT_EQ(r.Get_Visit_Proc_Name(v, 0), "Name #1; a");
    EXPECT_EQ(r.Get_Visit_Proc_Teeth(v, 0), "111213");
    EXPECT_EQ(r.Get_Visit_Proc_Lab_ID(v, 0), "L1");
    // Both getters give the same lab number, from the one argument "L;1".
    EXPECT_EQ(r.Get_Visit_Proc_Lab_LabID(v, 0), "L1");
    EXPECT_EQ(r.Get_Visit_Proc_Lab_Price(v, 0), "10");
    EXPECT_EQ(r.Get_Visit_Proc_IN(v, 0), "p1");
    ASSERT_TRUE(r.Add_Visit_Att(v, QStringLiteral("a;b")));
    EXPECT_EQ(r.Get_Visit_Att_IN(v, 0), "ab");
    ASSERT_TRUE(r.Add_New_Deal("d;1", "P <x>", "1<1", "", "", "9>9", "-1<", ""));
    EXPECT_EQ(r.Get_Deal_IN(0), "d1");
    EXPECT_EQ(r.Get_Deal_Proc(0), "P <x>");
    EXPECT_EQ(r.Get_Deal_Teeth(0), "11");
    EXPECT_EQ(r.Get_Deal_Price(0), "99");
    EXPECT_EQ(r.Get_Deal_Discount(0), "-1");
}

TEST(Patient_Record, Visit_Columns_Normalise_Dates_Times_And_Numbers) {
    Temp_Data_Root root;
    Module_DB::DB_State().Now = [] { return Patient_Fixture::Fixed_Now(); };
    R r;
    const int v = r.Add_Visit();
    // The date is stored with slashes and two-digit month and day, and the time after it is
    // dropped.
    r.Set_Visit_create_Date(v, QStringLiteral("2026-3-4 10:00:00"));
    r.Set_Visit_Next(v, QStringLiteral("not a date"));
    // A last-change date that is blank once cleaned becomes today's date, 2026/03/14 by the fixed
    // clock. The next appointment above has no such default and stays empty.
    r.Set_Visit_Last_change_Date(v, QStringLiteral("\r\n"));
    EXPECT_EQ(r.Get_Visit_create_Date(v), "2026/03/04");
    EXPECT_EQ(r.Get_Visit_Next(v), "");
    EXPECT_EQ(r.Get_Visit_Last_change_Date(v), "2026/03/14");
    // A number that was never set reads as "0" and not as an empty text.
    EXPECT_EQ(r.Get_Visit_Pay(v), "0");
    EXPECT_EQ(r.Get_Visit_Next_Period(v), "0");

    // No start time: the period is kept but gives no end time.
    r.Set_Visit_Next_Period(v, QStringLiteral("30"));
    EXPECT_EQ(r.Get_Visit_Next_Period_Time(v), "");
    // The end is the start plus the period in minutes. A period that is no number counts as 0, so
    // the end equals the start; 23:50 plus 20 runs past midnight to 00:10 without a word about the
    // day. A time that cannot be read becomes midnight.
    struct Case {
        const char* time;
        const char* period;
        const char* stored_time;
        const char* stored_period;
        const char* end;
    } cases[] = {
        {"9:05", "30", "09:05:00", "30", "09:35:00"},
        {"2:15 pm", "x", "14:15:00", "0", "14:15:00"},
        {"23:50:00", "20", "23:50:00", "20", "00:10:00"},
        {"soon", "15", "00:00:00", "15", "00:15:00"},
    };
    for (const Case& c : cases) {
        r.Set_Visit_Next_Time(v, c.time);
        r.Set_Visit_Next_Period(v, c.period);
        EXPECT_EQ(r.Get_Visit_Next_Time(v), c.stored_time) << c.time;
        EXPECT_EQ(r.Get_Visit_Next_Period(v), c.stored_period) << c.time;
        EXPECT_EQ(r.Get_Visit_Next_Period_Time(v), c.end) << c.time;
    }
    // An empty text clears the time, whereas an unreadable one such as "soon" is stored as
    // 00:00:00.
    r.Set_Visit_Next_Time(v, QString());
    EXPECT_EQ(r.Get_Visit_Next_Time(v), "");

    // Outside the visits nothing is stored and nothing read.
    r.Set_Visit_Date(5, QStringLiteral("2026/01/01"));
    r.Set_Visit_Date(-1, QStringLiteral("2026/01/01"));
    EXPECT_EQ(r.Get_Visit_Date(5), "");
    EXPECT_EQ(r.Get_Visit_Count(), "1");
    // There is one visit, so index 1 is just past the end and the addition is refused instead of
    // creating the visit.
    EXPECT_FALSE(r.Add_Visit_Proc(1, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "x"));
    EXPECT_EQ(r.Get_Visit_Proc_Name(0, 3), "");
}

TEST(Patient_Record, Full_Groups_Refuse_Additions_And_Every_Visit_Keeps_Its_Lists) {
    Temp_Data_Root root;
    R r;
    // The valid indexes are 0 to 300. A full record answers with -1, which must be checked before
    // the result is used as an index.
    for (int i = 0; i < 301; ++i) ASSERT_EQ(r.Add_Visit(), i);
    EXPECT_EQ(r.Add_Visit(), -1);
    EXPECT_EQ(r.Get_Visit_Count(), "301");
    // Visits beyond the first 101 have their own lists too.
    for (int i : {0, 100, 101, 250, 300}) {
        ASSERT_TRUE(r.Add_Visit_Proc(i, "P", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                     QString::number(i)));
        ASSERT_TRUE(r.Add_Visit_Att(i, QStringLiteral("a%1").arg(i)));
    }
    for (int i : {0, 100, 101, 250, 300}) {
        EXPECT_EQ(r.Get_Visit_Proc_IN(i, 0), QString::number(i));
        EXPECT_EQ(r.Get_Visit_Att_IN(i, 0), QStringLiteral("a%1").arg(i));
    }
    // Nothing was added to visit 102, and the items given to its neighbour 101 do not appear
    // there.
    EXPECT_EQ(r.Get_Visit_Proc_Count(102), 0);
    // The limit of 301 procedures holds for each visit separately, whatever the other visits
    // contain.
    for (int p = 0; p < 301; ++p)
        ASSERT_TRUE(
            r.Add_Visit_Proc(7, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "i"));
    EXPECT_FALSE(r.Add_Visit_Proc(7, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "i"));
    EXPECT_EQ(r.Get_Visit_Proc_Count(7), 301);

    R g;
    for (int i = 0; i < 301; ++i) {
        ASSERT_TRUE(g.Add_New_Deal(QString::number(i), {}, {}, {}, {}, {}, {}, {}));
        ASSERT_TRUE(
            g.Add_New_Att(QString::number(i), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
        ASSERT_TRUE(g.Add_Tag(QStringLiteral("t")));
        ASSERT_TRUE(g.Add_Health("h", "", ""));
        // The visit is added in the first pass alone, where Add_Visit gives 0; later passes name
        // index 0 directly, so all 301 attachments land on the same visit.
        ASSERT_TRUE(g.Add_Visit_Att(i == 0 ? g.Add_Visit() : 0, QStringLiteral("x")));
    }
    EXPECT_FALSE(g.Add_New_Deal("x", {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(g.Add_New_Att("x", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(g.Add_Tag(QStringLiteral("t")));
    EXPECT_FALSE(g.Add_Health("h", "", ""));
    EXPECT_FALSE(g.Add_Visit_Att(0, QStringLiteral("x")));
    EXPECT_EQ(g.Get_Deal_Count(), 301);
    // The counts of attachments and of visits are texts, the others are numbers, hence the quotes
    // here.
    EXPECT_EQ(g.Get_Att_Count(), "301");
    EXPECT_EQ(g.Get_Tag_Count(), 301);
    EXPECT_EQ(g.Get_Health_Count(), 301);
    EXPECT_EQ(g.Get_Visit_Att_Count(0), 301);
    // A set never adds an item.
    g.Set_Deal_Note(301, QStringLiteral("x"));
    g.Set_Att_Note(400, QStringLiteral("x"));
    EXPECT_EQ(g.Get_Deal_Note(301), "");
    EXPECT_EQ(g.Get_Deal_Count(), 301);
}

TEST(Patient_Record, Reset_Names_Finished_And_Search_Text) {
    Temp_Data_Root root;
    R r;
    Patient_Fixture::Fill_Full_Patient(r, QStringLiteral("5503"));
    r.Patient_FN = QStringLiteral("/x/5503.kv1");
    r.File_Data = QStringLiteral("data");
    r.Hash_Error = true;
    // The flag is set by hand, against what the agreements give, so that the reset can be seen to
    // clear it.
    r.Get_Deal_Finished_All = true;
    EXPECT_EQ(r.Patient_ID_Complete_Name(), "Nour Sami Khoury");
    // The search text has to be built again after changes. It holds the name with and without the
    // father's name, so "Nour Khoury" is found as well as the full form, along with tags, health
    // entries and other details.
    r.Fast_Search_Srtring_Create();
    for (const char* part : {"Nour Sami Khoury", "Nour Khoury", "vip", "Panoramic 1", "pano 1.jpg",
                             "Diabetes", "type 2, insulin", "Pain <cold>", "2026/02/11", "gold",
                             "Pays monthly", "168", "61.5", "nour@example.org"})
        EXPECT_TRUE(r.Fast_Search_String.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(r.Get_Deal_Finished_All_Must());  // one agreement is "warning"

    // The reset empties what describes the patient but keeps the PIN, the file name, the file's
    // text and the hash result, so the record still belongs to its file.
    r.Reset_All();
    EXPECT_EQ(r.Patient_PIN, "5503");
    EXPECT_EQ(r.Patient_FN, "/x/5503.kv1");
    EXPECT_TRUE(r.File_Data == "data");
    EXPECT_TRUE(r.Hash_Error);
    EXPECT_FALSE(r.Get_Deal_Finished_All);
    EXPECT_EQ(r.Patient_ID_First_Name, "");
    EXPECT_EQ(r.Patient_ID_Mobile, "");
    EXPECT_EQ(r.Get_Visit_Count(), "0");
    EXPECT_EQ(r.Get_Deal_Count(), 0);
    EXPECT_EQ(r.Get_Att_Count(), "0");
    EXPECT_EQ(r.Get_Tag_Count(), 0);
    EXPECT_EQ(r.Get_Health_Count(), 0);

    R names;
    names.Patient_ID_Sur_Name = QStringLiteral("Haddad");
    // The blank before the surname stays when the first name is missing, but the missing father's
    // name adds no second one.
    EXPECT_EQ(names.Patient_ID_Complete_Name(), " Haddad");
    // A patient without agreements does not count as finished, although no agreement is open.
    EXPECT_FALSE(names.Get_Deal_Finished_All_Must());  // no agreement
    ASSERT_TRUE(names.Add_New_Deal("1", {}, {}, {}, "finish", {}, {}, {}));
    // A removed agreement does not stand in the way: one finished and one removed give true.
    ASSERT_TRUE(names.Add_New_Deal("2", {}, {}, {}, "removed", {}, {}, {}));
    EXPECT_TRUE(names.Get_Deal_Finished_All_Must());
}

TEST(Patient_Record, Patient_Table) {
    Temp_Data_Root root;
    EXPECT_EQ(Module_Profile::Patient_Count(), 0);
    // Outside the table the result is a null pointer, so callers with an index of unknown origin
    // have to check it.
    EXPECT_EQ(Module_Profile::Patient(0), nullptr);
    // The table's count reaches the unique-number allocation through the shared hook.
    ASSERT_TRUE(State().Patient_Count);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Module_Profile::Add_Patient_Slot(), i);
    EXPECT_EQ(State().Patient_Count(), 3);
    // The PIN is stored with blanks around it. The search ignores blanks on both sides but
    // compares the whole PIN, so "7" does not find 77. The index comes back as text, with "-1" for
    // no match.
    Module_Profile::Patient(1)->Patient_PIN = " 77 ";
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN(QStringLiteral("77")), "1");
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN(QStringLiteral(" 77")), "1");
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN(QStringLiteral("7")), "-1");
    // Slots 0 and 2 have no PIN at this point, yet an empty search must not match them.
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN(QString()), "-1");
    ASSERT_NE(Module_Profile::Patient(2), nullptr);  // an empty slot gets an empty record
    EXPECT_EQ(Module_Profile::Patient(2)->Patient_PIN, "");
    Module_Profile::Erase_Patient_Array();
    EXPECT_EQ(Module_Profile::Patient_Count(), 0);
}

TEST(Patient_Record, Age_And_Dates) {
    Temp_Data_Root root;
    Module_DB::DB_State().Now = [] { return Patient_Fixture::Fixed_Now(); };
    // A value above 1000 in the second column is a birth year and is turned into an age in the
    // loop: "88" stands for 1988 and gives 38. The month plays no part, so a birthday on 31
    // December counts in full in March. The current year gives 1 and not 0, because 0 means that
    // the birthday could not be read, as with 30 February.
    struct Case {
        const char* birthday;
        int age;
    } cases[] = {{"1992", 34},         {"2026", 1},      {"not a date", 0}, {"", 0},
                 {"88", 1988},         {"07", 2007},     {"3/1990", 1990},  {"1990/12/31", 1990},
                 {"31/12/1990", 1990}, {"1990/02/30", 0}};
    for (const Case& c : cases) {
        const int expected = c.age > 1000 ? 2026 - c.age : c.age;
        EXPECT_EQ(Record_Values::Age_From_Birth(c.birthday), expected) << c.birthday;
    }
    // The first number is the day when the year comes last, so this is 5 January and not 1 May.
    EXPECT_EQ(Record_Values::Date_To_YMD("5/1/2024"), "2024/01/05");
    // An impossible time makes the whole text unreadable, even though the date before it is valid.
    EXPECT_EQ(Record_Values::Date_To_YMD("2024/1/5 25:00"), "");
    EXPECT_EQ(Record_Values::Time_To_HMS("2024/01/05 7:08:09"), "07:08:09");
}

// Dates written day first of a day whose clocks go forward at 00:00 (Africa/Cairo), beside the
// day after: the record keeps the day and the time as written.
TEST(Patient_Record, Dates_Of_A_Day_Without_Midnight) {
    Temp_Data_Root root;
    Time_Zone cairo("Africa/Cairo");
    ASSERT_TRUE(cairo.In_Force());
    // This makes sure that the zone data in use really has the gap on that day; without it the
    // checks below would pass and prove nothing.
    ASSERT_TRUE(Skips_Midnight(QDate(1995, 4, 28)));
    EXPECT_EQ(Record_Values::Date_To_YMD("28/04/1995"), "1995/04/28");
    EXPECT_EQ(Record_Values::Date_To_YMD("29/04/1995"), "1995/04/29");
    // Half past midnight lies in the hour the clocks skipped. Reading the text as a local moment
    // would shift or reject it, so the parts must be taken as written.
    EXPECT_EQ(Record_Values::Time_To_HMS("28/04/1995 0:30"), "00:30:00");
    EXPECT_EQ(Record_Values::Time_To_HMS("29/04/1995 0:30"), "00:30:00");
    Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    const int v = r.Add_Visit();
    r.Set_Visit_Next(v, "28/04/1995");
    EXPECT_EQ(r.Get_Visit_Next(v), "1995/04/28");
    r.Set_Visit_Next(v, "29/04/1995");
    EXPECT_EQ(r.Get_Visit_Next(v), "1995/04/29");
}

TEST(Patient_Record, Tags_Next_Appointment_And_Booked_Day) {
    Temp_Data_Root root;
    R r;
    // Without tags the result is empty, with no stray separator.
    EXPECT_EQ(r.Get_Tag_String(QStringLiteral(", ")), QString());
    EXPECT_EQ(r.Get_Visit_Next_Last_Date(), QString());
    EXPECT_FALSE(r.Has_App_In_Date_without_Visit(QStringLiteral("2026/12/20")));
    ASSERT_TRUE(r.Add_Tag(QStringLiteral("VIP")));
    ASSERT_TRUE(r.Add_Tag(QStringLiteral("Ortho")));
    EXPECT_EQ(r.Get_Tag_String(QStringLiteral(", ")), QStringLiteral("VIP, Ortho"));

    const int first = r.Add_Visit();
    r.Set_Visit_Date(first, QStringLiteral("2026/12/01"));
    r.Set_Visit_Next(first, QStringLiteral("2026/12/20"));
    const int last = r.Add_Visit();
    r.Set_Visit_Date(last, QStringLiteral("2026/12/10"));
    EXPECT_EQ(r.Get_Visit_Next_Last_Date(), QString());  // the last visit booked nothing
    r.Set_Visit_Next(last, QStringLiteral("2026/12/24"));
    // The answer comes from the last visit alone; the booking for 2026/12/20 made at the first
    // visit does not show here.
    EXPECT_EQ(r.Get_Visit_Next_Last_Date(), QStringLiteral("2026/12/24"));

    // Here the bookings of all visits count, unlike in the check above.
    const struct {
        const char* Day;
        bool Listed;
    } days[] = {{"2026/12/20", true},  // booked at an earlier visit
                {"2026/12/24", true},
                {"2026/12/21", false},
                {"2026/12/10", false},  // a visit that day, nothing booked
                {"", false}};
    for (const auto& d : days)
        EXPECT_EQ(r.Has_App_In_Date_without_Visit(QString::fromLatin1(d.Day)), d.Listed) << d.Day;
    // Once the booked day's visit is recorded, the day no longer lists the patient.
    r.Set_Visit_Date(r.Add_Visit(), QStringLiteral("2026/12/20"));
    EXPECT_FALSE(r.Has_App_In_Date_without_Visit(QStringLiteral("2026/12/20")));
}
