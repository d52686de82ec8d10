/*
 * Checks the procedure catalogue without its windows: reading it from Info.KV1 and writing it
 * back, storing edited values, and the code that says where a procedure is offered. A procedure is
 * spread over nine parallel lists in Practice_Settings that share one index, so Record gathers one
 * index into a row that can be compared. In the file, records are joined by ';' and their fields
 * by '#', with the name in Base64. A test either writes a sealed settings file and loads it, or
 * parses an empty string to get the built-in list at once.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "procedures/module_procedures.h"
#include "temp_data_root.h"

namespace P = Module_Procedures;

namespace {

QStringList Items(const Class_My_List& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

// The columns come in the order of the '#' fields of a stored record, so an expected row can be
// read against the text in the file. A list left out of step by an addition or a removal would
// show here as a shifted value.
QStringList Record(const Practice_Settings& s, int i) {
    return {s.Proc_Name_List.List(i),          s.Proc_Price_List.List(i),
            s.Proc_Price_For_All_List.List(i), s.Proc_LAB_List.List(i),
            s.Proc_LAB_Way_List.List(i),       s.Proc_LAB_ID_List.List(i),
            s.Proc_LAB_Price_List.List(i),     s.Proc_LAB_For_All_List.List(i),
            s.Proc_Show_In_List.List(i)};
}

class Catalogue : public ::testing::Test {
  protected:
    // Wraps the body in the tags of a settings file and seals the whole, so a test gives only what
    // belongs inside <contents>. Nothing is loaded yet: Load_Info_Settings() has to follow.
    void Put_Sealed(const QString& body) {
        ASSERT_TRUE(Module_IO::Write_File(
            Root.File("Info.KV1"),
            Module_Fun::Seal_Hash("<file_type>vostrika_info</file_type><file_version>1"
                                  "</file_version><contents>" +
                                  body + "</contents>"),
            false));
    }
    Practice_Settings& S() { return State().Settings; }
    Temp_Data_Root Root;
};

}  // namespace

TEST_F(Catalogue, Without_Procedures_The_Built_In_List_In_Its_Order) {
    // The file is there but has no <procedures> tag, and that is what brings in the built-in list.
    Put_Sealed("<name>Clinic</name>");
    Module_Fun::Load_Info_Settings();
    const Practice_Settings& s = S();
    ASSERT_EQ(s.Proc_Name_List.ListCount(), 66);
    EXPECT_EQ(s.Proc_Name_List.List(0), "Removal of broken file");
    EXPECT_EQ(s.Proc_Name_List.List(65), "Direct pulp capping");
    const int veneer = P::Find_Procedure("veneer");
    ASSERT_EQ(veneer, 52);
    EXPECT_EQ(Record(s, veneer),
              (QStringList{"Veneer", "10", "0", "1", "from", "", "5", "0", "111"}));
    EXPECT_TRUE(
        Module_Fun::Default_Procedures().split(';').contains("VmVuZWVyIA==#10#0#1#from##5#0#111"));
    // Held as read, the list is written back as it came.
    EXPECT_EQ(Module_Fun::Build_Procedures_String(), Module_Fun::Default_Procedures());
    // The lookup ignores case but not blanks. The duplicate check in Store_Procedure is stricter
    // and finds "Scaling" in "  sCaLiNg ".
    EXPECT_EQ(P::Find_Procedure(" Veneer"), -1);
}

TEST_F(Catalogue, Removing_All_And_Saving_Writes_The_Fallback_List) {
    Put_Sealed("<name>Clinic</name>");
    Module_Fun::Load_Info_Settings();
    while (S().Proc_Name_List.ListCount() > 0) P::Remove_Procedure(S(), 0);
    // An empty catalogue is not written as an empty tag: the fallback list takes its place. The
    // next load therefore finds 33 records in the file and does not turn to the 66 built-in ones,
    // as it would without the tag.
    ASSERT_TRUE(Module_Fun::Save_Info_Settings());
    EXPECT_TRUE(
        QString::fromUtf8(Root.Get("Info.KV1"))
            .contains("<procedures>" + Module_Fun::Fallback_Procedures() + "</procedures>"));
    Module_Fun::Load_Info_Settings();
    ASSERT_EQ(S().Proc_Name_List.ListCount(), 33);
    EXPECT_EQ(Items(S().Proc_Show_In_List), QStringList(33, "111"));
    EXPECT_EQ(Record(S(), 0),
              (QStringList{"Open access", "5", "0", "1", "from", "234", "3", "0", "111"}));
    EXPECT_EQ(S().Proc_Name_List.List(29), "Veneer");
}

TEST_F(Catalogue, Bad_Records_Read_As_Specified) {
    const auto stored = [](const char* name) { return Module_Base64::Base64_Encode(name, false); };
    // Five records: a price that is not a number, a record cut off after the price, a show-in code
    // of letters, a record without a name, and the code "011".
    Put_Sealed("<procedures>" + stored("Letters") + "#1a#1#0;" + stored("Short") + "#7;" +
               stored("Code") + "#5#0#1#to#9###abc;#3#1;" + stored("Kept") + "#2#1#0#####011" +
               "</procedures>");
    Module_Fun::Load_Info_Settings();
    const Practice_Settings& s = S();
    ASSERT_EQ(s.Proc_Name_List.ListCount(), 5);
    // A bad price becomes "0" and a missing or unreadable show-in code becomes "111". Of the other
    // fields a record lacks, price for all reads as "0" and the laboratory fields stay empty.
    EXPECT_EQ(Record(s, 0), (QStringList{"Letters", "0", "1", "0", "", "", "", "", "111"}));
    EXPECT_EQ(Record(s, 1), (QStringList{"Short", "7", "0", "", "", "", "", "", "111"}));
    EXPECT_EQ(Record(s, 2), (QStringList{"Code", "5", "0", "1", "to", "9", "", "", "111"}));
    EXPECT_EQ(Record(s, 3), (QStringList{"", "3", "1", "", "", "", "", "", "111"}));
    // "011" stays: no picker offers it, the window reads it as the agreement and LAB lists.
    EXPECT_EQ(s.Proc_Show_In_List.List(4), "011");
    for (P::Offer_List list : {P::Offer_List::Visit, P::Offer_List::Deal, P::Offer_List::Lab})
        EXPECT_FALSE(P::Offered_In("011", list));
    // The flags read the code like a number, so the leading zero does not matter, while Offered_In
    // above goes by the exact text and refuses it.
    const P::Show_In ticks = P::Show_In_Flags("011");
    EXPECT_TRUE(!ticks.Visit && ticks.Deal && ticks.Lab);
    // The nameless one is not written back.
    EXPECT_FALSE(Module_Fun::Build_Procedures_String().contains(";#3#1"));
    // Three separators mean four records: of the five read, only the nameless one is left out.
    EXPECT_EQ(Module_Fun::Build_Procedures_String().count(';'), 3);
}

TEST_F(Catalogue, Store_Procedure_Checks_The_Name_And_Shapes_The_Values) {
    // Parsing an empty string fills the lists with the built-in procedures, with no settings file
    // needed.
    Module_Fun::Parse_Procedures_String(QString());
    const int scaling = P::Find_Procedure("Scaling");
    ASSERT_GE(scaling, 0);
    struct Case {
        const char* what;
        int index;
        P::Procedure_Values v;
        P::Store_Result result;
        QStringList stored;  // the record at the index afterwards, when stored
    };
    // The values a case starts from: a valid price and the visit list alone, which gives the code
    // "100". A case then changes only what it is about.
    const auto values = [](const char* name) {
        P::Procedure_Values v;
        v.Name = name;
        v.Price = "12";
        v.Show_Visit = true;
        return v;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", 0, values(""), P::Store_Result::Empty_Name, {}});
    cases.push_back({"blanks", 0, values("   "), P::Store_Result::Empty_Name, {}});
    // Blanks around the name and its case are set aside for the comparison, so this clashes with
    // "Scaling" at another index.
    cases.push_back({"duplicate by case and blanks",
                     0,
                     values("  sCaLiNg "),
                     P::Store_Result::Duplicate_Name,
                     {}});
    // A procedure does not clash with its own name. The text is stored as typed, with the leading
    // blank.
    cases.push_back({"same index",
                     scaling,
                     values(" SCALING"),
                     P::Store_Result::Stored,
                     {" SCALING", "12", "0", "0", "", "", "", "", "100"}});
    {
        // Both prices are emptied, since neither "abc" nor "x1" is a number, but the save goes
        // through. Agreement and laboratory without visit give "11": the code is written without
        // leading zeros.
        P::Procedure_Values v = values("Priced");
        v.Price = "abc";
        v.Lab = true;
        v.Lab_From = true;
        v.Lab_Price = "x1";
        v.Lab_ID = "L9";
        v.Lab_For_All = true;
        v.Show_Visit = false;
        v.Show_Deal = true;
        v.Show_Lab = true;
        cases.push_back({"non-numeric prices, \"011\"",
                         1,
                         v,
                         P::Store_Result::Stored,
                         {"Priced", "", "0", "1", "from", "L9", "", "1", "11"}});
    }
    {
        // With the way "to", the laboratory price and its for-all mark are dropped even though
        // both were given, while the laboratory id is kept. No list is ticked, so the code is "0".
        P::Procedure_Values v = values("Sent");
        v.Price_For_All = true;
        v.Lab = true;
        v.Lab_From = false;
        v.Lab_Price = "7";
        v.Lab_For_All = true;
        v.Lab_ID = "0";
        v.Show_Visit = false;
        cases.push_back({"to",
                         2,
                         v,
                         P::Store_Result::Stored,
                         {"Sent", "12", "1", "1", "to", "0", "", "", "0"}});
    }
    {
        // Without the laboratory mark, the way, price and id given here are not stored; the LAB
        // column becomes "0" and the other laboratory columns are empty.
        P::Procedure_Values v = values("Plain");
        v.Lab_From = true;
        v.Lab_Price = "5";
        v.Lab_ID = "L1";
        cases.push_back({"no laboratory",
                         3,
                         v,
                         P::Store_Result::Stored,
                         {"Plain", "12", "0", "0", "", "", "", "", "100"}});
    }
    // Not const, because Store_Procedure empties the bad prices in c.v itself. The checks after
    // the loop see that in cases[4], the one named "Priced".
    for (Case& c : cases) {
        // Taken inside the loop, just before the call, because a refusal must leave the record
        // exactly as the cases before it did.
        const QStringList before = Record(S(), c.index);
        const int count = S().Proc_Name_List.ListCount();
        EXPECT_EQ(P::Store_Procedure(S(), c.index, c.v), c.result) << c.what;
        EXPECT_EQ(S().Proc_Name_List.ListCount(), count) << c.what;
        EXPECT_EQ(Record(S(), c.index), c.result == P::Store_Result::Stored ? c.stored : before)
            << c.what;
    }
    // The editor's boxes are emptied too.
    EXPECT_EQ(cases[4].v.Price, "");
    EXPECT_EQ(cases[4].v.Lab_Price, "");
    QString title, text;
    P::Refusal_Text(P::Store_Result::Duplicate_Name, title, text);
    EXPECT_EQ(title, "Duplicate name,");
    EXPECT_EQ(text,
              "The name you entered already exists.\r\nYou must enter a different name for each "
              "procedure.");
}

TEST_F(Catalogue, Added_Procedures_Are_Placeholders_At_The_End) {
    Module_Fun::Parse_Procedures_String(QString());
    S().vostid = "1000";
    const int index = P::Add_Procedure(S());
    EXPECT_EQ(index, 66);
    EXPECT_TRUE(S().Proc_Name_List.List(index).startsWith("procedure_"));
    EXPECT_GT(S().Proc_Name_List.List(index).size(), QString("procedure_").size());
    // Without the name, the other eight columns are empty but for the code "111", so a new
    // procedure starts out with all three lists ticked.
    EXPECT_EQ(Record(S(), index).mid(1), (QStringList{"", "", "", "", "", "", "", "111"}));
    EXPECT_TRUE(QString::fromUtf8(Root.Get("IN_Info.KV1")).contains("procedure id"));
}

TEST(Catalogue_Codes, Show_In_As_Read_By_Windows_And_Pickers) {
    // From the left the digits stand for visit, agreement and laboratory, read as hundreds, tens
    // and units: "10" is the agreement list alone and "1" the laboratory. Text that is no number
    // counts as all three, whereas "0", "2" and "1.5" give none.
    const struct {
        const char* code;
        bool visit, deal, lab;
    } cases[] = {
        {"", true, true, true},     {"abc", true, true, true},   {"111", true, true, true},
        {"0", false, false, false}, {"100", true, false, false}, {"10", false, true, false},
        {"1", false, false, true},  {"101", true, false, true},  {" 110", true, true, false},
        {"2", false, false, false}, {"1.5", false, false, false}};
    for (const auto& c : cases) {
        const P::Show_In s = P::Show_In_Flags(c.code);
        EXPECT_EQ(s.Visit, c.visit) << c.code;
        EXPECT_EQ(s.Deal, c.deal) << c.code;
        EXPECT_EQ(s.Lab, c.lab) << c.code;
    }
    EXPECT_EQ(P::Show_In_Code(false, true, true), "11");
    EXPECT_EQ(P::Show_In_Code(false, false, false), "0");
    EXPECT_TRUE(P::Offered_In("101", P::Offer_List::Lab));
    EXPECT_FALSE(P::Offered_In("110", P::Offer_List::Lab));
    EXPECT_TRUE(P::Offered_In("10", P::Offer_List::Deal));
    // The flags accept a leading blank, as " 110" shows, but here the text itself has to match, so
    // " 111" is not offered.
    EXPECT_FALSE(P::Offered_In(" 111", P::Offer_List::Visit));
}
