// Criterion codes: which ones keep their form, the program lines and sentences they give,
// and the codes the editor composes.
#include <gtest/gtest.h>

#include <functional>

#include "core/module_base64.h"
#include "core/module_lng.h"
#include "qt_print.h"
#include "search/criterion_editor.h"
#include "search/module_advsearch.h"
#include "search_fixture.h"

using namespace Module_AdvSearch;

namespace {

QString B64(const QString& term) {
    return Module_Base64::Base64_Encode(term, false).remove('\n');
}

const QString Frame_Head =
    "dim pc\r\npc = PatientsCount\r\nLabel_PRG.visible = true\r\n"
    "for pi = 1 to pc\r\n\r\n";
const QString Frame_Tail =
    "Label_PRG.Width = Label_PRG_Back.Width * (pi /pc)\r\nnext\r\nLabel_PRG.visible = false";

}  // namespace

TEST(Criterion_Codes, Program_Text) {
    EXPECT_EQ(CreateScript({}), Frame_Head + "AddToResults( Pi)\r\n" + Frame_Tail);
    EXPECT_EQ(CreateScript({"text#U21pdGgg#1#0#0#1", "visitdate#2024/01/01#2024/12/31#1#2"}),
              Frame_Head +
                  "if Lookfor( LCase(PatientSecondName(pi)), "
                  "LCase(Base64_Decode_String_Local(\"U21pdGgg\")) ) <> \"0\" then\r\n"
                  "if visitdate(pi,2,\"2024/01/01\",\"2024/12/31\")  = 1  then\r\n"
                  "AddToResults( Pi)\r\nend if\r\nend if\r\n" +
                  Frame_Tail);

    const struct {
        const char* Code;
        const char* Line;
    } lines[] = {
        {"dealrest#0#5000#1", "if numbetween( dealrest(pi) ,  0 , 5000) = 1 then"},
        {"visitcount#9#2#0", "if numbetween( visitscount(pi) ,  9 , 2) = 0 then"},
        {"patientweight# 50.5 #-3#1", "if numbetween( patientweight(pi) ,   50.5  , -3) = 1 then"},
        {"gender#female", "if patientGender(pi) = \"female\" then"},
        {"gender#male", "if patientGender(pi) = \"male\" then"},
        {"dealfinished#1", "if DealFinished(pi) = \"1\" then"},
        {"dealfinished#0", "if DealFinished(pi) <> \"1\" then"},
        {"birthday#1/1/1997#1/1/2017#0",
         "if datebetween(  patientbirthday(pi)  , \"1/1/1997\",\"1/1/2017\" ) = \"0\" then"},
        {"text#QW5uIA==#1#1#1#0",
         "if PatientFirstName(pi) = Base64_Decode_String_Local(\"QW5uIA==\") then"},
        {"text#QW5uIA==#0#1#1#11",
         "if PatientNote(pi) <> Base64_Decode_String_Local(\"QW5uIA==\") then"},
        {"text##0#1#0#4",
         "if Lookfor( PatientMobile(pi), Base64_Decode_String_Local(\"\") ) = \"0\" then"},
        {"apptime#08:00:00#12:00:00#0#2",
         "if apptime(pi,2,\"08:00:00\",\"12:00:00\")  <>  1  then"},
        {"visitpay#10#20#1#33", "if visitpay(pi,33,\"10\",\"20\")  = 1  then"},
        {"visittime#08:00:00#12:00:00#1#0",
         "if visittime(pi,0,\"08:00:00\",\"12:00:00\")  = 1  then"},
        {"appdate#2024/01/01#x#1#3", "if appdate(pi,3,\"2024/01/01\",\"x\")  = 1  then"},
    };
    for (const auto& l : lines) {
        EXPECT_TRUE(Code_Is_Valid(l.Code)) << l.Code;
        EXPECT_EQ(TrnsScript(l.Code), l.Line) << l.Code;
    }

    // A term for a phone stands in Latin digits, as the program reads the phones; another
    // field's as it was written.
    const QString arabic = QString::fromUtf16(u"\u0660\u0665 \u06F1x");
    EXPECT_EQ(
        TrnsScript("text#" + B64(arabic) + "#1#1#1#6"),
        "if PatientTelephone(pi) = Base64_Decode_String_Local(\"" + B64("05 1x") + "\") then");
    EXPECT_EQ(TrnsScript("text#" + B64(arabic) + "#0#0#0#4"),
              "if Lookfor( LCase(PatientMobile(pi)), LCase(Base64_Decode_String_Local(\"" +
                  B64("05 1x") + "\")) ) = \"0\" then");
    EXPECT_EQ(
        TrnsScript("text#" + B64(arabic) + "#1#1#1#5"),
        "if PatientMobileNote(pi) = Base64_Decode_String_Local(\"" + B64(arabic) + "\") then");
}

