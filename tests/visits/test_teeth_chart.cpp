#include <gtest/gtest.h>

#include <QRect>
#include <QSet>

#include "visits/module_teeth_chart.h"

namespace TC = Module_Teeth_Chart;

TEST(Teeth_Chart, Set_Teeth_Writes_The_Ticked_Teeth_In_Chart_Order) {
    const struct {
        const char* list;
        const char* shown;
    } cases[] = {
        {"13.11.x.99.11", "13.11"},
        {"85.18", "18.85"},
        {"51.21", "21.51"},
        {"36.41", "36.41"},
        {"41.36", "36.41"},
        {"x.99..11", "11"},
        {"28.21.18.11", "18.11.21.28"},
        {"0.19.56.100.-11.65547", ""},
        {"48.31.55.61.75.81", "31.48.55.61.75.81"},
    };
    for (const auto& c : cases) {
        TC::Chart_Model chart;
        chart.Set_Label_Teeth("before");
        chart.Set_Teeth(c.list);
        // A list that ticks nothing on a fresh chart keeps what was shown.
        const QString expected = QString(c.shown).isEmpty() ? "before" : c.shown;
        EXPECT_EQ(chart.Label_Teeth(), expected) << c.list;
        QStringList ticked;
        for (int t : chart.Checked_Teeth()) ticked << QString::number(t);
        EXPECT_EQ(ticked.join('.'), c.shown) << c.list;
    }
}

TEST(Teeth_Chart, Empty_List_Unticks_And_Numbers_Are_Painted_By_Host) {
    for (TC::Chart_Host host : {TC::Chart_Host::Picker, TC::Chart_Host::Deal}) {
        TC::Chart_Model chart(host);
        EXPECT_FALSE(chart.Set_Teeth(""));
        EXPECT_EQ(chart.Colour(11), TC::Grey);
        EXPECT_TRUE(chart.Set_Teeth("11.54"));
        EXPECT_EQ(chart.Colour(11), TC::Ticked_Colour);
        const unsigned unticked = host == TC::Chart_Host::Picker ? TC::Light_Grey : TC::Grey;
        EXPECT_EQ(chart.Colour(12), unticked);
        EXPECT_TRUE(chart.Set_Teeth(""));
        EXPECT_EQ(chart.Label_Teeth(), "");
        EXPECT_TRUE(chart.Checked_Teeth().isEmpty());
        EXPECT_EQ(chart.Colour(11), unticked);
        // The same teeth again still rebuild: they were unticked first.
        chart.Set_Teeth("21");
        chart.Set_Label_Teeth("x");
        EXPECT_TRUE(chart.Set_Teeth("21"));
        EXPECT_EQ(chart.Label_Teeth(), "21");
    }
}

TEST(Teeth_Chart, Typed_Digits_Toggle_A_Tooth_And_Leave_The_Procedure_Box) {
    const struct {
        const char* digits;
        const char* procedure;
        const char* teeth;
        const char* procedure_after;
        const char* buffer;
    } cases[] = {
        {"48", "", "48", "", ""},
        {"4848", "", "", "", ""},
        {"26", "Crown26", "26", "Crown", ""},
        // No tooth 19, 5 or 99; the digits still leave the box.
        {"19", "Crown19", "", "Crown", ""},
        {"05", "05", "", "", ""},
        {"99", "Filling", "", "Filling", ""},
        // Digits that did not go into the box (a tooth box had the focus) leave it alone.
        {"11", "Crown", "11", "Crown", ""},
        {"112", "Crown", "11", "Crown", "2"},
        {"5155", "", "51.55", "", ""},
    };
    for (const auto& c : cases) {
        TC::Chart_Model chart;
        QString procedure = c.procedure;
        for (QChar d : QString(c.digits)) {
            const TC::Chart_Model::Typed typed = chart.Type_Digit(d.digitValue(), procedure);
            procedure = typed.Procedure_Text;
        }
        EXPECT_EQ(chart.Label_Teeth(), c.teeth) << c.digits << " " << c.procedure;
        EXPECT_EQ(procedure, c.procedure_after) << c.digits << " " << c.procedure;
        EXPECT_EQ(chart.Buffer(), c.buffer) << c.digits;
    }
    TC::Chart_Model chart;
    const TC::Chart_Model::Typed typed = chart.Type_Digit(7, "");
    EXPECT_FALSE(typed.Number_Complete);
    EXPECT_EQ(chart.Type_Digit(10, "").Number, -1);
    EXPECT_EQ(chart.Buffer(), "7");
}

