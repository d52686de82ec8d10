/*
 * Checks the canal editor's model without opening a window. Each test builds an Opened, which puts
 * one record into a chart's slot list and lets the model read it, then compares the visible rows
 * with expected text. Tests may then change the count, lengths, colours, tapers or note through
 * the model before asking for the record that Save produces. A record is a canal count, entries of
 * length, colour and taper, and a note, and most cases follow it through reading, editing and
 * writing. The last test covers how the pickers find the entry to mark.
 */
#include <gtest/gtest.h>

#include "core/module_base64.h"
#include "root_canal/canal_editor.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_pickers.h"

using Endo_Chart::Editor_Kind;

namespace {

// A model opened on one tooth, together with the slot list it was read from. Slots stays as it was
// at opening, so a test can compare it with the outcome of a save.
struct Opened {
    explicit Opened(Editor_Kind kind, const QString& tooth, const QString& record = QString())
        : Model(Editor_Table(kind)), Slots(Endo_Chart::Split_Chart({})) {
        // A code without a slot gives a negative index, and the record is then left out instead of
        // indexing the list with it. The record has to be in Slots before Set_Tooth, which reads
        // the list.
        const int slot = Endo_Chart::Slot_Of_Code(tooth);
        if (slot >= 0) Slots[slot] = record;
        Model.Set_Tooth(tooth, Slots);
    }
    // "row caption=length;colour;taper" for the shown rows, top to bottom.
    QStringList Shown() const {
        // Model.Rows holds the values and Model.Table.Rows the names, matched by index. An empty
        // taper leaves a closing semicolon, as in "MB MB:=18;255;". Hidden rows are left out, so
        // the list also shows which rows a count displays.
        QStringList out;
        for (int i = 0; i < Model.Rows.size(); ++i) {
            const Canal_Row_Values& r = Model.Rows[i];
            if (r.Visible)
                out << QStringLiteral("%1 %2=%3;%4;%5")
                           .arg(Model.Table.Rows[i].Name, r.Caption, r.Length)
                           .arg(r.Color)
                           .arg(r.Taper);
        }
        return out;
    }
    // What Save writes into the tooth's slot ("" when nothing).
    QString Saved() {
        // Save writes into a copy, so Slots remains the reference for the comparison below and
        // Saved can be called again after further edits. Both refusals, an invalid value and
        // nothing written, come back as "".
        QStringList copy = Slots;
        if (Model.Save(copy) != Canal_Editor_Model::Save_Result::Written) return {};
        for (int k = 0; k < copy.size(); ++k)
            if (k != Model.Slot_Index) {
                // Saving one tooth must not disturb its neighbours. EXPECT is used because a fatal
                // ASSERT cannot stand in a function that returns a value.
                EXPECT_EQ(copy[k], Slots[k]) << "slot " << k;
            }
        return copy[Model.Slot_Index];
    }
    Canal_Editor_Model Model;
    QStringList Slots;
};

// Count 3, then three entries joined by "@", each with length 00,00, colour 255 and an empty
// taper. What follows the last "$" is the note, here empty.
const QString Three_Default = QStringLiteral("3$00,00;255;@00,00;255;@00,00;255;$");

}  // namespace

