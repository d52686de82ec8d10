/*
 * Draws dental charts from text records through ApplyEndo of a Chart_Model and compares the state
 * of the resulting controls with tables written out here. One_Tooth draws a record in one slot,
 * Difference compares two drawn charts control by control, and Chart_Variants supplies the charts
 * that are drawn over one another. Where no literal value is given, a freshly built model with the
 * same records serves as the expected result, so leftovers of an earlier drawing show up. The last
 * test goes on from control state to pixels and compares painted images.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "core/module_base64.h"
#include "endo_full_chart.h"
#include "root_canal/chart_model.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_design.h"
#include "root_canal/endo_paint.h"
#include "root_canal/endo_renderer.h"

using Endo_Chart::ClearColor;
using Endo_Chart::OppositeColor;

namespace {

// Puts a taper or note into the Base64 form a record holds it in. The tests expect the plain text
// back in captions, so they check the decoding as well.
QString Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// A chart with one tooth's record, drawn.
struct One_Tooth {
    // The record has to be in List1 before ApplyEndo, which draws from that list.
    One_Tooth(int tooth, const QString& record) : Tooth(tooth) {
        chart.List1[Endo_Chart::Slot_Of_Tooth(tooth)] = record;
        chart.ApplyEndo();
    }
    Endo_Tooth_Controls& T() { return chart.Tooth(Tooth); }
    // Marker and Label dereference the lookup at once, so the code must be one this tooth has.
    // Teeth with one unnamed canal, such as 21, use the empty code.
    Endo_Control& Marker(const char* code) { return *T().Marker(code); }
    Endo_Control& Label(const char* code) { return *T().Label(code); }
    Endo_Control& Dot(int k) { return T().Lines[size_t(k)]; }
    Endo_Control& Note() { return T().Note; }
    // Gives dot indexes in ascending order, not in canal order.
    QStringList Shown_Dots() {
        QStringList on;
        for (size_t k = 0; k < T().Lines.size(); ++k)
            if (T().Lines[k].Visible) on << QString::number(k);
        return on;
    }
    // Codes, Markers and Labels run in parallel. The loop also checks that a marker and its label
    // are shown or hidden together, for hidden ones too.
    QStringList Shown_Markers() {
        QStringList on;
        for (int k = 0; k < T().Codes.size(); ++k) {
            EXPECT_EQ(T().Markers[size_t(k)].Visible, T().Labels[size_t(k)].Visible);
            if (T().Markers[size_t(k)].Visible) on << T().Codes[k];
        }
        return on;
    }
    Chart_Model chart;
    int Tooth;
};

bool Same(const Endo_Control& a, const Endo_Control& b) {
    return a.Name == b.Name && a.Visible == b.Visible && a.Left == b.Left && a.Top == b.Top &&
           a.Width == b.Width && a.Height == b.Height && a.Fill == b.Fill && a.Border == b.Border &&
           a.Fore == b.Fore && a.Caption == b.Caption;
}

// Every control of every tooth (but the one in slot skip) the same in both charts; the name
// of the first that differs otherwise.
QString Difference(const Chart_Model& a, const Chart_Model& b, int skip = -1) {
    // Indexes b with the sizes of a, so both charts need the same teeth with the same numbers of
    // controls.
    for (size_t k = 0; k < a.Teeth.size(); ++k) {
        if (int(k) == skip) continue;
        const Endo_Tooth_Controls &x = a.Teeth[k], &y = b.Teeth[k];
        std::vector<const Endo_Control*> cx{&x.Note}, cy{&y.Note};
        for (size_t i = 0; i < x.Lines.size(); ++i)
            cx.push_back(&x.Lines[i]), cy.push_back(&y.Lines[i]);
        for (size_t i = 0; i < x.Markers.size(); ++i)
            cx.push_back(&x.Markers[i]), cy.push_back(&y.Markers[i]);
        for (size_t i = 0; i < x.Labels.size(); ++i)
            cx.push_back(&x.Labels[i]), cy.push_back(&y.Labels[i]);
        for (size_t i = 0; i < cx.size(); ++i)
            if (!Same(*cx[i], *cy[i])) return cx[i]->Name;
    }
    return {};
}

// One colour for each canal up to the highest count of five, none repeated, so a canal drawn on
// another canal's dot or marker gives a wrong fill instead of passing by chance.
const qint64 Distinct[] = {255, 65280, 16711680, 65535, 8388736};

// For each count of a tooth type: dots and markers of canals 1 to n, in canal order.
struct Count_Case {
    // Word k of Dots and word k of Markers belong to the same canal. In the lower molar row for
    // three canals, "5 6 2" and "MB ML DB", the second canal is dot 6 and marker ML.
    const char* Count;
    const char* Dots;
    const char* Markers;
};
using Count_Table = std::vector<Count_Case>;

// Picks the table by the digits of the tooth number: below 30 is the upper jaw, and the units
// digit gives the type. Tooth 26 has units 6 and takes upper_molar; 41 has units 1 and takes
// central_incisor. The tables are static, so the returned reference stays valid after the call.
const Count_Table& Expected_Table(int tooth) {
    static const Count_Table upper_molar = {{"1", "0", "MB2"},
                                            {"2", "1 2", "P MB2"},
                                            {"3", "1 3 5", "P MB2 DB2"},
                                            {"4", "1 3 4 5", "P MB1 MB2 DB2"},
                                            {"5", "1 3 4 5 6", "P MB1 MB2 DB1 DB2"}};
    static const Count_Table upper_premolar = {
        {"1", "0", "MB"}, {"2", "1 2", "P MB"}, {"3", "1 3 4", "P MB DB"}};
    static const Count_Table upper_lateral = {{"1", "0", "B"}, {"2", "1 2", "P B"}};
    static const Count_Table single = {{"1", "0", ""}};
    static const Count_Table lower_molar = {{"1", "0", "MB"},
                                            {"2", "1 2", "MB DB"},
                                            {"3", "5 6 2", "MB ML DB"},
                                            {"4", "5 6 8 7", "MB ML DL DB"}};
    static const Count_Table lower_premolar = {
        {"1", "0", "MB"}, {"2", "1 2", "L MB"}, {"3", "1 3 4", "L MB DB"}};
    static const Count_Table lateral_incisor = {{"1", "0", "B"}, {"2", "1 2", "L B"}};
    static const Count_Table central_incisor = {{"1", "0", "L"}, {"2", "1 2", "L B"}};
    const int kind = tooth % 10;
    if (tooth < 30) {
        if (kind >= 6) return upper_molar;
        if (kind >= 4) return upper_premolar;
        return kind == 2 ? upper_lateral : single;
    }
    if (kind >= 6) return lower_molar;
    if (kind >= 4) return lower_premolar;
    if (kind == 3) return single;
    return kind == 1 ? central_incisor : lateral_incisor;
}

// Splitting an empty text gives a list with one empty word, not an empty list. A single-canal
// tooth needs just that: its one canal then has the marker code "".
QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

}  // namespace

TEST(Endo_Renderers, Every_Tooth_And_Count_Shows_Its_Canals_On_Their_Dots_And_Markers) {
    for (int slot = 0; slot < Endo_Chart::Slot_Count; ++slot) {
        const int tooth = Endo_Chart::Tooth_Of_Slot(slot);
        const Count_Table& table = Expected_Table(tooth);
        QStringList counts;
        for (const Count_Case& c : table) counts << c.Count;
        // The list must match in order as well as content. Chart_Variants takes its size as the
        // highest count of the tooth.
        EXPECT_EQ(Endo_Renderer_Engine::Counts_Of(tooth), counts) << tooth;
        for (const Count_Case& c : table) {
            SCOPED_TRACE(QStringLiteral("tooth %1 count %2").arg(tooth).arg(c.Count).toStdString());
            const QStringList dots = Words(c.Dots), markers = Words(c.Markers);
            // Entry k has length 10 + k, colour k of Distinct and, for the first canal alone, a
            // taper. With two canals the record is 2$10;255; and the stored F2, then @11;65280;
            // and a closing $ with an empty note after it.
            QStringList entries;
            for (int k = 0; k < dots.size(); ++k)
                entries << QStringLiteral("%1;%2;%3")
                               .arg(10 + k)
                               .arg(Distinct[k])
                               .arg(k == 0 ? Stored("F2") : QString());
            One_Tooth d(tooth, QStringLiteral("%1$%2$").arg(c.Count, entries.join('@')));
            // The table is in canal order and the shown lists are in control order, so both are
            // sorted. For three canals of a lower molar the table gives 5 6 2, the controls 2 5 6.
            QStringList sorted_dots = dots, sorted_markers = markers;
            std::sort(sorted_dots.begin(), sorted_dots.end());
            std::sort(sorted_markers.begin(), sorted_markers.end());
            QStringList shown_dots = d.Shown_Dots(), shown_markers = d.Shown_Markers();
            std::sort(shown_dots.begin(), shown_dots.end());
            std::sort(shown_markers.begin(), shown_markers.end());
            EXPECT_EQ(shown_dots, sorted_dots);
            EXPECT_EQ(shown_markers, sorted_markers);
            EXPECT_FALSE(d.Note().Visible);
            // Here canal order counts: the unsorted lists tie dot, marker, colour and length to
            // one canal, which the sorted comparison above cannot check.
            for (int k = 0; k < dots.size(); ++k) {
                const QByteArray code = markers[k].toLatin1();
                Endo_Control& dot = d.Dot(dots[k].toInt());
                EXPECT_EQ(dot.Fill, Distinct[k]) << k;
                EXPECT_EQ(dot.Border, ClearColor(Distinct[k])) << k;
                EXPECT_EQ(d.Marker(code).Fill, Distinct[k]) << k;
                EXPECT_EQ(d.Label(code).Fore, OppositeColor(Distinct[k])) << k;
                // A blank and the decoded taper follow the length if there is a taper: "10 F2" for
                // the first canal, plain "11" for the second.
                EXPECT_EQ(d.Label(code).Caption, k == 0 ? "10 F2" : QString::number(10 + k));
            }
            // Other teeth stay as laid out.
            Chart_Model blank;
            blank.List1[slot] = d.chart.List1[slot];
            blank.ApplyEndo();
            EXPECT_EQ(Difference(blank, d.chart), QString());
        }
    }
}

TEST(Endo_Renderers, Control_Names_Follow_The_Window_Design) {
    Chart_Model chart;
    // The spelling of names varies from tooth to tooth, as in Shape_18_mb2 beside Shape_26_MB2,
    // while the lookup code is MB2 for both. The table pins the uniform code and the uneven name
    // together.
    const struct {
        int Tooth;
        const char* Code;
        const char* Marker;
        const char* Label;
    } table[] = {
        {18, "MB2", "Shape_18_mb2", "Label_18_mb2"},
        {18, "P", "Shape_18_p", "Label_18_P"},
        {17, "MB1", "Shape_17_MB1", "Label_17_MB1"},
        {27, "DB2", "Shape_27_db2", "Label_27_db2"},
        {28, "P", "Shape_28_p", "Label_28_p"},
        {26, "MB2", "Shape_26_MB2", "Label_26_MB2"},
        {45, "L", "Shape_45_L", "Label_45_L"},
        {38, "DL", "Shape_38_DL", "Label_38_DL"},
        {11, "", "Shape_11", "Label_11"},
        {33, "", "Shape_33", "Label_33"},
        {41, "B", "Shape_41_B", "Label_41_B"},
        {22, "P", "Shape_22_P", "Label_22_P"},
    };
    for (const auto& t : table) {
        EXPECT_EQ(chart.Tooth(t.Tooth).Marker(t.Code)->Name, t.Marker);
        EXPECT_EQ(chart.Tooth(t.Tooth).Label(t.Code)->Name, t.Label);
    }
    EXPECT_EQ(chart.Tooth(21).Lines[0].Name, "Shape_C_21");
    EXPECT_EQ(chart.Tooth(26).Lines[6].Name, "Shape_C_26(6)");
    EXPECT_EQ(chart.Tooth(36).Note.Name, "Label_Note_36");
    EXPECT_EQ(chart.Tooth(45).Note.Name, "Label_Note(45)");
    // Four canals of a lower molar use dot 8, so indexes 0 to 8 need nine dots; an upper premolar
    // goes up to dot 4 and needs five.
    EXPECT_EQ(chart.Tooth(48).Lines.size(), 9u);
    EXPECT_EQ(chart.Tooth(14).Lines.size(), 5u);
}

// Places in pixels: the window layout's twips divided by 15.
TEST(Endo_Renderers, Moves_And_Note_Places_Of_Each_Tooth_Type) {
    // The moved marker (its label's Top when it differs) after drawing that many canals.
    const struct {
        // A marker's place depends on the number of canals drawn: MB2 of 26 stands at 168 with one
        // canal, 172 with two and 160 with three. With three canals on 45, marker and label part
        // by a pixel, 464 and 463, so both are listed.
        int Tooth, Canals;
        const char* Code;
        float Top, Label_Top;
    } moves[] = {
        {26, 1, "MB2", 168, 168}, {26, 2, "MB2", 172, 172}, {26, 3, "MB2", 160, 160},
        {18, 1, "MB2", 262, 262}, {18, 2, "MB2", 264, 264}, {18, 5, "MB2", 254, 254},
        {45, 1, "MB", 456, 456},  {45, 2, "MB", 456, 456},  {45, 3, "MB", 464, 463},
        {48, 1, "MB", 321, 321},  {48, 2, "MB", 329, 329},  {46, 3, "MB", 421, 421},
        {38, 1, "MB", 321, 321},  {44, 3, "MB", 499, 498},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(QStringLiteral("%1 with %2").arg(m.Tooth).arg(m.Canals).toStdString());
        One_Tooth d(m.Tooth, Endo_Record(m.Canals, 0, QString()));
        EXPECT_EQ(d.Marker(m.Code).Top, m.Top);
        EXPECT_EQ(d.Label(m.Code).Top, m.Label_Top);
    }

    // The note's rectangle.
    const struct {
        // Left, top, width and height. On 26 a fourth canal moves the left edge from 665 to 733
        // and takes the same 68 off the width, 215 to 147, so the right edge stays at 880. On 18,
        // whose note starts at 8, five canals shorten the width from 193 to 129 instead.
        int Tooth, Canals;
        QRectF Note;
    } notes[] = {
        {26, 1, {665, 168, 215, 17}},
        {26, 2, {665, 172, 215, 17}},
        {26, 3, {665, 160, 215, 17}},
        {26, 4, {733, 160, 147, 17}},
        {26, 5, {733, 160, 147, 34}},
        {18, 1, {8, 262, 193, 17}},
        {18, 3, {8, 254, 193, 34}},
        {18, 5, {8, 254, 129, 34}},
        {15, 2, {8, 124, 222, 15}},
        {15, 3, {8, 124, 152, 15}},
        {12, 2, {8, 28, 294, 16}},
        {11, 1, {144, 4, 88, 16}},
        {21, 1, {513, 4, 367, 15}},
        {23, 1, {609, 56, 277, 15}},
        {22, 2, {577, 24, 311, 15}},
        {24, 1, {636, 88, 167, 17}},
        {24, 3, {705, 88, 167, 34}},
        // Would end one pixel past the window: ends 8 px inside it instead.
        {25, 3, {722, 124, 158, 34}},
        {45, 1, {8, 456, 239, 16}},
        {45, 3, {8, 456, 239, 16}},
        {48, 1, {8, 321, 191, 17}},
        {48, 2, {8, 312, 191, 34}},
        {44, 1, {8, 491, 253, 16}},
        // The lower left mirrors the lower right; its molar notes keep their left and width.
        {38, 1, {683, 321, 197, 17}},
        {38, 4, {683, 312, 197, 34}},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(QStringLiteral("%1 with %2").arg(n.Tooth).arg(n.Canals).toStdString());
        One_Tooth d(n.Tooth, Endo_Record(n.Canals, 0, QStringLiteral("kept dry")));
        EXPECT_TRUE(d.Note().Visible);
        EXPECT_EQ(d.Note().Caption, "kept dry");
        EXPECT_EQ(d.Note().Rect(), n.Note);
    }
    // The left edge of a mirrored box is the right edge of the original one, so the box's width,
    // here 70, comes off as well as its left.
    EXPECT_EQ(One_Tooth(38, "1$1;1;$").Marker("MB").Left,
              888 - One_Tooth(48, "1$1;1;$").Marker("MB").Left - 70);

    // Teeth that place nothing (or only Top and Height) keep the rest as laid out.
    for (int tooth : {35, 34, 42, 41, 43, 33, 32, 31}) {
        One_Tooth d(tooth, Endo_Record(1, 0, QStringLiteral("n")));
        // Design holds the controls as laid out, before a record is drawn on them, and so gives
        // the expected place.
        const Endo_Control& design = d.chart.Design[size_t(Endo_Chart::Slot_Of_Tooth(tooth))].Note;
        EXPECT_TRUE(d.Note().Visible) << tooth;
        EXPECT_EQ(d.Note().Left, design.Left) << tooth;
        EXPECT_EQ(d.Note().Width, design.Width) << tooth;
        // On 35 and 34 the note follows the Top of the MB label, so the whole rectangle can be
        // compared with the design on the other six teeth alone.
        if (tooth == 35 || tooth == 34)
            EXPECT_EQ(d.Note().Top, d.Label("MB").Top);
        else
            EXPECT_EQ(d.Note().Rect(), design.Rect()) << tooth;
    }
}

TEST(Endo_Renderers, Captions_And_Colours) {
    {
        // The fill 255 gets white text, 16777215, and keeps 255 as its rim. The white fill and the
        // fill 65535 in the next blocks get black text, 0.
        One_Tooth d(21, "1$21;255;" + Stored("F2") + "$");
        EXPECT_EQ(d.Label("").Caption, "21 F2");
        EXPECT_EQ(d.Label("").Fore, 16777215);
        EXPECT_EQ(d.Dot(0).Border, 255);
    }
    {
        One_Tooth d(21, "1$19.5;16777215;$");
        EXPECT_EQ(d.Label("").Caption, "19.5");  // no trailing blank
        EXPECT_EQ(d.Label("").Fore, 0);
        // A white dot gets a grey rim: 120 + 120 * 256 + 120 * 65536 = 7895160. The marker with
        // the same fill does not.
        EXPECT_EQ(d.Dot(0).Border, 7895160);  // RGB(120, 120, 120)
        EXPECT_EQ(d.Marker("").Fill, 16777215);
        EXPECT_EQ(d.Marker("").Border, 8421504);  // markers keep their design rim
    }
    {
        One_Tooth d(23, "1$00,00;65535;$");
        EXPECT_EQ(d.Label("").Caption, "00,00");  // lengths as typed
        EXPECT_EQ(d.Label("").Fore, 0);
        EXPECT_EQ(d.Marker("").Border, 15789545);
    }
    {
        // An "@" of a single canal stays in its fields.
        One_Tooth d(15, "1$20@19;255;$");
        // Split at the "@", the first entry would be just "20", and the colour 255 would fall into
        // a second entry that a count of one does not draw.
        EXPECT_EQ(d.Label("MB").Caption, "20@19");
        EXPECT_EQ(d.Marker("MB").Fill, 255);
    }
}

TEST(Endo_Renderers, Bad_Records_Draw_As_Decided_And_Change_Only_Their_Tooth) {
    const QString long_note(500, QLatin1Char('w'));
    // The count must be spelled exactly as the tooth's type lists it. "03", " 3", "0" and an empty
    // count draw nothing on 26, nor does "6", past its five canals, or "2" on 21, which has one.
    // The note then stays hidden too, as the rows with a stored "n" show.
    const struct {
        int Tooth;
        QString Record;
        const char* Dots;      // shown, "" for none
        // "-" is needed beside "" because the empty string is a real marker code, the one of 21
        // and 11. For "-" the captions are not looked at.
        const char* Markers;   // shown, "-" for none
        const char* Captions;  // of the shown markers' labels, in the same order, "|"-joined
        bool Note;
    } table[] = {
        {26, "03$21;255;@20;255;@19;255;$", "", "-", "", false},
        {26, " 3$21;255;@20;255;@19;255;$", "", "-", "", false},
        {26, "6$21;255;$" + Stored("n"), "", "-", "", false},
        {26, "0$$", "", "-", "", false},
        {26, "$21;255;$", "", "-", "", false},
        {21, "2$21;255;@19;255;$" + Stored("n"), "", "-", "", false},
        // Missing entries and fields: empty captions.
        {26, "3$21;255;@20;65280;$", "1 3 5", "P MB2 DB2", "21|20|", false},
        {45, "2", "1 2", "MB L", "|", false},
        {26, "2$21;255$", "1 2", "P MB2", "|", false},
        {11, "1$20;255$", "0", "", "", false},
        // Extra entries, fields and parts are ignored.
        {24, "2$21;255;;x@19;65280;@18;0;$$extra", "1 2", "P MB", "21|19", false},
        // Undecodable taper and note.
        {21, "1$21;255;@@@$%%%", "0", "", "21 ", true},
        {45, "1$14.5;255;$" + Stored(long_note), "0", "MB", "14.5", true},
    };
    // With a valid count the canals are drawn even from damaged entries. In "2$21;255$" the first
    // entry has two fields instead of three, and its caption is empty although a length is there.
    // The undecodable taper "@@@" gives "21 ": the field is filled, so the blank is added, but
    // nothing is decoded to follow it.
    for (const auto& t : table) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(t.Tooth).arg(t.Record).toStdString());
        One_Tooth d(t.Tooth, t.Record);
        const QString dots = QString::fromLatin1(t.Dots);
        EXPECT_EQ(d.Shown_Dots().join(' '), dots);
        const QString markers = QString::fromLatin1(t.Markers);
        EXPECT_EQ(d.Shown_Markers().join(' '), markers == "-" ? QString() : markers);
        if (markers != "-") {
            QStringList captions;
            for (const QString& code : d.Shown_Markers()) captions << d.T().Label(code)->Caption;
            EXPECT_EQ(captions.join('|'), QString::fromLatin1(t.Captions));
        }
        EXPECT_EQ(d.Note().Visible, t.Note);
        // Nothing else of the chart changes.
        Chart_Model blank;
        blank.ApplyEndo();
        EXPECT_EQ(Difference(blank, d.chart, Endo_Chart::Slot_Of_Tooth(t.Tooth)), QString());
    }
    {
        One_Tooth d(21, "1$21;255;@@@$%%%");
        // A filled but undecodable note field gives a visible note with an empty caption, not a
        // hidden one.
        EXPECT_TRUE(d.Note().Caption.isEmpty());
    }
    {
        One_Tooth d(45, "1$14.5;255;$" + Stored(long_note));
        EXPECT_EQ(d.Note().Caption, long_note);
        // The 500 letters stay whole in the caption, while the box is still held within the
        // window's width.
        EXPECT_LE(d.Note().Left + d.Note().Width, 888);
    }
    // Colours that are not decimal 0 to 16777215: design colours, text colour of the fill.
    for (const char* colour : {"abc", "-5", "99999999999", "16777216", " 255", "", "1e3"}) {
        SCOPED_TRACE(colour);
        // The first canal has a valid colour and must keep it. A bad value costs its own canal the
        // colour and no more: fill, rim and text colour of the second come from the design, and
        // its length 19 still shows.
        One_Tooth d(16, QStringLiteral("2$21;255;@19;%1;$").arg(colour));
        const Endo_Tooth_Controls& design = d.chart.Design[size_t(Endo_Chart::Slot_Of_Tooth(16))];
        EXPECT_EQ(d.Marker("P").Fill, 255);
        EXPECT_EQ(d.Marker("MB2").Fill, design.Markers[2].Fill);
        EXPECT_EQ(d.Dot(2).Fill, design.Lines[2].Fill);
        EXPECT_EQ(d.Dot(2).Border, design.Lines[2].Border);
        EXPECT_EQ(d.Label("MB2").Fore, OppositeColor(design.Markers[2].Fill));
        EXPECT_EQ(d.Label("MB2").Caption, "19");
    }
    // Starting at -1, outside the valid range, lets the first check show that c is written.
    // Leading zeros are accepted, and 16777215 is the highest value.
    qint64 c = -1;
    EXPECT_TRUE(Endo_Renderer_Engine::Canal_Colour("0016777215", c));
    EXPECT_EQ(c, 16777215);
    EXPECT_TRUE(Endo_Renderer_Engine::Canal_Colour("16777215", c));
    EXPECT_EQ(c, 16777215);
    EXPECT_TRUE(Endo_Renderer_Engine::Canal_Colour("0", c));
    EXPECT_EQ(c, 0);
}

namespace {

// Charts to draw one after another: every tooth at each count (capped at its highest), with
// and without notes, the full chart, bad records on every tooth and an empty chart.
std::vector<QStringList> Chart_Variants() {
    // Five counts without and with notes make ten charts; the full, the bad and the empty one
    // bring them to thirteen.
    std::vector<QStringList> charts;
    for (int count = 1; count <= 5; ++count)
        for (bool note : {false, true}) {
            QStringList records;
            for (int slot = 0; slot < Endo_Chart::Slot_Count; ++slot) {
                const int tooth = Endo_Chart::Tooth_Of_Slot(slot);
                // Counts run from 1 without a gap, so the size of the list is also the highest
                // count. Tooth 21 has one, so at count 5 it is still drawn with one canal.
                const int n = std::min(count, int(Endo_Renderer_Engine::Counts_Of(tooth).size()));
                records << Endo_Record(n, slot + count,
                                       note ? QStringLiteral("note %1").arg(tooth) : QString());
            }
            charts.push_back(records);
        }
    charts.push_back(Full_Chart_Records());
    QStringList bad;
    const QString odd[] = {
        "3$21;abc;@20;-5;$",  "2",          "1$;;;;$" + Stored(QString(500, QLatin1Char('x'))),
        "5$1;99999999999;$$", "03$1;255;$", "2$@@@@$%"};
    for (int slot = 0; slot < Endo_Chart::Slot_Count; ++slot) bad << odd[slot % 6];
    charts.push_back(bad);
    charts.push_back(QStringList());
    return charts;
}

}  // namespace

// Draws chart b alone, then over each chart a in a model already used, and expects the same
// controls. Thirteen charts give 169 pairs, a chart drawn over itself included, so leftovers of
// higher counts, notes and bad records are all tried.
TEST(Endo_Renderers, Over_All_Teeth_A_Drawing_Depends_On_Its_Record_Alone) {
    const std::vector<QStringList> charts = Chart_Variants();
    for (size_t b = 0; b < charts.size(); ++b) {
        Chart_Model fresh;
        // Joining and splitting turns the empty list, too, into one that can be indexed by slot.
        fresh.List1 = Endo_Chart::Split_Chart(Endo_Chart::Join_Chart(charts[b]));
        fresh.ApplyEndo();
        for (const Endo_Tooth_Controls& t : fresh.Teeth) {
            const Endo_Control& n = t.Note;
            // The bounds are asked of shown notes. The 500-letter note of the bad chart is among
            // them, because its count of 1 is valid for each tooth type.
            if (!n.Visible) continue;
            EXPECT_GE(n.Left, 0) << t.Tooth;
            EXPECT_GE(n.Top, 0) << t.Tooth;
            EXPECT_LE(n.Left + n.Width, Endo_Design::Window_Width) << t.Tooth << " chart " << b;
            EXPECT_LE(n.Top + n.Height, Endo_Design::Window_Height) << t.Tooth;
        }
        for (size_t a = 0; a < charts.size(); ++a) {
            Chart_Model chart;
            chart.List1 = Endo_Chart::Split_Chart(Endo_Chart::Join_Chart(charts[a]));
            chart.ApplyEndo();
            chart.List1 = fresh.List1;
            chart.ApplyEndo();
            EXPECT_EQ(Difference(chart, fresh), QString()) << a << " then " << b;
        }
    }
}

TEST(Endo_Chart_Model, A_Tooth_Is_Drawn_Again_When_Its_Record_Or_Renderer_Changes) {
    Chart_Model chart;
    chart.List1 = Full_Chart_Records();
    chart.ApplyEndo();
    const int slot = Endo_Chart::Slot_Of_Tooth(16);
    // Takes chart by reference, so a call compares its present state with a new model drawn from
    // its present records by the standard renderers.
    const auto same_as_new = [&chart] {
        Chart_Model fresh;
        fresh.List1 = chart.List1;
        fresh.ApplyEndo();
        return Difference(chart, fresh);
    };
    // Another colour, length and note on the same count.
    chart.List1[slot] = Endo_Record(5, 7, QStringLiteral("calcified"));
    chart.ApplyEndo();
    EXPECT_EQ(chart.Tooth(16).Note.Caption, "calcified");
    EXPECT_EQ(same_as_new(), QString());
    // Controls changed from outside go back to the drawing of their record.
    chart.Tooth(16).Markers[1].Visible = false;
    chart.Tooth(16).Note.Caption = "stale";
    chart.Tooth(16).Marker("MB2")->Top += 30;
    chart.ApplyEndo();
    EXPECT_EQ(same_as_new(), QString());
    // A renderer put in its place runs on every redraw, from the laid-out controls (`Design`).
    int runs = 0;
    // The hidden note matters on the second run: the first run made it visible, so the controls
    // must have been laid out anew before the call.
    chart.Renderers[size_t(slot)] = [&runs](Chart_Model&, Endo_Tooth_Controls& t, const QString&) {
        ++runs;
        EXPECT_FALSE(t.Note.Visible);
        t.Note.Visible = true;
        t.Note.Caption = "own";
    };
    chart.ApplyEndo();
    chart.ApplyEndo();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(chart.Tooth(16).Note.Caption, "own");
    // A default-made Endo_Renderers brings back the standard drawing, and the caption "own" has to
    // go although the record has not changed.
    chart.Renderers = Endo_Renderers();
    chart.ApplyEndo();
    EXPECT_EQ(same_as_new(), QString());
    // Emptied, the tooth is blank again.
    chart.List1[slot].clear();
    chart.ApplyEndo();
    EXPECT_FALSE(chart.Tooth(16).Note.Visible);
    EXPECT_EQ(same_as_new(), QString());
}

// Keeps one painter over all the charts and compares its image after each with that of a painter
// made for that chart alone. A picture wrongly reused from an earlier chart shows as a pixel
// difference.
TEST(Endo_Paint, One_Painter_Over_Changing_Charts_Paints_What_A_New_One_Paints) {
    std::vector<QStringList> charts = Chart_Variants();
    // The full chart with one canal of 16 in another colour and its note changed: only
    // pictures of the same size differ.
    QStringList changed = Full_Chart_Records();
    changed[Endo_Chart::Slot_Of_Tooth(16)] = Endo_Record(5, 3, QStringLiteral("note 16!"));
    // The inserts put the full chart at index 1 and the changed one right after it at 2, so the
    // kept painter goes directly from one to the other. The uses of shown[1] and shown[2] below
    // rely on these places.
    charts.insert(charts.begin() + 1, Full_Chart_Records());
    charts.insert(charts.begin() + 2, changed);
    const auto paint = [](Endo_Paint::Chart_Painter& painter, const Chart_Model& model) {
        // A new QImage has undefined content, so it is filled first; otherwise unpainted pixels
        // could differ between two equal drawings.
        QImage image(Endo_Design::Window_Width, Endo_Design::Window_Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint_Controls(p, model);
        return image;
    };
    Endo_Paint::Chart_Painter kept;
    Chart_Model chart;
    std::vector<QImage> shown;
    for (size_t k = 0; k < charts.size(); ++k) {
        chart.List1 = Endo_Chart::Split_Chart(Endo_Chart::Join_Chart(charts[k]));
        chart.ApplyEndo();
        Endo_Paint::Chart_Painter fresh;
        shown.push_back(paint(kept, chart));
        EXPECT_TRUE(shown.back() == paint(fresh, chart)) << "chart " << k;
    }
    // The change shows, and going back shows the first drawing again.
    EXPECT_FALSE(shown[1] == shown[2]);
    chart.List1 = Full_Chart_Records();
    chart.ApplyEndo();
    // Since its first drawing of the full chart the painter has gone through the other variants,
    // ending with the empty one.
    EXPECT_TRUE(paint(kept, chart) == shown[1]);
}
