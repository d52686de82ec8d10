#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/module_base64.h"
#include "core/module_lng.h"
#include "endo_fixture.h"
#include "endo_full_chart.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_file/form_patient_profile.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_paint.h"
#include "root_canal/form_patient_endo.h"
#include "root_canal/form_patient_endo_editor.h"
#include "root_canal/root_canal_windows.h"
#include "ui_common/module_gdi.h"
#include "ui_test_support.h"

namespace {

class Endo_Drawing_Test : public Endo_Demo_Test {
  protected:
    Endo_Drawing_Test() { Install_Builtin_Theme(Root); }

    std::unique_ptr<Form_Patient_Endo> Open(const QStringList& records) {
        Patient().Str_Endo = Endo_Chart::Join_Chart(records);
        auto w = std::make_unique<Form_Patient_Endo>();
        w->LoadEndo(PIN());
        w->show();
        return w;
    }
    static QImage Painted(Form_Patient_Endo& w) {
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The pixel holding the control's centre.
    static QPoint Centre(const Endo_Control& c) {
        return {int(std::floor(c.Left + c.Width / 2)), int(std::floor(c.Top + c.Height / 2))};
    }
};

// Colour within a few steps per channel (edges are smoothed).
::testing::AssertionResult Near(QRgb got, qint64 want, int slack = 12) {
    const QColor w = Endo_Paint::Color(want);
    if (std::abs(qRed(got) - w.red()) <= slack && std::abs(qGreen(got) - w.green()) <= slack &&
        std::abs(qBlue(got) - w.blue()) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << " wanted "
           << w.red() << "," << w.green() << "," << w.blue();
}

}  // namespace

TEST_F(Endo_Drawing_Test, Every_Dot_Lies_On_Its_Own_Tooth_Of_The_Colour_Map) {
    auto w = Open({});
    ASSERT_FALSE(w->Picture1.isNull());
    const QPoint origin = Endo_Paint::Chart_Rect().topLeft();
    for (const Endo_Tooth_Controls& t : w->Model.Design)
        for (const Endo_Control& dot : t.Lines) {
            const QPoint at = Centre(dot) - origin;
            EXPECT_EQ(Endo_Chart::Hover_Code(Module_GDI::Pixel_Color(w->Picture1, at.x(), at.y())),
                      QString::number(t.Tooth))
                << dot.Name.toStdString();
        }
}

TEST_F(Endo_Drawing_Test, Pixel_Probes_On_The_Painted_Chart) {
    QStringList records = Endo_Chart::Split_Chart({});
    records[Endo_Chart::Slot_Of_Tooth(11)] = "1$20;255;$";
    records[Endo_Chart::Slot_Of_Tooth(37)] = "3$18;16711680;@17;16777215;@16;65535;$";
    records[Endo_Chart::Slot_Of_Tooth(24)] = "2$21;65280;@20;0;$";
    auto w = Open(records);
    const QImage shown = Painted(*w);
    struct Probe {
        int Tooth;
        int Dot;
        const char* Code;
        qint64 Colour;
    };
    for (const Probe& p :
         {Probe{11, 0, "", 255}, Probe{37, 5, "MB", 16711680}, Probe{37, 6, "ML", 16777215},
          Probe{37, 2, "DB", 65535}, Probe{24, 1, "P", 65280}, Probe{24, 2, "MB", 0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(p.Tooth).arg(p.Code).toStdString());
        Endo_Tooth_Controls& t = w->Model.Tooth(p.Tooth);
        const Endo_Control& dot = t.Lines[size_t(p.Dot)];
        EXPECT_TRUE(Near(shown.pixel(Centre(dot)), p.Colour));
        const Endo_Control& marker = *t.Marker(p.Code);
        // Just inside the rounded corner, clear of the centred text.
        EXPECT_TRUE(Near(shown.pixel(int(marker.Left) + 3, int(marker.Top) + 3), p.Colour));
        // A light canal's dot has the grey rim, a dark one its own colour.
        const QRgb rim = shown.pixel(int(dot.Left), Centre(dot).y());
        EXPECT_TRUE(Near(rim, Endo_Chart::ClearColor(p.Colour), 40));
    }
    // Text in the label's colour stands on the marker: some pixels of the white marker of
    // 37 ML are black.
    const Endo_Control& ml = *w->Model.Tooth(37).Label("ML");
    int dark = 0;
    for (int y = int(ml.Top); y < int(ml.Top + ml.Height); ++y)
        for (int x = int(ml.Left); x < int(ml.Left + ml.Width); ++x)
            dark += qGray(shown.pixel(x, y)) < 60 ? 1 : 0;
    EXPECT_GT(dark, 10);
}

TEST_F(Endo_Drawing_Test, A_Blank_Tooth_Shows_Only_The_Chart_Picture) {
    auto blank = Open({});
    const QImage empty = Painted(*blank);
    const QRect chart = Endo_Paint::Chart_Rect();
    EXPECT_EQ(empty.copy(chart), blank->Image_Sel.value(71).convertToFormat(QImage::Format_RGB32));
    blank->reject();

    // One tooth drawn: outside its controls the window is exactly the blank one.
    QStringList records = Endo_Chart::Split_Chart({});
    records[Endo_Chart::Slot_Of_Tooth(16)] = Endo_Record(5, 2, QStringLiteral("pulp stones"));
    auto w = Open(records);
    const QImage drawn = Painted(*w);
    QRegion tooth;
    const Endo_Tooth_Controls& t = w->Model.Tooth(16);
    for (const auto* set : {&t.Lines, &t.Markers, &t.Labels})
        for (const Endo_Control& c : *set)
            if (c.Visible) tooth += c.Rect().toAlignedRect().adjusted(-2, -2, 2, 2);
    tooth += t.Note.Rect().toAlignedRect().adjusted(-2, -2, 2, 2);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != empty.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(tooth.contains(QPoint(x, y))) << x << "," << y;
                if (!tooth.contains(QPoint(x, y))) return;
            }
    EXPECT_GT(changed, 100);
}

TEST_F(Endo_Drawing_Test, Screenshots_Of_A_Full_Chart_English_And_Right_To_Left) {
    {
        auto w = Open(Full_Chart_Records());
        Save_Screenshot(w.get(), "endo_chart_full");
        w->reject();
    }
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    {
        auto w = Open(Full_Chart_Records());
        EXPECT_EQ(w->layoutDirection(), Qt::LeftToRight);
        // The same drawing, not mirrored.
        EXPECT_EQ(w->Model.Tooth(18).Marker("P")->Left, 332);
        Save_Screenshot(w.get(), "endo_chart_full_rtl");
        w->reject();
    }
    Module_LNG::LNG_Load("en");
}

TEST_F(Endo_Drawing_Test, From_The_Patient_File_Tooth_26_Edited_From_2_To_5_Canals) {
    Root_Canal_Windows::Install();
    QStringList records = Endo_Chart::Split_Chart({});
    records[Endo_Chart::Slot_Of_Tooth(26)] = "2$21;255;@19;65280;$";
    Patient().Str_Endo = Endo_Chart::Join_Chart(records);
    Profile_Open_Values().Patient_Profile_Form_PIN = PIN();
    auto profile = std::make_unique<Form_Patient_Profile>();
    profile->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return profile->Opening_Done(); }, 10000));
    auto* button = profile->findChild<QLabel*>(QStringLiteral("Image_Fast_Endo"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    bool edited = false;
    When_Modal(
        [&](QWidget* d) {
            auto* chart = static_cast<Form_Patient_Endo*>(d);
            Endo_Tooth_Controls& t = chart->Model.Tooth(26);
            EXPECT_EQ(t.Marker("MB2")->Top, t.Marker("P")->Top);  // two canals: the P row
            When_Modal(
                [&](QWidget* e) {
                    auto* editor = static_cast<Form_Patient_Endo_Editor*>(e);
                    editor->Combo_Canals->setCurrentIndex(4);
                    emit editor->Combo_Canals->activated(4);
                    ASSERT_TRUE(Keyboard::Focus(
                        editor->findChild<QLineEdit*>(QStringLiteral("Text_Note"))));
                    Keyboard::Press(Qt::Key_Return);
                },
                "Form_Patient_Endo_Molar_Up");
            // A click on the tooth, at its centre dot.
            const QPoint at = Centre(t.Lines[0]) - Endo_Paint::Chart_Rect().topLeft();
            for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress}) {
                const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent ev(type, at, chart->Image_Move->mapToGlobal(at), b, b, Qt::NoModifier);
                QApplication::sendEvent(chart->Image_Move, &ev);
            }
            Endo_Tooth_Controls& now = chart->Model.Tooth(26);
            EXPECT_TRUE(chart->Model.List1[Endo_Chart::Slot_Of_Tooth(26)].startsWith("5$"));
            EXPECT_TRUE(now.Marker("MB2")->Visible);
            EXPECT_TRUE(now.Marker("DB1")->Visible);
            EXPECT_EQ(now.Marker("MB2")->Top, now.Marker("MB1")->Top);  // back on the MB1 row
            EXPECT_EQ(now.Label("MB2")->Top, now.Label("MB1")->Top);
            Save_Screenshot(chart, "endo_chart_26_five_canals");
            edited = true;
            chart->reject();
        },
        "Form_Patient_Endo");
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_TRUE(edited);
    static_cast<QDialog*>(profile.get())->reject();
}