// The number of canals a blank tooth opens with depends on the tooth, not only on the editor kind:
// in the premolar editor 34 and 35 show three rows, 44, 45, 12 and 42 show two.
TEST(Endo_Editors, Empty_Teeth_Open_With_Their_Defaults_And_Save_Them) {
    const struct {
        Editor_Kind Kind;
        const char* Tooth;
        // Slots run quadrant by quadrant, eight to each: 16 is 2 and 11 is 7, 27 is 14, 46 is 18,
        // 34 is 27.
        int Slot;
        const char* Title;
        QStringList Shown;
        // How many counts the editor offers, which is not how many rows are shown: 16 offers five
        // and opens with three. The single-canal editor has no list, hence 0.
        int Count_Items;
        QString Saved;
    } table[] = {
        {Editor_Kind::Molar_Up,
         "16",
         2,
         "Maxillary first molar - Right",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Palatal:=00,00;255;"},
         5,
         Three_Default},
        {Editor_Kind::Molar_Up,
         "27",
         14,
         "Maxillary second molar - Left",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Palatal:=00,00;255;"},
         5,
         Three_Default},
        {Editor_Kind::Molar_Down,
         "46",
         18,
         "Mandiblar first molar - Right",
         {"MB MB:=00,00;255;", "DB ML:=00,00;255;", "DB2 Distal:=00,00;255;"},
         4,
         Three_Default},
        {Editor_Kind::Premolar,
         "14",
         4,
         "Maxillary first premolar - Right",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Palatal:=00,00;255;"},
         3,
         Three_Default},
        {Editor_Kind::Premolar,
         "34",
         27,
         "Mandibular first premolar - Left",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Lingual:=00,00;255;"},
         3,
         Three_Default},
        {Editor_Kind::Premolar,
         "35",
         28,
         "Mandibular second premolar - Left",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Lingual:=00,00;255;"},
         3,
         Three_Default},
        {Editor_Kind::Premolar,
         "44",
         20,
         "Mandibular first premolar - Right",
         {"MB Buccal:=00,00;255;", "DB Lingual:=00,00;255;"},
         3,
         "2$00,00;255;@00,00;255;$"},
        {Editor_Kind::Premolar,
         "45",
         19,
         "Mandibular second premolar - Right",
         {"MB Buccal:=00,00;255;", "DB Lingual:=00,00;255;"},
         3,
         "2$00,00;255;@00,00;255;$"},
        {Editor_Kind::Premolar,
         "12",
         6,
         "Maxillary lateral incisor - Right",
         {"MB Buccal:=00,00;255;", "DB Palatal:=00,00;255;"},
         2,
         "2$00,00;255;@00,00;255;$"},
        {Editor_Kind::Premolar,
         "42",
         22,
         "Mandibular second incisor - Right",
         {"MB Buccal:=00,00;255;", "DB Lingual:=00,00;255;"},
         2,
         "2$00,00;255;@00,00;255;$"},
        {Editor_Kind::One,
         "11",
         7,
         "Maxillary central incisor - Right",
         {"L Length:=00,00;255;"},
         0,
         "1$00,00;255;$"},
        {Editor_Kind::One,
         "43",
         21,
         "Mandibular canine - Right",
         {"L Length:=00,00;255;"},
         0,
         "1$00,00;255;$"},
        {Editor_Kind::One,
         "33",
         26,
         "Mandibular canine - Left",
         {"L Length:=00,00;255;"},
         0,
         "1$00,00;255;$"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.Tooth);
        Opened e(t.Kind, t.Tooth);
        EXPECT_EQ(e.Model.Title, t.Title);
        EXPECT_EQ(e.Model.Slot_Index, t.Slot);
        EXPECT_EQ(e.Shown(), t.Shown);
        EXPECT_EQ(e.Model.Count_Items.size(), t.Count_Items);
        EXPECT_TRUE(e.Model.Note.isEmpty());
        // Saving an untouched blank tooth still writes a full record of defaults, so the slot does
        // not stay empty.
        EXPECT_EQ(e.Saved(), t.Saved);
    }
    // The incisors offer one or two canals only.
    Opened incisor(Editor_Kind::Premolar, "31");
    EXPECT_EQ(incisor.Model.Count_Items,
              QStringList({"1 - One central canal", "2 - Two canals: Buccal and Palatal/Lingual"}));
}

// Entries in a record do not follow the rows from top to bottom. For upper molars and premolars
// with several canals the palatal one comes first: tooth 26 with lengths 1 to 5 shows 2, 3, 4, 5
// and then 1 on the P row. A row's name is also no guide to its canal, since with two canals the
// DB row carries the caption "Palatal:".
TEST(Endo_Editors, Records_Are_Read_Into_Their_Rows_And_Written_Back_Unchanged) {
    const struct {
        Editor_Kind Kind;
        const char* Tooth;
        QString Record;
        QStringList Shown;
    } table[] = {
        // Four lower-molar canals: MB, ML, DL, DB in the record, DL on the bottom row.
        {Editor_Kind::Molar_Down,
         "36",
         "4$18;255;@19;65535;@20;0;@21;16777215;$",
         {"MB MB:=18;255;", "DB ML:=19;65535;", "DB2 DB:=21;16777215;", "DB3 DL:=20;0;"}},
        {Editor_Kind::Molar_Down,
         "48",
         "2$20;255;@21;49152;$",
         {"MB Mesial:=20;255;", "DB Distal:=21;49152;"}},
        {Editor_Kind::Molar_Up,
         "18",
         "2$21;255;@20;65535;$",
         {"MB Buccal:=20;65535;", "DB Palatal:=21;255;"}},
        {Editor_Kind::Molar_Up,
         "26",
         "5$1;0;@2;49152;@3;255;@4;65535;@5;12582912;$",
         {"MB MB:=2;49152;", "DB MB2:=3;255;", "DB2 DB1:=4;65535;", "DB3 DB2:=5;12582912;",
          "P Palatal:=1;0;"}},
        {Editor_Kind::Premolar,
         "14",
         "2$21;255;@20;255;RjIg$",
         {"MB Buccal:=20;255;F2", "DB Palatal:=21;255;"}},
        {Editor_Kind::Premolar, "24", "1$20;255;$", {"MB Central:=20;255;"}},
        // Count 1 is not split at "@".
        {Editor_Kind::One, "21", "1$21;255;RjIg$", {"L Length:=21;255;F2"}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.Record.toStdString());
        Opened e(t.Kind, t.Tooth, t.Record);
        EXPECT_EQ(e.Shown(), t.Shown);
        // Reading and writing must use the same mapping of entries to rows; if only one of them
        // changed, the lengths would come back in another order.
        EXPECT_EQ(e.Saved(), t.Record);
    }
    // The note holds the record's own separators. Base64 text contains none of "$", "@" and ";",
    // so the encoded note cannot be split as if it were canals.
    Opened noted(Editor_Kind::Molar_Down, "37",
                 "1$20;255;$" + Module_Base64::Base64_Encode("a $@;# note", false));
    EXPECT_EQ(noted.Model.Note, "a $@;# note");
    noted.Model.Note = "abc";
    EXPECT_EQ(noted.Saved(), "1$20;255;$YWJjIA==");
}

