// Texts of the prescription page and the medication picker read in the direction of their own
// letters on pages and lists laid out left to right on purpose, and the message boxes show
// their buttons' captions whole in both directions.
#include <QCheckBox>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>

#include "core/app_state.h"
#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "platform/settings_store.h"
#include "presc_fixture.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_print.h"
#include "prescriptions/module_med.h"
#include "prescriptions/presc_page.h"
#include "prescriptions/prescription_text.h"
#include "real_display.h"
#include "ui_common/show_msg.h"
#include "ui_test_support.h"

namespace P = Module_Presc_Page;

namespace {

// A character of a text and the end of the line where it stands when the text reads in its
// own direction.
enum class End { Left, Right };
struct Text_Case {
    const char* Text;
    int Index;  // -1 for the last character
    End Stands;
};
const Text_Case Cases[] = {
    // The number right of the word, the full stop at the left end.
    {"5 ملغ", 0, End::Right},
    {"بعد الأكل.", -1, End::Left},
    {"500 mg", 0, End::Left},
    {"after food.", -1, End::Right},
    // Digits and punctuation at either end of an Arabic line.
    {"(2) أقراص", 0, End::Right},
    {"كل 8 ساعات!", -1, End::Left},
    {"...بعد الأكل 3", 0, End::Right},
    // Mixed: the first letter gives the direction.
    {"Take 5 ملغ.", -1, End::Right},
    {"ملغ 500 Amoxicillin", 0, End::Right},
    // No letter at all: left to right.
    {"-5%", 0, End::Left},
};

QString Text_Of(const Text_Case& c) {
    return QString::fromUtf8(c.Text);
}

// The text laid out as one line in the direction of its letters, as Qt decides it, from its
// left edge at the point.
struct Own_Line {
    explicit Own_Line(const QString& text, const QFont& font, QPaintDevice* device)
        : Layout(text, font, device) {
        QTextOption option;
        option.setTextDirection(Qt::LayoutDirectionAuto);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        Layout.setTextOption(option);
        Layout.beginLayout();
        Line = Layout.createLine();
        Line.setLineWidth(100000);
        Line.setPosition(QPointF(0, 0));
        Layout.endLayout();
    }
    // Whether the character stands at that end of the line: its glyphs left (right) of those
    // of every other character that shows.
    bool At(int index, End end) {
        const QString& text = Layout.text();
        const int wanted = index < 0 ? int(text.size()) - 1 : index;
        const auto middle = [this](int i) {
            QRectF box;
            for (const QGlyphRun& run : Line.glyphRuns(i, 1)) box |= run.boundingRect();
            return box.isEmpty() ? std::optional<double>() : box.center().x();
        };
        const std::optional<double> own = middle(wanted);
        if (!own) return false;
        for (int i = 0; i < int(text.size()); ++i) {
            const std::optional<double> other = middle(i);
            if (i == wanted || !other) continue;
            if (end == End::Left ? *other <= *own : *other >= *own) return false;
        }
        return true;
    }
    QTextLayout Layout;
    QTextLine Line;
};

// The pixels that differ from the background, as one box; empty when none.
QRect Ink_Box(const QImage& image, QRgb back) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back) box |= QRect(x, y, 1, 1);
    return box;
}

// The part of the picture a text stands on, in whole pixels.
QRect Box_Of(const P::Page_Text& t) {
    return QRect(
        QPoint(int(std::floor(t.Left)), int(std::floor(t.Top))),
        QPoint(int(std::ceil(t.Left + t.Width())) - 1, int(std::ceil(t.Top + t.Height())) - 1));
}