namespace {

// The runs of pixel columns of a part of a picture that hold ink, left to right, as first and
// last column counted from the part's left edge. The letters of an Arabic word join, so a
// word is one run; digits and marks beside it are runs of their own.
std::vector<std::pair<int, int>> Ink_Runs(const QImage& image, const QRect& part) {
    std::vector<std::pair<int, int>> runs;
    for (int x = part.left(); x <= part.right(); ++x) {
        bool ink = false;
        for (int y = part.top(); y <= part.bottom() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 200;
        const int at = x - part.left();
        if (!ink) continue;
        if (!runs.empty() && runs.back().second == at - 1)
            runs.back().second = at;
        else
            runs.emplace_back(at, at);
    }
    return runs;
}

// The one Arabic word of the notes.
const QString Word = QString::fromUtf8("متكلس");

class Endo_Notes_Test : public Endo_Drawing_Test {
  protected:
    ~Endo_Notes_Test() override { Module_LNG::LNG_Load(QStringLiteral("en")); }

    static QStringList Records(const QString& note_11, const QString& note_21) {
        QStringList records = Endo_Chart::Split_Chart({});
        records[Endo_Chart::Slot_Of_Tooth(11)] = Endo_Record(1, 0, note_11);
        records[Endo_Chart::Slot_Of_Tooth(21)] = Endo_Record(1, 3, note_21);
        return records;
    }
    static QRect Box(Form_Patient_Endo& w, int tooth) {
        return w.Model.Tooth(tooth).Note.Rect().toAlignedRect();
    }
    // Where each note's pixels differ from the wanted drawing, "" when none does; the chart
    // above the save bar is checked as a whole too.
    static QString Moved(Form_Patient_Endo& w, const QImage& got, const QImage& want) {
        QStringList faults;
        for (const QRect& r : {Box(w, 11), Box(w, 21), QRect(0, 0, got.width(), 624)}) {
            int differ = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    differ += got.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
            if (differ > 0)
                faults << QStringLiteral("%1 pixels differ in (%2, %3, %4 x %5)")
                              .arg(differ)
                              .arg(r.left())
                              .arg(r.top())
                              .arg(r.width())
                              .arg(r.height());
        }
        return faults.join(QStringLiteral("; "));
    }
    // How wide the ink of a text stands, drawn alone as the note of the tooth; 0 for none.
    int Ink_Width(int tooth, const QString& text) {
        if (text.isEmpty()) return 0;
        auto w = Open(Records(text, text));
        const auto runs = Ink_Runs(Painted(*w), Box(*w, tooth));
        return runs.empty() ? 0 : runs.back().second - runs.front().first + 1;
    }
    // How an Arabic note of the tooth fails to read right to left, "" when it does: in the
    // note's box, what is written before the word stands right of it and what follows it
    // left of it, each as wide as it is drawn alone.
    QString Reading_Fault(Form_Patient_Endo& w, const QImage& shown, int tooth,
                          const QString& note) {
        const auto runs = Ink_Runs(shown, Box(w, tooth));
        if (runs.empty()) return QStringLiteral("the note shows nothing");
        const auto word = std::max_element(runs.begin(), runs.end(), [](auto a, auto b) {
            return a.second - a.first < b.second - b.first;
        });
        const int width = word->second - word->first + 1;
        const int word_width = Ink_Width(tooth, Word);
        if (std::abs(width - word_width) > 1)
            return QStringLiteral("no run of ink as wide as the word (%1 px), the widest %2 px")
                .arg(word_width)
                .arg(width);
        const int at = note.indexOf(Word);
        const int before = Ink_Width(tooth, note.left(at).trimmed());
        const int after = Ink_Width(tooth, note.mid(at + Word.size()).trimmed());
        const int left = word == runs.begin() ? 0 : (word - 1)->second - runs.front().first + 1;
        const int right = word + 1 == runs.end() ? 0 : runs.back().second - (word + 1)->first + 1;
        if (std::abs(left - after) <= 1 && std::abs(right - before) <= 1) return {};
        return QStringLiteral(
                   "%1 px of ink left and %2 px right of the word, wanted %3 px of "
                   "what follows it left and %4 px of what comes before it right")
            .arg(left)
            .arg(right)
            .arg(after)
            .arg(before);
    }
};

}  // namespace

// The chart is laid out left to right in every language (the patient's right on its left):
// each note keeps its place beside its tooth, aligned towards it, and its text reads in the
// direction of its own letters, also after a switch either way and in a window that stays open
// across one.
TEST_F(Endo_Notes_Test, Notes_Stand_Beside_Their_Tooth_And_Read_In_Their_Own_Direction) {
    struct Case {
        const char* Name;
        QString Note_11, Note_21;
        int Arabic_Tooth;
    };
    const Case cases[] = {
        {"full stops", QStringLiteral("Note 11: calcified."), Word + QStringLiteral("."), 21},
        {"digits first", QStringLiteral("21") + QChar(u' ') + Word + QStringLiteral("."),
         QStringLiteral("2 canals, 21.5 mm!"), 11},
        {"Arabic digits, marks at the end", QStringLiteral("(MB2) 3"),
         QString::fromUtf8("٢١ ") + Word + QStringLiteral("!"), 21},
        {"brackets, digits last", QStringLiteral("(") + Word + QStringLiteral(") 3"),
         QStringLiteral("...open 21"), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString arabic_note = c.Arabic_Tooth == 11 ? c.Note_11 : c.Note_21;
        const QStringList records = Records(c.Note_11, c.Note_21);
        auto english = Open(records);
        const QImage want = Painted(*english);
        EXPECT_EQ(Reading_Fault(*english, want, c.Arabic_Tooth, arabic_note).toStdString(), "");

        ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
        auto arabic = Open(records);
        const QImage in_arabic = Painted(*arabic);
        EXPECT_EQ(Moved(*arabic, in_arabic, want).toStdString(), "") << "in Arabic";
        EXPECT_EQ(Reading_Fault(*arabic, in_arabic, c.Arabic_Tooth, arabic_note).toStdString(), "");
        EXPECT_EQ(Moved(*english, Painted(*english), want).toStdString(), "")
            << "English to Arabic, the window open";
        Save_Screenshot(arabic.get(), QStringLiteral("endo_chart_notes_ar_%1").arg(&c - cases));

        ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("en")), 0);
        EXPECT_EQ(Moved(*arabic, Painted(*arabic), want).toStdString(), "")
            << "Arabic to English, the window open";
        auto back = Open(records);
        EXPECT_EQ(Moved(*back, Painted(*back), want).toStdString(), "") << "Arabic to English";
        ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
        auto again = Open(records);
        EXPECT_EQ(Moved(*again, Painted(*again), want).toStdString(), "") << "English to Arabic";
        ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("en")), 0);
    }
}
