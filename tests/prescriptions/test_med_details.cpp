/*
 * Checks the medication editor against real files: a test writes a medication file, Load turns it
 * into a Med_Details, Save writes it back, and the result is read again by the file parser and by
 * the medication catalogue. All three must agree on names, weight ranges and contraindications,
 * and what the editor does not handle must survive the trip. The catalogue shows a changed file
 * only after another Med_Load_All, so each write is followed by one before the catalogue is asked.
 * The last three tests need no files; they pin down the checks on typed values and the row texts
 * built from them.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "prescriptions/med_details.h"
#include "prescriptions/module_med.h"
#include "temp_data_root.h"

namespace D = Module_Med_Details;

namespace {

// Free text stands in the file as Base64, whose alphabet has no semicolon, # or angle bracket, so
// an encoded value can never split a row or look like a tag.
QString S(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own Root and no
// medication files from the one before.
class Med_Details_Files : public ::testing::Test {
  protected:
    void Put(const QString& name, const QString& text) { Root.Put("med/" + name, text.toUtf8()); }
    // Reads through the application's own reader; Root.Get is used instead where the exact bytes
    // on disk matter.
    QString Get(const QString& name) const {
        return Module_IO::Read_File(Root.File("med/" + name), true, true);
    }
    Temp_Data_Root Root;
};

TEST_F(Med_Details_Files, Save_Keeps_What_The_Editor_Does_Not_Edit_And_Renumbers_Ranges) {
    QString text = "<file_type>medication</file_type><file_version>1</file_version><name>" +
                   S("Old") + "</name><note>kept as it is</note><contra_health>" + S("asthma") +
                   ";" + S("Spasm") + ";extra##" + S("diabetes") +
                   "</contra_health><contra_age_less>12</contra_age_less>";
    // Blocks num_0 to num_24 without num_1. Block n runs from n to n + 1 kg, so a row's weights
    // still tell which block it came from after renumbering: n = 2 gives 2 to 3 kg and the usage
    // "u2".
    for (int n = 0; n < 25; ++n)
        if (n != 1)
            text +=
                QString("<num_%1><kg_min>%1</kg_min><kg_max>%2</kg_max><usage>%3</usage></num_%1>")
                    .arg(n)
                    .arg(n + 1)
                    .arg(S("u" + QString::number(n)));
    text += "<contra_med>Warfarin;Bleeding</contra_med>";
    Put("m.kv1", text);

    Med_Details m;
    QString error;
    ASSERT_EQ(D::Load("m.kv1", m, error), D::Load_Result::Ok);
    EXPECT_EQ(m.Name, "Old");
    // num_0 and num_2 to num_20: the gap closes up.
    ASSERT_EQ(m.Usage_Rows.size(), 20);
    // Index 1 holds what was num_2. The usage stays encoded inside the row and is decoded only for
    // the displayed text.
    EXPECT_EQ(m.Usage_Rows[1], "2;3;" + S("u2"));
    EXPECT_EQ(D::Usage_Row_Text(m.Usage_Rows[1]), "From 2 kg To 3 kg, u2");
    // The empty entry is skipped, a third field stays.
    ASSERT_EQ(m.Contra_Rows.size(), 2);
    // Entries are parted by # and their fields by semicolons, so "extra##" ends the first entry,
    // leaves an empty one and starts the diabetes entry, which has no reason.
    EXPECT_EQ(m.Contra_Rows[0], S("asthma") + ";" + S("Spasm") + ";extra");
    EXPECT_EQ(D::Contra_Row_Text(m.Contra_Rows[0]), "asthma, Spasm");
    EXPECT_EQ(D::Contra_Row_Text(m.Contra_Rows[1]), "diabetes, ");
    EXPECT_EQ(m.Less, "12");
    EXPECT_EQ(m.Less_Reason, "");
    EXPECT_EQ(m.More, "");

    m.Name = "New name";
    ASSERT_TRUE(D::Save(m));
    const QString saved = Get("m.kv1");
    Med_File f;
    ASSERT_EQ(Module_Med_File::Parse(saved, f), Module_Med_File::Check::Ok);
    EXPECT_EQ(Module_Base64::Base64_Decode(f.Name), "New name");
    // The age and its reason are saved as one value with the semicolon always between them: 12
    // without a reason becomes "12;", and neither becomes ";".
    EXPECT_EQ(f.Contra_Age_Less, "12;");
    EXPECT_EQ(f.Contra_Age_More, ";");
    ASSERT_EQ(f.Ranges.size(), 20u);
    EXPECT_EQ(f.Ranges[1].Kg_Min, "2");
    // The 20 rows are written as num_0 to num_19, so the former num_20, which starts at 20 kg, now
    // ends the list. Its old block must go, or the same range would stand in the file twice.
    EXPECT_TRUE(saved.contains("<num_19>\n<kg_min>20</kg_min>"));
    EXPECT_FALSE(saved.contains("<num_20>"));
    // Blocks never read and elements nobody edits come back unchanged.
    for (const char* kept :
         {"<note>kept as it is</note>", "<contra_med>Warfarin;Bleeding</contra_med>",
          "<num_21><kg_min>21</kg_min>", "<num_24>"})
        EXPECT_TRUE(saved.contains(kept)) << kept;
    // The catalogue reads what the editor wrote.
    Module_Med::Med_Load_All();
    ASSERT_EQ(Module_Med::Med_Count(), 1);
    EXPECT_EQ(Module_Med::Med_Name(0), "New name");
    EXPECT_EQ(Module_Med::Med(0).Get_Med_Contra_Med(0), "Warfarin");
}

TEST_F(Med_Details_Files, Foreign_Files_Are_Refused_And_A_New_Medication_Takes_A_Number) {
    // The type is compared with its case: "Medication" is refused where "medication" is accepted.
    Put("type.kv1", "<file_type>Medication</file_type><file_version>1</file_version>");
    Put("version.kv1", "<file_type>medication</file_type><file_version>2</file_version>");
    Put("empty.kv1", "");
    const struct {
        const char* File;
        D::Load_Result Result;
        const char* Error;
    } cases[] = {
        {"type.kv1", D::Load_Result::Not_Medication, "File is not vostrika medication info"},
        {"version.kv1", D::Load_Result::Wrong_Version,
         "File version is not suitable for this version of vostrika"},
        {"empty.kv1", D::Load_Result::Not_Medication, "File is not vostrika medication info"},
        {"missing.kv1", D::Load_Result::Not_Medication, "File is not vostrika medication info"},
    };
    for (const auto& c : cases) {
        Med_Details m;
        QString error;
        EXPECT_EQ(D::Load(c.File, m, error), c.Result) << c.File;
        EXPECT_EQ(error, c.Error);
    }
    Med_Details m;
    QString error;
    // The name "new" opens no file: Load hands out a fresh file name and records its number at
    // once.
    ASSERT_EQ(D::Load("new", m, error), D::Load_Result::Ok);
    EXPECT_TRUE(m.File_Name.endsWith(".kv1"));
    // The number is used whether or not the medication is saved.
    EXPECT_TRUE(QString::fromUtf8(Root.Get("IN_Info.KV1")).contains("medication id"));
    // Without the four characters of ".kv1" the file name is the bare number.
    EXPECT_TRUE(QString::fromUtf8(Root.Get("IN.KV1")).contains(m.File_Name.chopped(4)));
    EXPECT_FALSE(QFile::exists(Root.File("med/" + m.File_Name)));

    // No med/ folder yet: Save makes it. A folder in the file's place cannot be written.
    ASSERT_TRUE(QDir(Root.File("med")).removeRecursively());
    m.Name = "First";
    EXPECT_TRUE(D::Save(m));
    EXPECT_TRUE(QFile::exists(Root.File("med/" + m.File_Name)));
    // The file has to go first, since mkpath cannot make a folder where a file of that name
    // stands.
    ASSERT_TRUE(QFile::remove(Root.File("med/" + m.File_Name)));
    ASSERT_TRUE(QDir().mkpath(Root.File("med/" + m.File_Name)));
    EXPECT_FALSE(D::Save(m));
}

// Medication files from elsewhere with values the format cannot hold: the editor and the
// catalogue read the file's own elements, each first of its name, leave out what holds markup
// (the editor says which), and what the first save writes reads and saves again unchanged.
TEST_F(Med_Details_Files, Damaged_Values_Are_Left_Out_Once_And_Saves_Agree) {
    // The inner text is put in last, so a percent sign in it is never taken for a place marker.
    const auto block = [](int n, const QString& inside) {
        return QString("<num_%1>%2</num_%1>").arg(n).arg(inside);
    };
    const QString range = "<kg_min>10</kg_min><kg_max>20</kg_max><usage>" + S("Twice") + "</usage>";
    const QString head = "<file_type>medication</file_type><file_version>1</file_version>";
    // Left_Out lists the elements the message must name, and Ranges is the count that both the
    // catalogue and the editor must reach. A damaged block is dropped whole with anything nested
    // in it: with num_1 inside num_0, only num_2 is left, so the count is 1. In the clean case
    // num_22 lies beyond the numbers read and is not counted.
    const struct {
        const char* Case;
        QString Body;
        QString Left_Out;
        int Ranges;
        const char* Name;
    } cases[] = {
        {"clean",
         "<name>" + S("Calm") + "</name>" + block(0, range) + "<note>kept</note>" +
             block(22, range),
         "", 1, "Calm"},
        {"a name holding tags", "<name><b>" + S("x") + "</b></name>" + block(0, range), "name", 1,
         ""},
        {"a range nested in the type",
         "<name>" + S("Calm") + "</name><type>" + block(0, range) + "</type>", "type", 0, "Calm"},
        {"a range nested in another element",
         "<name>" + S("Calm") + "</name><note>" + block(3, range) + "</note>" + block(0, range),
         "note", 1, "Calm"},
        {"a block holding another block",
         "<name>" + S("Calm") + "</name>" + block(0, "<kg_min>1</kg_min>" + block(1, range)) +
             block(2, range),
         "num_0", 1, "Calm"},
        {"a usage holding tags",
         "<name>" + S("Calm") + "</name>" +
             block(0, "<kg_min>1</kg_min><kg_max>2</kg_max><usage><i>a</i></usage>") +
             block(1, range),
         "num_0", 1, "Calm"},
        {"kilograms that would split a row",
         "<name>" + S("Calm") + "</name>" +
             block(0, "<kg_min>1;2</kg_min><kg_max>3</kg_max><usage>" + S("u") + "</usage>"),
         "num_0", 0, "Calm"},
        {"contraindications holding tags",
         "<name>" + S("Calm") + "</name><contra_health>" + S("asthma") + ";" + S("r") +
             "<x></contra_health><contra_med><a>W;B</contra_med>" + block(0, range),
         "contra_health, contra_med", 1, "Calm"},
        // Each first one counts; a second name is never read, and a cut tag is passed over.
        {"repeated and cut elements",
         "<name>" + S("Calm") + "</name><name>" + S("Other") + "</name><dose" + block(0, range), "",
         1, "Calm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Put("m.kv1", head + c.Body);
        // The catalogue must read the damaged file before Save replaces it, otherwise only the
        // cleaned file would be tested.
        Module_Med::Med_Load_All();
        ASSERT_EQ(Module_Med::Med_Count(), 1);
        EXPECT_EQ(Module_Med::Med_Name(0), c.Name);
        EXPECT_EQ(Module_Med::Med(0).Get_Med_Name_Count(), c.Ranges);

        Med_Details m;
        QString message;
        ASSERT_EQ(D::Load("m.kv1", m, message), D::Load_Result::Ok);
        EXPECT_EQ(message, QString(c.Left_Out).isEmpty()
                               ? QString()
                               : "Some values of this medication file could not be read and "
                                 "were left out: " +
                                     QString(c.Left_Out));
        EXPECT_EQ(m.Usage_Rows.size(), c.Ranges);
        ASSERT_TRUE(D::Save(m));
        const QByteArray first = Root.Get("med/m.kv1");
        EXPECT_FALSE(first.contains("<i>") || first.contains("<b>") || first.contains("<x>"));

        Module_Med::Med_Load_All();
        EXPECT_EQ(Module_Med::Med_Name(0), c.Name);
        EXPECT_EQ(Module_Med::Med(0).Get_Med_Name_Count(), c.Ranges);
        Med_Details again;
        // The same message variable is passed again, so this also shows that Load clears an
        // earlier warning.
        ASSERT_EQ(D::Load("m.kv1", again, message), D::Load_Result::Ok);
        EXPECT_EQ(message, "");
        EXPECT_EQ(again.Usage_Rows, m.Usage_Rows);
        EXPECT_EQ(again.Other_Elements, m.Other_Elements);
        ASSERT_TRUE(D::Save(again));
        // Compared byte for byte: a second save of an unchanged medication must not alter the
        // file.
        EXPECT_EQ(Root.Get("med/m.kv1"), first);
    }
}

// Only the first failure is reported, in the order name, lower limit, upper limit: with all three
// wrong the name is named. A single space passes as a name and 12.5 as a limit, but "65 " fails
// for its trailing space.
TEST(Med_Details, Save_Checks_In_Order) {
    const struct {
        const char *Name, *Less, *More, *Message;
    } cases[] = {
        {"", "x", "x", "The medicine must have a name!"},
        {" ", "", "", ""},
        {"A", "12", "65", ""},
        {"A", "12.5", "", ""},
        {"A", "twelve", "x", "Minimum weight must be a number."},
        {"A", "-1", "", "Minimum weight must be a number."},
        {"A", "", "65 ", "Maximum weight must be a number."},
    };
    for (const auto& c : cases) {
        Med_Details m;
        m.Name = c.Name;
        m.Less = c.Less;
        m.More = c.More;
        EXPECT_EQ(D::Check(m), c.Message) << c.Name << "|" << c.Less << "|" << c.More;
    }
}

TEST(Med_Details, Usage_Bounds_Are_Whole_Kilograms_From_0_To_200) {
    using F = D::Usage_Fault;
    // The lower value is judged first, then the upper, and their order only when both are valid.
    // So "-1" with "x" is a Lower fault, and "5" with "0" is Upper rather than Order, because an
    // upper value starts at 1. 200 is a valid lower value, but no upper value can exceed it.
    const struct {
        const char *From, *To;
        F Fault;
    } cases[] = {
        {"0", "1", F::None},      {"2", "10", F::None},
        {"007", "200", F::None},  {"", "10", F::Lower},
        {"-1", "10", F::Lower},   {"201", "10", F::Lower},
        {"abc", "10", F::Lower},  {"5.5", "10", F::Lower},
        {"-1", "x", F::Lower},    {"99999999999999999999", "10", F::Lower},
        {"5", "", F::Upper},      {"5", "0", F::Upper},
        {"5", "0.5", F::Upper},   {"5", "201", F::Upper},
        {"5", "5.5", F::Upper},   {"5", "abc", F::Upper},
        {"5", "5", F::Order},     {"10", "5", F::Order},
        {"200", "200", F::Order},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D::Check_Usage(c.From, c.To), c.Fault) << c.From << " " << c.To;
    EXPECT_EQ(D::Usage_Message(F::Order),
              QStringList{"The upper value must be higher than the lower value"});
    EXPECT_EQ(D::Usage_Message(F::Lower).size(), 4);
    // Bounds are written as numbers, so leading zeros vanish, and an empty usage leaves its field
    // empty after the last semicolon.
    EXPECT_EQ(D::Usage_Row("007", "10", ""), "7;10;");
    EXPECT_EQ(D::Usage_Row("0", "1", "Twice a day"), "0;1;" + S("Twice a day"));
}

// An empty row means refusal. Blanks alone count as no reason, yet a condition that is accepted
// keeps its outer spaces when encoded.
TEST(Med_Details, A_Contraindication_Wants_A_Condition_And_A_Reason) {
    EXPECT_EQ(D::Contra_Row("", "why"), "");
    EXPECT_EQ(D::Contra_Row("asthma", "  "), "");
    EXPECT_EQ(D::Contra_Row(" typed by hand ", "why"), S(" typed by hand ") + ";" + S("why"));
}

}  // namespace
