#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "time_zone.h"

using namespace Module_Fun;

TEST(Dates, File_And_Folder_Exists) {
    Temp_Data_Root root;
    root.Put("plain.txt", "x");
    root.Put(".hidden", "x");
    root.Put("ro.txt", "x");
    QFile::setPermissions(root.File("ro.txt"), QFile::ReadOwner);
    QDir().mkpath(root.File("sub"));
    QFile::link(root.File("plain.txt"), root.File("link.txt"));
    struct Case {
        QString path;
        bool file, folder;
    } cases[] = {
        {root.File("plain.txt"), true, false},
        {root.File(".hidden"), true, false},
        {root.File("ro.txt"), true, false},
        {root.File("link.txt"), true, false},
        {root.File("sub"), false, true},
        {root.File("sub/"), false, true},
        {root.Path(), false, true},
        {root.File("missing"), false, false},
        {"", false, false},
        {root.File("plain.txt/x"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_Exists(c.path), c.file) << c.path.toStdString();
        EXPECT_EQ(Folder_Exists(c.path), c.folder) << c.path.toStdString();
    }
}

TEST(Dates, Date_Texts) {
    const QDateTime now(QDate(2025, 6, 15), QTime(8, 5, 9));
    struct Case {
        QString text;
        const char *ymd, *date_time;
    } cases[] = {
        {"2024/3/5", "2024/03/05", "2024/03/05 00:00:00"},
        {"2024-03-05", "2024/03/05", "2024/03/05 00:00:00"},
        {"2024/03/05 10:20:30", "2024/03/05", "2024/03/05 10:20:30"},
        {"2024/3/5 7:05", "2024/03/05", "2024/03/05 07:05:00"},
        {"2024-03-05T10:20", "2024/03/05", "2024/03/05 10:20:00"},
        {"5/3/2024", "2024/03/05", "2024/03/05 00:00:00"},
        {"5/3/24", "2024/03/05", "2024/03/05 00:00:00"},
        {"5/3/85", "1985/03/05", "1985/03/05 00:00:00"},
        {" 2024/03/05 ", "2024/03/05", "2024/03/05 00:00:00"},
        {"\r\n", "2025/06/15", "2025/06/15 08:05:09"},
        {"2024/02/30", "", ""},
        {"2023/02/29", "", ""},
        {"2024/13/01", "", ""},
        {"2024/03/05 25:00", "", ""},
        {"2024/03/05 10:61", "", ""},
        {"10:00:00", "", ""},
        {"abc", "", ""},
        {"2024/03", "", ""},
        {"", "", ""},
        {"\n", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Date_To_YMD(c.text, now), c.ymd) << c.text.toStdString();
        EXPECT_EQ(Date_Time_Text(c.text, now), c.date_time) << c.text.toStdString();
    }
    EXPECT_EQ(Date_To_YMD("\r\n"), QDate::currentDate().toString("yyyy/MM/dd"));
    bool has_time = true;
    EXPECT_TRUE(Parse_Date_Time("2024/03/05", &has_time).isValid());
    EXPECT_FALSE(has_time);
    EXPECT_TRUE(Parse_Date_Time("2024/03/05 1:02:03", &has_time).isValid());
    EXPECT_TRUE(has_time);
}

// Where the clocks go forward at 00:00 a day has no midnight; its dates read all the same,
// each day beside the day after.
TEST(Dates, A_Day_Without_Midnight_Reads_As_Its_First_Moment) {
    Time_Zone cairo("Africa/Cairo");
    ASSERT_TRUE(cairo.In_Force());
    for (const QDate& gap :
         {QDate(2027, 4, 30), QDate(2023, 4, 28), QDate(2010, 4, 30), QDate(1995, 4, 28)}) {
        for (const QDate& day : {gap, gap.addDays(1)}) {
            SCOPED_TRACE(day.toString("yyyy/MM/dd").toStdString());
            ASSERT_EQ(Skips_Midnight(day), day == gap) << "the zone's own calendar";
            const QString ymd = day.toString("yyyy/MM/dd");
            const QString dmy = day.toString("dd/MM/yyyy");
            EXPECT_EQ(Date_To_YMD(dmy), ymd);
            EXPECT_EQ(Date_To_YMD(ymd + " 10:00"), ymd);
            EXPECT_EQ(Date_Time_Text(dmy), ymd + " 00:00:00") << "the stored form as before";
            EXPECT_EQ(Parse_Date(dmy), day);
            EXPECT_EQ(Parse_Date_Time(ymd), day.startOfDay());
            const QDateTime ten = Date_Moment(day, QTime(10, 0));
            EXPECT_EQ(ten.time(), QTime(10, 0));
            EXPECT_EQ(Relative_Date_Text(ymd, false, ten), "Today");
            EXPECT_EQ(Relative_Date_Text(ymd + " 11:00:00", false, ten), "after 1 hour");
            EXPECT_EQ(Relative_Date_Text(ymd, false, Date_Moment(day.addDays(1), QTime(10, 0))),
                      "Before 1 day");
            EXPECT_EQ(Age_From_Birth(dmy, false, day.addYears(30)), 30);
        }
    }

    // A time the clocks skip is read with the offset before the jump: the moment lands as
    // far past the jump, while the text keeps the time as written.
    bool has_time = false;
    const QDateTime half = Parse_Date_Time("2027/04/30 00:30", &has_time);
    EXPECT_TRUE(has_time);
    EXPECT_EQ(half, QDateTime(QDate(2027, 4, 30), QTime(1, 30)));
    EXPECT_EQ(half.toUTC(), QDateTime(QDate(2027, 4, 29), QTime(22, 30), Qt::UTC));
    EXPECT_EQ(Parse_Date_Time("2027/04/30 01:00"), QDateTime(QDate(2027, 4, 30), QTime(1, 0)));
    EXPECT_EQ(Date_Time_Text("30/04/2027 00:30"), "2027/04/30 00:30:00");
    EXPECT_EQ(Date_To_YMD("30/04/2027 00:30"), "2027/04/30");
    EXPECT_EQ(Date_Moment(QDate(2027, 4, 30), QTime(0, 0)), QDate(2027, 4, 30).startOfDay());
    EXPECT_FALSE(Date_Moment(QDate(), QTime(10, 0)).isValid());
}

// A gap inside the day (Europe/Berlin, 02:00 to 03:00 on 28 March 2027).
TEST(Dates, A_Time_In_An_Hour_The_Clocks_Skip) {
    Time_Zone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.In_Force());
    ASSERT_FALSE(QDateTime(QDate(2027, 3, 28), QTime(2, 30)).isValid());
    EXPECT_EQ(Parse_Date_Time("28/3/2027 2:30"), QDateTime(QDate(2027, 3, 28), QTime(3, 30)));
    EXPECT_EQ(Parse_Date_Time("2027/03/28"), QDateTime(QDate(2027, 3, 28), QTime(0, 0)));
    EXPECT_EQ(Parse_Date_Time("2027/03/29 2:30"), QDateTime(QDate(2027, 3, 29), QTime(2, 30)));
    EXPECT_EQ(Date_Time_Text("2027/03/28 02:30"), "2027/03/28 02:30:00");
}

