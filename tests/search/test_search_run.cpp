// The generated program run through the interpreter over a patient table gives the slots
// and the bar of the direct evaluation of the same criteria.
#include "core/class_my_list.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "qt_print.h"
#include "search/criterion_editor.h"
#include "search/module_advsearch.h"
#include "search_fixture.h"
#include "search_oracle.h"

namespace {

// The array is cut to ListCount, so entries it may hold past the count never enter a comparison.
QStringList Items(const Class_My_List& list) {
    return list.ListArray().mid(0, list.ListCount());
}

// Error belongs to the script run alone, as the direct evaluation reports none. Each side has its
// own bar, so the counts of showing and hiding can be checked apart.
struct Outcome {
    QStringList Script, Direct;
    Plain_Bar Script_Bar, Direct_Bar;
    Script_Error Error;
};

// Both runs read the same patient table but fill their own list and bar, so neither can hide a
// difference in the other. Each host lives in its own block and is gone before the lists are read.
Outcome Run_Both(const QStringList& codes) {
    Outcome o;
    Class_My_List a, b;
    {
        const Search_Host host(a, o.Script_Bar);
        o.Error = host.Run(Module_AdvSearch::CreateScript(codes));
    }
    {
        const Search_Host host(b, o.Direct_Bar);
        Search_Oracle::Direct_Search(host, codes, b, o.Direct_Bar);
    }
    o.Script = Items(a);
    o.Direct = Items(b);
    return o;
}

// The code is composed by the editor's own function, so a term gets the same encoding as one typed
// in the window. The bad-field result is dropped here; a test that depends on a valid code checks
// it with Code_Is_Valid.
QString Term_Code(int field, const QString& term, bool included, bool match_case, bool full) {
    Criterion_Editor::Values v;
    v.Kind = field;
    v.Term = term;
    v.Included = included;
    v.Match_Case = match_case;
    v.Full_Text = full;
    int bad = 0;
    return Criterion_Editor::Compose_Code(v, bad);
}

}  // namespace

TEST_F(Search_Test, The_Program_Finds_What_Direct_Evaluation_Finds) {
    Search_Oracle::Fill_Table(600, 5);
    // The lists go from no criterion to five at once. They mix included and excluded ranges, both
    // date notations, a bare year, negative and fractional amounts and the last numbers 0 to 3 of
    // the visit codes.
    const QStringList lists[] = {
        {},
        {Term_Code(1, "smith", true, false, false)},
        {Term_Code(0, "Ann", false, true, true), "gender#female", "patienttall#150#170#1"},
        {Term_Code(2, "ann lee", true, false, true)},
        {"dealtotal#1000#5000#1", "dealpaid#0#3000#0", "dealrest#-2000#2000#1"},
        {"dealfinished#1", "attchcount#1#2#1"},
        {"visitdate#2023/01/01#2023/12/31#1#0", "appdate#2024/01/01#2025/12/31#0#2",
         "apptime#08:00:00#12:00:00#1#1", "visitpay#100#1200#1#3"},
        {"birthday#1/1/1960#1/1/1990#1", "dealfinished#0", "visitcount#2#4#1",
         "visittime#07:00:00#10:00:00#0#2", "patientweight#55#80#1"},
        {"birthday#1985#1985#0", "visitpay#2.5#2.5#1#0"},
    };
    for (const QStringList& codes : lists) {
        const Outcome o = Run_Both(codes);
        const std::string what = codes.join(" | ").toStdString();
        EXPECT_FALSE(o.Error.Failed()) << what << " " << o.Error.Text().toStdString();
        // The lists are compared as they stand, so the same slots in another order would fail too.
        EXPECT_EQ(o.Script, o.Direct) << what;
        // The bar ends at 400 whatever the criteria find, because it follows the progress through
        // the table and not the number of results.
        EXPECT_EQ(o.Script_Bar.Value, 400) << what;
        EXPECT_EQ(o.Direct_Bar.Value, 400) << what;
        EXPECT_EQ(o.Script_Bar.Times_Shown, 1) << what;
        EXPECT_EQ(o.Script_Bar.Times_Hidden, 1) << what;
        EXPECT_FALSE(o.Script_Bar.Shown) << what;
    }
    // The empty list finds everyone, in table order.
    const Outcome all = Run_Both({});
    // This has to stop the test on a wrong size, since first() and last() may not be called on an
    // empty list.
    ASSERT_EQ(all.Script.size(), 600);
    EXPECT_EQ(all.Script.first(), "0");
    EXPECT_EQ(all.Script.last(), "599");
}

