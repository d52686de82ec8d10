/*
 * Checks lookups over the practice settings and the patient table: payers, laboratories,
 * attachments, prices, flags, list lines, visit lengths and waiting notes. Each test starts with a
 * temporary data root, fills the shared settings or adds patient slots, then calls the lookups,
 * which read that same state. Slots are numbered in the order they are added, so the literal 0 and
 * 1 in the calls mean the first and second patient of the test. Many cases pin down whether letter
 * case counts and what comes back when nothing matches.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "temp_data_root.h"

using namespace Module_Fun;

namespace {

Class_Patient_Info& New_Patient() {
    return *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
}

// A void function because ASSERT_TRUE returns without a value. A failure ends this helper but not
// the calling test.
void Add(Class_String_List& list, const QString& value) {
    ASSERT_TRUE(list.AddItem(value));
}

// The four lists run in parallel: one position describes one procedure. Each call adds to all of
// them, even an empty text, so that the positions stay in step.
void Add_Proc(const QString& name, const QString& price, const QString& for_all,
              const QString& lab) {
    Practice_Settings& s = State().Settings;
    Add(s.Proc_Name_List, name);
    Add(s.Proc_Price_List, price);
    Add(s.Proc_Price_For_All_List, for_all);
    Add(s.Proc_LAB_List, lab);
}

// A name in the encoded form that the first field of a list entry holds.
QString Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

}  // namespace

TEST(Lookups, Payers_In_Use_And_By_Name) {
    Temp_Data_Root root;
    EXPECT_FALSE(Payer_In_Use("P7"));
    Practice_Settings& s = State().Settings;
    Add(s.Payer_ID_List, "P7");
    Add(s.Payer_Name_List, "Gulf Insurance");
    Add(s.Payer_ID_List, "P8");
    Add(s.Payer_Name_List, "Employer");

    // Its payer is empty, so a plain comparison would find "" in use; the check below expects
    // false.
    New_Patient();                             // no payer
    (void)Module_Profile::Add_Patient_Slot();  // an empty slot
    New_Patient().Patient_Deal_Payer = "P7";

    EXPECT_TRUE(Payer_In_Use("P7"));
    EXPECT_FALSE(Payer_In_Use("p7"));  // identifiers compare exactly here
    // Known in the settings, but no patient has it: being listed is not being in use.
    EXPECT_FALSE(Payer_In_Use("P8"));
    EXPECT_FALSE(Payer_In_Use(""));  // not "every patient without a payer"
    // The name lookup ignores letter case, unlike the check for use above.
    EXPECT_EQ(Get_Payer_Name("p7"), "Gulf Insurance");
    EXPECT_EQ(Get_Payer_Name("P8"), "Employer");
    EXPECT_EQ(Get_Payer_Name("P9"), "");
    EXPECT_EQ(Get_Payer_Name(""), "");
}

TEST(Lookups, Laboratories) {
    Temp_Data_Root root;
    // Filled beforehand to show that the call replaces what the lists held, even when there are no
    // laboratories.
    QStringList numbers = {"stale"}, names = {"stale"};
    Fill_LAB_List(numbers, names);
    EXPECT_TRUE(numbers.isEmpty());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(Get_LAB_Index("5501"), -1);
    // The second argument comes back when the number is not found.
    EXPECT_EQ(Get_LAB_Name("5501", "none"), "none");

    Practice_Settings& s = State().Settings;
    for (const auto& [id, name] :
         {std::pair{"5501", "Cedar Lab"}, {"5502", "North Lab"}, {"L9", "Third"}}) {
        Add(s.LAB_ID_List, id);
        Add(s.LAB_Name_List, name);
    }
    Fill_LAB_List(numbers, names);
    EXPECT_EQ(numbers, QStringList({"5501", "5502", "L9"}));
    EXPECT_EQ(names, QStringList({"Cedar Lab", "North Lab", "Third"}));
    EXPECT_EQ(Get_LAB_Index("5502"), 1);
    EXPECT_EQ(Get_LAB_Index("L9"), 2);
    EXPECT_EQ(Get_LAB_Index("l9"), -1);  // exact
    EXPECT_EQ(Get_LAB_Index(""), -1);
    EXPECT_EQ(Get_LAB_Name("5501", "none"), "Cedar Lab");
    EXPECT_EQ(Get_LAB_Name("l9", "none"), "none");
}

TEST(Lookups, Attachment_Index) {
    Temp_Data_Root root;
    Class_Patient_Info& p = New_Patient();
    for (const char* in : {"5510", "5511", "A12"})
        ASSERT_TRUE(
            p.Add_New_Att(in, "", "", "", "jpg", "", "", "2026/03/01", "", "", "", "", "", ""));
    // A second patient without attachments, so that "1" is a valid slot with nothing to find,
    // while "2" lies past the table.
    New_Patient();
    const struct {
        const char* patient;
        const char* in;
        int expected;
    } cases[] = {
        {"0", "5510", 0},   {"0", "5511", 1},  {" 0 ", "A12", 2}, {"0", "a12", -1},
        {"0", "55", -1},    {"0", "", -1},     {"1", "5510", -1}, {"2", "5510", -1},
        {"-1", "5510", -1}, {"x", "5510", -1}, {"", "5510", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find_Patient_Att_Index(c.patient, c.in), c.expected) << c.patient << " " << c.in;
}

TEST(Lookups, Default_Price_For_Teeth) {
    Temp_Data_Root root;
    Add_Proc("Filling", "150", "0", "0");
    Add_Proc("Crown", "300", "1", "1");
    // The same name twice in different letter case. The entry without a price is passed over, and
    // price and flag both come from the second: 80 for each of 2 teeth is 160. The first entry's
    // flag would have given 80.
    Add_Proc("Cleaning", "0", "1", "0");
    Add_Proc("cleaning", "80", "0", "0");
    Add_Proc("Veneer", "12.35", "0", "1");
    Add_Proc("Sealant", "0.1", "", "");
    Add_Proc("Bridge", "", "0", "0");
    Add_Proc("Odd", "abc", "0", "0");
    const struct {
        const char* name;
        const char* teeth;
        const char* expected;
    } cases[] = {
        {"Filling", "11.12.13", "450"},
        {"filling", "11", "150"},
        {"Filling", "", "150"},
        {"Filling", "a.b", "150"},
        {"Filling", "11..12.", "300"},
        {"Crown", "11.12.13", "300"},
        {"Crown", "", "300"},
        {"CLEANING", "11.12", "160"},  // the first entry has no price
        {"Veneer", "11.12.13", "37.05"},
        {"Veneer", "11.12.13.14.15.16.17.18.21.22", "123.5"},
        {"Sealant", "16.26.36", "0.3"},  // exactly, not 0.30000000000000004
        {"Bridge", "11", "0"},
        {"Implant", "11", "0"},
        {"", "", "0"},
        {"Odd", "11.12", "0"},  // no number: passed over, as the catalogue reads it
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_Proc_Default_Price(c.name, c.teeth), c.expected) << c.name << " " << c.teeth;
}

TEST(Lookups, Laboratory_Flag_Of_A_Procedure) {
    Temp_Data_Root root;
    EXPECT_FALSE(Proc_Flag("Crown"));
    Add_Proc("Crown", "300", "1", "1");
    Add_Proc("Filling", "150", "0", "0");
    // An empty flag reads as no.
    Add_Proc("Splint", "10", "0", "");
    EXPECT_TRUE(Proc_Flag("Crown"));
    EXPECT_TRUE(Proc_Flag("CROWN"));
    EXPECT_FALSE(Proc_Flag("Filling"));
    EXPECT_FALSE(Proc_Flag("Splint"));
    EXPECT_FALSE(Proc_Flag("Bridge"));
    EXPECT_FALSE(Proc_Flag(""));
}

TEST(Lookups, Readable_List_Line) {
    Temp_Data_Root root;
    const QString a = Stored("Amoxicillin 500"), b = Stored(QString::fromUtf8("باراسيتامول"));
    const struct {
        QString list;
        QString expected;
    } cases[] = {
        {"", "Click to add a prescription"},
        {a + ";1;x#" + b + ";2", "Amoxicillin 500 + " + QString::fromUtf8("باراسيتامول")},
        {a + "#" + b + "#", "Amoxicillin 500 + " + QString::fromUtf8("باراسيتامول") + " + "},
        {"#", " + "},
        {"not base64!;1", "Click to add a prescription"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Proc_List_Text(c.list, "Click to add a prescription"), c.expected)
            << c.list.toStdString();
}

TEST(Lookups, Visit_Minutes) {
    Temp_Data_Root root;
    Class_Patient_Info& p = New_Patient();
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"10:00:00", "10:45:00", "45"},
        {"10:59:59", "11:00:00", "1"},  // one minute boundary
        {"10:00:00", "10:00:59", "0"},
        {"10:00", "11:30", "90"},
        {"11:00:00", "10:30:00", "-30"},  // an end before the start counts back
        {"23:50:00", "00:10:00", "-1420"},
        {"10:00:30", "09:59:59", "-1"},
        {"12:00:00", "12:00:00", "0"},
        {"", "10:00:00", ""},
        {"10:00:00", "", ""},
        {"10:00:00", "later", ""},
        {"25:00:00", "10:00:00", ""},
    };
    for (const auto& c : cases) {
        const int v = p.Add_Visit();
        p.Set_Visit_Time(v, c.from);
        p.Set_Visit_Time_To(v, c.to);
        EXPECT_EQ(Visit_Minutes(0, v), c.expected) << c.from << " " << c.to;
    }
    // A visit or patient outside its range also gives an empty text.
    EXPECT_EQ(Visit_Minutes(0, 99), "");
    EXPECT_EQ(Visit_Minutes(0, -1), "");
    EXPECT_EQ(Visit_Minutes(1, 0), "");
    EXPECT_EQ(Visit_Minutes(-1, 0), "");
}

TEST(Lookups, Server_Notes_Waiting) {
    Temp_Data_Root root;
    EXPECT_EQ(Count_Server_Notes(), 0);
    const struct {
        const char* note;
        const char* shown;
    } patients[] = {
        {"Call the patient back", ""},
        {"Seen already", "1"},
        {"", ""},
        {"", "0"},
        {"New x-ray", "0"},
    };
    for (const auto& p : patients) {
        Class_Patient_Info& r = New_Patient();
        r.Cloud_Server_Note = p.note;
        r.Cloud_Server_Note_Show = p.shown;
    }
    (void)Module_Profile::Add_Patient_Slot();  // an empty slot counts as no note
    EXPECT_EQ(Count_Server_Notes(), 2);
}