TEST(Dates, Normalize_Birth_Date) {
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"85", "1985/01/01"},
        {"51", "1951/01/01"},
        {"50", "2050/01/01"},
        {"07", "2007/01/01"},
        {"1990", "1990/01/01"},
        {"3/1990", "1990/03/01"},
        {"3/85", "1985/03/01"},
        {"12-2001", "2001/12/01"},
        {"1990/3", "1990/03/01"},
        {"5/3/85", "1985/03/05"},
        {"1990/03/05", "1990/03/05"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalize_Birth_Date(c.text), c.expected) << c.text;
}

TEST(Dates, Age_From_Birth_In_Completed_Years) {
    const QDate today(2025, 6, 15);
    struct Case {
        const char* birth;
        bool months;
        float age;
    } cases[] = {
        {"", false, 0},
        {"abc", false, 0},
        {"13/1990", false, 0},
        {"1990/06/15", false, 35},  // birthday today
        {"1990/06/16", false, 34},  // birthday tomorrow: not yet 35
        {"1990", false, 35},
        {"85", false, 40},
        {"6/1990", false, 35},
        {"7/1990", false, 34},
        {"2025/01/01", false, 0},  // under one year: 0, not 1
        {"2026/01/01", false, 0},  // a birth date after today
        {"2026/01/01", true, 0},
        {"2025/01/01", true, -5},
        {"2025/06/10", true, 0},
        {"2024/06/16", true, -11},
        {"2023/06/15", true, -24},
        {"2022/06/16", true, -35},
        {"2022/06/15", true, 3},
        {"1990/06/15", true, 35},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Age_From_Birth(c.birth, c.months, today), c.age) << c.birth << " " << c.months;
    // A birthday on 29 February is completed on 28 February in other years.
    EXPECT_EQ(Age_From_Birth("2024/02/29", false, QDate(2025, 2, 28)), 1);
    EXPECT_EQ(Age_From_Birth("2024/02/29", false, QDate(2025, 2, 27)), 0);
    EXPECT_EQ(Age_From_Birth("2024/01/31", true, QDate(2024, 2, 29)), -1);
}