// The page drawn as it was before each text took its own direction: everything but the texts
// as the page draws it, then the texts laid out by a painter of the direction given (the page
// window's was left to right, the printed image's takes its direction from each text). The
// same as the page's own drawing for texts whose letters read in the painter's direction.
QImage Drawn_By_The_Painter(const P::Presc_Page& page, bool bands, Qt::LayoutDirection direction) {
    P::Presc_Page bare = page;
    for (P::Page_Text* t : bare.Patient_Block()) t->Visible = false;
    for (P::Page_Row& r : bare.Rows)
        for (P::Page_Text* t : {&r.Index, &r.Name, &r.Dose, &r.Note, &r.Patient_Note})
            t->Visible = false;
    QImage image = P::Draw_Image(bare, bands);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    for (const P::Page_Text* t : {&page.Age, &page.Date, &page.DrName, &page.Gender, &page.Name}) {
        if (!t->Visible || t->Caption.isEmpty()) continue;
        const P::Text_Layout fit = P::Patient_Text_Layout(page, *t);
        painter.setPen(P::To_QColor(t->Color));
        painter.setFont(fit.Font);
        const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignAbsolute |
                          (fit.Right_To_Left ? Qt::AlignRight | Qt::TextForceRightToLeft
                                             : Qt::AlignLeft | Qt::TextForceLeftToRight);
        for (qsizetype i = 0; i < fit.Lines.size(); ++i)
            painter.drawText(QRectF(fit.Box.left(), fit.Box.top() + double(i) * fit.Line_Height,
                                    fit.Box.width(), fit.Line_Height),
                             flags, fit.Lines[i]);
    }
    for (const P::Page_Row& row : page.Rows)
        for (const P::Page_Text* t :
             {&row.Name, &row.Dose, &row.Index, &row.Note, &row.Patient_Note})
            if (t->Visible && !t->Caption.isEmpty()) {
                painter.setPen(P::To_QColor(t->Color));
                painter.setFont(P::Text_Font(*t));
                painter.drawText(QRectF(t->Left, t->Top, 100000, 100000),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t->Caption);
            }
    return image;
}

// How many pixels of the two pictures differ; -1 when their sizes do.
int Pixels_Apart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int apart = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row)) ++apart;
    return apart;
}

// How far a cell's line is from the text drawn in the direction given (Qt::LayoutDirectionAuto:
// the direction Qt finds in the text), wherever the cell puts it in its width: the least share
// of the line's pixels that differ clearly, over every placement across one pixel, the two
// lines' left ends together. Centred in the cell's height, as the cell draws it.
double Apart(const QImage& cell, const QFont& font, const QColor& pen, const QString& text,
             Qt::LayoutDirection direction) {
    const QRgb back = cell.pixel(0, 0);
    const QRect drawn = Ink_Box(cell, back);
    if (drawn.isEmpty()) return 1;
    double least = 1;
    for (int step = 0; step < 64; ++step) {
        QImage line(cell.size(), QImage::Format_RGB32);
        line.fill(back);
        {
            QPainter painter(&line);
            painter.setPen(pen);
            painter.setFont(font);
            QTextOption option(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
            option.setTextDirection(direction);
            option.setWrapMode(QTextOption::NoWrap);
            painter.drawText(QRectF(4 + step / 64.0, 0, 100000, cell.height()), text, option);
        }
        const QRect own = Ink_Box(line, back);
        const int width = std::max(own.width(), drawn.width());
        int clear = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb a = x < drawn.width() ? cell.pixel(drawn.left() + x, y) : back;
                const QRgb b = x < own.width() ? line.pixel(own.left() + x, y) : back;
                if (std::abs(qGray(a) - qGray(b)) > 96) ++clear;
            }
        least = std::min(least, double(clear) / double(width * cell.height()));
    }
    return least;
}

class Own_Direction : public Presc_Test {
  protected:
    Own_Direction() {
        State().User.PIN = "3";
        State().User.Name = "Dr Demo";
        EXPECT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2",
                                                 "presc_alert_" + State().User.PIN, "0"));
    }
    std::unique_ptr<Form_Presc_Print> Open_Page(const QString& lines) {
        auto w = std::make_unique<Form_Presc_Print>();
        w->Set_Patient(Pin, "0", "2024/06/03");
        w->LoadDefaultPatientInfo();
        w->LoadPersc(lines);
        w->show();
        // Read as the user sees it: its page drawn, the window laid out and painted after.
        EXPECT_TRUE(Wait_Until([&w] { return !w->Timer1->isActive() && Shown_Whole(w.get()); }))
            << Not_Shown_Whole(w.get()).toStdString();
        return w;
    }
    // What the page window shows of the page.
    static QImage Shown(Form_Presc_Print& w) {
        return w.Picture_Persc->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Each case as a medication of 30 to 200 kg, "Case <n>", its dose and usage the case.
    void Add_Case_Medications() {
        for (size_t n = 0; n < std::size(Cases); ++n) {
            const QString text = Text_Of(Cases[n]);
            Med_File f;
            f.Name = Module_Base64::Base64_Encode("Case " + QString::number(n), false);
            f.Type = Module_Base64::Base64_Encode("Tablet", false);
            f.Dose = Module_Base64::Base64_Encode(text, false);
            f.Ranges.push_back({"30", "200", Module_Base64::Base64_Encode(text, false)});
            ASSERT_TRUE(Module_IO::Write_File(Root.File("med/case" + QString::number(n) + ".kv1"),
                                              Module_Med_File::Text(f), false));
        }
        Module_Med::Med_Load_All();
    }
};

}  // namespace

