/*
 * Checks the logic behind the user interface without showing a window: dates and times, files and
 * folders, pictures and colours, sorting, tooth lists and support links. Many tests run a table of
 * inputs and expected results through one loop and stream the input into the message, so a failure
 * names its row. Where a function reads settings from State() or Ui_State(), the test makes a
 * Temp_Data_Root first, then sets the field, then calls; the next call reads the new value.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "time_zone.h"
#include "ui_common/module_arrange.h"
#include "ui_common/module_date.h"
#include "ui_common/module_files.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_support.h"
#include "ui_common/sel_teeth_logic.h"
#include "ui_common/ui_state.h"

using namespace Module_Date;

// Accepted times come out as HH:mm:ss: missing seconds become 00, a date in front is dropped and
// 12 AM is hour 00. An hour that does not fit, such as 25, or 13 with PM, gives an empty text and
// is not wrapped round.
TEST(Dates, Time_To_HMS) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"9:05", "09:05:00"},
                 {"14:30:15", "14:30:15"},
                 {"2024/05/01 08:07:06", "08:07:06"},
                 {"12:00 AM", "00:00:00"},
                 {"1:15 pm", "13:15:00"},
                 {"25:00", ""},
                 {"13:00 PM", ""},
                 {"later", ""}};
    for (const auto& c : cases) EXPECT_EQ(Time_To_HMS(c.in), QString(c.out)) << c.in;
    // Unlike the empty text, line breaks alone give a valid time; which one is left open here.
    EXPECT_TRUE(QTime::fromString(Time_To_HMS("\r\n"), "HH:mm:ss").isValid());
}

TEST(Dates, Format_User_Date) {
    Temp_Data_Root root;
    // The flag picks the format: true the short one, false the long one. No format has been set
    // yet, so these two lines show the defaults.
    EXPECT_EQ(Format_User_Date("2024/05/03", true), "03/05/2024");
    EXPECT_EQ(Format_User_Date("2024/05/03", false), "Friday 03 May 2024");
    // A single m or d drops the leading zero, so 05/03 shows as 5-3, and text in quotes is copied
    // as it stands. A time after the date is ignored.
    State().User.date_format_short = "yyyy-m-d";
    State().User.date_format_long = "ddd d mmm yy \"at home\"";
    EXPECT_EQ(Format_User_Date("2024/05/03 10:00:00", true), "2024-5-3");
    EXPECT_EQ(Format_User_Date("2024/05/03", false), "Fri 3 May 24 at home");
    EXPECT_EQ(Format_User_Date("", true), "");
    // 30 February gives an empty text and does not roll over into March.
    EXPECT_EQ(Format_User_Date("2024/02/30", true), "");
    EXPECT_EQ(Format_User_Date("yesterday", false), "");
}

// A typed date is read in the order of the user's short format, or is no date: nothing typed
// is ever read as another day.
TEST(Dates, Read_Typed_Date_In_The_Users_Order) {
    // A default QDate is invalid and turns into an empty string, which is how a refused date is
    // compared below.
    const QDate none;
    // The rows fix the rules: three numbers in the format's order, parted by slash, dot, dash or
    // blanks, whatever separator the format itself uses. Arabic and Persian digits and direction
    // marks are accepted, superscript digits are not. A doubled separator, a fourth number or a
    // month's name makes it no date.
    const struct {
        // Only the order of day, month and year is taken from it. A weekday such as dddd need not
        // be typed, and the d in quoted text does not count as a day. A format that lacks the day,
        // or is empty, reads nothing.
        const char* Format;
        const char* Typed;  // UTF-8
        // With yyyy the year needs exactly four digits, so 26, 026 and 02026 are refused. With yy
        // two or four will do: 26 gives 2026 and 45 gives 1945, while a single 6 is refused.
        QDate Gives;
    } cases[] = {
        {"dd/mm/yyyy", "25/07/2026", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", "5/7/2026", QDate(2026, 7, 5)},
        {"dd/mm/yyyy", "05/07/2026", QDate(2026, 7, 5)},
        {"dd/mm/yyyy", "٢٥/٠٧/٢٠٢٦", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", "۲۵/۷/۲۰۲۶", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", "\u200f25/07/2026\u200f", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", " 25 . 07 - 2026 ", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", "25 07 2026", QDate(2026, 7, 25)},
        {"dd/mm/yyyy", "29/02/2028", QDate(2028, 2, 29)},
        {"dd/mm/yyyy", "29/02/2027", none},
        {"dd/mm/yyyy", "31/02/2027", none},
        {"dd/mm/yyyy", "31/04/2026", none},
        {"dd/mm/yyyy", "00/07/2026", none},
        {"dd/mm/yyyy", "25/13/2026", none},
        {"dd/mm/yyyy", "25/07/0000", none},
        {"dd/mm/yyyy", "25/07/26", none},
        {"dd/mm/yyyy", "25/07/026", none},
        {"dd/mm/yyyy", "25/07/02026", none},
        {"dd/mm/yyyy", "025/07/2026", none},
        {"dd/mm/yyyy", "2026/07/25", none},
        {"dd/mm/yyyy", "25/07", none},
        {"dd/mm/yyyy", "7", none},
        {"dd/mm/yyyy", "", none},
        {"dd/mm/yyyy", "abc", none},
        {"dd/mm/yyyy", "25/jul/2026", none},
        {"dd/mm/yyyy", "25//07/2026", none},
        {"dd/mm/yyyy", "25/07/2026/1", none},
        {"dd/mm/yyyy", "25/07/2026 10:00", none},
        {"dd/mm/yyyy", "²⁵/07/2026", none},
        {"mm/dd/yyyy", "07/25/2026", QDate(2026, 7, 25)},
        {"mm/dd/yyyy", "7/5/2026", QDate(2026, 7, 5)},
        {"mm/dd/yyyy", "25/07/2026", none},
        {"yyyy/mm/dd", "2026/07/25", QDate(2026, 7, 25)},
        {"yyyy/mm/dd", "2026-7-5", QDate(2026, 7, 5)},
        {"yyyy/mm/dd", "25/07/2026", none},
        {"yyyy/mm/dd", "26/07/25", none},
        {"d.m.yy", "5.7.26", QDate(2026, 7, 5)},
        {"d.m.yy", "5.7.2026", QDate(2026, 7, 5)},
        {"d.m.yy", "5.7.45", QDate(1945, 7, 5)},
        {"d.m.yy", "5.7.6", none},
        {"yy-mm-dd", "26-07-25", QDate(2026, 7, 25)},
        {"dddd dd mmmm yyyy", "25 07 2026", QDate(2026, 7, 25)},
        {"dddd dd mmmm yyyy", "Saturday 25 July 2026", none},
        {"\"day\" mm/dd/yyyy", "07/25/2026", QDate(2026, 7, 25)},
        {"mmmm yyyy", "07 2026", none},
        {"", "25/07/2026", none},
    };
    // Comparing text makes a failure print the two days legibly.
    const auto day = [](const QDate& d) { return d.toString("yyyy/MM/dd"); };
    for (const auto& c : cases)
        EXPECT_EQ(day(Read_Typed_Date(QString::fromUtf8(c.Typed), QString::fromUtf8(c.Format))),
                  day(c.Gives))
            << c.Format << " " << c.Typed;

    // The current user's short format, the built-in one when the user has none.
    Temp_Data_Root root;
    State().User.date_format_short = "";
    EXPECT_EQ(day(Read_Typed_Date("05/07/2026")), "2026/07/05");
    State().User.date_format_short = "mm/dd/yyyy";
    // The same typed text that was 5 July two lines above is now 7 May, because only the stored
    // format has changed.
    EXPECT_EQ(day(Read_Typed_Date("05/07/2026")), "2026/05/07");
}

// The date under the clock: the user's long date, led by the day's name where the format
// names no day itself.
TEST(Dates, Long_Date_With_Its_Day) {
    Temp_Data_Root root;
    const QDate day(2026, 12, 17);
    // The day is a Thursday. Either ddd or dddd counts as naming it, but dddd inside quotes is
    // plain text, so the name is still put in front there. An empty format falls back to the
    // built-in long one.
    const struct {
        const char *Format, *Shown;
    } cases[] = {
        {"yyyy/mmm/dd", "Thursday 2026/Dec/17"},
        {"dddd dd/mmmm/yyyy", "Thursday 17/December/2026"},
        {"ddd d mmm", "Thu 17 Dec"},
        {"\"dddd\" yyyy", "Thursday dddd 2026"},
        {"", "Thursday 17 December 2026"},
    };
    for (const auto& c : cases) {
        State().User.date_format_long = c.Format;
        EXPECT_EQ(Format_User_Date_With_Day(day), c.Shown) << c.Format;
    }
    EXPECT_EQ(Format_User_Date_With_Day(QDate()), "");
}

TEST(Dates, Ranges_Months_And_Overlaps) {
    EXPECT_TRUE(Is_Date_In_Range("2024/05/01", "2024/05/01", "2024/05/31"));
    // Both ends belong to the range, and a time on the last day does not push it out: 23:59:59 on
    // the 31st is still inside.
    EXPECT_TRUE(Is_Date_In_Range("2024/05/31 23:59:59", "2024/05/01", "2024/05/31"));
    EXPECT_FALSE(Is_Date_In_Range("2024/06/01", "2024/05/01", "2024/05/31"));
    // A blank start does not mean an open range; the answer is false.
    EXPECT_FALSE(Is_Date_In_Range("2024/05/10", "", "2024/05/31"));
    EXPECT_EQ(Month_Name(1), "January");
    EXPECT_EQ(Month_Name(12), "December");
    // Months run from 1 to 12; a number outside gives an empty name.
    EXPECT_EQ(Month_Name(0), "");
    EXPECT_EQ(Month_Name(13), "");
    EXPECT_EQ(Today_YMD(), QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_TRUE(First_Of_Month().endsWith("/01"));

    // Touching spans do not overlap; blank or unreadable times never do.
    const struct {
        const char *s1, *e1, *s2, *e2;
        // Order does not matter for spans that touch: the second may begin at 10:30 where the
        // first ends, or end at 11:00 where the first begins. One span lying wholly inside the
        // other counts, as 10:00 to 11:00 does in 09:00 to 12:00, and times without a date are
        // accepted.
        bool overlap;
    } cases[] = {
        {"2024/05/03 10:00:00", "2024/05/03 10:30:00", "2024/05/03 10:15:00", "2024/05/03 11:00:00",
         true},
        {"2024/05/03 10:00:00", "2024/05/03 10:30:00", "2024/05/03 10:30:00", "2024/05/03 11:00:00",
         false},
        {"2024/05/03 11:00:00", "2024/05/03 12:00:00", "2024/05/03 10:00:00", "2024/05/03 11:00:00",
         false},
        {"10:00", "11:00", "09:00", "12:00", true},
        {"10:00", "11:00", " ", "12:00", false},
        {"10:00", "11:00", "soon", "12:00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Times_Overlap(c.s1, c.e1, c.s2, c.e2), c.overlap) << c.s1 << " " << c.s2;
}

// Appointments compare as readings of the wall clock, on a day whose clocks go forward at
// 00:00 (Africa/Cairo, 2027/04/30) as on the day after.
TEST(Dates, Times_Overlap_On_A_Day_Without_Midnight) {
    Time_Zone cairo("Africa/Cairo");
    // In another zone the rows could pass without ever meeting a skipped hour, so the test stops
    // here.
    ASSERT_TRUE(cairo.In_Force());
    for (const QDate& day : {QDate(2027, 4, 30), QDate(2027, 5, 1)}) {
        // Confirms that the zone data really skips midnight on 30 April and not on 1 May;
        // otherwise both rounds would test ordinary days.
        ASSERT_EQ(Skips_Midnight(day), day.day() == 30);
        // The blank at the end stays when a row adds an empty time, so that row passes a date
        // followed by nothing.
        const QString d = day.toString("yyyy/MM/dd") + ' ';
        SCOPED_TRACE(d.toStdString());
        // On 30 April the clock shows no reading between 00:00 and 01:00. Turned into real
        // moments, 00:15 could land on 01:15; compared as readings they stay an hour apart, and
        // the same answers hold on both days.
        const struct {
            const char *s1, *e1, *s2, *e2;
            bool overlap;
        } cases[] = {
            {"10:00:00", "10:30:00", "10:15:00", "11:00:00", true},
            {"10:00:00", "10:30:00", "10:30:00", "11:00:00", false},
            {"", "09:00:00", "08:30:00", "09:30:00", true},  // the date alone: the day's start
            {"00:15:00", "00:45:00", "00:30:00", "01:00:00", true},  // the hour skipped
            {"00:15:00", "00:30:00", "00:30:00", "01:00:00", false},
            {"00:45:00", "01:15:00", "01:00:00", "01:30:00", true},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Times_Overlap(d + c.s1, d + c.e1, d + c.s2, d + c.e2), c.overlap)
                << c.s1 << " " << c.s2;
    }
}

TEST(Dates, List_Days_Between) {
    Class_Small_List days;
    // Both ends are listed: 27, 28 and 29 February, 1 and 2 March make 5. Entries count from 0, so
    // index 2 is the leap day.
    List_Days_Between("2024/02/27", "2024/03/02", days);
    EXPECT_EQ(days.ListCount(), 5);
    EXPECT_EQ(days.List(2), "2024/02/29");
    EXPECT_EQ(days.List(4), "2024/03/02");
    // One list serves both calls, so the count of 0 shows that neither an end before the start nor
    // a blank start adds a day.
    Class_Small_List none;
    List_Days_Between("2024/03/02", "2024/03/01", none);
    List_Days_Between("", "2024/03/01", none);
    EXPECT_EQ(none.ListCount(), 0);
    // A full list stops the listing without overrunning.
    Class_Small_List full;
    // These two years have 366 + 365 = 731 days, and the count is expected to stop at Max_Items.
    List_Days_Between("2020/01/01", "2021/12/31", full);
    EXPECT_EQ(full.ListCount(), Class_Small_List::Max_Items);
}

TEST(Dates, Wait_Seconds) {
    // Owns the timers' callbacks: one still waiting when the test ends is dropped with it and
    // cannot write to the local flag afterwards.
    QObject context;
    QElapsedTimer clock;
    clock.start();
    bool fired = false;
    QTimer::singleShot(20, &context, [&fired] { fired = true; });
    // With true, events are handled during the wait, so the 20 ms timer fires within the 150 ms.
    Wait_Seconds(0.15, true);
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(fired);
    fired = false;
    QTimer::singleShot(10, &context, [&fired] { fired = true; });
    clock.restart();
    // With false, no events are handled: the 10 ms timer is long due after 100 ms but has not
    // fired. The check has to come before anything else runs the event loop.
    Wait_Seconds(0.1, false);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_FALSE(fired);
    // Zero and negative waits must simply return; one taken as endless would hang the test here.
    Wait_Seconds(-1, true);
    Wait_Seconds(0, false);
}

TEST(Files, Path_Parts_And_Extensions) {
    using Module_CommonDialogue::Path_Part;
    // True gives the folder with its closing separator, false the name after it, for backslashes
    // and slashes alike. A bare name has an empty folder part.
    EXPECT_EQ(Path_Part("C:\\data\\att\\1.jpg", true), "C:\\data\\att\\");
    EXPECT_EQ(Path_Part("C:\\data\\att\\1.jpg", false), "1.jpg");
    EXPECT_EQ(Path_Part("/home/a/b.txt", true), "/home/a/");
    EXPECT_EQ(Path_Part("b.txt", false), "b.txt");
    EXPECT_EQ(Path_Part("b.txt", true), "");
    using Module_Files::File_Extension;
    EXPECT_EQ(File_Extension("/a/b/photo.JPG"), "JPG");
    // A name without a dot comes back whole, so a result that is not empty does not prove there is
    // an extension. The dot in the folder's name is not taken for one.
    EXPECT_EQ(File_Extension("/a.b/readme"), "readme");
    EXPECT_EQ(File_Extension("/a/b/archive.tar.gz"), "gz");
    EXPECT_EQ(File_Extension("/a/b/"), "");
    EXPECT_EQ(File_Extension("name."), "");
}

TEST(Files, Delete_And_Copy_Folders) {
    Temp_Data_Root root;
    root.Put("src/a.txt", "A");
    // Qt's folder listings leave hidden files out unless asked for them, so this one shows whether
    // the copy asks.
    root.Put("src/.hidden", "H");
    root.Put("src/sub/deep/b.bin", QByteArray(100000, 'b'));
    // Already there with other content, because QFile::copy refuses to replace an existing file;
    // the copy has to deal with that itself.
    root.Put("dst/a.txt", "old");
    // Links are not copied, neither as links nor as the file they point to.
    QFile::link(root.File("src/a.txt"), root.File("src/link.txt"));
    Module_Files::Copy_Folder(root.File("src"), root.File("dst"));
    EXPECT_EQ(root.Get("dst/a.txt"), "A");
    EXPECT_EQ(root.Get("dst/.hidden"), "H");
    EXPECT_EQ(root.Get("dst/sub/deep/b.bin").size(), 100000);
    EXPECT_FALSE(QFileInfo::exists(root.File("dst/link.txt")));

    // Zero means deleted, and a closing slash on the path is accepted.
    EXPECT_EQ(Module_Files::Delete_Folder(root.File("dst/")), 0);
    EXPECT_FALSE(QFileInfo::exists(root.File("dst")));
    // The folder is gone by now, so a second call reports 76 and not success.
    EXPECT_EQ(Module_Files::Delete_Folder(root.File("dst")), 76);
    // QDir takes an empty path for the current folder, so this has to be refused before anything
    // is deleted.
    EXPECT_EQ(Module_Files::Delete_Folder(""), 76);
    EXPECT_GT(Module_Files::Drive_Free_Space(root.Path()), 0);
    EXPECT_EQ(Module_Files::Drive_Free_Space("/no/such/place"), 0);
}

TEST(Pictures, Load_Image_Picture) {
    Temp_Data_Root root;
    // Twice as wide as high and plain red, against a blue background, so the colour of one pixel
    // tells picture from margin.
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(QColor(200, 0, 0));
    ASSERT_TRUE(source.save(root.File("wide.png")));
    const QColor back(0, 0, 255);

    int w = 40, h = 40;
    const QImage stretched =
        Module_GDI::Load_Image_Picture(root.File("wide.png"), w, h, back, false);
    EXPECT_EQ(stretched.size(), QSize(40, 40));
    // Without keeping the proportions, the 20 rows are stretched over all 40, so red reaches close
    // to the top and bottom.
    EXPECT_EQ(stretched.pixelColor(20, 2), QColor(200, 0, 0));
    EXPECT_EQ(stretched.pixelColor(20, 37), QColor(200, 0, 0));

    // With the proportions kept, the picture stays 40 by 20 and leaves (40 - 20) / 2 = 10 rows of
    // background above and below: rows 2 and 37 are blue, row 20 is red.
    const QImage fitted = Module_GDI::Load_Image_Picture(root.File("wide.png"), w, h, back, true);
    EXPECT_EQ(fitted.pixelColor(20, 2), back);
    EXPECT_EQ(fitted.pixelColor(20, 20), QColor(200, 0, 0));
    EXPECT_EQ(fitted.pixelColor(20, 37), back);

    // A width of -1 asks for the picture's own size. The height of 10 is then ignored too, and
    // both variables are overwritten with the real 40 and 20.
    int own_w = -1, own_h = 10;
    const QImage own =
        Module_GDI::Load_Image_Picture(root.File("wide.png"), own_w, own_h, back, false);
    EXPECT_EQ(own.size(), QSize(40, 20));
    EXPECT_EQ(own_w, 40);
    EXPECT_EQ(own_h, 20);

    // Missing, damaged and not pictures at all: an empty picture, no crash.
    QByteArray png;
    {
        QFile f(root.File("wide.png"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
    }
    // Half a PNG still begins like a real one, so this fails during decoding, whereas the text
    // file is not recognised at all.
    root.Put("cut.png", png.left(png.size() / 2));
    root.Put("text.png", "this is not a picture");
    root.Put("empty.png", "");
    for (const char* name : {"missing.png", "cut.png", "text.png", "empty.png"}) {
        // Set afresh for each file, since the call can write to them.
        int a = 30, b = 30;
        EXPECT_TRUE(Module_GDI::Load_Image_Picture(root.File(name), a, b, back, false).isNull())
            << name;
    }
    int a = 30, b = 30;
    EXPECT_TRUE(Module_GDI::Load_Image_Picture("", a, b, back, false).isNull());
    EXPECT_TRUE(Module_GDI::Fit_Image(source, 0, 10, back, false).isNull());
}

TEST(Pictures, Colours_And_Pixels) {
    EXPECT_EQ(Module_GDI::Win_Color(0x0000FF), QColor(255, 0, 0));
    // Red sits in the lowest byte and blue in the highest: 0x804020 is blue 0x80, green 0x40, red
    // 0x20, the reverse of the usual RRGGBB order.
    EXPECT_EQ(Module_GDI::Win_Color(0x804020), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(Module_GDI::To_Win_Color(QColor(0x20, 0x40, 0x80)), 0x804020);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Module_GDI::Win_Color(16777171));
    EXPECT_EQ(Module_GDI::Pixel_Color(image, 1, 1), 16777171);
    // Columns of a 2 by 2 image are 0 and 1, so 2 is outside. The answer -1 cannot be mistaken for
    // a colour, as those run from 0 to 0xFFFFFF.
    EXPECT_EQ(Module_GDI::Pixel_Color(image, 2, 0), -1);
    EXPECT_EQ(Module_GDI::Pixel_Color(QImage(), 0, 0), -1);
}

TEST(Pictures, Fit_Rect) {
    using Module_FitPicToPic::Fit_Rect;
    // Fits already: kept at its size and centred, unless enlarging is asked for.
    EXPECT_EQ(Fit_Rect({100, 50}, {200, 200}, false), QRect(50, 75, 100, 50));
    // The smaller of 200 / 100 and 200 / 50 decides, so the size doubles to 200 by 100 and (200 -
    // 100) / 2 = 50 is left above.
    EXPECT_EQ(Fit_Rect({100, 50}, {200, 200}, true), QRect(0, 50, 200, 100));
    // Too wide: the widths decide; too tall: the heights.
    EXPECT_EQ(Fit_Rect({400, 100}, {200, 200}, false), QRect(0, 75, 200, 50));
    // Halved to 50 by 200, with (200 - 50) / 2 = 75 on the left.
    EXPECT_EQ(Fit_Rect({100, 400}, {200, 200}, false), QRect(75, 0, 50, 200));
    // No proportion can be taken from an empty size, so the whole box is returned.
    EXPECT_EQ(Fit_Rect({0, 0}, {200, 100}, false), QRect(0, 0, 200, 100));
}

TEST(Lists, Sort_Order_Uses_The_Whole_Text) {
    // The old numeric key saw only the first characters; these differ only at the end.
    const QStringList texts{"Root canal treatment 2",
                            "Root canal treatment 1",
                            "Crown",
                            "crown",
                            "Root canal",
                            "Bridge"};
    QStringList sorted;
    // Sort_Order returns positions in the list it was given, not texts; 0 sorts upwards and 1
    // downwards.
    for (int i : Module_Arrange::Sort_Order(texts, 0)) sorted << texts[i];
    EXPECT_EQ(sorted.indexOf("Bridge"), 0);
    EXPECT_LT(sorted.indexOf("Root canal"), sorted.indexOf("Root canal treatment 1"));
    EXPECT_LT(sorted.indexOf("Root canal treatment 1"), sorted.indexOf("Root canal treatment 2"));
    QStringList reversed;
    for (int i : Module_Arrange::Sort_Order(texts, 1)) reversed << texts[i];
    std::reverse(sorted.begin(), sorted.end());
    // Only the first entry is compared, because texts that tie need not change places when the
    // direction changes.
    EXPECT_EQ(reversed.first(), sorted.first());
    // Equal texts keep their order.
    const QStringList same{"b", "a", "b", "a"};
    // Both "a" stand at 1 and 3 and come first in that order, then both "b" from 0 and 2.
    EXPECT_EQ(Module_Arrange::Sort_Order(same, 0), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_TRUE(Module_Arrange::Sort_Order({}, 0).empty());
}

TEST(Teeth, Caption_And_List) {
    // The two-digit tooth numbers give 4 quadrants of 8 permanent teeth and 4 of 5 milk teeth: 32
    // + 20 = 52.
    EXPECT_EQ(Sel_Teeth::Teeth_Order().size(), 52);
    // The caption follows the order of the chart and not of the numbers: 18 comes before 11 and 38
    // before 31, but 41 before 48.
    EXPECT_EQ(Sel_Teeth::Teeth_Caption({11, 18, 21, 31, 38, 41, 48, 51, 85}),
              "18.11.21.38.31.41.48.51.85");
    EXPECT_EQ(Sel_Teeth::Teeth_Caption({}), "");
    // Blanks around a number are trimmed, and what is not a tooth is skipped: x, the empty parts,
    // 19 (a quadrant ends at 8) and 5a. The second 11 is dropped, and the rest keep the order of
    // the text.
    EXPECT_EQ(Sel_Teeth::Teeth_From_List(" 11 .x..48.19.11.5a.85"), (QList<int>{11, 48, 85}));
}

TEST(Support, Page_Address_And_Links) {
    Temp_Data_Root root;
    Ui_State().Support_Site = "https://help.example.org";
    EXPECT_EQ(Module_Fun::Support_Page_Url("procedures").toString(),
              "https://help.example.org/support/procedures.html");
    // The slash in the name is encoded as %2F, so the name stays one part of the path and cannot
    // climb out of the support folder. FullyEncoded is needed to see this, as the default form
    // shows %20 as a blank.
    EXPECT_EQ(Module_Fun::Support_Page_Url("../x y").toString(QUrl::FullyEncoded),
              "https://help.example.org/support/..%2Fx%20y.html");
    // Only web links leave the program; nothing is opened for these.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.org/a", "",
                             "https://", "mailto:a@b.c"})
        EXPECT_FALSE(Module_Fun::Open_Web_Link(QUrl(link))) << link;
    // An empty page name is refused even though a support site is set.
    EXPECT_FALSE(Module_Fun::Open_Support_Page(""));
}