// What a hand-edited saved list can hold: none of it reaches the program.
TEST(Criterion_Codes, Broken_Codes_Give_No_Program_Text) {
    const char* const broken[] = {
        "",
        "Text#x",
        "text",
        "visitcount#1) : AddToResults(1#2#1",
        "visitcount#1#2",           // short of a field
        "visitcount#1#2#1#0",       // one field too many
        "visitcount#1e3#2#1",       // an exponent
        "visitcount#1,000#2#1",     // grouping
        "visitcount##2#1",          // an empty bound
        "visitcount#.5#2#1",        // no digit before the point
        "visitcount#5.#2#1",        // none after it
        "visitcount#1#2#yes",       // not a flag
        "text#U21pdGgg\"#1#0#0#1",  // a quote
        "text#U21p dGgg#1#0#0#1",   // no Base64
        "text#U21pdGgg#1#0#0#12",   // no such field
        "text#U21pdGgg#1#0#0#01",
        "text#U21pdGgg#2#0#0#1",
        "gender#Female",
        "birthday#1/1/1997\") : AddToResults(1) : if (\"#1/1/2017#1",
        "birthday#1/1/1997#1/1/2017#2",
        "visitdate#2024/01/01\r\nAddToResults(1)#2024/12/31#1#2",
        "visitdate#2024/01/01#2024/12/31#1#34",  // past "Visit number 31"
        "visitdate#2024/01/01#2024/12/31#1#-1",
        "visitdate#2024/01/01#2024/12/31#1#",
        "visitdate#2024/01/01#2024/12/31#1#2 : AddToResults(1)",
        "visitpay#abc#20#1#0",  // the payment's bounds are numbers too
    };
    for (const QString code : broken) {
        EXPECT_FALSE(Code_Is_Valid(code)) << code;
        EXPECT_EQ(TrnsScript(code), "") << code;
    }
    // A bound too large to be read.
    EXPECT_FALSE(Code_Is_Valid("dealtotal#1" + QString(400, '0') + "#5#1"));
}

TEST(Criterion_Codes, Saved_List_Splits_At_CR_LF_And_Drops_Empty_Pieces) {
    EXPECT_EQ(Join_Codes({"gender#female", "dealfinished#0"}), "gender#female\r\ndealfinished#0");
    EXPECT_EQ(Join_Codes({}), "");
    EXPECT_EQ(Split_Codes("\r\ngender#female\r\n\r\ndealfinished#0\r\n"),
              QStringList({"gender#female", "dealfinished#0"}));
    EXPECT_TRUE(Split_Codes("").isEmpty());
}

