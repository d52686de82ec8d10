// The prescription page as data: row layout, numbering, the design file and the page image.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "prescriptions/presc_page.h"
#include "prescriptions/prescription_text.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

namespace P = Module_Presc_Page;
using Module_Presc::Make_Line;

namespace {

// The framework builds a new fixture for each test, so files and designs written by one test are
// not there for the next.
class Print_Page : public ::testing::Test {
  protected:
    // The folder is made first because QFile::copy makes none. The PIN and the design folder
    // belong together: the tests look the same files up as users/7/ under Root.
    Print_Page() {
        // The page's four built-in pictures only: the whole set is slow to copy.
        QDir().mkpath(Root.File("theme/0"));
        for (const char* name :
             {"presc_def_header", "presc_def_rx", "presc_def_line", "presc_def_bottom"})
            QFile::copy(Builtin_Theme_Folder() + "/" + name + ".png",
                        Root.File(QString("theme/0/") + name + ".png"));
        State().User.PIN = "7";
        Folder = P::Design_Folder("7");
    }
    // Redraw_Persc turns the lines into rows and Arrange_Items then places them. The order
    // matters, since the positions follow from the heights of the captions.
    static P::Presc_Page Page_With(const QStringList& lines) {
        P::Presc_Page page = P::Builtin_Page();
        page.Lines = lines;
        P::Redraw_Persc(page);
        P::Arrange_Items(page);
        return page;
    }
    // Format_RGB32 has no transparency, so a pixel read back equals the colour the picture was
    // filled with.
    static QImage Picture(const QColor& colour, int w = 40, int h = 20) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    Temp_Data_Root Root;
    // Must end in a separator: the tests append file names such as "Header.KV0" to it directly.
    QString Folder;
};

// The y just below the text, from which the position of the next text down is reckoned.
double Bottom(const P::Page_Text& t) {
    return t.Top + t.Height();
}

}  // namespace

// The number fills the placeholders from its last digit leftwards. A 0 that gets no digit prints
// as 0, a # that gets none prints nothing, so 5 gives "05" in "00" but "5" in "#0". Digits left
// over go in at the leftmost placeholder: 123 in "(#)" gives "(123)". A pattern without a
// placeholder gets the number in front, as in "2Rx ".
TEST(Print_Numbering, Pattern_Places_Digits_From_The_Right) {
    const struct {
        const char* Pattern;
        int Number;
        const char* Expected;
    } cases[] = {{"#- ", 1, "1- "},     {"#- ", 12, "12- "}, {"", 3, "3"},
                 {"00", 5, "05"},       {"#0", 5, "5"},      {"000", 1234, "1234"},
                 {"(#)", 123, "(123)"}, {"0#.", 7, "07."},   {"Rx ", 2, "2Rx "}};
    for (const auto& c : cases)
        EXPECT_EQ(P::Number_Text(c.Pattern, c.Number), QString::fromUtf8(c.Expected)) << c.Pattern;
}

