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

namespace {

using Box = TC::Chart_Model::Box_State;

// A window's keys as a typist gives them, each token a key going down ("4+"), coming up ("4-")
// or repeated by the keyboard while held ("4r"), with "@t" at the time t; a "t" before the sign:
// the focus on a tooth box, an "e": elsewhere (the note). "$", "*" and "(" are Shift's 4, 8 and 9
// on a US keyboard. The procedure box takes what each press in it types, as a line edit does; "|0"
// and "|e" put its caret at the start and the end, as a click does.
struct Typist {
    TC::Chart_Model Chart;
    Box Now;
    QList<TC::Chart_Model::Answer> Answers;

    static int Digit_Of(QChar c) {
        if (c.isDigit()) return c.digitValue();
        const QString shifted = "$4*8(9";
        const int at = int(shifted.indexOf(c));
        return at >= 0 && at % 2 == 0 ? shifted[at + 1].digitValue() : -1;
    }
    void Keys(const QString& tokens) {
        for (const QString& token : tokens.split(' ', Qt::SkipEmptyParts)) {
            if (token[0] == '|') {
                Now.Cursor = token[1] == '0' ? 0 : int(Now.Text.size());
                continue;
            }
            TC::Chart_Model::Key key;
            // "@t": the time the platform gives the key.
            const QStringList timed = token.split('@');
            const QString move = timed[0];
            if (timed.size() > 1) key.Time = timed[1].toULongLong();
            const QChar c = move[0];
            key.Digit = Digit_Of(c);
            key.Id = key.Digit >= 0 ? quint32(10 + key.Digit) : c.unicode();
            key.Typed = QString(c);
            key.Completes = true;
            const QChar where = move.size() > 2 ? move[1] : QChar();
            key.Place = where == 't'   ? TC::Chart_Model::Key_Place::Tooth_Box
                        : where == 'e' ? TC::Chart_Model::Key_Place::Elsewhere
                                       : TC::Chart_Model::Key_Place::Procedure_Box;
            const QChar sign = move.back();
            key.Down = sign != '-';
            key.Repeat = sign == 'r';
            Answers << Chart.Take_Key(key, Now);
            if (key.Down && key.Place == TC::Chart_Model::Key_Place::Procedure_Box)
                Now = TC::Typed_Into(Now, key.Typed);
            if (Answers.back().Box) Now = *Answers.back().Box;
        }
    }
};

}  // namespace