// Each case as the dose and the note of a medicine line: the page window shows what prints, and
// both lay each text out as Qt lays out a line in its own direction.
TEST_F(Own_Direction, The_Page_Shows_And_Prints_Each_Text_In_Its_Own_Direction) {
    QStringList lines;
    for (size_t n = 0; n < std::size(Cases); ++n)
        lines << Module_Presc::Make_Line(
            {"Case " + QString::number(n), Text_Of(Cases[n]), Text_Of(Cases[n]), ""});
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        auto w = Open_Page(Module_Presc::Join_Lines(lines));
        const P::Presc_Page& page = w->Page;
        ASSERT_EQ(page.Rows.size(), std::size(Cases));
        Save_Screenshot(w.get(),
                        arabic ? "presc_page_own_direction_rtl" : "presc_page_own_direction_en");
        const QImage printed = P::Draw_Image(page);
        const QImage shown = Shown(*w);
        // No colour bands: the window shows the page as it prints.
        EXPECT_EQ(Pixels_Apart(shown, printed), 0);

        for (size_t n = 0; n < std::size(Cases); ++n) {
            const Text_Case& c = Cases[n];
            SCOPED_TRACE(c.Text);
            for (const int field : {1, 2}) {
                const P::Page_Text* t = field == 1 ? &page.Rows[n].Dose : &page.Rows[n].Note;
                ASSERT_EQ(t->Caption, Text_Of(c));
                // The page without the text, and the line drawn where it stands.
                P::Presc_Page without = page;
                (field == 1 ? without.Rows[n].Dose : without.Rows[n].Note).Visible = false;
                QImage expected = P::Draw_Image(without);
                {
                    QPainter painter(&expected);
                    painter.setPen(P::To_QColor(t->Color));
                    Own_Line line(t->Caption, P::Text_Font(*t), &expected);
                    EXPECT_TRUE(line.At(c.Index, c.Stands));
                    line.Layout.draw(&painter, QPointF(t->Left, t->Top));
                }
                const QRect box = Box_Of(*t);
                EXPECT_EQ(Pixels_Apart(printed.copy(box), expected.copy(box)), 0) << "printed";
                EXPECT_EQ(Pixels_Apart(shown.copy(box), expected.copy(box)), 0) << "shown";
            }
        }
    }
}

// A prescription in Latin letters shows and prints as it did, pixel for pixel, in both
// languages.
TEST_F(Own_Direction, A_Latin_Page_Shows_And_Prints_As_Before) {
    const QString lines = Module_Presc::Join_Lines(
        {Module_Presc::Make_Line({"Amoxicillin", "caps", "500 mg", "3 a day."}),
         Module_Presc::Make_Line({"Ibuprofen", "tab", "(400 mg)", "after food!"}),
         Module_Presc::Make_Line({"Rinse", "liquid", "10 ml", "-twice a day"})});
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        auto w = Open_Page(lines);
        EXPECT_EQ(Pixels_Apart(P::Draw_Image(w->Page),
                               Drawn_By_The_Painter(w->Page, false, Qt::LayoutDirectionAuto)),
                  0);
        EXPECT_EQ(Pixels_Apart(Shown(*w), Drawn_By_The_Painter(w->Page, true, Qt::LeftToRight)), 0);
        // With colour bands too.
        w->Check_UseColor->click();
        ASSERT_TRUE(w->Page.Rows[0].Band_Visible);
        EXPECT_EQ(Pixels_Apart(Shown(*w), Drawn_By_The_Painter(w->Page, true, Qt::LeftToRight)), 0);
    }
}