TEST_F(Search_Test, Text_Criteria_With_Quotes_Marks_And_Line_Breaks) {
    const QString notes[] = {"say \"hi\" # now", "line one\nline two", "", "SAY \"HI\" # NOW"};
    // The number is taken from the count before the patient is added, so the four records get
    // different ones: 8000, 8001 and so on from an empty table.
    for (const QString& note : notes)
        Add(QString::number(8000 + Module_Profile::Patient_Count())).Patient_ID_Note = note;
    // Found holds slot numbers in the order of the notes above. Slots 0 and 3 differ in case
    // alone, so matching case decides whether "3" is found. The term with AddToResults would end
    // its string and add a statement if it went raw into the program; it must stay plain text,
    // which no note contains.
    const struct {
        QString Code;
        QStringList Found;
    } cases[] = {
        {Term_Code(11, "\"hi\" #", true, true, false), {"0"}},
        {Term_Code(11, "\"hi\" #", true, false, false), {"0", "3"}},
        {Term_Code(11, "say \"hi\" # now", true, true, true), {"0"}},
        {Term_Code(11, "one\nline", true, true, false), {"1"}},
        {Term_Code(11, "\") : AddToResults(1) : if (\"", true, true, false), {}},
        // An empty term is in every field but an empty one.
        {Term_Code(11, "", true, true, false), {"0", "1", "3"}},
        {Term_Code(11, "", false, true, false), {"2"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Module_AdvSearch::Code_Is_Valid(c.Code)) << c.Code;
        // The term itself may hold a '#', the separator of the code. Six parts show that it was
        // encoded: a raw one would make a seventh.
        EXPECT_EQ(c.Code.split('#').size(), 6) << c.Code;
        const Outcome o = Run_Both({c.Code});
        EXPECT_FALSE(o.Error.Failed()) << o.Error.Text();
        EXPECT_EQ(o.Script, c.Found) << c.Code;
        EXPECT_EQ(o.Direct, c.Found) << c.Code;
    }
}

// Phones typed on the Arabic keyboard before the boxes took its digits as Latin ones are stored
// so: the mobile and the telephone compare by their digits, the term's and the record's, in
// whichever script each is; the other fields as they are written.
TEST_F(Search_Test, Phone_Criteria_Compare_By_Their_Digits_In_Any_Script) {
    // Slot 0 has the mobile 0501234567 in Arabic-Indic digits, and slot 1 the telephone 011 9876
    // in the extended ones. The digits of slot 2, 0551, take two UTF-16 units each, so code that
    // looks at single units would not recognise them.
    const struct {
        const char16_t *Mobile, *Telephone, *Note;
    } records[] = {
        {u"\u0660\u0665\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667", u"011 4567", u""},
        {u"0501239999", u"\u06F0\u06F1\u06F1 \u06F9\u06F8\u06F7\u06F6", u""},
        {u"\U0001D7CE\U0001D7D3\U0001D7D3\U0001D7CF", u"", u""},
        {u"Ask later", u"", u"\u0665\u0660 pills"},
        {u"", u"", u"50 pills"},
    };
    for (const auto& r : records) {
        Class_Patient_Info& p = Add(QString::number(8000 + Module_Profile::Patient_Count()));
        p.Patient_ID_Mobile = QString::fromUtf16(r.Mobile);
        p.Patient_ID_Telephone = QString::fromUtf16(r.Telephone);
        p.Patient_ID_Note = QString::fromUtf16(r.Note);
    }
    constexpr int Mobile = 4, Telephone = 6, Note = 11;
    // An excluding criterion also finds records whose mobile is empty or has no digits, hence
    // slots 3 and 4 in those rows. The two Note rows show the opposite rule: the same number in
    // another script is another text there.
    const struct {
        int Field;
        const char16_t* Term;
        bool Included, Full;
        QStringList Found;
    } cases[] = {
        {Mobile, u"050123", true, false, {"0", "1"}},
        {Mobile, u"\u0660\u0665\u0660\u0661\u0662\u0663", true, false, {"0", "1"}},
        {Mobile, u"05\u0660\u0661", true, false, {"0", "1"}},  // mixed in one term
        {Mobile, u"\u06F0\u06F5\u06F0\u06F1\u06F2\u06F3", false, false, {"2", "3", "4"}},
        {Mobile, u"0501234567", true, true, {"0"}},
        {Mobile,
         u"\u0660\u0665\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667",
         true,
         true,
         {"0"}},
        {Mobile, u"0501234567", false, true, {"1", "2", "3", "4"}},
        {Mobile, u"0551", true, true, {"2"}},  // beyond the first plane
        {Mobile, u"\U0001D7CE\U0001D7D3", true, false, {"0", "1", "2"}},
        {Mobile, u"Ask", true, false, {"3"}},  // no digits: as any text
        {Telephone, u"011", true, false, {"0", "1"}},
        {Telephone, u"\u06F0\u06F1\u06F1 \u06F4", true, false, {"0"}},
        {Telephone, u"011 9876", true, true, {"1"}},
        {Note, u"\u0665\u0660", true, false, {"3"}},
        {Note, u"50", true, false, {"4"}},
    };
    for (const auto& c : cases) {
        const QString term = QString::fromUtf16(c.Term);
        // Either case as one, and matching case: digits have none.
        for (const bool match_case : {false, true}) {
            const QString code = Term_Code(c.Field, term, c.Included, match_case, c.Full);
            const Outcome o = Run_Both({code});
            EXPECT_FALSE(o.Error.Failed()) << o.Error.Text();
            EXPECT_EQ(o.Script, c.Found) << term << " in field " << c.Field;
            EXPECT_EQ(o.Direct, c.Found) << term << " in field " << c.Field;
        }
    }
}

TEST_F(Search_Test, A_Broken_Code_Makes_A_Program_That_Runs_Nothing) {
    Search_Oracle::Fill_Table(20, 3);
    // Only a hand-edited list holds one; the window never runs it, and if run the
    // interpreter refuses the program as a whole.
    const Outcome o = Run_Both({"gender#female", "visitcount#1) : AddToResults(1#2#1"});
    EXPECT_TRUE(o.Error.Failed());
    EXPECT_TRUE(o.Script.isEmpty());
    EXPECT_EQ(o.Script_Bar.Times_Shown, 0);
}

TEST_F(Search_Test, An_Empty_Table_Shows_And_Hides_The_Bar_And_The_List_Stops_At_30001) {
    Class_My_List found;
    Plain_Bar bar;
    const Search_Host host(found, bar);
    EXPECT_FALSE(host.Run(Module_AdvSearch::CreateScript({"gender#female"})).Failed());
    EXPECT_EQ(found.ListCount(), 0);
    EXPECT_EQ(bar.Times_Shown, 1);
    EXPECT_EQ(bar.Times_Hidden, 1);

    // Ten more slots than the last index the list takes: indexes 0 to 30000 are filled, the slots
    // 30001 to 30009 are left out, and the run still counts as successful.
    for (int i = 0; i < 30010; ++i) Module_Profile::Add_Patient_Slot();
    EXPECT_FALSE(host.Run(Module_AdvSearch::CreateScript({})).Failed());
    ASSERT_EQ(found.ListCount(), 30001);
    EXPECT_EQ(found.List(30000), "30000");
}

TEST_F(Search_Test, A_Stopping_Bar_Ends_The_Run_And_Keeps_What_Was_Found) {
    Search_Oracle::Fill_Table(50, 9);
    // Calls 1 to 9 return true and the tenth returns false, which asks the program to stop. Ten
    // slots, 0 to 9, are expected, so a patient is added before the bar moves on for it.
    struct Stopping_Bar : Plain_Bar {
        bool Set_Width(int width) override {
            Value = width;
            return ++Calls < 10;
        }
        int Calls = 0;
    } bar;
    Class_My_List found;
    const Search_Host host(found, bar);
    const Script_Error e = host.Run(Module_AdvSearch::CreateScript({}));
    // A stop is reported as a failed run, though the results stay in the list. The bar is still
    // shown because the program never reached its own hiding of it; whoever runs the search has to
    // hide it.
    EXPECT_TRUE(e.Failed());
    EXPECT_EQ(Items(found), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_TRUE(bar.Shown);
}