// Rows hidden by a smaller count keep their values in the model, but Save writes only the canals
// of the current count.
TEST(Endo_Editors, Count_Switches_Keep_Every_Value_And_Tapers_Stay_With_Their_Rows) {
    Opened e(Editor_Kind::Molar_Down, "47", "4$18;255;@19;65535;@20;0;@21;16777215;$");
    e.Model.Row("DB3")->Taper = "S1";  // the "DL:" row
    e.Model.Row("DB2")->Taper = "F3";  // the "DB:" row
    // The third and fourth canals drop out of the saved record here, yet return with lengths,
    // colours and tapers once the count is 4 again.
    e.Model.ShowCanal("2");
    EXPECT_EQ(e.Saved(), "2$18;255;@19;65535;$");
    e.Model.ShowCanal("4");
    const QString saved = e.Saved();
    // DB3 is the third entry and DB2 the fourth, the reverse of their order on screen, so S1 goes
    // with length 20 and F3 with length 21.
    EXPECT_EQ(saved, "4$18;255;@19;65535;@20;0;" + Module_Base64::Base64_Encode("S1", false) +
                         "@21;16777215;" + Module_Base64::Base64_Encode("F3", false) + "$");
    Opened reopened(Editor_Kind::Molar_Down, "47", saved);
    EXPECT_EQ(reopened.Model.Row("DB3")->Taper, "S1");
    EXPECT_EQ(reopened.Model.Row("DB2")->Taper, "F3");

    Opened up(Editor_Kind::Molar_Up, "17");
    // DB3 is hidden while the blank tooth shows three canals. A value set on it must survive the
    // switches to 5, 2 and 5.
    up.Model.Row("DB3")->Length = "5";
    up.Model.ShowCanal("5");
    up.Model.ShowCanal("2");
    up.Model.ShowCanal("5");
    EXPECT_EQ(up.Model.Row("DB3")->Length, "5");
    // Selected is a zero-based index into the counts, so five canals is 4.
    EXPECT_EQ(up.Model.Selected, 4);
    // A colour on any row, the third included, is saved with that row.
    up.Model.Row("DB2")->Color = 12582912;
    // The P row is written first, then MB, DB, DB2 and DB3, which puts the new colour in the
    // fourth entry and length 5 in the fifth.
    EXPECT_EQ(up.Saved(), "5$00,00;255;@00,00;255;@00,00;255;@00,00;12582912;@5;255;$");
    up.Model.ShowCanal("9");  // no such count: every row hidden, selection kept
    EXPECT_TRUE(up.Shown().isEmpty());
    EXPECT_EQ(up.Model.Selected, 4);
}