// The medication picker's rows: the dose (centred) and the usage (from the reading side) of
// each case read as Qt lays out a line in its own direction, in both languages.
TEST_F(Own_Direction, The_Picker_Rows_Show_Each_Text_In_Its_Own_Direction) {
    ASSERT_NO_FATAL_FAILURE(Add_Case_Medications());
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        Form_Presc_All picker;
        picker.Load_All("30", "50", "", Slot);
        picker.show();
        ASSERT_TRUE(Wait_Until([&picker] { return Shown_Whole(&picker); }))
            << Not_Shown_Whole(&picker).toStdString();
        Save_Screenshot(
            &picker, arabic ? "presc_picker_own_direction_rtl" : "presc_picker_own_direction_en");
        Med_Rows_Frame* frame = picker.Picture_Frame;
        const QImage shown = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor pen = frame->palette().color(QPalette::WindowText);
        for (size_t n = 0; n < std::size(Cases); ++n) {
            const Text_Case& c = Cases[n];
            SCOPED_TRACE(c.Text);
            int row = -1;
            for (size_t r = 0; r < picker.Model().Rows().size(); ++r)
                if (picker.Model().Rows()[r].Name == "Case " + QString::number(n)) row = int(r);
            ASSERT_GE(row, 0);
            ASSERT_LT(frame->Text_Rect(row, 3).bottom(), shown.height());
            const Med_Picker_Row& shown_row = picker.Model().Rows()[size_t(row)];
            for (const int column : {2, 3}) {
                SCOPED_TRACE(column == 2 ? "dose" : "usage");
                const QString text = column == 2 ? shown_row.Dose : shown_row.Usage;
                ASSERT_FALSE(frame->Is_Cut(row, column));
                Own_Line line(text, frame->font(), frame);
                // "500 mg" shows in Arabic as "500 ملغ", which reads right to left.
                if (text == Text_Of(c)) {
                    EXPECT_TRUE(line.At(c.Index, c.Stands));
                }
                const QImage cell = shown.copy(frame->Text_Rect(row, column));
                const auto apart = [&](Qt::LayoutDirection direction) {
                    return Apart(cell, frame->font(), pen, text, direction);
                };
                const double own = apart(Qt::LayoutDirectionAuto);
                const double other =
                    apart(text.isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
                EXPECT_LE(own, 0.1);
                // The other direction shows otherwise, so the case tells the two apart.
                EXPECT_GE(other, 0.15);
            }
        }
    }
}

// The page window's question "Exit?" (its parent laid out left to right) and the plain message:
// each button shows its whole caption, with room on both sides, in English and in Arabic. On a
// display, where Qt puts a picture beside each caption, too.
TEST_F(Own_Direction, Message_Boxes_Show_Their_Buttons_Whole) {
    Real_Display::Also_On_Display(120000);
    Module_Fun::Install_Plain_Message();
    QStringList read;
    const auto look = [&read](QWidget* d) {
        auto* box = static_cast<QMessageBox*>(d);
        read << box->text();
        EXPECT_EQ(box->layoutDirection(), QGuiApplication::layoutDirection());
        for (QAbstractButton* b : box->buttons()) {
            SCOPED_TRACE(b->text().toStdString());
            if (Real_Display::On_Display()) {
                EXPECT_FALSE(b->icon().isNull());
            }
            // The caption's ink: what changes when it is drawn in no colour at all. That holds
            // only where the button draws the rest alike each time; a box read before it was
            // first painted draws its pictures otherwise the first time.
            const QImage with = b->grab().toImage();
            const QPalette kept = b->palette();
            QPalette none = kept;
            none.setColor(QPalette::ButtonText, Qt::transparent);
            b->setPalette(none);
            const QImage without = b->grab().toImage();
            b->setPalette(kept);
            ASSERT_TRUE(b->grab().toImage() == with) << "the button draws otherwise each time";
            QRect caption;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y)) caption |= QRect(x, y, 1, 1);
            ASSERT_FALSE(caption.isEmpty());
            EXPECT_GE(caption.left(), 6) << caption.left();
            EXPECT_GE(b->width() - 1 - caption.right(), 6) << caption.right();
        }
        Save_Screenshot(box, QStringLiteral("presc_box_") +
                                 (read.size() % 2 == 1 ? "exit_" : "plain_") +
                                 (QGuiApplication::isRightToLeft() ? "rtl" : "en") +
                                 (Real_Display::On_Display() ? "_display" : ""));
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
        else
            box->accept();
    };
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        auto w = Open_Page(Module_Presc::Join_Lines({Module_Presc::Make_Line({"Rinse"})}));
        Script.Then("QMessageBox", look);
        Key(w.get(), Qt::Key_Escape);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_TRUE(w->isVisible());
        Script.Then("QMessageBox", look);
        State().Plain_Message("Type something in the text box.");
        EXPECT_EQ(Script.Pending(), 0);
    }
    EXPECT_EQ(read.size(), 4);
    EXPECT_EQ(read.value(2), "خروج؟");
}