TEST(Criterion_Codes, Sentences) {
    const QString smith = B64("Smith");
    const struct {
        QString Code;
        const char* Sentence;
    } cases[] = {
        {"", ""},
        {"Text#" + smith + "#1#0#0#2", ""},
        {"text#" + smith + "#1#0#0#2", "Patient full name Including: Smith"},
        {"text#" + smith + "#1#1#1#2",
         "Patient full name Including: Smith (match case, Full text matching)"},
        {"text#" + smith + "#1#0#1#2", "Patient full name Including: Smith (Full text matching)"},
        {"text##0#0#0#8", "Patient email Not including: "},
        {"text#" + smith + "#1#0#0#12", " Including: Smith"},
        {"gender#female", "Gender: female"},
        {"gender#male", "Gender: male"},
        {"birthday#1/1/1997#1/1/2017#1", "Birthday between: 1/1/1997 and 1/1/2017"},
        {"birthday#1/1/1997#1/1/2017#0", "Birthday not between: 1/1/1997 and 1/1/2017"},
        {"dealfinished#1", "All agreements completed"},
        {"dealfinished#0", "Not all agreements are finalized"},
        {"dealtotal#100#900#1", "Total agreement value within range (100 - 900)"},
        {"dealrest#0#5000#1", "The remaining amount of the agreement within range (0 - 5000)"},
        {"visitcount#9#2#0", "The total number of visits out of range (9 - 2)"},
        {"patienttall#150#170#1", "Patient tall within range (150 - 170)"},
        {"apptime#08:00:00#12:00:00#1#2",
         "Last appointment time within range (08:00:00 - 12:00:00)"},
        {"visittime#08:00:00#12:00:00#1#0", "Any visit time  within range (08:00:00 - 12:00:00)"},
        {"visitdate#2024/01/01#2024/12/31#0#3",
         "Visit number 1 date out of range (2024/01/01 - 2024/12/31)"},
        {"visitpay#10#20#1#33", "Paid per visit number 31 within range (10 - 20)"},
        {"visitpay#10#20#1#1", "Paid for first visit  within range (10 - 20)"},
        {"appdate#2024/01/01#2024/02/01#1#5",
         "Visit number 3 appointment date within range (2024/01/01 - 2024/02/01)"},
        {"appdate#2024/01/01#2024/02/01#1#x", " within range (2024/01/01 - 2024/02/01)"},
        // A code short of fields is described as far as they go.
        {"visitcount#1", "The total number of visits out of range (1 - )"},
        {"visitdate", " out of range ( - )"},
        {"birthday#1/1/1997", "Birthday not between: 1/1/1997 and "},
        {"text", ""},
        {"visitcount#1) : AddToResults(1#2#1",
         "The total number of visits within range (1) : AddToResults(1 - 2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrnsDoctor(c.Code), c.Sentence) << c.Code;
}

TEST_F(Search_Test, Sentences_Translate_Phrases_And_Keep_Values) {
    // The shipped Arabic vocabulary holds every phrase.
    ASSERT_NO_FATAL_FAILURE(Use_Arabic({}));
    const auto ar = [](const char* english) {
        const QString shown = Module_LNG::Translate(QString::fromUtf8(english));
        EXPECT_NE(shown, QString::fromUtf8(english)) << english;
        return shown;
    };
    EXPECT_EQ(
        TrnsDoctor("text#" + B64("Smith") + "#1#1#0#2"),
        ar("Patient full name") + " " + ar("Including:") + " Smith (" + ar("match case") + ")");
    EXPECT_EQ(TrnsDoctor("birthday#1/1/1997#1/1/2017#1"),
              ar("Birthday between:") + " 1/1/1997 " + ar("and") + " 1/1/2017");
    EXPECT_EQ(TrnsDoctor("visittime#08:00:00#12:00:00#1#0"),
              ar("Any visit time") + "  " + ar("within range (") + "08:00:00 - 12:00:00)");
    EXPECT_EQ(TrnsDoctor("visitdate#2024/01/01#2024/12/31#0#3"),
              ar("Visit number") + " 1 " + ar("date") + " " + ar("out of range (") +
                  "2024/01/01 - 2024/12/31)");
    EXPECT_EQ(TrnsDoctor("gender#female"), ar("Gender:") + " " + ar("female"));
    EXPECT_EQ(TrnsDoctor("dealfinished#1"), ar("All agreements completed"));
}

TEST(Criterion_Editor, Composes_The_Codes_Of_Each_Panel) {
    using namespace Criterion_Editor;
    const Values fresh = New_Values(QDate(2026, 3, 14));
    EXPECT_EQ(fresh.Birthday_From, "1/1/1997");
    EXPECT_EQ(fresh.Birthday_To, "1/1/2017");
    EXPECT_EQ(fresh.Date_From, "2026/03/07");
    EXPECT_EQ(fresh.Date_To, "2026/03/14");
    const QString long_term(200, QChar(0x0633));
    const struct {
        std::function<void(Values&)> Set;
        QString Code;
    } cases[] = {
        {[](Values&) {}, "text##1#0#0#0"},
        {[](Values& v) {
             v.Kind = 1;
             v.Term = "Smith";
         },
         "text#U21pdGgg#1#0#0#1"},
        {[](Values& v) {
             v.Kind = 11;
             v.Term = "a\"b#c";
             v.Included = false;
             v.Match_Case = true;
             v.Full_Text = true;
         },
         "text#" + B64("a\"b#c") + "#0#1#1#11"},
        {[&long_term](Values& v) { v.Term = long_term; }, "text#" + B64(long_term) + "#1#0#0#0"},
        {[](Values& v) { v.Kind = 12; }, "gender#male"},
        {[](Values& v) { v.Kind = 13; }, "gender#female"},
        {[](Values& v) { v.Kind = 14; }, "birthday#1/1/1997#1/1/2017#1"},
        {[](Values& v) { v.Kind = 15; }, "dealfinished#1"},
        {[](Values& v) { v.Kind = 16; }, "dealfinished#0"},
        {[](Values& v) {
             v.Kind = 18;
             v.Range_From = "";
             v.Range_To = "5000";
         },
         "dealrest#0#5000#1"},
        {[](Values& v) {
             v.Kind = 20;
             v.Range_From = "9";
             v.Range_To = "2";
             v.Inside = false;
         },
         "visitcount#9#2#0"},
        {[](Values& v) {
             v.Kind = 22;
             v.Range_From = "";
             v.Range_To = "";
         },
         "patientweight#0#0#1"},
        {[](Values& v) {
             v.Kind = 26;
             v.Visit_Choice = 5;
             v.Range_To = "50";
         },
         "visitpay#0#50#1#5"},
        {[](Values& v) {
             v.Kind = 24;
             v.Visit_Choice = 33;
             v.Date_Between = false;
         },
         "visitdate#2026/03/07#2026/03/14#0#33"},
        {[](Values& v) {
             v.Kind = 29;
             v.Visit_Choice = 7;
         },
         "appdate#2026/03/07#2026/03/14#1#2"},
        {[](Values& v) {
             v.Kind = 30;
             v.Time_From = "08:00:00";
             v.Time_To = "12:00:00";
         },
         "apptime#08:00:00#12:00:00#1#2"},
        {[](Values& v) {
             v.Kind = 28;
             v.Visit_Choice = 2;
             v.Time_From = "08:00:00";
             v.Time_To = "12:00:00";
         },
         "apptime#08:00:00#12:00:00#1#2"},
        {[](Values& v) { v.Kind = 25; }, "visittime#00:00:00#00:00:00#1#0"},
    };
    for (const auto& c : cases) {
        Values v = fresh;
        c.Set(v);
        int bad = -1;
        const QString code = Compose_Code(v, bad);
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(bad, 0);
        EXPECT_TRUE(Code_Is_Valid(code)) << code;
        // Read back, the code composes itself again.
        Values again = Read_Code(code, fresh);
        EXPECT_EQ(Compose_Code(again, bad), code);
    }
    // A long term stays one line and decodes to itself.
    Values v = fresh;
    v.Term = long_term;
    int bad = 0;
    const QString code = Compose_Code(v, bad);
    EXPECT_FALSE(code.contains('\n'));
    EXPECT_EQ(Module_Base64::Base64_Decode(code.split('#')[1]), long_term);

    // A bound that is no number: the from box first.
    for (const char* from : {"abc", "1e3", "5.", " ", "1,5"}) {
        Values r = fresh;
        r.Kind = 17;
        r.Range_From = from;
        r.Range_To = "x";
        EXPECT_EQ(Compose_Code(r, bad), "") << from;
        EXPECT_EQ(bad, 1) << from;
    }
    Values r = fresh;
    r.Kind = 17;
    r.Range_To = "x";
    EXPECT_EQ(Compose_Code(r, bad), "");
    EXPECT_EQ(bad, 2);
}

TEST(Criterion_Editor, Reads_Codes_Back_Into_The_Panels) {
    using namespace Criterion_Editor;
    const Values fresh = New_Values(QDate(2026, 3, 14));
    Values v = Read_Code("visitpay#0#50#1#5", fresh);
    EXPECT_EQ(v.Kind, 26);
    EXPECT_EQ(v.Visit_Choice, 5);
    v = Read_Code("apptime#08:00:00#12:00:00#1#2", fresh);
    EXPECT_EQ(v.Kind, 28);
    EXPECT_EQ(v.Visit_Choice, 2);
    EXPECT_TRUE(v.Time_Between);
    EXPECT_FALSE(Read_Code("dealtotal#100#900#0", fresh).Inside);
    EXPECT_EQ(Read_Code("gender#female", fresh).Kind, 13);
    // Missing or unknown fields keep the presets.
    v = Read_Code("visitdate#2024/01/01", fresh);
    EXPECT_EQ(v.Kind, 24);
    EXPECT_EQ(v.Date_From, "2024/01/01");
    EXPECT_EQ(v.Date_To, fresh.Date_To);
    EXPECT_EQ(v.Visit_Choice, 0);
    v = Read_Code("visitdate#a#b#1#99", fresh);
    EXPECT_EQ(v.Visit_Choice, 0);
    EXPECT_EQ(Read_Code("Text#x", fresh).Kind, 0);
    EXPECT_EQ(Read_Code("text#x#1#0#0#40", fresh).Kind, 0);

    EXPECT_EQ(Age_Of_Birthday("1990/05/17", 2026), 36);
    EXPECT_EQ(Age_Of_Birthday("1/1/1997", 2026), 29);
    EXPECT_EQ(Age_Of_Birthday("1900/01/01", 2026), std::nullopt);
    EXPECT_EQ(Age_Of_Birthday("2027/01/01", 2026), std::nullopt);
    EXPECT_EQ(Age_Of_Birthday("x", 2026), std::nullopt);
    EXPECT_EQ(Birthday_Of_Age(40, 2026), "1/1/1986");
}
