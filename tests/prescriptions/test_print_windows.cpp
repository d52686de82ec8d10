// Printing a prescription: the page window, the printer window and its record, the preview,
// the page dialogs, and real printouts to PDF files and to a private CUPS server.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cmath>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "modal_script.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "platform/settings_store.h"
#include "presc_fixture.h"
#include "prescriptions/form_font.h"
#include "prescriptions/form_perscdesign.h"
#include "prescriptions/form_presc_print.h"
#include "prescriptions/form_printer.h"
#include "prescriptions/form_printerprev.h"
#include "prescriptions/module_med.h"
#include "prescriptions/presc_print.h"
#include "prescriptions/presc_printer.h"
#include "prescriptions/prescription_text.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace P = Module_Presc_Page;
namespace R = Module_Presc_Printer;
using Module_Presc::Make_Line;

namespace {

// A page image of 200 x 100 pixels, white with a red 20 x 20 square at its top-left corner.
QImage Marked_Page() {
    // QImage starts with undefined pixels, so the fill must come before the square. The mark sits
    // in one corner of an oblong image, so a turn, a mirroring and a change of size each leave it
    // in a different, predictable place.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::red);
    return image;
}

// Page coordinates grow downwards, so the lower edge is the top plus the measured height. It is in
// fractional pixels, not rounded.
double Bottom_Of(const P::Page_Text& t) {
    return t.Top + t.Height();
}

// The thresholds leave room for scaling and PDF compression: a pixel of (240, 30, 30) still counts
// as red, while a blended pink of (255, 128, 128) does not. A pixel may fail both this test and
// Whitish, so neither is the negation of the other.
bool Reddish(const QColor& c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Whitish(const QColor& c) {
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

// The first page of a PDF at 96 dpi, as pdftoppm draws it.
QImage Pdf_Page(const QString& pdf) {
    // With -singlefile pdftoppm writes exactly base + ".png", without a page number in the name.
    // At 96 dpi an A4 sheet becomes 794 x 1123 pixels, the same scale as the page window, so page
    // coordinates can be looked up in the image directly.
    const QString base = pdf + ".page";
    // A tool that is missing, crashes or reports an error gives a null image. Its size is 0 x 0,
    // so the callers' size checks fail before any pixel is read.
    if (QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, base}) != 0)
        return QImage();
    return QImage(base + ".png");
}

// A printed page saved beside the windows' screenshots.
void Save_Screenshot_Image(const QImage& image, const QString& name) {
    // The folder is beside the test program, not in the test's temporary data root, so the
    // pictures outlive the test.
    const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(dir);
    image.save(dir + "/" + name + ".png");
}

// Relative luminance and contrast ratio as the web's accessibility rules count them.
double Luminance(const QColor& c) {
    // Channel values are gamma-coded, so each is made linear before the weighted sum. The weights
    // add up to 1: white gives 1 and black 0.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
// The lighter colour goes on top, so the order of the arguments does not matter. Black on white
// gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The largest difference in one channel, not a sum: (10, 20, 30) against (12, 50, 30) gives 30.
int Distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}
// The pixels a text stands on, whole pixels around its measured box.
QRect Box_Of(const P::Page_Text& t) {
    // QRect built from two points includes both corners, hence the - 1 after rounding up. A text
    // from 10.3 with a width of 20.2 ends at 30.5, which rounds up to 31, so the box covers the
    // columns 10 to 30.
    return QRect(
        QPoint(int(std::floor(t.Left)), int(std::floor(t.Top))),
        QPoint(int(std::ceil(t.Left + t.Width())) - 1, int(std::ceil(t.Top + t.Height())) - 1));
}
// The bounding box of the pixels of a pure colour (each channel full or none), also where an
// edge blends it with what is around it or the PDF's compression rings: its full channels
// stand clearly above its empty ones. Empty when there is none.
QRect Ink_Of(const QImage& image, const QColor& colour) {
    const int channel[3] = {colour.red(), colour.green(), colour.blue()};
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int v[3] = {p.red(), p.green(), p.blue()};
            // high becomes the weakest of the channels that should be full and low the strongest
            // of those that should be empty. For red, a pixel of (255, 120, 120) gives 255 - 120 =
            // 135 and counts, while (255, 200, 200) gives 55 and does not. White and black both
            // give 0.
            int high = 255, low = 0;
            for (int c = 0; c < 3; ++c)
                if (channel[c] > 127)
                    high = std::min(high, v[c]);
                else
                    low = std::max(low, v[c]);
            // Uniting with the empty starting box gives the single pixel, so the first hit needs
            // no special case.
            if (high - low > 100) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Fixture for the tests that drive the windows. Windows opened with exec() block the caller, so
// their handlers are put into Script first and the click that opens them comes last.
// Script.Pending() being 0 afterwards shows that each expected window did appear.
class Print_Windows : public Presc_Test {
  protected:
    Print_Windows() {
        // The PIN names the user's folder and printer record: the tests below look in users/3 and
        // at R::Record_Setting("3").
        State().User.PIN = "3";
        State().User.Name = "Dr Demo";
        // The chosen printer and the done flag live outside the windows and last as long as the
        // process. Without this reset a test would start with the printer or the result of the one
        // before it. Some tests repeat the first line to act out a new start of the program.
        R::Current() = R::Current_Printer();
        R::Print_Done() = false;
    }
    // Plain message boxes are read and closed with their default button.
    void Read_Box(int count = 1) {
        // Call this before the action that raises the box, since that action does not return until
        // the box is closed. Each queued handler answers one box, and the texts gather in Boxes in
        // the order shown.
        for (int i = 0; i < count; ++i)
            Script.Then("QMessageBox", [this](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                Boxes << box->text();
                // A question with a "Yes" button is answered by that button, so code that asks
                // before acting goes on. Other boxes are simply accepted.
                if (box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
                else
                    box->accept();
            });
    }
    // By the printer's own name: "PDF file" shows translated.
    void Choose_Pdf(Form_Printer& w) {
        // findData looks at the data kept with each entry, not at the text shown, so this works in
        // Arabic as well. If the entry were missing it would give -1 and clear the selection.
        w.Combo_PrintersName->setCurrentIndex(
            w.Combo_PrintersName->findData(R::Pdf_Printer_Name()));
    }
    // The name is captured by value because the handler runs later, when the dialog opens.
    void Save_File_As(const QString& file) {
        Script.Then("QFileDialog", [file](QWidget* d) { Accept_File_Dialog(d, file); });
    }
    // button is the one that caused the event and held are those down after it: a move has no
    // causing button but a held one, a release the reverse. sendEvent delivers at once, so the
    // result can be checked on the next line.
    static void Mouse(QWidget* w, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Two moves, not one, so a drag that added the whole distance at each step would show. For a
    // drag of 30 pixels it would end at 15 + 30 = 45.
    static void Drag(QWidget* w, const QPointF& from, const QPointF& to) {
        Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    static QPointF Centre(const P::Page_Text& t) {
        return QPointF(t.Left + t.Width() / 2, t.Top + t.Height() / 2);
    }
    // The page window of the fixture's patient with three lines, shown and laid out.
    std::unique_ptr<Form_Presc_Print> Open_Page(const QString& date = "2024/06/03",
                                                const QString& lines = Lines()) {
        // The patient is set first, then the patient block and the medication lines are loaded,
        // and only then is the window shown. EXPECT is used here because the ASSERT macros cannot
        // stand in a function that returns a value.
        auto w = std::make_unique<Form_Presc_Print>();
        w->Set_Patient(Pin, "0", date);
        w->LoadDefaultPatientInfo();
        w->LoadPersc(lines);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The tests read positions from Page, so the window's timer must have stopped before they
        // get it.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w->Timer1->isActive(); }));
        return w;
    }
    // The page printed to the PDF file through the printer window (the hook sees it first)
    // and the preview; the files of tmp/ are noted while the preview is up.
    void Print_To(Form_Presc_Print& page, const QString& pdf,
                  std::function<void(Form_Printer*)> at_printer = {}) {
        // The handlers are queued in the order the windows open: printer window, preview, file
        // dialog. The hook is copied into its handler, as it runs during the click at the end of
        // this method.
        Script.Then("Form_Printer", [this, at_printer](QWidget* p) {
            auto* printer = static_cast<Form_Printer*>(p);
            Choose_Pdf(*printer);
            // The hook runs after the PDF printer is chosen, so it sees the values proposed for
            // that printer. What it changes is then used for the print.
            if (at_printer) at_printer(printer);
            QTest::mouseClick(printer->Label_Save, Qt::LeftButton);
        });
        Script.Then("Form_PrinterPrev", [this](QWidget* p) {
            // One entry for each print, the names joined by commas. "Presc.bmp" alone means no
            // working picture was there beside the page image at that moment.
            Tmp_While_Printing << Tmp_Files().join(",");
            QTest::mouseClick(static_cast<Form_PrinterPrev*>(p)->Label_Print, Qt::LeftButton);
        });
        Save_File_As(pdf);
        QTest::mouseClick(page.Label_PrintNow, Qt::LeftButton);
        EXPECT_EQ(Script.Pending(), 0);
    }
    QStringList Tmp_Files() const {
        // Hidden files are listed too, so a leftover whose name starts with a dot would be found.
        // A missing folder gives an empty list, the same as an empty one.
        return QDir(Root.File("tmp")).entryList(QDir::Files | QDir::Hidden);
    }
    // Every medication of the demo catalogue, as the picker hands it over.
    static QString Demo_Lines() {
        QStringList lines;
        // Usage 0 is taken for every entry. Print tests that count rows depend on the catalogue's
        // size: five medications give five rows.
        for (int i = 0; i < Module_Med::Med_Count(); ++i)
            lines << Make_Line({Module_Med::Med_Name(i), Module_Med::Med_Type(i),
                                Module_Med::Med_Dose(i), Module_Med::Med_Usage(i, 0)});
        return Module_Presc::Join_Lines(lines);
    }
    // Filled by Print_To and not cleared between prints, so a test can check several prints
    // together.
    QStringList Tmp_While_Printing;
    // Each line holds name, form, dose and usage. The three differ in every field, so a row that
    // moves or is removed can be told from its neighbours.
    static QString Lines() {
        return Module_Presc::Join_Lines({Make_Line({"Amoxicillin", "caps", "500 mg", "3 a day"}),
                                         Make_Line({"Ibuprofen", "tab", "400 mg", "after food"}),
                                         Make_Line({"Rinse", "liquid", "10 ml", "twice a day"})});
    }
    // Texts of the boxes closed by Read_Box, oldest first. A test that checks in stages clears it
    // in between.
    QStringList Boxes;
};

}  // namespace

TEST_F(Print_Windows, Editor_Print_Lays_Out_The_Page_And_Prints_A_Pdf) {
    const QString pdf = Root.File("out/presc.pdf");
    QDir().mkpath(Root.File("out"));
    // Each handler below clicks on to the next window while its own is still open, so the page,
    // printer, preview and file dialogs are nested. The Print call further down starts the chain
    // and returns when all are closed.
    Script.Then("Form_Presc_Print", [](QWidget* p) {
        auto* page = static_cast<Form_Presc_Print*>(p);
        // An ASSERT that fails in here leaves only this handler, not the test.
        ASSERT_TRUE(QTest::qWaitFor([page] { return !page->Timer1->isActive(); }));
        // A new visit's page shows the draft's date; the age comes from the birth date.
        EXPECT_EQ(page->Page.Date.Caption, "Date: 2024/06/03");
        EXPECT_EQ(page->Page.Age.Caption, "Age: 30");
        EXPECT_EQ(page->Page.DrName.Caption, "Doctor: Dr Demo");
        ASSERT_EQ(page->Page.Rows.size(), 3u);
        EXPECT_EQ(page->Page.Rows[1].Name.Caption, "Ibuprofen");
        EXPECT_EQ(page->Page.Rows[1].Dose.Caption, "tab");
        // The numbering counts from 1 while Rows counts from 0, so row 1 shows "2- ".
        EXPECT_EQ(page->Page.Rows[1].Index.Caption, "2- ");
        Save_Screenshot(page, "presc_page_window");
        QTest::mouseClick(page->Label_PrintNow, Qt::LeftButton);
    });
    Script.Then("Form_Printer", [this](QWidget* p) {
        auto* printer = static_cast<Form_Printer*>(p);
        EXPECT_EQ(printer->Label_FN->text(), Root.File("tmp/Presc.bmp"));
        // The image handed to the printer window has the page's own size in pixels, not the
        // paper's.
        EXPECT_EQ(QImage(Root.File("tmp/Presc.bmp")).size(), QSize(593, 665));
        Choose_Pdf(*printer);
        Save_Screenshot(printer, "presc_printer_window");
        QTest::mouseClick(printer->Label_Save, Qt::LeftButton);
    });
    Script.Then("Form_PrinterPrev", [](QWidget* p) {
        auto* preview = static_cast<Form_PrinterPrev*>(p);
        // The preview shows the whole sheet: A4 is 210 x 297 mm, which at 96 dpi is 794 x 1123
        // pixels.
        EXPECT_EQ(preview->Canvas.size(), QSize(794, 1123));
        Save_Screenshot(preview, "presc_preview");
        QTest::mouseClick(preview->Label_Print, Qt::LeftButton);
    });
    // Queued last because the file dialog for the PDF comes after the preview's print button.
    Save_File_As(pdf);
    const bool printed = State().Slot<Presc_Printing>().Print(
        nullptr, {QString::number(Slot), "7", "2024/06/03", Lines()});
    // Checked before the result: a window that did not open would leave its handler and those
    // after it in the queue.
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_TRUE(printed);
    const QImage page = Pdf_Page(pdf);
    ASSERT_EQ(page.size(), QSize(794, 1123));
    // The page image sits at the paper's corner at its own size: the first name's ink.
    int ink = 0;
    for (int y = 128; y < 150; ++y)
        for (int x = 80; x < 200; ++x)
            if (!Whitish(page.pixelColor(x, y))) ++ink;
    // The counted box starts at y = 128, the list's top margin, and the name stands at its left
    // part. Twenty pixels are enough to show a text without depending on the exact shapes of a
    // font.
    EXPECT_GT(ink, 20);
    // The page image is a working file and must be gone once Print has returned.
    EXPECT_FALSE(QFile::exists(Root.File("tmp/Presc.bmp")));
}

// Runs the printer window alone on a known image, with every placing option away from its default.
// The same points are then checked in the preview's canvas and in the printed PDF, so the two must
// agree.
TEST_F(Print_Windows, A_Turned_Flipped_Half_Size_Page_Lands_Where_Computed) {
    const QString file = Root.File("tmp/Presc.bmp");
    QDir().mkpath(Root.File("tmp"));
    ASSERT_TRUE(Marked_Page().save(file, "BMP"));
    Form_Printer w;
    w.Label_FN->setText(file);
    Choose_Pdf(w);
    // The list counts from 0 and paper codes from 1: entry 8 is code 9, A4.
    w.Combo_PaperSize->setCurrentIndex(8);
    w.Text_ItemL->setText("20");
    w.Text_ItemT->setText("30");
    w.Text_ItemW->setText("50");
    // A decimal comma is typed on purpose, as the size boxes must take it like a point.
    w.Text_ItemH->setText("50,0");
    w.Combo_ItemRotate->setCurrentIndex(1);
    w.Check_FlipH->setChecked(true);
    w.Check_FlipV->setChecked(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString pdf = Root.File("turned.pdf");
    Script.Then("Form_PrinterPrev", [](QWidget* p) {
        auto* preview = static_cast<Form_PrinterPrev*>(p);
        // 90° clockwise and both flips: the top-left corner ends bottom-left, then halved and
        // placed at 20 mm (76 px) and 30 mm (113 px).
        const QImage& c = preview->Canvas;
        // The turned image is 100 x 200, halved to 50 x 100, and covers x 76 to 125 and y 113 to
        // 212. The red square is 10 x 10 there, at x 76 to 85 and y 203 to 212, so (80, 207) lies
        // inside it.
        EXPECT_TRUE(Reddish(c.pixelColor(80, 207))) << c.pixelColor(80, 207).name().toStdString();
        // The three white points lie above the square, to its right and left of the whole image.
        // Leaving out the turn or one of the flips would move the square away from (80, 207).
        EXPECT_TRUE(Whitish(c.pixelColor(80, 190)));
        EXPECT_TRUE(Whitish(c.pixelColor(95, 207)));
        EXPECT_TRUE(Whitish(c.pixelColor(70, 207)));
        QTest::mouseClick(preview->Label_Print, Qt::LeftButton);
    });
    Save_File_As(pdf);
    QTest::mouseClick(w.Label_Save, Qt::LeftButton);
    EXPECT_EQ(Script.Pending(), 0);
    // A finished print both sets the done flag and closes the printer window, and the page window
    // learns of the result through the flag.
    EXPECT_TRUE(R::Print_Done());
    EXPECT_FALSE(w.isVisible());
    // The working pictures went once the printer page was made.
    EXPECT_FALSE(QFile::exists(file + ".bmp"));
    EXPECT_FALSE(QFile::exists(file + ".bmp.bmp"));
    const QImage page = Pdf_Page(pdf);
    ASSERT_EQ(page.size(), QSize(794, 1123));
    EXPECT_TRUE(Reddish(page.pixelColor(80, 207))) << page.pixelColor(80, 207).name().toStdString();
    EXPECT_TRUE(Whitish(page.pixelColor(80, 190)));
    EXPECT_TRUE(Whitish(page.pixelColor(95, 207)));
    EXPECT_TRUE(Whitish(page.pixelColor(400, 600)));
}

// A tool can end without an error and still leave no output. The window then has to stop with a
// message, stay open and leave none of its working pictures behind.
TEST_F(Print_Windows, A_Media_Tool_That_Writes_Nothing_Prints_Nothing) {
    const QString file = Root.File("tmp/Presc.bmp");
    QDir().mkpath(Root.File("tmp"));
    ASSERT_TRUE(Marked_Page().save(file, "BMP"));
    // A leftover with the name of a working picture. If it were not cleared away first, it could
    // be taken for the tool's result.
    Root.Put("tmp/Presc.bmp.bmp.bmp", "old");
    // /bin/true ends with success and writes nothing, so its exit code alone cannot show that the
    // picture was made.
    Ui_State().Media_Tool = "/bin/true";
    Form_Printer w;
    w.Label_FN->setText(file);
    Choose_Pdf(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Read_Box();
    QTest::mouseClick(w.Label_Save, Qt::LeftButton);
    EXPECT_EQ(Boxes, QStringList{"The page image could not be rescaled."});
    EXPECT_FALSE(R::Print_Done());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(file + ".bmp.bmp"));
    // The failed attempt cleans up both working names, including the old file put there above.
    EXPECT_FALSE(QFile::exists(file + ".bmp"));
    // An item of 0 % places nothing and runs no tool: an empty page prints.
    w.Text_ItemW->setText("0");
    // The tool set above still writes nothing, so a canvas that is not null shows that the 0 %
    // item went round it.
    const QImage canvas = w.Build_Canvas();
    ASSERT_FALSE(canvas.isNull());
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
    // This setting is shared by the whole process, so it is put back for the tests that follow.
    Ui_State().Media_Tool.clear();
}

TEST_F(Print_Windows, Closing_Preview_Or_Printer_Leaves_The_Page_Window_Open) {
    auto page = Open_Page();
    // Escape closes one window at a time: the preview gives control back to the printer window,
    // which must still be visible, and only then is that one closed too.
    Script.Then("Form_Printer", [this](QWidget* p) {
        auto* printer = static_cast<Form_Printer*>(p);
        Choose_Pdf(*printer);
        // Queued from inside the printer's handler, just before the click that opens the preview.
        Script.Then("Form_PrinterPrev", [](QWidget* v) { Key(v, Qt::Key_Escape); });
        QTest::mouseClick(printer->Label_Save, Qt::LeftButton);
        EXPECT_TRUE(printer->isVisible());
        Key(printer, Qt::Key_Escape);
    });
    QTest::mouseClick(page->Label_PrintNow, Qt::LeftButton);
    EXPECT_EQ(Script.Pending(), 0);
    // The flag stays false after both are cancelled, which is why the page window did not close
    // itself as it would after a print.
    EXPECT_FALSE(R::Print_Done());
    EXPECT_TRUE(page->isVisible());

    // A tmp that cannot hold the page image: a message, no printer window.
    QDir(Root.File("tmp")).removeRecursively();
    Root.Put("tmp", "a file where the folder should be");
    QTest::mouseClick(page->Label_PrintNow, Qt::LeftButton);
    // Exactly one message is expected, so the cancelled run above must have raised none.
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_TRUE(Script.Messages[0].Text.startsWith("The page image could not be written:"));
    EXPECT_TRUE(page->isVisible());
}

// Positions are taken from Page before each drag and read again after it. The steps build on each
// other: each one starts from the layout the last one left.
TEST_F(Print_Windows, Drags_Move_The_List_And_Set_The_Spacings) {
    auto w = Open_Page();
    // A reference, so the checks see the window's own layout after each drag and not a copy from
    // before.
    P::Presc_Page& page = w->Page;
    const double second = page.Rows[1].Name.Top;
    // Line 0's name dragged down moves the whole list and sets the top margin.
    Drag(w->Picture_Persc, Centre(page.Rows[0].Name), Centre(page.Rows[0].Name) + QPointF(0, 30));
    // The margin starts at 128 and the drag adds 30.
    EXPECT_EQ(page.Up_Margin, 158);
    EXPECT_DOUBLE_EQ(page.Rows[0].Name.Top, 158);
    EXPECT_DOUBLE_EQ(page.Rows[1].Name.Top, second + 30);
    EXPECT_DOUBLE_EQ(page.Rows[2].Index.Top, page.Rows[2].Name.Top);
    // A note of line 1 released 5 pixels lower sets the note spacing of every line.
    Drag(w->Picture_Persc, Centre(page.Rows[1].Note), Centre(page.Rows[1].Note) + QPointF(0, 5));
    // The spacing between a name and its note starts at 8 pixels, and 5 more make 13. It is one
    // value for the whole page, which is why row 0 is checked after row 1 was dragged.
    EXPECT_EQ(page.Note_Name_Spacing, 13);
    EXPECT_DOUBLE_EQ(page.Rows[0].Note.Top,
                     page.Rows[0].Name.Top + page.Rows[0].Name.Height() + 13);
    // Line 2's name dragged above line 1's end: a negative spacing, laid out as 0.
    Drag(w->Picture_Persc, Centre(page.Rows[2].Name), Centre(page.Rows[2].Name) - QPointF(0, 60));
    EXPECT_EQ(page.Ver_Spacing, 0);
    EXPECT_DOUBLE_EQ(page.Rows[2].Name.Top,
                     page.Rows[1].Patient_Note.Top + page.Rows[1].Patient_Note.Height());
    // A dose column moved sideways moves on every line.
    Drag(w->Picture_Persc, Centre(page.Rows[1].Dose), Centre(page.Rows[1].Dose) + QPointF(-20, 0));
    // The column starts at 424 and moves 20 to the left. Rows 0 and 2 are checked because it was
    // row 1's dose that was dragged.
    EXPECT_DOUBLE_EQ(page.Rows[0].Dose.Left, 404);
    EXPECT_DOUBLE_EQ(page.Rows[2].Dose.Left, 404);
    // The header picture moves alone.
    const QPointF header(page.Header.Left + 10, page.Header.Top + 10);
    Drag(w->Picture_Persc, header, header + QPointF(-100, 5));
    // The header starts at (504, 8), and the drag of (-100, 5) takes it to (404, 13).
    EXPECT_DOUBLE_EQ(page.Header.Left, 404);
    EXPECT_DOUBLE_EQ(page.Header.Top, 13);

    // Right click on a line and "Remove": the page loses the line, the prescription not.
    Mouse(w->Picture_Persc, QEvent::MouseButtonPress, Centre(page.Rows[1].Patient_Note),
          Qt::RightButton, Qt::RightButton);
    // The press picks the row that the menu's commands act on. Row 1 is found through its last
    // text, the patient's note, not just its name.
    EXPECT_EQ(w->GetCurIndex(), 1);
    // The command is triggered directly, so the popup is closed first. Left open it would take the
    // mouse and keys of the later steps.
    w->MNU_Fast->hide();
    w->MNU_Fast->findChild<QAction*>("MNU_MedRemove")->trigger();
    ASSERT_EQ(page.Rows.size(), 2u);
    // The row after the removed one moves up into its place.
    EXPECT_EQ(page.Rows[1].Name.Caption, "Rinse");
    // Right click on the date label opens nothing.
    Mouse(w->Picture_Persc, QEvent::MouseButtonPress, Centre(page.Date), Qt::RightButton,
          Qt::RightButton);
    EXPECT_FALSE(w->MNU_FastP->isVisible());
}

TEST_F(Print_Windows, Page_Shows_No_Age_For_An_Unknown_Birth_Date_And_Keeps_The_Design) {
    // The patient is changed before the page opens, as the age text is filled while the patient
    // block loads. Without a birth date the label stays and the number is left empty.
    Patient(Slot).Patient_ID_Birthday = "";
    auto w = Open_Page("2025/01/02");
    EXPECT_EQ(w->Page.Age.Caption, "Age: ");
    EXPECT_EQ(w->Page.Date.Caption, "Date: 2025/01/02");
    // Options act at once; the page design commands keep and drop the page.
    w->Check_UseColor->click();
    EXPECT_TRUE(w->Page.Rows[2].Band_Visible);
    ASSERT_TRUE(Keyboard::Focus(w->Text_Numeric));
    w->Text_Numeric->selectAll();
    // In the numbering pattern the 0 stands for the row's number: "(0)" gives "(1)" for row 0 and
    // "(2)" for row 1.
    Type(w->Text_Numeric, "(0)");
    EXPECT_EQ(w->Page.Rows[1].Index.Caption, "(2)");
    QTest::mouseClick(w->Label_SaveDesign, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Root.File("users/3/User_presc_Design.KV0")));
    // The first window is destroyed before the second opens, so what the second shows must come
    // from the saved design file.
    w.reset();
    auto again = Open_Page();
    EXPECT_TRUE(again->Check_UseColor->isChecked());
    EXPECT_EQ(again->Page.Rows[0].Index.Caption, "(1)");
    QTest::mouseClick(again->Label_Delete, Qt::LeftButton);
    // No file of any name may be left in the user's folder once the design is deleted.
    EXPECT_TRUE(QDir(Root.File("users/3")).entryList(QDir::Files).isEmpty());
    QTest::mouseClick(again->Label_ImportDesign, Qt::LeftButton);
    // Saving, deleting and the import that finds nothing are checked together and in order, so a
    // missing or an extra message would show.
    EXPECT_EQ(Script.Titles(), QStringList({"Remember,", "Done,", "Sorry,"}));
    EXPECT_TRUE(Script.Messages[2].Text.contains("There is no saved design as default."));
    EXPECT_TRUE(
        Script.Messages[2].Text.contains("Design the recipe and then click 'Save Current Design'"));
    // Escape asks before closing.
    Read_Box();
    Key(again.get(), Qt::Key_Escape);
    EXPECT_EQ(Boxes, QStringList{"Exit?"});
    EXPECT_FALSE(again->isVisible());
}

// The numbering pasted with a break is what the box shows, on the page and in the saved design.
TEST_F(Print_Windows, A_Pasted_Numbering_Is_Kept_As_The_Box_Shows_It) {
    auto w = Open_Page("2025/01/02");
    ASSERT_TRUE(Keyboard::Focus(w->Text_Numeric));
    w->Text_Numeric->selectAll();
    // The break after the pattern must not reach the page. Kept in the numbering, it would also be
    // written into the saved design.
    QGuiApplication::clipboard()->setText("(0)\r\n");
    Key(w->Text_Numeric, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text_Numeric->text(), "(0)");
    // The box and the page hold the text separately, so both are checked: the box could look right
    // while the page still kept the break.
    EXPECT_EQ(w->Page.Numeric, "(0)");
    EXPECT_EQ(w->Page.Rows[1].Index.Caption, "(2)");
    QTest::mouseClick(w->Label_SaveDesign, Qt::LeftButton);
    w.reset();
    auto again = Open_Page();
    // After saving and opening again the pattern is the same, so the break was not kept in the
    // design file either.
    EXPECT_EQ(again->Page.Numeric, "(0)");
    EXPECT_EQ(again->Page.Rows[0].Index.Caption, "(1)");
}

TEST_F(Print_Windows, Page_And_Font_Dialogs_Check_Their_Numbers) {
    auto w = Open_Page();
    {
        Form_PerscDesign d(w.get());
        // The page is kept in pixels and the dialog shows whole millimetres: 593 x 25.4 / 96 =
        // 156.9 shows as 157, and 665 gives 175.9, shown as 176.
        EXPECT_EQ(d.Text_W->text(), "157");
        EXPECT_EQ(d.Text_H->text(), "176");
        EXPECT_EQ(d.Text_PatientName->text(), "Name: %PatientCompleteName%");
        // An empty box, a number with letters after it, an exponent and plain letters. "21a" must
        // not be read as 21, nor "1e3" as 1000.
        for (const char* bad : {"", "21a", "1e3", "abc"}) {
            d.Text_W->setText(bad);
            Read_Box();
            d.Save();
        }
        // Each bad value raised one message, so four equal texts are expected.
        EXPECT_EQ(Boxes, QStringList(4, "Invalid dimensions value"));
        // A refused Save leaves the page as it was. The width is still exactly 593, not the 593.4
        // that 157 mm would give.
        EXPECT_DOUBLE_EQ(w->Page.Width, 593);
        d.Text_W->setText("100");
        // 150.5 mm with a decimal comma: 150.5 x 96 / 25.4 = 568.82 pixels. The width of 100 mm
        // becomes 377.95, so the page size is no longer a whole number of pixels.
        d.Text_H->setText("150,5");
        d.Text_PatientName->setText("Patient: %PatientCompleteName%");
        d.Check_PatientGender->setChecked(false);
        d.Check_Header->setChecked(false);
        d.Save();
        EXPECT_NEAR(w->Page.Width, 377.95, 0.01);
        EXPECT_NEAR(w->Page.Height, 568.82, 0.01);
        EXPECT_FALSE(w->Page.Gender.Visible);
        EXPECT_FALSE(w->Page.Header.Visible);
        EXPECT_TRUE(w->Page.Name.Caption.startsWith("Patient: "));
    }
    Boxes.clear();
    // The font choice is shared state that the dialog reads when it opens and writes on Apply. It
    // is reset first so that nothing from an earlier choice is left in it.
    Sel_Font& s = Selected_Font();
    s = Sel_Font();
    s.Sel_Font_Name = "No Such Font";
    s.Sel_Font_Size = 12;
    {
        Form_Font f(w.get());
        // A font that is not installed selects no entry, instead of quietly falling on the first
        // one.
        EXPECT_EQ(f.Combo_Font->currentIndex(), -1);
        for (const char* bad : {"", "abc", "1e3", "21a"}) {
            f.Text_FontSize->setText(bad);
            Read_Box();
            f.Apply();
        }
        EXPECT_EQ(Boxes, QStringList(4, "Invalid font size value"));
        // The refused sizes must leave the whole choice alone, the unknown name included.
        EXPECT_EQ(s.Sel_Font_Name, "No Such Font");
        f.Text_FontSize->setText("10,5");
        f.Check_Bold->setChecked(true);
        f.Apply();
    }
    // Sizes are kept as whole numbers: "10,5" is accepted and ends as 10.
    EXPECT_EQ(s.Sel_Font_Size, 10);
    // With no font selected in the list, a successful Apply stores an empty name in place of the
    // unknown one.
    EXPECT_EQ(s.Sel_Font_Name, "");
    EXPECT_TRUE(s.Sel_Font_Bold);
}

TEST(Print_Record, Fields_Read_Back_Or_Are_Skipped) {
    // The name's UTF-8 bytes, three digits each.
    EXPECT_EQ(R::Encode_Name("abc"), "097098099");
    EXPECT_EQ(R::Decode_Name(R::Encode_Name("Drucker Büro Ω")), "Drucker Büro Ω");
    // Four ways to be unreadable: a length that is no multiple of three, a value above 255, a
    // character that is no digit, and byte 195, which starts a two-byte UTF-8 character that never
    // comes.
    for (const char* bad : {"97", "999", "09x", "195"}) EXPECT_EQ(R::Decode_Name(bad), "") << bad;
    R::Printer_Record r;
    r.Printer = "abc";
    r.Paper = 8;
    r.Page_Height = "297";
    r.Page_Width = "210";
    // The fields are printer, paper, landscape, left, top, width, height, rotation, both flips,
    // then page height before page width. Size fields that were not set are written as 100 and the
    // others as 0.
    EXPECT_EQ(R::Build_Record(r), "097098099#8#0#0#0#100#100#0#0#0#297#210");

    const auto full = R::Parse_Record("097098099#10#1#5#6#50#60#2#1#0#1#2");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Printer, "abc");
    EXPECT_EQ(full->Paper, 10);
    EXPECT_EQ(full->Landscape, true);
    EXPECT_EQ(full->Left, "5");
    EXPECT_EQ(full->Height, "60");
    EXPECT_EQ(full->Rotate, 2);
    EXPECT_EQ(full->Flip_H, true);
    EXPECT_EQ(full->Flip_V, false);
    // Each field is read for itself, so one bad value does not spoil its neighbours. Paper "x",
    // rotation 7 and the flips 2 and -1 are left unset, landscape "abc" reads as false, and the
    // width of 3 between them still comes through. The two page sizes may be missing.
    const auto bad = R::Parse_Record("097098099#x#abc#1#2#3#4#7#2#-1");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->Paper);
    EXPECT_EQ(bad->Landscape, false);
    EXPECT_EQ(bad->Width, "3");
    EXPECT_FALSE(bad->Rotate);
    EXPECT_FALSE(bad->Flip_H);
    EXPECT_FALSE(bad->Flip_V);
    EXPECT_FALSE(R::Parse_Record(""));

    // Each row gives height, width, left and top, then the box at fault counted in that same
    // order, or -1 when all are accepted. Sizes must lie in 0 to 100, while the left margin may be
    // negative.
    const struct {
        const char *H, *W, *L, *T;
        int Box;
        const char* Message;
    } checks[] = {{"", "", "", "", -1, ""},
                  {"100", "0", "-5", "12,5", -1, ""},
                  {"abc", "100", "0", "0", 0, "Invalid value in item height"},
                  {"100.5", "100", "0", "0", 0, "Item height must be between 0% and 100%"},
                  {"-1", "100", "0", "0", 0, "Item height must be between 0% and 100%"},
                  {"50", "1e3", "0", "0", 1, "Invalid value in item width"},
                  {"50", "101", "0", "0", 1, "Item width must be between 0% and 100%"},
                  {"50", "50", "21a", "0", 2, "Invalid value in item left"},
                  {"50", "50", "0", "x", 3, "Invalid value in item upper margin"}};
    for (const auto& c : checks) {
        // CheckInput may write into its arguments, so each row is tested on fresh copies.
        QString h = c.H, w = c.W, l = c.L, t = c.T;
        const R::Check_Result result = R::CheckInput(h, w, l, t);
        EXPECT_EQ(result.Box, c.Box) << c.H << c.W << c.L << c.T;
        EXPECT_EQ(result.Message, c.Message);
    }
    QString h, w, l, t;
    R::CheckInput(h, w, l, t);
    // Blank boxes are filled in through the arguments: full size for height and width, 0 for both
    // margins.
    EXPECT_EQ(QStringList({h, w, l, t}), QStringList({"100", "100", "0", "0"}));

    EXPECT_EQ(R::Item_Size(794, 100), 794);
    EXPECT_EQ(R::Item_Size(794, 50), 397);
    // Item sizes are cut down, not rounded: 9 x 50.5 % is 4.545 and gives 4, and 795 x 33.3 % is
    // 264.7 and gives 264.
    EXPECT_EQ(R::Item_Size(9, 50.5), 4);
    EXPECT_EQ(R::Item_Size(795, 33.3), 264);
    // Millimetres are rounded to the nearest pixel: 20 x 96 / 25.4 is 75.6 and gives 76.
    EXPECT_EQ(R::Mm_To_Px(20), 76);
    EXPECT_EQ(R::Px_To_Mm(794), 210);
    EXPECT_EQ(R::Paper_Names().size(), 41);
    // Code to page size and back must give the same code, or a saved paper would change each time
    // it is read and written.
    EXPECT_EQ(R::Paper_Code(R::Paper_Size(28)), 28);
    EXPECT_EQ(R::Paper_Size(9).id(), QPageSize::A4);
}

// Puts a record into the settings, opens the window and compares each control. The second half
// goes the other way, from the controls to the stored text.
TEST_F(Print_Windows, Printer_Window_Applies_What_The_Record_Holds) {
    const QString pdf = R::Encode_Name(R::Pdf_Printer_Name());
    struct Case {
        const char* Name;
        QString Record;
        int Paper;
        bool Landscape;
        QStringList Boxes;  // left, upper, width, height
        int Rotate;
        bool Flip_H, Flip_V;
    };
    // "short" shows that missing fields take their defaults. "uninstalled" shows that a record for
    // a printer that is gone is dropped whole, with none of its margins used. "unusable" shows
    // that bad fields fall back one by one while the good ones beside them are kept.
    const Case cases[] = {
        {"none", "", 8, false, {"0", "0", "100", "100"}, 0, false, false},
        {"full",
         pdf + "#10#1#5#6#50#60#2#1#0#148#210",
         10,
         true,
         {"5", "6", "50", "60"},
         2,
         true,
         false},
        {"short", pdf + "#4#0#7#8", 4, false, {"7", "8", "100", "100"}, 0, false, false},
        {"uninstalled",
         R::Encode_Name("Gone") + "#4#1#7#8#50#50#1#1#1",
         8,
         false,
         {"0", "0", "100", "100"},
         0,
         false,
         false},
        {"unusable", pdf + "#99#abc#1#2#3#4#9#x#1", 8, false, {"1", "2", "3", "4"}, 0, false, true},
        {"garbage", "####", 8, false, {"0", "0", "100", "100"}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the printer and paper of the previous case would still count as the current
        // choice and hide what the record does.
        R::Current() = R::Current_Printer();
        ASSERT_TRUE(R::Set_Value(R::Record_Setting("3"), c.Record));
        Form_Printer w;
        w.Set_Save_Mode();
        EXPECT_EQ(w.Label_Save->text(), "Save and close");
        // On a machine with real printers, a case whose record does not name the PDF file may open
        // on one of them. The name is therefore checked only when the outcome does not depend on
        // the machine.
        if (QPrinterInfo::availablePrinterNames().isEmpty() || c.Record.startsWith(pdf)) {
            EXPECT_EQ(w.Combo_PrintersName->currentText(), R::Pdf_Printer_Name());
        }
        // The expected values are those of the PDF printer. A real printer may propose another
        // paper, so the rest of the case is skipped for it.
        if (w.Combo_PrintersName->currentText() != R::Pdf_Printer_Name()) continue;
        EXPECT_EQ(w.Combo_PaperSize->currentIndex(), c.Paper);
        EXPECT_EQ(w.Option_Landscape->isChecked(), c.Landscape);
        EXPECT_EQ(QStringList({w.Text_ItemL->text(), w.Text_ItemT->text(), w.Text_ItemW->text(),
                               w.Text_ItemH->text()}),
                  c.Boxes);
        EXPECT_EQ(w.Combo_ItemRotate->currentIndex(), c.Rotate);
        EXPECT_EQ(w.Check_FlipH->isChecked(), c.Flip_H);
        EXPECT_EQ(w.Check_FlipV->isChecked(), c.Flip_V);
        // The list index is one below the paper code, hence the + 1. The width shown is that of
        // the upright sheet, also in the case with landscape chosen.
        const QSizeF mm = R::Paper_Size(c.Paper + 1).size(QPageSize::Millimeter);
        EXPECT_EQ(w.Text_PaperWidth->text(), QString::number(qRound(mm.width())));
    }

    // "Save and close": a bad box keeps the window open with the focus in it.
    R::Current() = R::Current_Printer();
    Form_Printer w;
    w.Set_Save_Mode();
    Choose_Pdf(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Text_ItemH->setText("abc");
    Read_Box();
    QTest::mouseClick(w.Label_Save, Qt::LeftButton);
    EXPECT_EQ(Boxes, QStringList{"Invalid value in item height"});
    EXPECT_TRUE(w.isVisible());
    // The focus goes to the box that was refused, so the user can correct it straight away.
    EXPECT_EQ(w.focusWidget(), w.Text_ItemH);
    // An empty box is accepted and saved as 100, as the record below shows.
    w.Text_ItemH->setText("");
    w.Combo_PaperSize->setCurrentIndex(27);
    EXPECT_EQ(R::Current().Paper_Code, 28);
    QTest::mouseClick(w.Label_Save, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Script.Titles(), QStringList{"Done,"});
    // The record keeps the list index 27, not the code 28, and the page height of 229 before the
    // width of 162.
    EXPECT_EQ(R::Get_Value(R::Record_Setting("3")), pdf + "#27#0#0#0#100#100#0#0#0#229#162");
    Form_Printer removed;
    Read_Box();
    QTest::mouseClick(removed.Label_RemovePrinter, Qt::LeftButton);
    EXPECT_EQ(Boxes.last(), "Settings removed");
    // Removing leaves the setting empty, which is the "none" case of the table above.
    EXPECT_EQ(R::Get_Value(R::Record_Setting("3")), "");
}

// The green print button shows its caption beside its printer in both directions, as far from
// it as in English: on the printer's left in Arabic.
TEST_F(Print_Windows, The_Print_Button_Keeps_Its_Caption_Beside_Its_Picture) {
    // The columns of the caption (white on green) and of the printer (near black).
    const auto spans = [](QPushButton* button) {
        const QImage shot = button->grab().toImage();
        int text_left = -1, text_right = -1, icon_left = -1, icon_right = -1;
        // Columns are walked from left to right, so the first hit gives a span's left edge and the
        // last its right edge. A value of -1 means that nothing was found.
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                    if (text_left < 0) text_left = x;
                    text_right = x;
                } else if (c.red() < 60 && c.green() < 60 && c.blue() < 60) {
                    if (icon_left < 0) icon_left = x;
                    icon_right = x;
                }
            }
        return std::array<int, 4>{text_left, text_right, icon_left, icon_right};
    };
    auto english = Open_Page();
    const auto en = spans(english->Label_PrintNow);
    // The English window is closed before the language changes, so the second one is built
    // entirely in Arabic.
    english.reset();
    Use_Language({});
    auto arabic = Open_Page();
    const auto ar = spans(arabic->Label_PrintNow);
    // Checked before the gaps are worked out: with a -1 in them the subtraction would still give a
    // number, but a meaningless one.
    for (int v : en) ASSERT_GE(v, 0) << "the English button shows no caption or no printer";
    for (int v : ar) ASSERT_GE(v, 0) << "the Arabic button shows no caption or no printer";
    const int en_gap = en[0] - en[3];  // caption right of the printer
    const int ar_gap = ar[2] - ar[1];  // caption left of the printer
    EXPECT_GT(en_gap, 0);
    EXPECT_GT(ar_gap, 0);
    // Three pixels of play allow for the different side bearings of Latin and Arabic letters.
    EXPECT_NEAR(ar_gap, en_gap, 3)
        << "caption " << ar[0] << "-" << ar[1] << ", printer " << ar[2] << "-" << ar[3];
}

TEST_F(Print_Windows, Windows_Right_To_Left) {
    // The shipped Arabic vocabulary.
    Use_Language({});
    auto page = Open_Page();
    EXPECT_EQ(page->Label_PrintNow->text(), "طباعة الآن");
    EXPECT_EQ(page->Label_PrintNow->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(page->Page.Name.Caption.startsWith("الاسم:"));
    // The gender as the page writes it: the stored word in Arabic.
    EXPECT_TRUE(page->Page.Gender.Caption == "الجنس: ذكر" ||
                page->Page.Gender.Caption == "الجنس: أنثى")
        << page->Page.Gender.Caption.toStdString();
    // The page keeps its design: the panel stays on the right.
    EXPECT_GT(page->Picture1->x(), page->Picture_Frame->x());
    Save_Screenshot(page.get(), "presc_page_window_rtl");
    Form_Printer printer;
    EXPECT_EQ(printer.Label_Save->text(), "معاينة وطباعة");
    // The PDF printer shows in Arabic and is kept by its own name.
    Choose_Pdf(printer);
    // The entry shows the translation while the stored name stays the same in every language.
    // Otherwise a record saved in one language would not be found in another.
    EXPECT_EQ(printer.Combo_PrintersName->currentText(), "ملف PDF");
    EXPECT_EQ(R::Current().Name, R::Pdf_Printer_Name());
    printer.show();
    Save_Screenshot(&printer, "presc_printer_window_rtl");
    // The preview takes a ready canvas, so an empty A4 sheet is enough to show its window without
    // a print.
    QImage canvas(794, 1123, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    Form_PrinterPrev preview(&printer, canvas);
    preview.show();
    EXPECT_EQ(preview.Label_Print->text(), "بدء الطباعة");
    Save_Screenshot(&preview, "presc_preview_rtl");
}

namespace {

// A CUPS server of the test's own: its configuration, spool and a queue whose backend
// copies each job into the folder, on a free port of 127.0.0.1.
class Private_Cupsd {
  public:
    // An empty text after construction means the server is up and the queue exists. Otherwise it
    // says why this machine cannot run the test, which is then skipped rather than failed. Server
    // and Output may still be empty in that case.
    QString Skip_Reason;
    QString Server;
    QString Output;

    Private_Cupsd() {
        const QString cupsd = "/usr/sbin/cupsd";
        if (!QFile::exists(cupsd) || QStandardPaths_Find("lpadmin").isEmpty()) {
            Skip_Reason = "cupsd or lpadmin is not installed";
            return;
        }
        const QString d = Dir.path();
        for (const char* sub :
             {"spool", "cache", "state", "log", "out", "bin/backend", "bin/daemon"})
            QDir().mkpath(d + "/" + sub);
        // ServerBin in the configuration below points at this private folder, so the scheduler
        // looks for its helper program here and not in the system's folder.
        QFile::link("/usr/lib/cups/daemon/cups-exec", d + "/bin/daemon/cups-exec");
        const QString backend = d + "/bin/backend/vostrika";
        // Called without arguments the script answers device discovery with one line. For a job it
        // takes the target file from the device address, and the data from the sixth argument or,
        // without one, from its input. It writes under another name and renames at the end, so a
        // test waiting for the file finds it complete.
        Write(backend,
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'file vostrika \"Unknown\" \"Test queue\"'; exit 0; fi\n"
              "out=\"${DEVICE_URI#vostrika:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
              "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const int port = Free_Port();
        if (port <= 0) {
            Skip_Reason = "no free port on 127.0.0.1";
            return;
        }
        Server = QString("127.0.0.1:%1").arg(port);
        // The server listens on the loopback address alone. Its policy lets the ordinary user
        // running the test add a queue without a password prompt, which would block the test.
        Write(d + "/cupsd.conf", QString("Listen %1\nBrowsing No\nDefaultAuthType None\n"
                                         "WebInterface No\nLogLevel warn\n"
                                         "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                         "<Policy default>\n<Limit All>\nOrder allow,deny\n"
                                         "Allow all\n</Limit>\n</Policy>\n")
                                     .arg(Server));
        // One call to arg fills every %1, so spool, cache, state and logs all go into the
        // temporary folder and the system's own print service is left alone.
        Write(d + "/cups-files.conf",
              QString("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                      "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                      "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                      "Sandboxing Relaxed\n")
                  .arg(d));
        Daemon.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps the daemon in the foreground, so this QProcess stays its parent and can see it
        // end and stop it.
        Daemon.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!Daemon.waitForStarted(5000)) {
            Skip_Reason = "cupsd could not be started";
            return;
        }
        const bool up = QTest::qWaitFor(
            [&] {
                // A daemon that has already ended also finishes the wait, instead of using up the
                // ten seconds. The check after the wait tells the two outcomes apart.
                if (Daemon.state() != QProcess::Running) return true;
                QProcess lpstat;
                lpstat.start("lpstat", {"-h", Server, "-r"});
                lpstat.waitForFinished(5000);
                return lpstat.readAllStandardOutput().contains("scheduler is running");
            },
            10000);
        if (!up || Daemon.state() != QProcess::Running) {
            Skip_Reason =
                "cupsd did not run here: " + QString::fromLocal8Bit(Daemon.readAll()).trimmed();
            return;
        }
        Output = d + "/out/job.pdf";
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        // The scheme in "vostrika:" picks the backend of that name and the rest is the file it
        // writes. -E after the queue's name enables it and lets it accept jobs.
        admin.start("lpadmin",
                    {"-h", Server, "-p", "Vostrika_Test", "-E", "-v", "vostrika:" + Output});
        if (!admin.waitForFinished(15000) || admin.exitCode() != 0)
            Skip_Reason =
                "the test queue could not be added: " + QString::fromLocal8Bit(admin.readAll());
    }
    // The daemon is asked to end and is killed if it does not within five seconds. The last wait
    // collects it before its folder is removed.
    ~Private_Cupsd() {
        if (Daemon.state() == QProcess::Running) {
            Daemon.terminate();
            if (!Daemon.waitForFinished(5000)) Daemon.kill();
            Daemon.waitForFinished(2000);
        }
    }

  private:
    static int Free_Port() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0) return -1;
        // Zeroed, so the port is 0, which asks the system to pick a free one. getsockname then
        // tells which it was, and the socket is closed so that cupsd can take the port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = -1;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    // Looks into fixed folders because the sbin ones are often not in an ordinary user's PATH. An
    // empty result means not found.
    static QString QStandardPaths_Find(const QString& name) {
        for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
            if (QFile::exists(QString(dir) + name)) return QString(dir) + name;
        return QString();
    }
    static void Write(const QString& path, const QString& text) {
        // The file is flushed and closed when f goes out of scope, so it is complete before the
        // daemon reads it.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    // Members are destroyed in reverse order: the process object goes first and the folder it used
    // after it.
    QTemporaryDir Dir;
    QProcess Daemon;
};

}  // namespace

// The test runs twice. The outer run starts this same program with a marker in its environment and
// a filter for this test, and passes on its result. The inner run finds the marker and does the
// work.
TEST(Print_Cups, A_Private_Cupsd_Lists_The_Queue_And_Prints_The_Page) {
    if (qEnvironmentVariableIsEmpty("VOSTRIKA_CUPS_CHILD")) {
        // The print service is asked once per process: a fresh one talks to the test's server.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VOSTRIKA_CUPS_CHILD", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=Print_Cups.A_Private_Cupsd_Lists_The_Queue_And_Prints_The_Page"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        // The inner run may end well although it skipped, so its output is searched and the skip
        // passed on with its reason.
        if (out.contains("[  SKIPPED ]")) GTEST_SKIP() << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        return;
    }
    Private_Cupsd cups;
    if (!cups.Skip_Reason.isEmpty()) GTEST_SKIP() << cups.Skip_Reason.toStdString();
    // This must come before the first question about printers, as the answer is kept for the rest
    // of the process.
    qputenv("CUPS_SERVER", cups.Server.toUtf8());
    const QStringList names = R::Printer_Names();
    ASSERT_TRUE(names.contains("Vostrika_Test")) << names.join(", ").toStdString();
    // The PDF file is listed after the real printers.
    EXPECT_EQ(names.last(), R::Pdf_Printer_Name());
    QImage canvas(794, 1123, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (int y = 500; y < 540; ++y)
        for (int x = 300; x < 340; ++x) canvas.setPixelColor(x, y, Qt::red);
    QPrinter printer(QPrinterInfo::printerInfo("Vostrika_Test"), QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the canvas covers the whole sheet, so a canvas pixel lands on the same pixel
    // of the 96 dpi picture. The block from (300, 500) to (339, 539) is therefore found at (320,
    // 520).
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    ASSERT_TRUE(R::Print_Canvas(printer, canvas));
    // The print call returns once the job is handed over, and the backend writes it later, so the
    // file has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cups.Output); }, 20000));
    const QImage page = Pdf_Page(cups.Output);
    ASSERT_EQ(page.size(), QSize(794, 1123));
    EXPECT_TRUE(Reddish(page.pixelColor(320, 520)));
    EXPECT_TRUE(Whitish(page.pixelColor(100, 100)));

    // The queue chosen and saved in the printer settings, then taken away while the printer
    // window is open: the print says so, and the next opening falls back to a printer that
    // is there.
    Temp_Data_Root root;
    // This test does not use the fixture, so it makes its own script and, on the line above, its
    // own data root.
    Modal_Script script;
    State().User.PIN = "3";
    R::Current() = R::Current_Printer();
    {
        Form_Printer settings;
        settings.Set_Save_Mode();
        settings.Combo_PrintersName->setCurrentIndex(
            settings.Combo_PrintersName->findText("Vostrika_Test"));
        ASSERT_EQ(R::Current().Name, "Vostrika_Test");
        // The window goes out of scope after saving, so the next one has to take the queue from
        // the stored record or the current choice.
        ASSERT_TRUE(settings.Save_Record());
    }
    const QString file = root.File("tmp/Presc.bmp");
    QDir().mkpath(root.File("tmp"));
    ASSERT_TRUE(Marked_Page().save(file, "BMP"));
    Form_Printer window;
    window.Label_FN->setText(file);
    ASSERT_EQ(window.Combo_PrintersName->currentText(), "Vostrika_Test");
    QProcess remove;
    // The queue is taken away while the window still shows it as chosen, which is the state the
    // print must cope with.
    remove.start("lpadmin", {"-h", cups.Server, "-x", "Vostrika_Test"});
    ASSERT_TRUE(remove.waitForFinished(15000));
    ASSERT_EQ(remove.exitCode(), 0);
    QStringList said;
    script.Then("Form_PrinterPrev", [&script, &said](QWidget* v) {
        auto* preview = static_cast<Form_PrinterPrev*>(v);
        // Queued just before the click that raises the message. accept() closes the box and hands
        // control back to the preview.
        script.Then("QMessageBox", [&said](QWidget* m) {
            said << static_cast<QMessageBox*>(m)->text();
            static_cast<QMessageBox*>(m)->accept();
        });
        QTest::mouseClick(preview->Label_Print, Qt::LeftButton);
        EXPECT_TRUE(preview->isVisible());
        // The preview stayed open after the message, so it is closed here. Without this the click
        // on the printer window would not return.
        preview->reject();
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.Label_Save, Qt::LeftButton);
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(said, QStringList{"The printer could not be found: Vostrika_Test"});
    EXPECT_FALSE(R::Print_Done());
    Form_Printer next;
    EXPECT_NE(next.Combo_PrintersName->currentText(), "Vostrika_Test");
    EXPECT_TRUE(R::Printer_Listed(next.Combo_PrintersName->currentText()));
    EXPECT_EQ(R::Current().Name, next.Combo_PrintersName->currentText());
    // The server ends with this test, so the variable must not go on pointing at it.
    qunsetenv("CUPS_SERVER");
}

TEST_F(Print_Windows, Element_Menus_Edit_Fonts_Templates_And_Pictures) {
    auto w = Open_Page();
    P::Presc_Page& page = w->Page;
    // A press at the point picks the element and opens its menu. All four menus are hidden because
    // which one opened depends on the element, and the commands are then triggered by name.
    auto right_click = [&w](const QPointF& at) {
        Mouse(w->Picture_Persc, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        for (QMenu* m : {w->MNU_Fast, w->MNU_FastP, w->MNU_FastImage, w->MNU_FastPersc}) m->hide();
    };
    // "Font.." on line 0's name restyles the name and its number label.
    right_click(Centre(page.Rows[0].Name));
    Script.Then("Form_Font", [](QWidget* d) {
        auto* f = static_cast<Form_Font*>(d);
        EXPECT_EQ(f->Text_FontSize->text(), "12");
        f->Text_FontSize->setText("16");
        f->Check_Italic->setChecked(true);
        f->Apply();
    });
    w->MNU_Fast->findChild<QAction*>("MNU_MedFontColor")->trigger();
    EXPECT_DOUBLE_EQ(page.Rows[0].Name.Font_Size, 16);
    // The number label follows the name's font, although only the name was clicked.
    EXPECT_TRUE(page.Rows[0].Index.Italic);
    EXPECT_DOUBLE_EQ(page.Rows[1].Note.Top, Bottom_Of(page.Rows[1].Name) + 8);
    // "Edit..." shows the template and keeps what is typed, filled on the page.
    right_click(Centre(page.Age));
    Script.Then("QInputDialog", [](QWidget* d) {
        auto* input = static_cast<QInputDialog*>(d);
        EXPECT_EQ(input->textValue(), "Age: %PatientAge%");
        input->setTextValue("Years: %PatientAge%");
        input->accept();
    });
    w->MNU_FastP->findChild<QAction*>("MNU_FastPEdit")->trigger();
    // Tag keeps the template with its code and Caption the filled text. Editing the caption alone
    // would lose the link to the patient's age.
    EXPECT_EQ(page.Age.Tag, "Years: %PatientAge%");
    EXPECT_EQ(page.Age.Caption, "Years: 30");
    // A double click with a file that is no picture changes nothing.
    const QString header(page.Header.Path);
    Root.Put("notes.txt", "no picture");
    Script.Then("QFileDialog",
                [this](QWidget* d) { Accept_File_Dialog(d, Root.File("notes.txt")); });
    // Queued after the file dialog's handler, because the message comes once the chosen file has
    // been tried.
    Read_Box();
    const QPointF at(page.Header.Left + 5, page.Header.Top + 5);
    Mouse(w->Picture_Persc, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("The file is not a picture:"));
    EXPECT_EQ(page.Header.Path, header);
    EXPECT_EQ(page.Header.Image, page.Header.Default);
    // Save as image writes a bitmap whatever the name says.
    const QString saved = Root.File("page.jpg");
    Save_File_As(saved);
    Key(w.get(), Qt::Key_S, Qt::ControlModifier);
    // "BM" are the first two bytes of a bitmap file. The name ending in .jpg must not change the
    // format.
    EXPECT_EQ(Root.Get("page.jpg").left(2), "BM");
    EXPECT_EQ(QImage(saved).size(), QSize(593, 665));
}

TEST_F(Print_Windows, Settings_Hub_Opens_The_Printer_Window_To_Save) {
    ASSERT_TRUE(bool(Launchers().Form_Printer));
    // The hub opens the same window in save mode. There is no page to print, so the file label is
    // empty and the button saves instead of opening the preview.
    Script.Then("Form_Printer", [](QWidget* d) {
        auto* w = static_cast<Form_Printer*>(d);
        EXPECT_EQ(w->Label_Save->text(), "Save and close");
        EXPECT_EQ(w->Label_FN->text(), "");
        Key(w, Qt::Key_Escape);
    });
    Launchers().Form_Printer();
    EXPECT_EQ(Script.Pending(), 0);
}

// Compares two prints that differ in their pictures alone. This finds a picture lying over a text
// without knowing either one's colours.
TEST_F(Print_Windows, The_Printed_Page_Keeps_Its_Texts_Clear_And_The_Doctor_Readable) {
    // The demo prescription as printed, and again with the page's four pictures turned off:
    // where the two differ, a picture has ink.
    auto with = Open_Page("2024/06/03", Demo_Lines());
    ASSERT_EQ(with->Page.Rows.size(), 5u);
    Print_To(*with, Root.File("with.pdf"));
    auto without = Open_Page("2024/06/03", Demo_Lines());
    {
        Form_PerscDesign d(without.get());
        // The four pictures are switched off through the design dialog, as a user would do it, so
        // the rest of the layout comes from the same code.
        for (QCheckBox* c : {d.Check_Header, d.Check_Rx, d.Check_End, d.Check_Bottom})
            c->setChecked(false);
        d.Save();
    }
    Print_To(*without, Root.File("without.pdf"));
    const QImage a = Pdf_Page(Root.File("with.pdf")), b = Pdf_Page(Root.File("without.pdf"));
    ASSERT_EQ(a.size(), QSize(794, 1123));
    ASSERT_EQ(b.size(), a.size());
    Save_Screenshot_Image(a, "presc_printed_page");

    const P::Presc_Page& page = with->Page;
    // The page is printed at the sheet's corner in its own size, so the boxes measured in the
    // window can be used on the 96 dpi picture as they are.
    std::vector<std::pair<QString, QRect>> texts{{"doctor", Box_Of(page.DrName)}};
    for (size_t i = 0; i < page.Rows.size(); ++i) {
        const P::Page_Row& r = page.Rows[i];
        for (const P::Page_Text* t : {&r.Index, &r.Name, &r.Dose, &r.Note, &r.Patient_Note})
            if (!t->Caption.isEmpty())
                texts.push_back({QString("%1 of row %2").arg(t->Name).arg(i), Box_Of(*t)});
    }
    for (const auto& [name, box] : texts) {
        int covered = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = std::max(0, box.left()); x <= box.right(); ++x)
                if (Distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 24) ++covered;
        // Not one pixel may differ inside a text's box. Small changes from compression stay below
        // the limit of 24.
        EXPECT_EQ(covered, 0) << name.toStdString() << " is covered by a picture";
    }
    // Each picture printed where it stands.
    for (const P::Page_Picture* p : {&page.Header, &page.Rx, &page.Line, &page.Bottom}) {
        // A picture may reach past the page's edge, where it is cut. The box is limited to the 593
        // x 665 page so that the count covers what can be printed.
        const QRect drawn =
            QRect(QPoint(int(p->Left), int(p->Top)), p->Image.size()) & QRect(0, 0, 593, 665);
        int ink = 0;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            for (int x = drawn.left(); x <= drawn.right(); ++x)
                if (Distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 24) ++ink;
        EXPECT_GT(ink, 20) << p->Name.toStdString();
    }

    // The doctor's line against what stands behind it: the commonest colour of its box.
    const QRect doctor = Box_Of(page.DrName);
    // Counts each colour in the line's box. Letters are thin, so the commonest colour is taken as
    // the one behind them.
    QHash<QRgb, int> count;
    for (int y = doctor.top(); y <= doctor.bottom(); ++y)
        for (int x = doctor.left(); x <= doctor.right(); ++x) ++count[a.pixel(x, y)];
    // The value 0 is transparent black, which this opaque image does not hold. Its count is 0, so
    // the first colour met replaces it.
    QRgb back = 0;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > count.value(back)) back = it.key();
    // The best pixel is taken, not the average: the soft edges of the letters blend into what is
    // behind them and would pull the figure down.
    double best = 1;
    for (int y = doctor.top(); y <= doctor.bottom(); ++y)
        for (int x = doctor.left(); x <= doctor.right(); ++x)
            best = std::max(best, Contrast(a.pixelColor(x, y), QColor(back)));
    // 4.5 is the contrast the web's accessibility rules ask for in text of normal size.
    EXPECT_GE(best, 4.5) << "behind: " << QColor(back).name().toStdString();
}

TEST_F(Print_Windows, A_Long_Name_Prints_Inside_The_Page_And_Off_The_Logo) {
    // The logo a red block, so its printed box is known.
    State().Picture_Theme = "logo";
    QDir().mkpath(Root.File("theme/logo"));
    QImage logo(72, 97, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(Root.File("theme/logo/presc_def_header.png")));
    Install_Shipped(Root, "lng");
    Class_Patient_Info* p = Module_Profile::Patient(Slot);
    // Sets the type, prints and measures in one go, so the English, the 60-character Arabic and
    // the 200-character name all pass the same checks.
    const auto print = [&](const QString& shot) {
        auto w = Open_Page();
        // The name in pure blue, as the user may design it: its ink is told apart.
        w->Page.Name.Color = 0xFF0000;
        const bool rtl = Module_LNG::LNG_Right_To_Left();
        // Makes sure the case tests the direction it is meant for: the caption as a whole must
        // read the way the language does.
        EXPECT_EQ(w->Page.Name.Caption.isRightToLeft(), rtl);
        // In larger type, which a 60-character name does not fit as it stands.
        if (!rtl) w->Page.Name.Font_Size = 12;
        w->update();
        Save_Screenshot(w.get(), shot + "_window");
        const QString pdf = Root.File(shot + ".pdf");
        Print_To(*w, pdf);
        const QImage printed = Pdf_Page(pdf);
        ASSERT_EQ(printed.size(), QSize(794, 1123));
        Save_Screenshot_Image(printed, shot);
        // Above the Rx picture: the patient block and the logo.
        const QImage top = printed.copy(0, 0, 794, int(w->Page.Rx.Top));
        // The page's colour values carry red in the lowest byte, so the 0xFF0000 set above prints
        // as blue. Name and logo can then be told apart by colour.
        const QRect red = Ink_Of(top, Qt::red), blue = Ink_Of(top, Qt::blue);
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(blue.isEmpty());
        // The logo must stand in its usual place at 504, so the name made room for it and not the
        // other way round.
        EXPECT_LE(std::abs(red.left() - 504), 1);
        EXPECT_FALSE(blue.intersects(red)) << red.left() << " " << blue.right();
        // The name may not come within 8 pixels of the right edge of the 593-pixel page. The
        // limits on the left and above allow one pixel for soft edges.
        EXPECT_LT(blue.right(), 593 - 8);
        EXPECT_GE(blue.left(), 24 - 1);
        EXPECT_GE(blue.top(), 16 - 1);
        // Not on the gender line below it.
        EXPECT_LE(blue.bottom(), int(w->Page.Gender.Top));
        // Its ink runs most of the way to the logo: the whole name, not a few letters.
        EXPECT_GT(blue.width(), 300);
    };
    p->Patient_ID_First_Name = Long_Names::Sixty[0];
    p->Patient_ID_Father_Name = Long_Names::Sixty[1];
    p->Patient_ID_Sur_Name = Long_Names::Sixty[2];
    // The ASSERTs in the helper leave only the helper. This wrapper stops the test as well when
    // one of them fails.
    ASSERT_NO_FATAL_FAILURE(print("presc_printed_long_name_en"));

    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    // The label in Arabic too, so the line reads right to left.
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary(
        "$" + Module_Base64::Base64_Encode("Name:", false) + "#" +
        Module_Base64::Base64_Encode(QString::fromUtf8("الاسم:"), false)));
    // The whole name now stands in the first name, so its length is exactly that of the text under
    // test.
    p->Patient_ID_Father_Name = QString();
    p->Patient_ID_Sur_Name = QString();
    for (const QString& name : {Long_Names::Sixty_Name(), Long_Names::Two_Hundred()}) {
        p->Patient_ID_First_Name = name;
        ASSERT_NO_FATAL_FAILURE(
            print(name.size() == 60 ? "presc_printed_long_name_rtl" : "presc_printed_200_rtl"));
    }
    // The vocabulary is shared by the process, so English is loaded again before the captions
    // below are compared.
    Module_LNG::LNG_Load("en");

    // A name that holds a code shows as typed, also when filled from the page layout's template.
    p->Patient_ID_First_Name = "%PatientFirstName%";
    auto w = Open_Page();
    // The label's template is filled once and the filled-in value is not searched again. Otherwise
    // this name would be replaced by itself or by nothing.
    EXPECT_EQ(w->Page.Name.Caption, "Name: %PatientFirstName%");
    w->SetTagToCaption();
    EXPECT_EQ(w->Page.Name.Caption, "Name: %PatientFirstName%");
}

TEST_F(Print_Windows, Pictures_Of_Other_Shapes_Print_With_Their_Own_Proportions) {
    // A theme whose page pictures have other shapes than their places: each a block of one
    // colour, so the printed block is the drawn box.
    const struct {
        const char* Name;
        QColor Colour;
        QSize Source;
    } pictures[] = {{"presc_def_header", QColor(255, 0, 0), {800, 140}},
                    {"presc_def_rx", QColor(0, 255, 0), {120, 120}},
                    {"presc_def_line", QColor(255, 0, 255), {400, 8}},
                    {"presc_def_bottom", QColor(0, 0, 255), {800, 100}}};
    State().Picture_Theme = "blocks";
    QDir().mkpath(Root.File("theme/blocks"));
    for (const auto& p : pictures) {
        QImage block(p.Source, QImage::Format_RGB32);
        block.fill(p.Colour);
        ASSERT_TRUE(block.save(Root.File(QString("theme/blocks/") + p.Name + ".png")));
    }
    auto w = Open_Page();
    Print_To(*w, Root.File("blocks.pdf"));
    const QImage printed = Pdf_Page(Root.File("blocks.pdf"));
    ASSERT_EQ(printed.size(), QSize(794, 1123));
    Save_Screenshot_Image(printed, "presc_printed_page_other_shapes");
    const P::Presc_Page& page = w->Page;
    // In the same order as the table of pictures, as the loop takes both by one index.
    const P::Page_Picture* placed[] = {&page.Header, &page.Rx, &page.Line, &page.Bottom};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pictures[i].Name);
        // Each block has its own pure colour, so its printed box is found even where pictures
        // stand close together.
        const QRect ink = Ink_Of(printed, pictures[i].Colour);
        ASSERT_FALSE(ink.isEmpty());
        // The page cuts what lies left of it: the drawn box starts at the picture's left.
        const int left = ink.left() == 0 ? int(placed[i]->Left) : ink.left();
        EXPECT_LT(std::abs(left - placed[i]->Left), 1.0);
        EXPECT_LT(std::abs(ink.top() - placed[i]->Top), 1.0);
        // right() is the last column inside the box, hence the + 1: columns 10 to 19 are 10 wide.
        const double width = ink.right() + 1 - left, height = ink.height();
        const QSize source = pictures[i].Source;

        // The printed shape must match the source's within a pixel. The header's 800 x 140 gives a
        // height of 14 for a width of 80.
        EXPECT_LE(std::abs(height - width * source.height() / source.width()), 1.0)
            << width << " x " << height;
        // No block lies on a medication line.
        for (const P::Page_Row& r : page.Rows)
            for (const P::Page_Text* t : {&r.Index, &r.Name, &r.Dose, &r.Note, &r.Patient_Note})
                EXPECT_FALSE(ink.intersects(Box_Of(*t))) << t->Name.toStdString();
    }
}

namespace {

// Notes the pointer each time a window of the program is shown.
class Cursor_At_Show : public QObject {
  public:
    // One entry per window shown, written as class name, colon and "hourglass" or "arrow".
    QStringList Seen;

  protected:
    // Installed on the application, it sees the events of every object. Show events of child
    // widgets and of windows that are not the program's are left out. It returns false, so each
    // event goes on to its receiver unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() &&
            QString(watched->metaObject()->className()).startsWith("Form_")) {
            // Null when no override is set, which counts as the arrow.
            const QCursor* c = QApplication::overrideCursor();
            Seen << QString(watched->metaObject()->className()) + ":" +
                        (c && c->shape() == Qt::WaitCursor ? "hourglass" : "arrow");
        }
        return false;
    }
};

}  // namespace

TEST_F(Print_Windows, One_Paper_Is_Shown_And_Printed_And_Kept_Across_A_Restart) {
    auto paper_in = [](const QString& pdf) { return Pdf_Page(pdf).size(); };
    // Opens the printer window the way the settings do, lets the caller change it and saves. The
    // change is made after the PDF printer is chosen, so choosing the printer cannot overwrite it.
    auto settings = [this](std::function<void(Form_Printer&)> change) {
        Script.Then("Form_Printer", [change](QWidget* p) {
            auto* w = static_cast<Form_Printer*>(p);
            w->Combo_PrintersName->setCurrentIndex(
                w->Combo_PrintersName->findText(R::Pdf_Printer_Name()));
            change(*w);
            QTest::mouseClick(w->Label_Save, Qt::LeftButton);
        });
        Launchers().Form_Printer();
        EXPECT_EQ(Script.Pending(), 0);
    };
    Cursor_At_Show shows;
    // In place before the first window opens, and taken off before shows goes out of scope.
    qApp->installEventFilter(&shows);

    // A print first, then the printer settings: both propose A4 for "PDF file".
    QStringList proposed;
    auto page = Open_Page();
    Print_To(*page, Root.File("first.pdf"),
             [&proposed](Form_Printer* w) { proposed << w->Combo_PaperSize->currentText(); });
    EXPECT_EQ(paper_in(Root.File("first.pdf")), QSize(794, 1123));
    // Only a new margin is saved: the paper stays.
    settings([&proposed](Form_Printer& w) {
        proposed << w.Combo_PaperSize->currentText();
        w.Text_ItemL->setText("12");
    });
    EXPECT_EQ(proposed, QStringList(2, "A4, 210 x 297 mm"));
    // Paper index 8, upright, left margin 12. Saving the margin must write the proposed paper
    // along with it.
    EXPECT_TRUE(R::Get_Value(R::Record_Setting("3"))
                    .startsWith(R::Encode_Name(R::Pdf_Printer_Name()) + "#8#0#12#"));

    // A new start of the program: the saved paper and margin are proposed and printed.
    R::Current() = R::Current_Printer();
    proposed.clear();
    // The new window is made before the old one is released, so for a moment both exist.
    page = Open_Page();
    Print_To(*page, Root.File("second.pdf"), [&proposed](Form_Printer* w) {
        proposed << w->Combo_PaperSize->currentText() + " " + w->Text_ItemL->text();
    });
    // Paper and margin come from the stored record here, since the current choice was cleared just
    // before.
    EXPECT_EQ(proposed, QStringList{"A4, 210 x 297 mm 12"});
    const QImage second = Pdf_Page(Root.File("second.pdf"));
    ASSERT_EQ(second.size(), QSize(794, 1123));
    // The page image starts 12 mm (45 pixels) in: the first name's ink moved with it.
    int ink_at_margin = 0;
    // The same box as for an unmoved page, x 80 to 199, shifted by the margin: 12 x 96 / 25.4 =
    // 45.4, which rounds to 45.
    for (int y = 128; y < 150; ++y)
        for (int x = 80 + 45; x < 200 + 45; ++x)
            if (!Whitish(second.pixelColor(x, y))) ++ink_at_margin;
    EXPECT_GT(ink_at_margin, 20);

    // Letter chosen and saved in the settings is what the next run prints.
    settings([](Form_Printer& w) { w.Combo_PaperSize->setCurrentIndex(0); });
    R::Current() = R::Current_Printer();
    page = Open_Page();
    Print_To(*page, Root.File("third.pdf"),
             [&proposed](Form_Printer* w) { proposed << w->Combo_PaperSize->currentText(); });
    EXPECT_EQ(proposed.last(), "Letter, 8 1/2 x 11 in.");
    // Letter is 8.5 x 11 inches, so 816 x 1056 pixels at 96 dpi. An A4 sheet here would mean that
    // the saved choice reached the list but not the print.
    EXPECT_EQ(paper_in(Root.File("third.pdf")), QSize(816, 1056));

    // Three prints: while each was being printed only the page image was in tmp/, and
    // nothing is left once it is done.
    EXPECT_EQ(Tmp_While_Printing, QStringList(3, "Presc.bmp"));
    EXPECT_EQ(Tmp_Files(), QStringList());
    // The page and printer windows came up under the hourglass, and none is left.
    qApp->removeEventFilter(&shows);
    EXPECT_TRUE(shows.Seen.contains("Form_Presc_Print:hourglass"))
        << shows.Seen.join(" ").toStdString();
    EXPECT_TRUE(shows.Seen.contains("Form_Printer:hourglass"))
        << shows.Seen.join(" ").toStdString();
    // A window shown more than once is noted each time, so the entries found above do not rule out
    // a later arrow. These two checks do.
    EXPECT_FALSE(shows.Seen.contains("Form_Presc_Print:arrow"));
    EXPECT_FALSE(shows.Seen.contains("Form_Printer:arrow"));
    // Each hourglass set must also be taken off again. One left over would keep the wait pointer
    // for the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Print_Windows, An_Unknown_Paper_Or_A_Printer_Gone_Falls_Back_Or_Says_So) {
    // A paper code the list and the print service do not know: the printer's own paper.
    R::Current().Name = R::Pdf_Printer_Name();
    R::Current().Chosen = true;
    // A code from outside the list, marked as chosen, must not leave the paper list without a
    // selection.
    R::Current().Paper_Code = 999;
    {
        Form_Printer w;
        EXPECT_EQ(w.Combo_PaperSize->currentIndex(), 8);
        EXPECT_EQ(w.Text_PaperWidth->text(), "210");
        // Opening the window also corrects the shared choice. Index 8 is code 9, so a later print
        // uses the paper that is shown.
        EXPECT_EQ(R::Current().Paper_Code, 9);
    }
    // A printer chosen earlier that is no longer installed gives way to the default one.
    R::Current().Name = "Printer taken away";
    {
        Form_Printer w;
        EXPECT_TRUE(R::Printer_Listed(w.Combo_PrintersName->currentText()));
        // The shared name has to follow the list, or the window would show one printer and the
        // print would look for another.
        EXPECT_EQ(w.Combo_PrintersName->currentText(), R::Current().Name);
    }
    // The printer goes between the settings and the print: a message, nothing printed, the
    // preview stays.
    auto page = Open_Page();
    Script.Then("Form_Printer", [this](QWidget* p) {
        auto* printer = static_cast<Form_Printer*>(p);
        Choose_Pdf(*printer);
        Script.Then("Form_PrinterPrev", [this](QWidget* v) {
            auto* preview = static_cast<Form_PrinterPrev*>(v);
            // Changed while the preview is up, so the name was still good when the printer window
            // was left. The print has to look for the printer again at the moment it starts.
            R::Current().Name = "Printer taken away";
            Read_Box();
            QTest::mouseClick(preview->Label_Print, Qt::LeftButton);
            EXPECT_TRUE(preview->isVisible());
            // The preview is closed first, then the printer window by its own Escape further down.
            // Each one gives control back to the window under it.
            Key(preview, Qt::Key_Escape);
        });
        QTest::mouseClick(printer->Label_Save, Qt::LeftButton);
        Key(printer, Qt::Key_Escape);
    });
    QTest::mouseClick(page->Label_PrintNow, Qt::LeftButton);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Boxes, QStringList{"The printer could not be found: Printer taken away"});
    EXPECT_FALSE(R::Print_Done());
    EXPECT_TRUE(page->isVisible());
    // A failed print has to clear its page image away just like a finished one.
    EXPECT_EQ(Tmp_Files(), QStringList());
}

TEST_F(Print_Windows, Dialogs_Show_Their_Theme_Pictures_Left_To_Right_And_Right_To_Left) {
    // Runs the same checks for both directions. The suffix keeps the screenshots of the two runs
    // apart.
    const auto shots = [this](const QString& suffix) {
        auto page = Open_Page();
        // The button carries the caption and a label beside it in the same parent carries the
        // picture. So the picture is looked up through the parent, and its width must hold the
        // caption in the language in use.
        const auto pictured = [](QWidget* dialog, const char* command) {
            auto* label = dialog->findChild<QPushButton*>(command);
            ASSERT_TRUE(label);
            auto* up = label->parentWidget()->findChild<QLabel*>("Image_Ok_Up");
            ASSERT_TRUE(up) << command;
            ASSERT_FALSE(up->pixmap().isNull()) << command;
            // The caption fits on its picture.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), up->width());
        };
        {
            Form_PerscDesign d(page.get());
            d.show();
            pictured(&d, "Label_Ok");
            Save_Screenshot(&d, "presc_design_dialog_" + suffix);
        }
        {
            Form_Font f(page.get());
            f.show();
            pictured(&f, "Label_Ok");
            Save_Screenshot(&f, "presc_font_dialog_" + suffix);
        }
        Form_Printer printer;
        printer.Set_Save_Mode();
        printer.show();
        pictured(&printer, "Label_Save");
        // These two commands carry their picture as an icon of their own, so the icon is checked
        // instead of a label.
        EXPECT_FALSE(printer.Label_SavePrinter->icon().isNull());
        EXPECT_FALSE(printer.Label_RemovePrinter->icon().isNull());
        Save_Screenshot(&printer, "presc_printer_settings_" + suffix);
    };
    shots("en");
    // Pairs of an English text and its Arabic one, just those the dialogs need. The pictures and
    // the width check then run again with captions of other lengths.
    Use_Language({"Design", "تصميم", "Save", "حفظ", "Font", "الخط", "Apply", "تطبيق",
                  "Save and close", "حفظ وإغلاق", "Printer", "طابعة"});
    shots("rtl");
}