// The count is matched as exact text, so "03" and " 3" are refused just like 7, and the whole
// record gives way to the tooth's defaults. With a usable count, only the unreadable parts fall
// back.
TEST(Endo_Editors, Malformed_Records_Open_As_Far_As_They_Can_Be_Read) {
    const struct {
        Editor_Kind Kind;
        const char* Tooth;
        QString Record;
        QStringList Shown;
        // Saving replaces the malformed text with a well-formed record. For tooth 15 the entry
        // "20" gains colour 255, and the absent third canal is written out with its defaults.
        QString Saved;
    } table[] = {
        {Editor_Kind::Molar_Down,
         "38",
         "7$1;255;$",
         {"MB MB:=00,00;255;", "DB ML:=00,00;255;", "DB2 Distal:=00,00;255;"},
         Three_Default},
        {Editor_Kind::Molar_Up,
         "16",
         "03$1;255;@2;255;@3;255;$",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Palatal:=00,00;255;"},
         Three_Default},
        {Editor_Kind::Molar_Up,
         "16",
         " 3$1;255;@2;255;@3;255;$",
         {"MB MB:=00,00;255;", "DB DB:=00,00;255;", "P Palatal:=00,00;255;"},
         Three_Default},
        // An incisor holds two canals at most: a third opens as an empty slot.
        {Editor_Kind::Premolar,
         "41",
         "3$1;255;@2;255;@3;255;$",
         {"MB Buccal:=00,00;255;", "DB Lingual:=00,00;255;"},
         "2$00,00;255;@00,00;255;$"},
        // Colour "abc" leaves the swatch red; a missing entry keeps its row's defaults.
        {Editor_Kind::Premolar,
         "15",
         "3$19;abc;@20$",
         {"MB MB:=20;255;", "DB DB:=00,00;255;", "P Palatal:=19;255;"},
         "3$19;255;@20;255;@00,00;255;$"},
        {Editor_Kind::One, "13", "2$21;255;@19;255;$", {"L Length:=00,00;255;"}, "1$00,00;255;$"},
        {Editor_Kind::One, "23", "1", {"L Length:=00,00;255;"}, "1$00,00;255;$"},
        {Editor_Kind::One, "23", "1$$", {"L Length:=00,00;255;"}, "1$00,00;255;$"},
        // A taper that is not stored text shows empty.
        {Editor_Kind::One, "23", "1$20;65535;%%%$", {"L Length:=20;65535;"}, "1$20;65535;$"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.Record.toStdString());
        Opened e(t.Kind, t.Tooth, t.Record);
        EXPECT_EQ(e.Shown(), t.Shown);
        EXPECT_EQ(e.Saved(), t.Saved);
    }
}

// Lengths go into the record unencoded, so one such as "1;2" would shift the fields after it. The
// samples accept one to three digits, optionally followed by a comma or a dot and one or two more.
TEST(Endo_Editors, Lengths_That_Are_No_Number_Block_Save) {
    for (const char* length :
         {"21mm", "$5", "", " 21", "21 ", "1;2", "21@", "1234", "2,555", "21#"}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Endo_Chart::Valid_Length(length));
        Opened e(Editor_Kind::Premolar, "25", "1$20;255;$");
        e.Model.Row("P")->Length = length;  // a row hidden at count 1 counts too
        QStringList slot_list = e.Slots;
        EXPECT_EQ(e.Model.Save(slot_list), Canal_Editor_Model::Save_Result::Invalid_Value);
        // A refused save must leave the list exactly as it was, with no part of the record
        // written.
        EXPECT_EQ(slot_list, e.Slots);
    }
    for (const char* length : {"21", "21,5", "19.5", "00,00", "0", "999,99"}) {
        EXPECT_TRUE(Endo_Chart::Valid_Length(length)) << length;
        Opened e(Editor_Kind::One, "11");
        e.Model.Row("L")->Length = length;
        // The length is stored as typed: "19.5" keeps its dot and "0" is not padded.
        EXPECT_EQ(e.Saved(), QStringLiteral("1$%1;255;$").arg(length));
    }
    // A tooth the editor does not serve writes nothing.
    Opened other(Editor_Kind::Molar_Up, "36");
    QStringList slot_list = other.Slots;
    // This result is distinct from Invalid_Value, so a caller can tell a tooth outside the
    // editor's range from a bad length.
    EXPECT_EQ(other.Model.Save(slot_list), Canal_Editor_Model::Save_Result::Nothing_Written);
    EXPECT_EQ(slot_list, other.Slots);
}

// Both lookups return an index into their list of choices, or -1 when no entry matches and nothing
// is to be marked.
TEST(Endo_Pickers, Marks_By_Exact_Value) {
    EXPECT_EQ(Endo_Pickers::Fixed_Colors()[size_t(Endo_Pickers::Color_Mark("255"))].Size, "25");
    EXPECT_EQ(Endo_Pickers::Fixed_Colors()[size_t(Endo_Pickers::Color_Mark("0"))].Size, "40");
    EXPECT_EQ(Endo_Pickers::Color_Mark("123456"), -1);
    EXPECT_EQ(Endo_Pickers::Color_Mark("abc"), -1);
    // The marks are positions, so the order of the colours is fixed here as well as their values.
    EXPECT_EQ(Endo_Pickers::Fixed_Colors()[3].Value, 16777215);
    EXPECT_EQ(Endo_Pickers::Fixed_Colors()[0].Value, 16761087);

    // An empty taper is a choice of its own, at index 0, and not a failed match. Matching is
    // case-sensitive, so "f2" finds nothing although "F2" is at 5.
    EXPECT_EQ(Endo_Pickers::Taper_Mark(""), 0);
    EXPECT_EQ(Endo_Pickers::Taper_Mark("F2"), 5);
    EXPECT_EQ(Endo_Pickers::Taper_Mark("f2"), -1);
    EXPECT_EQ(Endo_Pickers::Taper_Mark("F6"), -1);
}
