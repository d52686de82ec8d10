/*
 * Checks the root canal chart from its text form up to the saved patient file. The first tests
 * need no patient: they cover splitting and joining the chart string, tooth numbering, hover
 * codes, contrast colours and how the model draws and clears teeth. The later ones use the demo
 * practice to load a patient's chart, change a slot and save it, including saves that must fail
 * without changing anything. Throughout, a chart is 32 slots, each an encoded record or nothing,
 * followed by a hash.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/module_base64.h"
#include "core/module_io.h"
#include "endo_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "root_canal/chart_model.h"
#include "root_canal/endo_chart.h"

using namespace Endo_Chart;

namespace {
// A record as it stands inside a chart string, still without the hash that ends its slot.
QString Stored(const QString& record) {
    return Module_Base64::Base64_Encode(record, false);
}
// That many empty slots, as an empty slot is nothing but its closing hash.
QString Hashes(int n) {
    return QString(n, QLatin1Char('#'));
}
}  // namespace

TEST(Endo_Chart_String, Splits_Into_Exactly_32_Slots_And_Saves_32) {
    // One canal of length 21 and colour 255, with both taper and note empty.
    const QString rec = QStringLiteral("1$21;255;$");
    QString forty;
    // Forty slots with the only record at index 35. It lies beyond the last slot, 31, so splitting
    // drops it and all 32 slots come out empty.
    for (int i = 0; i < 40; ++i) forty += (i == 35 ? Stored(rec) : QString()) + "#";
    // Slots are counted by hashes: five hashes close slots 0 to 4, so the record after them lands
    // in slot 5. A slot that cannot be decoded becomes empty but keeps its place, which leaves the
    // record after it in slot 1.
    const struct {
        const char* Name;
        QString Chart;
        int Filled_Slot;  // -1: every slot empty
    } cases[] = {
        {"empty", QString(), -1},
        {"32 hashes", Hashes(32), -1},
        {"one piece, no hash", Stored(rec), 0},
        {"40 pieces, a record past slot 31", forty, -1},
        {"undecodable slot", "!!notbase64!!#" + Stored(rec) + "#" + Hashes(30), 1},
        {"fewer parts", Hashes(5) + Stored(rec) + "#", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList slot_list = Split_Chart(c.Chart);
        // An assertion that stops the test, because the loop below indexes all 32 entries.
        ASSERT_EQ(slot_list.size(), 32);
        for (int k = 0; k < 32; ++k) EXPECT_EQ(slot_list[k], k == c.Filled_Slot ? rec : QString());
        const QString saved = Join_Chart(slot_list);
        // The last slot has its hash too, so there are 32 of them and not the 31 that plain
        // separators would give.
        EXPECT_EQ(saved.count('#'), 32);
        EXPECT_TRUE(saved.endsWith('#'));
        // Open, save, open again: unchanged.
        EXPECT_EQ(Join_Chart(Split_Chart(saved)), saved);
        EXPECT_EQ(Split_Chart(saved), slot_list);
    }
    EXPECT_EQ(Join_Chart(Split_Chart({})), Hashes(32));
}

// Slots follow the chart from left to right, upper row first: 18 to 11 are 0 to 7, 21 to 28 are 8
// to 15, 48 to 41 are 16 to 23, and 31 to 38 are 24 to 31. Tooth 43, for example, is 16 + (48 -
// 43) = 21.
TEST(Endo_Chart_String, Slot_Numbering_And_One_Tooth_Chart) {
    const struct {
        int Tooth, Slot;
    } table[] = {{18, 0},  {11, 7},  {21, 8}, {28, 15}, {48, 16}, {41, 23},
                 {31, 24}, {38, 31}, {13, 5}, {23, 10}, {43, 21}, {33, 26}};
    for (const auto& t : table) {
        EXPECT_EQ(Slot_Of_Tooth(t.Tooth), t.Slot) << t.Tooth;
        EXPECT_EQ(Tooth_Of_Slot(t.Slot), t.Tooth);
    }
    EXPECT_EQ(Slot_Of_Tooth(19), -1);
    // Codes are compared as text, so a leading zero or space is refused although the number in it
    // would be 18.
    EXPECT_EQ(Slot_Of_Code("018"), -1);
    EXPECT_EQ(Slot_Of_Code(" 18"), -1);

    QStringList slot_list = Split_Chart({});
    slot_list[7] = "1$21;255;RjIg$";
    // The first of the 25 hashes closes slot 7 itself and the other 24 are slots 8 to 31, which
    // with the 7 in front makes 32.
    EXPECT_EQ(Join_Chart(slot_list), Hashes(7) + Stored("1$21;255;RjIg$") + Hashes(25));
    // A long record: the encoder's line breaks never reach the chart as separators.
    slot_list[7] = "1$21;255;$" + Stored(QString(200, 'n'));
    EXPECT_EQ(Split_Chart(Join_Chart(slot_list))[7], slot_list[7]);
}

// In each row the code is the last two characters of the pixel value written in decimal: 1118
// gives 18 and 16777171 gives 71. A shorter value is kept whole, as with 5. The editor is then
// chosen from the code alone, and position in the quadrant does not settle it: 43 opens One while
// 42 opens Premolar.
TEST(Endo_Chart_Hit_Test, Hover_Codes_And_Editors) {
    const struct {
        qint64 Pixel;
        const char* Code;
        Editor_Kind Editor;
    } table[] = {
        {16, "16", Editor_Kind::Molar_Up},
        {1118, "18", Editor_Kind::Molar_Up},
        {16777215, "15", Editor_Kind::Premolar},
        {-1, "-1", Editor_Kind::None},
        {5, "5", Editor_Kind::None},
        {16777171, "71", Editor_Kind::None},
        {1043043, "43", Editor_Kind::One},
        {1033033, "33", Editor_Kind::One},
        {1045045, "45", Editor_Kind::Premolar},
        {1024024, "24", Editor_Kind::Premolar},
        {1042042, "42", Editor_Kind::Premolar},
        {1036036, "36", Editor_Kind::Molar_Down},
        {1050050, "50", Editor_Kind::None},
        {1011011, "11", Editor_Kind::One},
    };
    for (const auto& t : table) {
        EXPECT_EQ(Hover_Code(t.Pixel), t.Code);
        EXPECT_EQ(Editor_For(t.Code), t.Editor) << t.Code;
    }

    Chart_Model chart;
    chart.Hover(1118);
    EXPECT_EQ(chart.Shown_Picture, 18);
    EXPECT_TRUE(chart.Hand_Pointer);
    chart.Hover(1050050);  // no picture for 50: the highlight stays
    EXPECT_EQ(chart.Shown_Picture, 18);
    EXPECT_TRUE(chart.Hand_Pointer);
    // Leaving the picture drops the hand pointer but keeps the last highlight, whereas code 50
    // above left both as they were.
    chart.Hover(-1);
    EXPECT_EQ(chart.Shown_Picture, 18);
    EXPECT_FALSE(chart.Hand_Pointer);
    // 71 is the background: it has a picture to show but nothing to click, so the pointer is no
    // hand.
    chart.Hover(16777171);
    EXPECT_EQ(chart.Shown_Picture, 71);
    EXPECT_FALSE(chart.Hand_Pointer);
}

TEST(Endo_Chart_Colours, Contrast_Table) {
    // Several rows sit on either side of a limit. 6644836 is red 100, green 100, blue 101 and gets
    // white as its opposite; one more step of green, 6645092, gets black. In the same way 9934486
    // is kept by ClearColor, while 9934742, one step greener, is replaced by 7895160, the grey
    // with 120 in all three parts.
    const struct {
        qint64 Colour, Opposite, Clear;
    } table[] = {
        {255, 16777215, 255},           {65535, 0, 7895160},
        {16777215, 0, 7895160},         {0, 16777215, 0},
        {12582912, 16777215, 12582912}, {49152, 16777215, 49152},
        {14737632, 0, 7895160},         {16153553, 0, 7895160},
        {6644836, 16777215, 6644836},   {6645092, 0, 6645092},
        {9934486, 0, 9934486},          {9934742, 0, 7895160},
        {7895160, 0, 7895160},
    };
    for (const auto& t : table) {
        EXPECT_EQ(OppositeColor(t.Colour), t.Opposite) << t.Colour;
        EXPECT_EQ(ClearColor(t.Colour), t.Clear) << t.Colour;
    }
    int r = 0, g = 0, b = 0;
    // Red is in the lowest byte: 209 + 123 * 256 + 246 * 65536 = 16153553.
    Color_To_RGB(16153553, r, g, b);
    EXPECT_EQ(QList<int>({r, g, b}), QList<int>({209, 123, 246}));
    Color_To_RGB(-1, r, g, b);  // out of range: parts still limited to 0..256
    EXPECT_GE(r, 0);
    EXPECT_LE(b, 256);
}

TEST(Endo_Chart_Model, ApplyEndo_Resets_Every_Tooth_Then_Dispatches_In_Chart_Order) {
    Chart_Model chart;
    ASSERT_EQ(chart.Teeth.size(), 32u);
    QList<int> order;
    // Replaces the real drawing with a recorder that notes the order of calls. For a filled record
    // it also changes the controls, so that a later reset has something to undo.
    for (int k = 0; k < 32; ++k)
        chart.Renderers[k] = [&order](Chart_Model&, Endo_Tooth_Controls& t, const QString& rec) {
            order << t.Tooth;
            // The tooth is noted before this return, because empty slots must be dispatched as
            // well.
            if (rec.isEmpty()) return;
            for (Endo_Control& c : t.Markers) c.Visible = true;
            t.Note.Visible = true;
            // Not every tooth has an MB2 marker, hence the check. The shift of 9 shows whether
            // positions are restored along with visibility.
            if (Endo_Control* mb2 = t.Marker("MB2")) mb2->Top += 9;
        };
    chart.List1[2] = "2$21;255;@19;255;$";  // tooth 16
    chart.List1[31] = "1$20;255;$";         // tooth 38
    chart.ApplyEndo();
    QList<int> expected = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                           48, 47, 46, 45, 44, 43, 42, 41, 38, 37, 36, 35, 34, 33, 32, 31};
    EXPECT_EQ(order, expected);
    Endo_Tooth_Controls& t16 = chart.Tooth(16);
    EXPECT_TRUE(t16.Markers[0].Visible);
    EXPECT_TRUE(chart.Tooth(38).Note.Visible);
    EXPECT_NE(t16.Marker("MB2")->Top, t16.Marker("MB1")->Top);

    // Hovering first puts the highlight on 16, so the return to picture 71 can be seen to come
    // from Clear.
    chart.Hover(1016016);
    chart.Clear("16");
    EXPECT_EQ(chart.Shown_Picture, 71);
    EXPECT_TRUE(chart.List1[2].isEmpty());
    EXPECT_FALSE(chart.List1[31].isEmpty());
    EXPECT_FALSE(t16.Markers[0].Visible);
    EXPECT_FALSE(t16.Note.Visible);
    // Both markers start at the same height, so they are equal again only if Clear has undone the
    // shift.
    EXPECT_EQ(t16.Marker("MB2")->Top, t16.Marker("MB1")->Top);
    chart.Clear("71");  // the background empties nothing
    EXPECT_FALSE(chart.List1[31].isEmpty());

    // Control names of the tooth types.
    EXPECT_EQ(chart.Tooth(17).Marker("MB1")->Name, "Shape_17_MB1");
    EXPECT_EQ(chart.Tooth(11).Markers[0].Name, "Shape_11");
    EXPECT_EQ(chart.Tooth(17).Lines.size(), 7u);
    EXPECT_EQ(chart.Tooth(46).Lines.size(), 9u);
    EXPECT_EQ(chart.Tooth(21).Note.Name, "Label_Note_21");
    EXPECT_EQ(chart.Tooth(35).Note.Name, "Label_Note(35)");
}

using Endo_Chart_Save = Endo_Demo_Test;

TEST_F(Endo_Chart_Save, Open_Save_Writes_The_Chart_And_The_Log_Line) {
    // Longer than a chart should be, to show that loading cuts it to 32 slots and that saving
    // writes 32 back.
    Patient().Str_Endo = Hashes(40);
    Chart_Model chart;
    chart.LoadEndo(PIN());
    EXPECT_EQ(chart.List1.size(), 32);
    chart.List1[7] = "1$21;255;RjIg$";
    const Chart_Model::Save_Outcome out = chart.Save();
    ASSERT_TRUE(out.Saved) << out.Message.toStdString();
    const QString expected = Hashes(7) + Stored("1$21;255;RjIg$").remove('\n') + Hashes(25);
    EXPECT_EQ(Patient().Str_Endo.Get(), expected);
    // The record in memory and the file on disk are checked separately, as a save has to update
    // both.
    EXPECT_TRUE(Stored_File().contains("<endo_chart>" + expected + "</endo_chart>"));
    const QString log = Module_IO::Read_File(Root.File("files/change_log.kv1"), true, true);
    EXPECT_TRUE(log.contains("#" + PIN() + "#")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith("#endo_chart_change")) << log.toStdString();

    // Opening and saving again changes nothing.
    Chart_Model again;
    again.LoadEndo(PIN());
    // Saving a chart without changes also counts as saved.
    ASSERT_TRUE(again.Save().Saved);
    EXPECT_EQ(Patient().Str_Endo.Get(), expected);
}

TEST_F(Endo_Chart_Save, A_Failed_Write_Keeps_The_Record_Chart_And_Says_Why) {
    // 5 + 27 hashes make a whole chart, with the record in slot 5, which is tooth 13.
    const QString before = Hashes(5) + Stored("1$20;255;$") + Hashes(27);
    Patient().Str_Endo = before;
    Chart_Model chart;
    chart.LoadEndo(PIN());
    // Changes a different slot, so the model differs from the stored chart and a wrongly kept
    // change would show up below.
    chart.List1[0] = "3$1;255;@2;255;@3;255;$";
    const QString file_before = Stored_File();
    QStringList boxes;
    // Collects the title and text of each message instead of opening a box, so the test can count
    // them and does not wait for a click.
    Module_DB::DB_State().Show_MSG = [&boxes](const QString& title, const QString& text, int, int) {
        boxes << title + "|" + text;
        return 1;
    };
    Chart_Model::Save_Outcome out;
    {
        // The folder is read-only just for this block; out is declared outside it so that the
        // result can be checked afterwards.
        Read_Only_Folder locked(Root.File("DB/" + DB_ID));
        out = chart.Save();
    }
    EXPECT_FALSE(out.Saved);
    // The save path has said why.
    EXPECT_TRUE(out.Message.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error,|")) << boxes[0].toStdString();
    // The new chart must not linger in memory after the write has failed, or the record would no
    // longer match its file.
    EXPECT_EQ(Patient().Str_Endo.Get(), before);
    EXPECT_EQ(Stored_File(), file_before);
}

TEST_F(Endo_Chart_Save, A_Patient_Gone_Meanwhile_Is_Not_Written) {
    Chart_Model chart;
    chart.LoadEndo(PIN());
    chart.List1[7] = "1$21;255;$";
    // A server change replaces the record at that place with another patient.
    Class_Patient_Info& other = Patient();
    const QString other_file_before = Stored_File();
    // The reference above is taken before this change, because Patient() searches for the old PIN
    // and would no longer find the record. Stored_File() also goes by the old PIN and so still
    // reads the original file.
    other.Patient_PIN = "77777";
    const Chart_Model::Save_Outcome out = chart.Save();
    EXPECT_FALSE(out.Saved);
    // Here the outcome itself carries the reason, unlike the failed write, where a box has already
    // given it.
    EXPECT_FALSE(out.Message.isEmpty());
    EXPECT_TRUE(other.Str_Endo.isEmpty());
    EXPECT_EQ(Stored_File(), other_file_before);
    EXPECT_FALSE(QFile::exists(Root.File("DB/" + DB_ID + "/77777.kv1")));
}

TEST_F(Endo_Chart_Save, LoadEndo_Of_Unknown_Or_Empty_PIN_Gives_An_Empty_Chart) {
    // The patient gets a chart of their own, so falling back to this record for an unknown PIN
    // would be noticed.
    Patient().Str_Endo = Stored("1$20;255;$") + "#";
    for (const QString& pin : {QString(), QStringLiteral("99999"), QStringLiteral("-1")}) {
        Chart_Model chart;
        chart.LoadEndo(pin);
        EXPECT_EQ(chart.List1, Split_Chart({}));
        EXPECT_EQ(chart.Patient_PIN, pin);
    }
    Chart_Model chart;
    chart.LoadEndo(PIN());
    // With the right PIN the same chart is found, which shows that the empty results above came
    // from the PINs and not from missing data.
    EXPECT_EQ(chart.List1[0], "1$20;255;$");
}