TEST(Teeth_Chart, Keys_That_Type_Digits_And_Keys_That_Complete) {
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
        EXPECT_EQ(TC::Digit_Of_Key(k), k - Qt::Key_0);
        EXPECT_TRUE(TC::Completes_On_Key(k));
    }
    for (int k : {int(Qt::Key_A), int(Qt::Key_Z), int(Qt::Key_Space), int(Qt::Key_Plus),
                  int(Qt::Key_Slash), int(Qt::Key_Comma), int(Qt::Key_Adiaeresis)}) {
        EXPECT_EQ(TC::Digit_Of_Key(k), -1) << k;
        EXPECT_TRUE(TC::Completes_On_Key(k)) << k;
    }
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape),
                  int(Qt::Key_Backspace), int(Qt::Key_Delete), int(Qt::Key_Left), int(Qt::Key_F1),
                  int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Tab)})
        EXPECT_FALSE(TC::Completes_On_Key(k)) << k;
}

TEST(Teeth_Chart, Speed_Fill_Takes_The_First_Entry_Beginning_With_The_Text) {
    const QStringList entries = {"Crown", "Crown lengthening", "Cleaning", "crown temporary"};
    const struct {
        const char* text;
        int index;
        const char* result;
        int start, length;
    } cases[] = {
        {"cr", 0, "Crown", 2, 3},    {"CROWN ", 1, "Crown lengthening", 6, 11},
        {"Cl", 2, "Cleaning", 2, 6}, {"crown t", 3, "crown temporary", 7, 8},
        {"Crown", 0, "Crown", 5, 0}, {"xy", -1, "xy", 0, 0},
        {"", -1, "", 0, 0},
    };
    for (const auto& c : cases) {
        const TC::Speed_Fill_Result r = TC::Speed_Fill(c.text, entries);
        EXPECT_EQ(r.Index, c.index) << c.text;
        EXPECT_EQ(r.Text, c.result) << c.text;
        EXPECT_EQ(r.Selection_Start, c.start) << c.text;
        EXPECT_EQ(r.Selection_Length, c.length) << c.text;
    }
}

TEST(Teeth_Chart, Every_Tooth_Has_One_Box_And_Boxes_Do_Not_Overlap) {
    QSet<int> seen;
    for (const auto* places : {&TC::Permanent_Places(), &TC::Temporary_Places()}) {
        const bool permanent = places == &TC::Permanent_Places();
        QList<QRect> rects;
        for (const TC::Box_Place& p : *places) {
            EXPECT_TRUE(TC::Is_Tooth(p.Tooth)) << p.Tooth;
            EXPECT_FALSE(seen.contains(p.Tooth)) << p.Tooth;
            seen.insert(p.Tooth);
            // The patient's right side (quadrants 1, 4, 5, 8) stays in the left column.
            const int q = p.Tooth / 10;
            EXPECT_EQ(p.Left, (q == 1 || q == 4 || q == 5 || q == 8) ? 0 : TC::Right_Column)
                << p.Tooth;
            const QRect r(p.Left, p.Top, TC::Box_Width, TC::Box_Height);
            for (const QRect& other : rects) EXPECT_FALSE(r.intersects(other)) << p.Tooth;
            EXPECT_LE(r.bottom(), permanent ? TC::Permanent_Height : TC::Temporary_Height);
            rects << r;
        }
    }
    EXPECT_EQ(seen.size(), TC::Chart_Order().size());
    for (int t : TC::Chart_Order()) EXPECT_TRUE(seen.contains(t)) << t;
    // The front teeth lie at the top and the bottom edge.
    EXPECT_EQ(TC::Permanent_Places().front().Tooth, 11);
    EXPECT_EQ(TC::Permanent_Places().front().Top, 0);
    EXPECT_EQ(TC::Permanent_Places().back().Tooth, 31);
}