// A tooth number is made of the digits in the order their keys went down, however they come
// up; when nothing but the number's keys changed the procedure box, it is given back as it
// stood, caret and selection too; what they typed otherwise leaves its end.
TEST(Teeth_Chart, Digit_Keys_Make_A_Number_In_The_Order_They_Went_Down) {
    const Box empty, filling_selected{"Filling", 7, 0, 7}, inside{"Filling", 2};
    const struct Case {
        const char* name;
        Box before;
        const char* keys;
        const char* teeth;
        Box after;
        const char* buffer;
    } cases[] = {
        {"one after the other", empty, "4+ 4- 8+ 8-", "48", empty, ""},
        {"the first up first", empty, "4+ 8+ 4- 8-", "48", empty, ""},
        {"the second up first", empty, "4+ 8+ 8- 4-", "48", empty, ""},
        {"twice unticks", empty, "4+ 8+ 4- 8- 4+ 4- 8+ 8-", "", empty, ""},
        {"over a selected name", filling_selected, "4+ 8+ 4- 8-", "48", filling_selected, ""},
        {"over a selected name, the second up first", filling_selected, "4+ 8+ 8- 4-", "48",
         filling_selected, ""},
        {"inside a name", inside, "2+ 6+ 2- 6-", "26", inside, ""},
        {"inside a name, the second up first", inside, "2+ 6+ 6- 2-", "26", inside, ""},
        {"after a name", {"Crown", 5}, "2+ 2- 6+ 6-", "26", {"Crown", 5}, ""},
        {"Shift made a tooth", {"Crown", 5}, "$+ *+ $- *-", "48", {"Crown", 5}, ""},
        {"Shift made no tooth", {"Xray ", 5}, "(+ (- 1+ 1-", "", {"Xray (1", 7}, ""},
        {"no tooth, still digits", inside, "1+ 9+ 9- 1-", "", inside, ""},
        {"no tooth 5", empty, "0+ 5+ 0- 5-", "", empty, ""},
        {"three overlapping: 1 waits", empty, "4+ 8+ 1+ 4- 8- 1-", "48", {"1", 1}, "1"},
        {"three overlapping, then its partner", empty, "4+ 8+ 1+ 8- 4- 1- 3+ 3-", "13.48", empty,
         ""},
        {"a held digit counts once", empty, "4+ 4r 4r 8+ 4- 8-", "48", empty, ""},
        // The display's repetition, a release and a press at one time, not marked as repeated.
        {"a held digit repeated unmarked", empty, "4+@1 4-@5 4+@5 4-@9 4+@9 8+@12 4-@13 8-@14",
         "48", empty, ""},
        {"a digit pressed again later", empty, "4+@1 4-@5 4+@6 4-@9", "44", empty, ""},
        {"a letter between", empty, "4+ 4- x+ x- 8+ 8-", "48", {"4x8", 3}, ""},
        {"a letter before, the number at the end",
         {"Bridge ", 7},
         "4+ 4- |0 x+ x- |e 8+ 8-",
         "48",
         {"xBridge ", 8},
         ""},
        {"a name ending in the number", {"Implant 3", 9}, "6+ 6-", "", {"Implant 36", 10}, "6"},
        {"digits on a tooth box take nothing from the name",
         {"Implant 36", 10},
         "3t+ 3t- 6t+ 6t-",
         "36",
         {"Implant 36", 10},
         ""},
        {"overlapping on a tooth box",
         {"Implant 36", 10},
         "3t+ 6t+ 6t- 3t-",
         "36",
         {"Implant 36", 10},
         ""},
        {"the first on a tooth box, the second in the box",
         {"Implant 3", 9},
         "3t+ 3t- 6+ 6-",
         "36",
         {"Implant 3", 9},
         ""},
        {"released in the note", empty, "4+ 4e- 8e+ 8e-", "", {"4", 1}, "4"},
        {"a release whose press was not seen", {"Crown", 5}, "8- 4-", "", {"Crown", 5}, ""},
        {"pressed in the note", empty, "4e+ 4e- 8e+ 8e-", "", empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Typist t;
        t.Now = c.before;
        t.Keys(c.keys);
        EXPECT_EQ(t.Chart.Label_Teeth(), c.teeth);
        EXPECT_EQ(t.Now.Text, c.after.Text);
        EXPECT_EQ(t.Now.Cursor, c.after.Cursor);
        EXPECT_EQ(t.Now.Selection_Start, c.after.Selection_Start);
        EXPECT_EQ(t.Now.Selection_Length, c.after.Selection_Length);
        EXPECT_EQ(t.Chart.Buffer(), c.buffer);
    }
}

// A key completes the box as it comes up when it went down there and typed; not when the window
// never saw it go down, nor when it gave the box back or its digit made a number already.
TEST(Teeth_Chart, Which_Released_Keys_Complete_The_Box) {
    const struct Case {
        const char* keys;
        const char* completing;  // per token: c completes, . does not
    } cases[] = {
        {"c+ c-", ".c"},
        {"c+ ce-", ".."},
        {"ce+ c-", ".."},
        {"+- c-", ".."},
        {"4+ 4- x+ x- 8+ 8-", ".c.c.c"},
        {"4+ 4- 8+ 8-", ".c.."},
        {"4+ 8+ 4- 8-", "...."},
        {"4+ 8+ 8- 4-", "...."},
        {"4t+ 4t- 8t+ 8t-", "...."},
        // Taken off the end, the box is completed as it then reads.
        {"4+ 4- |0 x+ x- |e 8+ 8-", ".c.c.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Typist t;
        t.Now = {"Bridge ", 7};
        t.Keys(c.keys);
        QString completing;
        for (const auto& answer : t.Answers) completing += answer.Complete ? 'c' : '.';
        EXPECT_EQ(completing, c.completing);
    }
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