// Blanks around the number and a leading sign are accepted, blanks inside it are not. A comma
// counts as the decimal point. An exponent is refused, so "1e3" is no number here although C would
// read it as 1000.
TEST(Print_Numbers, One_Reader_Takes_Point_Or_Comma_And_Nothing_Else) {
    const struct {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {{"12", true, 12},     {" -5 ", true, -5}, {"12,5", true, 12.5},
                 {"0.75", true, 0.75}, {".5", true, 0.5},  {"3.", true, 3},
                 {"1e3", false, 0},    {"21a", false, 0},  {"abc", false, 0},
                 {"", false, 0},       {"-", false, 0},    {"1.2.3", false, 0},
                 {"1 000", false, 0},  {"+7", true, 7}};
    for (const auto& c : cases) {
        // A start value that no case expects: a reader that returned true without writing v would
        // fail. For refused texts v is not looked at.
        double v = -999;
        EXPECT_EQ(P::Read_Number(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        }
    }
    EXPECT_EQ(P::Decimal_Text(9.75), "9.75");
    EXPECT_EQ(P::Decimal_Text(-56), "-56");
    // The endless fraction stops after seven digits.
    EXPECT_EQ(P::Decimal_Text(1.0 / 3), "0.3333333");
}

TEST_F(Print_Page, Rows_Are_Laid_Out_From_The_Spacings) {
    struct Case {
        const char* Name;
        QStringList Lines;
        int Ver_Spacing;
        bool Use_Color;
    };
    const QString full = Make_Line({"Amox", "caps", "500 mg", "3 a day", "note"});
    const Case cases[] = {
        {"three full rows", {full, full, full}, 16, true},
        {"empty name", {Make_Line({"", "caps", "500 mg", "3 a day"}), full}, 16, false},
        {"empty dose", {Make_Line({"Amox", "caps", "", "3 a day"}), full}, 16, false},
        {"negative spacing", {full, full}, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        P::Presc_Page page = P::Builtin_Page();
        page.Lines = c.Lines;
        // Spacing and colour switch go in before the page is redrawn and arranged, since bands and
        // positions are worked out there.
        page.Ver_Spacing = c.Ver_Spacing;
        page.Use_Color = c.Use_Color ? 1 : 0;
        P::Redraw_Persc(page);
        P::Arrange_Items(page);
        // The checks below index the rows by line and call Rows.back(), so the count has to be
        // right first.
        ASSERT_EQ(page.Rows.size(), size_t(c.Lines.size()));
        // A negative spacing counts as 0 and is written back to the page: -10 reads 0 after
        // arranging.
        const int spacing = std::max(c.Ver_Spacing, 0);
        EXPECT_EQ(page.Ver_Spacing, spacing);
        for (size_t i = 0; i < page.Rows.size(); ++i) {
            const P::Page_Row& r = page.Rows[i];
            EXPECT_EQ(r.Index.Caption, QString("%1- ").arg(i + 1));
            EXPECT_EQ(r.Index.Top, r.Name.Top);
            EXPECT_EQ(r.Dose.Top, r.Name.Top);
            // The built-in page starts its first row at 128. A later row starts one spacing below
            // the patient note of the row above, so a taller text pushes down what follows.
            const double top = i == 0 ? 128 : Bottom(page.Rows[i - 1].Patient_Note) + spacing;
            EXPECT_DOUBLE_EQ(r.Name.Top, top);
            // An empty text is 1 pixel high and brings no gap below it.
            EXPECT_DOUBLE_EQ(r.Note.Top, Bottom(r.Name) + (r.Name.Caption.isEmpty() ? 0 : 8));
            EXPECT_DOUBLE_EQ(r.Patient_Note.Top,
                             Bottom(r.Note) + (r.Note.Caption.isEmpty() ? 0 : 8));
            // With an empty name the note starts 1 pixel under the name's top, so the row closes
            // up instead of keeping a blank line.
            if (r.Name.Caption.isEmpty()) {
                EXPECT_EQ(r.Name.Height(), 1);
            }
            // The band starts half a spacing above the name: 8 pixels for a spacing of 16. As the
            // next band starts halfway through the gap too, the bands meet with neither hole nor
            // overlap, which is checked below.
            EXPECT_DOUBLE_EQ(r.Band_Top, r.Name.Top - spacing / 2.0);
            // Colours alternate by index, beginning with the darker 235. They are set even when
            // the switch hides the bands.
            EXPECT_EQ(r.Band_Color, i % 2 ? QColor(245, 245, 245) : QColor(235, 235, 235));
            EXPECT_EQ(r.Band_Visible, c.Use_Color);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(page.Rows[i - 1].Band_Top + page.Rows[i - 1].Band_Height,
                                 r.Band_Top);
            }
            // The note (fifth field) is never shown.
            for (const P::Page_Text* t : {&r.Name, &r.Dose, &r.Note, &r.Patient_Note})
                EXPECT_NE(t->Caption, "note");
        }
        // Tells something in the cases that begin with the full line: the Dose label carries the
        // second field, "caps", and not the third, "500 mg".
        EXPECT_EQ(page.Rows[0].Dose.Caption,
                  c.Lines[0] == full ? "caps" : page.Rows[0].Dose.Caption);
        const P::Page_Row& last = page.Rows.back();
        EXPECT_TRUE(page.Line.Visible);
        // The closing line hangs 8 pixels below the last band. It is centred by the width of its
        // picture: 593 / 2 - 187 / 2 = 203.
        EXPECT_DOUBLE_EQ(page.Line.Top, last.Band_Top + last.Band_Height + 8);
        EXPECT_DOUBLE_EQ(page.Line.Left, 593 / 2.0 - 187 / 2.0);
    }
}

TEST_F(Print_Page, Lines_Numbering_And_End_Line_Switches) {
    const QString a = Make_Line({"A", "t", "d", "u"}), b = Make_Line({"B", "t", "d", "u"}),
                  c = Make_Line({"C", "t", "d", "u"});
    // Empty pieces are dropped; the order stays.
    P::Presc_Page page = Page_With(P::Split_Lines("#" + a + "#" + b + "##" + c + "#"));
    ASSERT_EQ(page.Rows.size(), 3u);
    EXPECT_EQ(page.Rows[2].Name.Caption, "C");

    const double top = page.Rows[2].Name.Top;
    page.Show_Numbering = 0;
    // Renumber rewrites the number captions alone. Arranging afterwards must leave the rows where
    // they were, so an emptied number may not change a row's height.
    P::Renumber(page);
    EXPECT_EQ(page.Rows[1].Index.Caption, "");
    P::Arrange_Items(page);
    EXPECT_EQ(page.Rows[2].Name.Top, top);
    page.Show_Numbering = 1;
    // The 0 takes the digit and the brackets stay as they are. Numbering starts at 1, so index 1
    // reads "(2)".
    page.Numeric = "(0)";
    P::Renumber(page);
    EXPECT_EQ(page.Rows[1].Index.Caption, "(2)");

    page.Show_Line = 0;
    // Whether the closing line is visible is settled while arranging, so the switch takes effect
    // with this call.
    P::Arrange_Items(page);
    EXPECT_FALSE(page.Line.Visible);
    // Neither text yields a line, yet one hidden row remains. Rows[0] also carries the row
    // formatting that a design is written from and read into, so it has to exist on an empty page.
    for (const QString& none : {QString(), QString("###")}) {
        P::Presc_Page empty = Page_With(P::Split_Lines(none));
        EXPECT_EQ(empty.Rows.size(), 1u);
        EXPECT_FALSE(empty.Rows[0].Name.Visible);
        EXPECT_FALSE(empty.Line.Visible);
    }
}

TEST_F(Print_Page, Design_Round_Trip_Gives_The_Page_Back) {
    P::Presc_Page page = Page_With({Make_Line({"A", "t", "d", "u"})});
    page.Up_Margin = 140;
    page.Ver_Spacing = 20;
    page.Use_Color = 1;
    page.Show_Line = 0;
    // Halves and quarters are exact in binary and short in decimal, so these sizes come through
    // the text unrounded.
    page.Width = 600.5;
    page.Back_Color = 0x00F0E0D0;
    page.Header.Left = 400.25;
    page.Header.Image = Picture(Qt::blue);
    page.Rx.Visible = false;
    page.Name.Tag = "  Patient: %PatientCompleteName%  ";
    page.Name.Font_Size = 14;
    page.Name.Bold = true;
    page.Name.Underline = true;
    page.DrName.Visible = false;
    page.Rows[0].Name.Font_Name = "DejaVu Sans";
    page.Rows[0].Name.Left = 90;
    page.Rows[0].Name.Color = 255;

    const QString text = P::Creat_Design(page);
    const QStringList lines = text.split("\r\n");
    // The text holds 109 lines, each ended by a line break, so splitting leaves an empty 110th
    // piece. Save_Design puts one more break after it, hence the 110 breaks counted in the file.
    ASSERT_EQ(lines.size(), 110);
    EXPECT_EQ(lines[0], "UpMargin#140");
    EXPECT_EQ(lines[8], "BackWidth#600.5");
    EXPECT_EQ(lines[19], "bottomImage#");
    // The spelling is compared exactly: this visibility flag is written in lower case, the bold
    // flag below with a capital.
    EXPECT_TRUE(text.contains("\r\nDrNameVisible#false\r\n"));
    EXPECT_TRUE(text.contains("\r\nPatientNameFontBold#True\r\n"));
    // Texts are stored as Base64, whose alphabet has no #, so they cannot disturb the split into
    // key and value.
    EXPECT_EQ(lines[27], "DrNameText#" + Module_Base64::Base64_Encode("Doctor: %UserName%", false));
    EXPECT_EQ(lines[108], "MedNotePatientFontChr#178");

    // An empty string means that the design was saved; otherwise the return value is an error
    // text.
    ASSERT_EQ(P::Save_Design(page, Folder), "");
    const QByteArray file = Root.Get("users/7/User_presc_Design.KV0");
    EXPECT_TRUE(file.endsWith("178\r\n\r\n"));
    EXPECT_EQ(file.count("\r\n"), 110);

    // Starts from the built-in values, so the changed settings can only have come from the files.
    P::Presc_Page back = P::Builtin_Page();
    ASSERT_TRUE(P::Apply_Design(back, Folder));
    EXPECT_EQ(back.Up_Margin, 140);
    EXPECT_EQ(back.Ver_Spacing, 20);
    EXPECT_EQ(back.Use_Color, 1);
    EXPECT_EQ(back.Show_Line, 0);
    EXPECT_DOUBLE_EQ(back.Width, 600.5);
    EXPECT_EQ(back.Back_Color, 0x00F0E0D0);
    EXPECT_DOUBLE_EQ(back.Header.Left, 400.25);
    // The picture itself travels in a file beside the design, not in the design text.
    EXPECT_EQ(back.Header.Image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_FALSE(back.Rx.Visible);
    EXPECT_FALSE(back.DrName.Visible);
    EXPECT_DOUBLE_EQ(back.Name.Font_Size, 14);
    EXPECT_TRUE(back.Name.Bold);
    EXPECT_EQ(back.Rows[0].Name.Font_Name, "DejaVu Sans");
    // The number label takes the name's font along, although only the name's was set above.
    EXPECT_EQ(back.Rows[0].Index.Font_Name, "DejaVu Sans");
    EXPECT_EQ(back.Rows[0].Name.Color, 255);
    EXPECT_DOUBLE_EQ(back.Rows[0].Name.Left, 90);
    // MedNameLeft moves the name alone, not its number label.
    EXPECT_DOUBLE_EQ(back.Rows[0].Index.Left, 48);
    // What the file loses: blanks around stored texts, underline.
    EXPECT_EQ(back.Name.Tag, "Patient: %PatientCompleteName%");
    // A design that was saved and loaded therefore prints "1-" where the built-in pattern prints
    // "1- ".
    EXPECT_EQ(back.Numeric, "#-");
    EXPECT_FALSE(back.Name.Underline);
    // Written again, the page design is the same but for those losses.
    page.Name.Tag = back.Name.Tag;
    // Tag and pattern are evened out before comparing. Underline is not, because the text does not
    // record it.
    page.Numeric = back.Numeric;
    EXPECT_EQ(P::Creat_Design(back), P::Creat_Design(page));

    // Keys in other letter case read the same.
    QStringList other;
    for (const QString& line : lines) {
        const qsizetype hash = line.indexOf('#');
        // Only the key is changed, as Base64 values depend on letter case. The empty last piece
        // has no # and passes as it is.
        other << (hash < 0 ? line : line.left(hash).toUpper() + line.mid(hash));
    }
    P::Presc_Page upper = P::Builtin_Page();
    // Reads settings from text alone, without a folder and its picture files.
    P::Apply_Design_Text(upper, other.join("\r\n"));
    EXPECT_EQ(P::Creat_Design(upper), P::Creat_Design(back));
}

TEST_F(Print_Page, Picture_File_Beats_The_Path_Key_And_Delete_Leaves_Nothing) {
    const QString red = Root.File("red.png");
    ASSERT_TRUE(Picture(Qt::red).save(red));
    P::Presc_Page page = P::Builtin_Page();
    // Path and image differ in colour, which tells the source of a loaded picture: green is the
    // saved picture file, red the path.
    page.Header.Path = red;
    page.Header.Image = Picture(Qt::green);
    ASSERT_EQ(P::Save_Design(page, Folder), "");

    P::Presc_Page back = P::Builtin_Page();
    ASSERT_TRUE(P::Apply_Design(back, Folder));
    EXPECT_EQ(back.Header.Path, red);
    EXPECT_EQ(back.Header.Image.pixelColor(1, 1), QColor(Qt::green));
    // Without its picture file the path serves, and without both the built-in picture.
    QFile::remove(Folder + "Header.KV0");
    // A fresh page for each load; otherwise a picture left from the load before could pass for a
    // new one.
    back = P::Builtin_Page();
    ASSERT_TRUE(P::Apply_Design(back, Folder));
    EXPECT_EQ(back.Header.Image.pixelColor(1, 1), QColor(Qt::red));
    QFile::remove(red);
    back = P::Builtin_Page();
    ASSERT_TRUE(P::Apply_Design(back, Folder));
    EXPECT_EQ(back.Header.Image, back.Header.Default);

    // Deleting reports success even when nothing is there, as the second call shows, while loading
    // reports false without a design file.
    EXPECT_TRUE(P::Delete_Design(Folder));
    EXPECT_TRUE(QDir(Folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(P::Apply_Design(back, Folder));
    EXPECT_TRUE(P::Delete_Design(Folder));
    // An empty design file is no design: its pictures are not read.
    Root.Put("users/7/User_presc_Design.KV0", "\r\n");
    // The format is named because Qt otherwise chooses it by the file's suffix, and KV0 stands for
    // none it knows.
    ASSERT_TRUE(Picture(Qt::red).save(Folder + "Rx.KV0", "BMP"));
    P::Presc_Page untouched = P::Builtin_Page();
    EXPECT_FALSE(P::Apply_Design(untouched, Folder));
    EXPECT_EQ(untouched.Rx.Image, untouched.Rx.Default);
}

TEST_F(Print_Page, Bad_Design_Lines_Change_Nothing) {
    const QString not_picture = Root.File("notes.txt");
    Root.Put("notes.txt", "plain text, no picture");
    // Text of the page before the bad lines. Once the few settings that get through are put back,
    // the page must give exactly this text again.
    const QString before = P::Creat_Design(Page_With({Make_Line({"A", "t", "d", "u"})}));
    // The lines fail in different ways: 99999999999 does not fit a 32-bit integer, 16777216 is one
    // more than 0xFFFFFF, the highest 24-bit colour, and 1e30 has the exponent that Read_Number
    // refuses too.
    const QString text = QStringList{"garbage without separator",
                                     "",
                                     "UpMargin",
                                     "UseColorDiv#3",
                                     "ShowNumbering#",
                                     "BackWidth#abc",
                                     "BackWidth#1e30",
                                     "BackHeight#99999999999",
                                     "BackWidth#-5",
                                     "VerSpacing#99999999999",
                                     "NoteNameSpacing#2,5",
                                     "BackColor#-5",
                                     "BackColor#16777216",
                                     "PatientNameFontSize#0",
                                     "PatientAgeFontChr#300",
                                     "MedNameFontColor#blue",
                                     "HeaderImage#" + not_picture,
                                     "UnknownKey#1",
                                     "RxImageVisible#",
                                     "MedDoseVisible#False",
                                     "PatientNameText#\x01\x02"}
                             .join("\r\n");
    P::Presc_Page page = Page_With({Make_Line({"A", "t", "d", "u"})});
    P::Apply_Design_Text(page, text);
    EXPECT_TRUE(page.Rows[0].Name.Visible);
    // The path is taken, its picture is not.
    EXPECT_EQ(page.Header.Path, not_picture);
    EXPECT_EQ(page.Header.Image, page.Header.Default);
    // An empty flag reads false; a reader-only key hides the first dose until the redraw.
    EXPECT_FALSE(page.Rx.Visible);
    EXPECT_FALSE(page.Rows[0].Dose.Visible);
    // The comma is read as a decimal point, and the whole-number setting keeps 2 of the 2.5.
    EXPECT_EQ(page.Note_Name_Spacing, 2);
    // Undoes the settings that were taken. The dose's visibility needs no undoing: the writer has
    // no key for it, so it cannot show in the comparison.
    page.Header.Path.clear();
    page.Rx.Visible = true;
    page.Note_Name_Spacing = 8;
    page.Name.Tag = P::Builtin_Page().Name.Tag;
    EXPECT_EQ(P::Creat_Design(page), before);

    // Garbage files: a design of random bytes and picture files that hold no picture.
    QByteArray noise;
    // 7919 is odd, so the bytes run through all 256 values before they repeat, 16 times in 4096.
    // The noise is the same in every run.
    for (int i = 0; i < 4096; ++i) noise += char((i * 7919) % 256);
    Root.Put("users/7/User_presc_Design.KV0", noise);
    Root.Put("users/7/Header.KV0", "not a bitmap");
    P::Presc_Page garbage = P::Builtin_Page();
    // True says that the design file held something, not that any line of it could be used.
    EXPECT_TRUE(P::Apply_Design(garbage, Folder));
    EXPECT_EQ(garbage.Header.Image, garbage.Header.Default);
}

TEST_F(Print_Page, A_Failed_Save_Keeps_The_Old_Design) {
    P::Presc_Page page = P::Builtin_Page();
    page.Up_Margin = 200;
    ASSERT_EQ(P::Save_Design(page, Folder), "");
    const QByteArray saved = Root.Get("users/7/User_presc_Design.KV0");
    // A picture file that cannot be replaced: nothing is replaced, no temporary is left.
    QFile::remove(Folder + "Rx.KV0");
    // The folder in the picture's place holds another folder, so it cannot simply be replaced by
    // the new file.
    ASSERT_TRUE(QDir().mkpath(Folder + "Rx.KV0/x"));
    page.Up_Margin = 10;
    EXPECT_EQ(P::Save_Design(page, Folder), "The page design could not be saved.");
    EXPECT_EQ(Root.Get("users/7/User_presc_Design.KV0"), saved);
    // The design file and three pictures. The fourth picture's name now belongs to a folder, which
    // is not counted; hidden files are, so that a leftover temporary would show.
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files | QDir::Hidden).size(), 4);
    // A user folder that cannot be made.
    Root.Put("users/8", "a file");
    // A plain file already has the name users/8, so no folder can be made there and an error text
    // comes back.
    EXPECT_NE(P::Save_Design(page, P::Design_Folder("8")), "");
}

TEST_F(Print_Page, Page_Image_Shows_What_Prints) {
    P::Presc_Page page = Page_With({Make_Line({"WWWWWW", "t", "d", "u"})});
    page.Use_Color = 1;
    // Page_With built the rows before the switch was set, so they are drawn and placed again to
    // get their bands.
    P::Redraw_Persc(page);
    P::Arrange_Items(page);
    page.Gender.Caption = "WWWWWWWW";
    page.Gender.Visible = false;
    page.Age.Caption = "WWWWWWWW";
    // With the pictures hidden, ink found inside a text's box is not theirs.
    for (P::Page_Picture* p : page.Pictures()) p->Visible = false;
    const QImage image = P::Draw_Image(page);
    EXPECT_EQ(image.size(), QSize(593, 665));
    // Counts the pixels inside a text's box that are not white. The valid() test is needed for the
    // last check, where the box lies below the picture.
    auto inked = [](const QImage& image, const P::Page_Text& t) {
        int n = 0;
        for (int y = int(t.Top); y < int(t.Top + t.Height()); ++y)
            for (int x = int(t.Left); x < int(t.Left + t.Width()); ++x)
                if (image.valid(x, y) && image.pixelColor(x, y) != Qt::white) ++n;
        return n;
    };
    EXPECT_EQ(inked(image, page.Gender), 0);
    EXPECT_GT(inked(image, page.Age), 0);
    EXPECT_GT(inked(image, page.Rows[0].Name), 0);
    // The bands show on screen only.
    const int band_y = int(page.Rows[0].Band_Top + 2);
    // Without its second argument Draw_Image gives the printed page, with true the screen view.
    // The pixel is at x = 2, left of the number label, so no text can colour it.
    EXPECT_EQ(image.pixelColor(2, band_y), QColor(Qt::white));
    EXPECT_EQ(P::Draw_Image(page, true).pixelColor(2, band_y), QColor(235, 235, 235));
    // A row below the page is cut off.
    page.Up_Margin = 700;
    P::Arrange_Items(page);
    const QImage cut = P::Draw_Image(page);
    EXPECT_EQ(cut.size(), QSize(593, 665));
    // The row starts at 700 in a picture 665 high, so no pixel of its box is valid and the count
    // stays 0.
    EXPECT_EQ(inked(cut, page.Rows[0].Name), 0);
}

namespace {

// A PNG file that says it is 0 x 0 pixels (no reader takes it).
QByteArray Empty_Png() {
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    png += QByteArray(8, '\0');
    png += QByteArray::fromHex("0802000000b4e9eb45");
    png += QByteArray::fromHex("0000000049454e44ae426082");
    return png;
}

}  // namespace

TEST_F(Print_Page, Theme_Pictures_Fit_Their_Holders_With_Their_Own_Shape) {
    // The built-in pictures have their holders' shapes.
    const P::Presc_Page builtin = P::Builtin_Page();
    const struct {
        const P::Page_Picture* Picture;
        QSize Holder;
    } holders[] = {{&builtin.Header, {72, 97}},
                   {&builtin.Rx, {578, 29}},
                   {&builtin.Line, {187, 30}},
                   {&builtin.Bottom, {677, 55}}};
    for (const auto& h : holders) {
        // One pixel of tolerance leaves room for rounding when a picture is scaled with its
        // proportions kept.
        EXPECT_LE(std::abs(h.Picture->Default.width() - h.Holder.width()), 1) << h.Picture->Name;
        EXPECT_LE(std::abs(h.Picture->Default.height() - h.Holder.height()), 1) << h.Picture->Name;
    }

    // A theme of its own with pictures of other shapes, an unreadable one and a missing one.
    State().Picture_Theme = "other";
    QDir().mkpath(Root.File("theme/other"));
    ASSERT_TRUE(Picture(Qt::red, 800, 140).save(Root.File("theme/other/presc_def_header.png")));
    ASSERT_TRUE(Picture(Qt::green, 10000, 10).save(Root.File("theme/other/presc_def_rx.png")));
    Root.Put("theme/other/presc_def_bottom.png", Empty_Png());
    // The new theme has no line picture either, so with this one gone there is nothing left to
    // fall back on.
    QFile::remove(Root.File("theme/0/presc_def_line.png"));
    const P::Presc_Page page = P::Builtin_Page();
    const struct {
        const char* Name;
        const P::Page_Picture* Picture;
        QSize Expected;
    } cases[] = {
        // Fitted into 72 x 97 and 578 x 29 with the proportions kept; at least a pixel high.
        {"wide header", &page.Header, {72, 13}},
        {"10000 x 10 Rx", &page.Rx, {578, 1}},
        // The theme's unreadable picture gives way to the built-in one.
        {"0 x 0 bottom", &page.Bottom, builtin.Bottom.Default.size()},
        // No picture at all: the holder stays empty.
        {"missing line", &page.Line, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Picture->Default.size(), c.Expected);
        // Both start out the same. A design may later replace Image, while Default keeps the
        // theme's picture to go back to.
        EXPECT_EQ(c.Picture->Image.size(), c.Expected);
    }
    // About the middle of the 72 x 13 picture, away from its edges.
    EXPECT_EQ(page.Header.Default.pixelColor(36, 6), QColor(Qt::red));

    // Such a page draws, and its design saves and comes back whole.
    P::Presc_Page lined = page;
    lined.Lines = {Make_Line({"Amox", "caps", "500 mg", "3 a day"})};
    P::Redraw_Persc(lined);
    P::Arrange_Items(lined);
    // The closing line is visible here but has no picture, and drawing has to cope with that.
    EXPECT_EQ(P::Draw_Image(lined).size(), QSize(593, 665));
    ASSERT_EQ(P::Save_Design(lined, Folder), "");
    // A null picture is not written. On loading, the line therefore falls back to its default,
    // which is null here as well.
    EXPECT_FALSE(QFile::exists(Folder + "LineEnd.KV0"));
    P::Presc_Page back = P::Builtin_Page();
    ASSERT_TRUE(P::Apply_Design(back, Folder));
    // What is saved is the picture as fitted, not the 800 x 140 one in the theme.
    EXPECT_EQ(back.Header.Image.size(), QSize(72, 13));
    EXPECT_EQ(back.Rx.Image.size(), QSize(578, 1));
    EXPECT_TRUE(back.Line.Image.isNull());
}

// The gender is stored as the words "male" and "female"; the page writes it in the
// user's language as its caption.
TEST_F(Print_Page, The_Gender_Prints_In_The_Users_Language) {
    Install_Shipped(Root, "lng");
    // Returns 0 when the language was loaded. The shipped files must have been put under Root
    // before.
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    P::Presc_Page page = P::Builtin_Page();
    // The captions are made during this call in the language loaded at that moment, so a change of
    // language or gender shows after calling it again.
    P::Load_Default_Patient_Info(page, "Sami", "male", "30", "2024/06/03", "Dr Demo");
    EXPECT_EQ(page.Gender.Caption, QString::fromUtf8("الجنس: ذكر"));
    // The label is translated, the name stays as it was given.
    EXPECT_EQ(page.Name.Caption, QString::fromUtf8("الاسم: Sami"));
    P::Load_Default_Patient_Info(page, "Sami", "female", "30", "2024/06/03", "Dr Demo");
    EXPECT_EQ(page.Gender.Caption, QString::fromUtf8("الجنس: أنثى"));
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
    P::Load_Default_Patient_Info(page, "Sami", "male", "30", "2024/06/03", "Dr Demo");
    EXPECT_EQ(page.Gender.Caption, "Gender: male");
}

TEST_F(Print_Page, The_Patient_Block_Stays_Inside_The_Page_And_Off_The_Logo) {
    P::Presc_Page page = P::Builtin_Page();
    P::Load_Default_Patient_Info(page, "", "Male", "30", "2024/06/03", "Dr Demo");
    // An empty logo would make the rectangle below empty, and the overlap checks would then prove
    // nothing.
    ASSERT_FALSE(page.Header.Image.isNull());
    const QRectF logo(QPointF(page.Header.Left, page.Header.Top), QSizeF(page.Header.Image.size()));
    // The patient block keeps 8 pixels from the right edge: 593 - 8 = 585 on the built-in page.
    const double right = page.Width - 8;
    const QString arabic_label = QString::fromUtf8("الاسم:");
    // The built-in look, and a design with the name in larger type.
    for (const double points : {9.75, 12.0})
        for (const QString& label : {QString("Name:"), arabic_label})
            for (const QString& name :
                 {QString("Sami"), Long_Names::Sixty_Name(), Long_Names::Two_Hundred(),
                  QString("%PatientFirstName%"), QString("<b>x</b>")}) {
                // Font and caption are set before the layout is asked for, as it is worked out
                // from them. The placeholder and the markup among the names have to come out as
                // plain characters.
                page.Name.Font_Size = points;
                page.Name.Bold = points > 10;
                page.Name.Caption = label + " " + name;
                SCOPED_TRACE(page.Name.Caption.toStdString() + " " + std::to_string(points));
                const P::Text_Layout fit = P::Patient_Text_Layout(page, page.Name);
                // The label decides the direction, even when a name in Latin letters follows it.
                EXPECT_EQ(fit.Right_To_Left, label == arabic_label);
                EXPECT_EQ(fit.Box.topLeft(), QPointF(page.Name.Left, page.Name.Top));
                EXPECT_LE(fit.Box.right(), std::min(right, logo.left()));
                // Down to the next line of the block at most.
                EXPECT_LE(fit.Box.bottom(), page.Gender.Top);
                EXPECT_FALSE(fit.Box.intersects(logo));
                EXPECT_EQ(P::Text_Box(page, page.Name), fit.Box);
                // Whole: every character, the lines broken at blanks or inside a word.
                QString joined = fit.Lines.join(QString());
                EXPECT_FALSE(joined.contains(QChar(0x2026)));
                // A line break swallows the blank it falls on, so blanks are taken out on both
                // sides. remove() changes the string it is called on, hence the copy of the
                // caption.
                EXPECT_EQ(joined.remove(' '), QString(page.Name.Caption).remove(' '));
                // The name fits when it ends at least 8 pixels before the logo. It then keeps its
                // single line and its own font; otherwise the type gets smaller, but not below 6
                // points.
                const bool fits = page.Name.Width() <= logo.left() - 8 - page.Name.Left;
                if (fits) {
                    EXPECT_EQ(fit.Lines, QStringList{page.Name.Caption});
                    EXPECT_EQ(fit.Font, P::Text_Font(page.Name));
                } else {
                    EXPECT_LT(fit.Font.pointSizeF(), page.Name.Font_Size);
                    EXPECT_GE(fit.Font.pointSizeF(), 6);
                }

                // The page image: no ink of the name on the logo or in the margin.
                P::Presc_Page without = page;
                // The two drawings differ in the name alone, so a differing pixel is the name's
                // ink, whatever else is printed around it.
                without.Name.Caption.clear();
                const QImage a = P::Draw_Image(page), b = P::Draw_Image(without);
                int outside = 0, inside = 0;
                for (int y = 0; y < int(page.Gender.Top); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        if (a.pixel(x, y) != b.pixel(x, y)) {
                            // The added half tests the centre of the pixel, since the logo's edges
                            // need not fall on whole pixels.
                            if (x >= int(right) || logo.contains(QPointF(x + 0.5, y + 0.5)))
                                ++outside;
                            else
                                ++inside;
                        }
                EXPECT_EQ(outside, 0);
                // Keeps the check from passing when the name was not drawn at all.
                EXPECT_GT(inside, 20);
            }
    // The loop ends with the larger bold type, so the built-in look is put back.
    page.Name.Font_Size = 9.75;
    page.Name.Bold = false;
    // A 60-character name in the larger type does not fit as it stands.
    page.Name.Caption = "Name: " + Long_Names::Sixty_Name();
    page.Name.Font_Size = 12;
    // Shows that the fitting in the loop has work to do: at its full size this name would run into
    // the logo.
    EXPECT_GT(page.Name.Left + page.Name.Width(), logo.left());
    page.Name.Font_Size = 9.75;
    // So long that the smallest type does not hold it: cut with "…" inside the same room.
    page.Name.Caption = "Name: " + Long_Names::Two_Hundred().repeated(3);
    const P::Text_Layout cut = P::Patient_Text_Layout(page, page.Name);
    EXPECT_TRUE(cut.Lines.last().endsWith(QChar(0x2026)));
    EXPECT_LE(cut.Box.right(), logo.left());
    EXPECT_LE(cut.Box.bottom(), page.Gender.Top);
    // Without the logo the name may run to the page's margin.
    page.Name.Caption = "Name: " + Long_Names::Sixty_Name();
    page.Name.Font_Size = 12;
    // Hiding the logo is enough to free its room; its picture is still loaded.
    page.Header.Visible = false;
    const P::Text_Layout open = P::Patient_Text_Layout(page, page.Name);
    EXPECT_LE(open.Box.right(), right);
    // Ends beyond the place where the logo would begin, so the freed room is really used.
    EXPECT_GT(open.Box.right(), logo.left());
}
