#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QSet>
#include <vector>

#include "temp_data_root.h"
#include "ui_test_support.h"
#include "visits/form_teeth_chart.h"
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

// What two digit keys typed leaves the procedure box again: the box given back as it stood
// before the first when only the two keys changed it, else what they typed taken off its end;
// what Shift made of them stays unless they made a tooth.
TEST(Teeth_Chart, Two_Digit_Keys_Leave_The_Box_As_It_Stood) {
    using Box = TC::Chart_Model::Box_State;
    const struct {
        const char* name;
        const char* digits;
        QString typed;  // what each key typed
        Box before;     // as the first key went down
        Box settled;    // once the first had typed
        Box second;     // as the second went down
        QString after;  // the text once the second typed
        QString teeth;
        QString text;  // the box's text afterwards
        bool whole;    // given back as it stood, caret and selection too
    } cases[] = {
        {"caret at the end",
         "26",
         "26",
         {"Crown", 5},
         {"Crown2", 6},
         {"Crown2", 6},
         "Crown26",
         "26",
         "Crown",
         true},
        {"over a selected name",
         "26",
         "26",
         {"Crown", 5, 0, 5},
         {"2", 1},
         {"2", 1},
         "26",
         "26",
         "Crown",
         true},
        {"inside a name",
         "26",
         "26",
         {"Crown", 2},
         {"Cr2own", 3},
         {"Cr2own", 3},
         "Cr26own",
         "26",
         "Crown",
         true},
        {"no tooth, still digits",
         "19",
         "19",
         {"Crown", 2},
         {"Cr1own", 3},
         {"Cr1own", 3},
         "Cr19own",
         "",
         "Crown",
         true},
        {"Shift made a tooth",
         "48",
         "$*",
         {"Crown", 5},
         {"Crown$", 6},
         {"Crown$", 6},
         "Crown$*",
         "48",
         "Crown",
         true},
        {"Shift made no tooth",
         "91",
         "(1",
         {"Crown ", 6},
         {"Crown (", 7},
         {"Crown (", 7},
         "Crown (1",
         "",
         "Crown (1",
         false},
        {"Arabic digits", "48", "٤٨", {"", 0}, {"٤", 1}, {"٤", 1}, "٤٨", "48", "", true},
        // Something else changed the box between the keys: only its end is looked at.
        {"a letter between", "48", "48", {"", 0}, {"4", 1}, {"4x", 2}, "4x8", "48", "4x8", false},
        {"a caret moved between",
         "48",
         "48",
         {"Bridge ", 7},
         {"Bridge 4", 8},
         {"Bridge 4", 0},
         "8Bridge 4",
         "48",
         "8Bridge 4",
         false},
        {"ending with them",
         "48",
         "48",
         {"", 0},
         {"4", 1},
         {"Bridge 4", 8},
         "Bridge 48",
         "48",
         "Bridge ",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TC::Chart_Model chart;
        chart.Digit_Pressed(c.before, true);
        (void)chart.Type_Digit(QChar(c.digits[0]).digitValue(), c.settled.Text, c.typed.left(1));
        chart.First_Digit_Settled(c.settled);
        EXPECT_EQ(chart.Buffer(), QString(c.digits[0]));
        chart.Digit_Pressed(c.second, true);
        const TC::Chart_Model::Typed typed =
            chart.Type_Digit(QChar(c.digits[1]).digitValue(), c.after, c.typed.mid(1, 1));
        EXPECT_EQ(chart.Label_Teeth(), c.teeth);
        EXPECT_EQ(typed.Procedure_Text, c.text);
        EXPECT_EQ(typed.Box.has_value(), c.whole);
        if (typed.Box) {
            EXPECT_TRUE(*typed.Box == c.before);
        }
        EXPECT_EQ(chart.Buffer(), "");
    }
    // The first digit typed on a tooth box: the box is only looked at by its end.
    TC::Chart_Model chart;
    chart.Digit_Pressed({"Crown", 5}, false);
    (void)chart.Type_Digit(2, "Crown");
    chart.Digit_Pressed({"Crown", 5}, true);
    const TC::Chart_Model::Typed typed = chart.Type_Digit(6, "Crown6");
    EXPECT_FALSE(typed.Box.has_value());
    EXPECT_EQ(typed.Procedure_Text, "Crown6");
}

// A digit key counts as its digit however the platform reports it: its key, the digit of any
// script it types, or its physical key on the main row.
TEST(Teeth_Chart, A_Digit_Key_Counts_However_The_Platform_Reports_It) {
    const struct {
        const char* name;
        int key;
        QString text;
        quint32 code;
        int digit;
    } cases[] = {
        {"main row", Qt::Key_4, "4", 13, 4},
        {"keypad with Num Lock", Qt::Key_8, "8", 80, 8},
        {"Ctrl", Qt::Key_0, "", 19, 0},
        {"Shift on a US keyboard", Qt::Key_Dollar, "$", 13, 4},
        {"Shift, the first and last keys", Qt::Key_Exclam, "!", 10, 1},
        {"Shift on the 0 key", Qt::Key_ParenRight, ")", 19, 0},
        {"an Arabic keyboard on X11", Qt::Key_4, "٤", 13, 4},
        {"an Arabic digit as its code", 0x0664, "٤", 0, 4},
        {"an Eastern Arabic digit typed", 0x06F7, "۷", 0, 7},
        {"no physical key given", Qt::Key_Dollar, "$", 0, -1},
        {"keypad without Num Lock", Qt::Key_Left, "", 83, -1},
        {"a letter", Qt::Key_A, "a", 38, -1},
        {"superscript two", Qt::Key_twosuperior, "²", 0, -1},
        {"the key beside 0", Qt::Key_Minus, "-", 20, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TC::Digit_Of_Key(c.key, c.text, c.code), c.digit) << c.name;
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

namespace {

// The drawn parts of a panel's picture area: pixels that differ from the background,
// grouped into 8-connected parts (one per tooth when the teeth stand apart).
struct Ink_Parts {
    Ink_Parts(const QImage& panel, const QColor& back) {
        Width = panel.width();
        Height = panel.height();
        Part.assign(size_t(Width * Height), -1);
        const auto ink = [&](int x, int y) {
            const QColor c = panel.pixelColor(x, y);
            return std::abs(c.red() - back.red()) > 24 || std::abs(c.green() - back.green()) > 24 ||
                   std::abs(c.blue() - back.blue()) > 24;
        };
        for (int y = 0; y < Height; ++y)
            for (int x = TC::Picture_Left; x < TC::Right_Column; ++x) {
                if (Part[Index(x, y)] >= 0 || !ink(x, y)) continue;
                const int id = int(Bounds.size());
                QRect bounds(x, y, 1, 1);
                std::vector<QPoint> todo{{x, y}};
                Part[Index(x, y)] = id;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    bounds = bounds.united(QRect(p, QSize(1, 1)));
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = p.x() + dx, ny = p.y() + dy;
                            if (nx < TC::Picture_Left || nx >= TC::Right_Column || ny < 0 ||
                                ny >= Height || Part[Index(nx, ny)] >= 0 || !ink(nx, ny))
                                continue;
                            Part[Index(nx, ny)] = id;
                            todo.push_back({nx, ny});
                        }
                }
                Bounds.push_back(bounds);
            }
    }
    // The parts crossing row y between the two x (end excluded).
    QSet<int> Crossing(int y, int from, int to) const {
        QSet<int> parts;
        for (int x = from; x < to; ++x)
            if (Part[Index(x, y)] >= 0) parts.insert(Part[Index(x, y)]);
        return parts;
    }
    size_t Index(int x, int y) const { return size_t(y * Width + x); }
    int Width = 0, Height = 0;
    std::vector<int> Part;
    std::vector<QRect> Bounds;
};

struct Chart_Pictures : ::testing::Test {
    Temp_Data_Root Root;
    void SetUp() override { Install_Builtin_Theme(Root); }
};

}  // namespace

TEST_F(Chart_Pictures, Each_Tooth_Stands_Beside_Its_Box_At_The_Panel_Size) {
    const QColor back(0xFA, 0xFA, 0xFA);
    for (TC::Chart_Host host : {TC::Chart_Host::Picker, TC::Chart_Host::Deal}) {
        Form_Teeth_Chart chart(host);
        chart.setStyleSheet(QStringLiteral("background: #FAFAFA;"));
        chart.Load_Pictures(back);
        chart.show();
        for (bool permanent : {true, false}) {
            if (chart.Permanent_Shown() != permanent) chart.Switch_Chart();
            QWidget* panel = permanent ? chart.Picture_Perm : chart.Picture_Prim;
            QLabel* picture = permanent ? chart.Image1 : chart.Image2;
            SCOPED_TRACE(permanent ? "permanent" : "temporary");
            // The picture is drawn for its space: nothing is scaled or squeezed.
            ASSERT_FALSE(picture->pixmap().isNull());
            EXPECT_EQ(picture->pixmap().size(), picture->size());
            EXPECT_EQ(picture->geometry(),
                      QRect(TC::Picture_Left, 0, TC::Picture_Width, panel->height()));
            const QImage image = panel->grab().toImage();
            ASSERT_EQ(image.size(), panel->size());
            const Ink_Parts ink(image, back);
            const int middle = TC::Picture_Left + TC::Picture_Width / 2;
            QSet<int> teeth;
            int boxes = 0;
            for (QCheckBox* box : chart.Check_Teeth) {
                if (box->parentWidget() != panel) continue;
                ++boxes;
                const QRect row = box->geometry();
                const bool left = row.left() < TC::Picture_Left;
                // On the row's middle line, in the box's half, exactly one tooth.
                const QSet<int> parts =
                    left ? ink.Crossing(row.center().y(), TC::Picture_Left, middle)
                         : ink.Crossing(row.center().y(), middle, TC::Right_Column);
                ASSERT_EQ(parts.size(), 1) << box->text().toStdString();
                const int part = *parts.begin();
                const QRect tooth = ink.Bounds[size_t(part)];
                // Centred on the box's row, within the box's half, big enough to be a tooth.
                EXPECT_GE(tooth.center().y(), row.top()) << box->text().toStdString();
                EXPECT_LE(tooth.center().y(), row.bottom()) << box->text().toStdString();
                if (left)
                    EXPECT_LT(tooth.right(), middle) << box->text().toStdString();
                else
                    EXPECT_GE(tooth.left(), middle) << box->text().toStdString();
                EXPECT_GE(tooth.width() * tooth.height(), 60) << box->text().toStdString();
                EXPECT_FALSE(teeth.contains(part)) << box->text().toStdString();
                teeth.insert(part);
            }
            EXPECT_EQ(boxes, permanent ? 32 : 20);
            // Nothing else is drawn: every part is one box's tooth.
            EXPECT_EQ(int(ink.Bounds.size()), boxes);
        }
    }
}

TEST_F(Chart_Pictures, A_Missing_Picture_Or_One_Of_Another_Size) {
    // A picture of another shape keeps its proportions, centred over the background.
    QImage wide(480, 200, QImage::Format_RGB32);
    wide.fill(QColor(200, 0, 0));
    ASSERT_TRUE(wide.save(Root.File("theme/0/teeth_per.png")));
    ASSERT_TRUE(QFile::remove(Root.File("theme/0/teeth_temp.png")));
    Form_Teeth_Chart chart(TC::Chart_Host::Picker);
    chart.Load_Pictures(Qt::white);
    const QImage shown = chart.Image1->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(TC::Picture_Width, TC::Permanent_Height));
    const int band = TC::Picture_Width * 200 / 480;
    const int top = (TC::Permanent_Height - band) / 2;
    EXPECT_EQ(shown.pixelColor(TC::Picture_Width / 2, top + band / 2), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(0, top + 2), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(TC::Picture_Width / 2, top - 3), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(TC::Picture_Width / 2, top + band + 3), QColor(Qt::white));
    // None at all: the panel stays empty and the boxes work.
    EXPECT_TRUE(chart.Image2->pixmap().isNull());
    chart.Switch_Chart();
    chart.Set_Teeth("54.11");
    EXPECT_EQ(chart.Teeth(), "11.54");
}
