#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QStorageInfo>
#include <QTextBoundaryFinder>
#include <ios>
#include <limits>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_io_values.h"
#include "core/module_lng.h"
#include "drawn_lines.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

using namespace Module_Fun;

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Fresh settings, the C locale's separators ("," and "."), the currency "$".
class Fun_Helpers : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        State().Settings.currency = "$";
    }
    void TearDown() override { QLocale::setDefault(Saved_Locale); }
    Temp_Data_Root Root;
    QLocale Saved_Locale;
};
}  // namespace

TEST_F(Fun_Helpers, Wrap_Text) {
    struct Case {
        QString text;
        int maximum;
        QString expected;
    } cases[] = {
        {"aa bbbbb cc ee", 6, "aa" + CRLF + "bbbbb cc ee"},
        {"abcdefghij", 3, "abcdefghij"},
        {"abc def", 3, "abc" + CRLF + "def"},
        {"one two three four", 7, "one two" + CRLF + "three four"},
        {CRLF + CRLF + "x" + CRLF + CRLF + "y", 10, "x" + CRLF + CRLF + "y"},
        {"a  b", 10, "a  b"},
        {"", 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap_Text(c.text, c.maximum), c.expected) << c.text;
}

TEST_F(Fun_Helpers, Price_After_Discount) {
    struct Case {
        const char *price, *adjustment, *expected;
    } cases[] = {
        {"100", "-10%", "90"},
        {"100", "10", "110"},
        {"100", "%", "100"},
        {"100", "abc", "100"},
        {"100", "abc%", "100"},
        {"", "5", "0"},
        {"abc", "", "0"},
        {"99.5", "", "100"},
        {"98.5", "", "98"},
        {"100", "5%", "105"},
        {"50", "5%", "52"},
        {"10", "5%", "10"},
        {"30", "5%", "32"},
        {"105", "-10%", "94"},
        {"100", "-10.5%", "90"},
        {"-3", "", "-3"},
        {" 7 ", "", "7"},
        // One reading of numbers: no exponent, no grouping.
        {"1e3", "", "0"},
        {"1,000", "", "0"},
        {"200", "1,000%", "200"},
        {"200", "-1,000", "200"},
        {"200", "1e1", "200"},
        {"200", "-200", "0"},
        {"100", "-100%", "0"},
        // Beyond 32 bits, and exact decimals: 0.35 + 1.15 is exactly one and a half.
        {"3000000000", "", "3000000000"},
        {"123456789012345678901234567890", "-10%", "111111110111111111011111111101"},
        {"0.35", "1.15", "2"},
        {"2.5", "", "2"},
        {"2.5000000001", "", "3"},
        {"1.4999999999", "", "1"},
        {"10.1", "0.4", "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Price_After_Discount(c.price, c.adjustment).Text(), c.expected)
            << c.price << " " << c.adjustment;
    }
}

TEST_F(Fun_Helpers, Format_Money) {
    struct Case {
        const char *format, *space;
        QString amount;
        QString expected;
    } cases[] = {
        {"###,###", "1", "1234567", "1,234,567 $"},
        {"###,###", "1", "", "0 $"},
        {"###,###", "1", "0", "0 $"},
        {"###,###", "1", "0.00", "0 $"},
        // Halves to even, once, on the exact amount.
        {"###,###", "1", "1234567.5", "1,234,568 $"},
        {"###,###", "1", "999.5", "1,000 $"},
        {"###,###", "1", "2.5", "2 $"},
        {"###,###", "1", "94.5", "94 $"},
        {"###,###", "1", "2.5000000001", "3 $"},
        {"###,###", "1", "0.4", "0 $"},
        {"###,###", "1", "-1500", "-1,500 $"},
        {"###,###", "1", "-0.4", "0 $"},
        {"###,###", "1", "-2.5", "-2 $"},
        {"###,###", "1", "abc", "abc $"},
        {"###,###", "1", "1e30", "1e30 $"},
        {"###,###", "1", "12345678901234567890", "12,345,678,901,234,567,890 $"},
        {"###,###", "0", "5", "5$"},
        {"#,##0.00", "1", "1234.5", "1,234.50 $"},
        {"#,##0.00", "1", "0.125", "0.12 $"},
        {"#,##0.00", "1", "0.135", "0.14 $"},
        {"#,##0.00", "1", "9.999", "10.00 $"},
        {"#,##0.00", "1", "-0.001", "0.00 $"},
        {"#,##0.00", "1", "0", "0 $"},
        {"0.##", "1", "3.10", "3.1 $"},
        {"0.##", "1", "3", "3 $"},
        {"000", "1", "7", "007 $"},
        {"SR #,##0", "1", "5", "SR 5 $"},
        {"", "1", "1234", "1,234 $"},
    };
    for (const Case& c : cases) {
        State().User.currency_format = c.format;
        State().User.currency_space = c.space;
        EXPECT_EQ(Format_Money(c.amount), c.expected) << c.format << " " << c.amount.toStdString();
    }
    State().User.currency_format = "#,##0.00";
    State().User.currency_space = "1";
    EXPECT_EQ(Format_Money(Money(1234567)), "1,234,567.00 $");
    EXPECT_EQ(Format_Money(Money()), "0 $");
    EXPECT_EQ(Format_Money(*Money::Read("0.1") + *Money::Read("0.2")), "0.30 $");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format_Money("1234.5"), "1.234,50 $");
}

// An amount inside a shown line: under Arabic Format_Money's text, sign and currency
// included, stands in one left-to-right isolate and is drawn in its order inside an Arabic
// line, a negative amount of a hundred digits too; in English it is Format_Money's text.
TEST_F(Fun_Helpers, Shown_Money_Reads_In_Its_Order_Inside_An_Arabic_Line) {
    State().User.currency_format = "###,###";
    State().User.currency_space = "1";
    const QString hundred = "-" + QString(100, '9');
    const QString amounts[] = {"-450", "20", "0", "", "abc", hundred};
    for (const QString& a : amounts) EXPECT_EQ(Shown_Money(a), Format_Money(a)) << a.toStdString();
    EXPECT_EQ(Shown_Money(Money(-450)), "-450 $");

    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const QString rest = QString::fromUtf8("\u0627\u0644\u0645\u062A\u0628\u0642\u064A: ");
    for (const QString& a : amounts) {
        SCOPED_TRACE(a.left(12).toStdString());
        const QString shown = Shown_Money(a);
        EXPECT_EQ(shown, QChar(0x2066) + Format_Money(a) + QChar(0x2069));
        const QString line = rest + shown + QString::fromUtf8(" \u0645\u062F\u0641\u0648\u0639");
        EXPECT_TRUE(Drawn_Left_To_Right(line, int(rest.size()), int(shown.size()), QFont()))
            << line.toStdString();
    }
    EXPECT_EQ(Shown_Money(Money(-450)), QChar(0x2066) + QString("-450 $") + QChar(0x2069));
    // All hundred digits, grouped, after the sign.
    const QString long_amount = Format_Money(hundred);
    EXPECT_TRUE(long_amount.startsWith("-9,999,") && long_amount.endsWith("999 $"))
        << long_amount.toStdString();
    EXPECT_EQ(long_amount.count('9'), 100);
    Module_LNG::LNG_Load("en");
}

TEST_F(Fun_Helpers, Paths_Keys_Digits_Identifiers) {
    EXPECT_EQ(Add_Backslash(""), "/");
    EXPECT_EQ(Add_Backslash("/a"), "/a/");
    EXPECT_EQ(Add_Backslash("/a/"), "/a/");
    EXPECT_EQ(App_Folder(), QCoreApplication::applicationDirPath() + "/");

    struct Key {
        const char *code, *name;
    } keys[] = {{"65", "A"},          {"90", "Z"},          {"48", "0"},   {"123", "F12"},
                {"105", "(NumPad)9"}, {"40", "Arrow Down"}, {"220", "\\"}, {"192", "`"},
                {"222", "`"},         {"8", "Backspace"},   {"065", ""},   {"", ""},
                {"999", ""}};
    for (const Key& k : keys) EXPECT_EQ(Key_Name(k.code), k.name) << k.code;

    EXPECT_EQ(Digits_Only("+966 (50) 123"), "96650123");
    EXPECT_EQ(Digits_Only(QString::fromUtf8("1\xd9\xa3"
                                            "2")),
              "12");  // Arabic-Indic three
    EXPECT_EQ(Keep_Digits("24.12.19"), "241219");
    EXPECT_EQ(Digits_Only(""), "");

    struct Id {
        QString text;
        bool valid;
    } ids[] = {{"user_10", true},
               {"A0_z9", true},
               {"", true},
               {"a b", false},
               {"a-b", false},
               {QString::fromUtf8("caf\xc3\xa9"), false},
               {QString::fromUtf8("\xd9\x85"), false},
               {"a\nb", false}};
    for (const Id& i : ids) EXPECT_EQ(Is_Valid_Identifier(i.text), i.valid) << i.text.toStdString();
}

// A one-line box's value as the box shows it: breaks at the ends go, each inside is a blank.
TEST_F(Fun_Helpers, As_One_Line) {
    const struct {
        const char *text, *line;
    } cases[] = {
        {"0912345678\n", "0912345678"},
        {"0912345678\r\n", "0912345678"},
        {"0912345678\r", "0912345678"},
        {"\n0912", "0912"},
        {"\r\n0912", "0912"},
        {"\r0912", "0912"},
        {"\r\n\n 587 \r\n\r", " 587 "},
        {"0123\n456", "0123 456"},
        {"0123\r\n456", "0123 456"},
        {"0123\r456", "0123 456"},
        {"a\n\r\nb", "a  b"},
        {"\n\r\n", ""},
        {"", ""},
        {"  no break\t", "  no break\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(As_One_Line(QString::fromLatin1(c.text)), QString::fromLatin1(c.line))
            << QString::fromLatin1(c.text).toStdString();
}

// A line break is every character at which Qt's line breaking must end a line, and only
// those: each counts where a text is asked whether it holds lines or is made one line, at
// either end, alone, doubled or mixed with the others, CR LF as one.
TEST_F(Fun_Helpers, Every_Kind_Of_Line_Break_Counts) {
    // The middle of "a?b" ends a line for Qt.
    const auto qt_breaks_at = [](QChar c) {
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, QStringLiteral("a") + c + 'b');
        lines.setPosition(2);
        return lines.isAtBoundary() &&
               lines.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak);
    };
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        if (c.isSurrogate()) continue;
        const QString alone(c);
        ASSERT_EQ(Is_Line_Break(c), qt_breaks_at(c)) << std::hex << unsigned(u);
        ASSERT_EQ(Module_IO::Holds_Line_Break(alone), Is_Line_Break(c)) << std::hex << unsigned(u);
    }

    const struct {
        const char* name;
        QString line_break;
    } kinds[] = {
        {"LF", "\n"},
        {"CR", "\r"},
        {"CR LF", CRLF},
        {"vertical tab", "\v"},
        {"form feed", "\f"},
        {"NEXT LINE", QString(QChar(0x0085))},
        {"LINE SEPARATOR", QString(QChar(0x2028))},
        {"PARAGRAPH SEPARATOR", QString(QChar(0x2029))},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString& b = k.line_break;
        const struct {
            QString text, line;
            QStringList lines;
        } cases[] = {
            {b + "Rana", "Rana", {"", "Rana"}},
            {"Rana" + b, "Rana", {"Rana", ""}},
            {b + "Rana" + b, "Rana", {"", "Rana", ""}},
            {"Rana" + b + "Aziz", "Rana Aziz", {"Rana", "Aziz"}},
            {"Rana" + b + b + "Aziz", "Rana  Aziz", {"Rana", "", "Aziz"}},
            {b, "", {"", ""}},
            {b + b, "", {"", "", ""}},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(Module_IO::Holds_Line_Break(c.text));
            EXPECT_EQ(As_One_Line(c.text), c.line);
            EXPECT_EQ(Text_Lines(c.text), c.lines);
        }
    }

    // Mixed kinds; a CR stands with an LF after it only.
    const QString ls(QChar(0x2028)), ps(QChar(0x2029)), nel(QChar(0x0085));
    const struct {
        QString text, line;
    } mixed[] = {
        {ls + "Rana\r\n" + ps + "Aziz" + nel, "Rana  Aziz"},
        {"Rana\n\rAziz", "Rana  Aziz"},
        {"Rana\r" + ls + "Aziz", "Rana  Aziz"},
        {"\v\f\r\n" + nel + ls + ps + "\r\n", ""},
        {"Rana\r\n\r\nAziz", "Rana  Aziz"},
    };
    for (const auto& c : mixed) {
        EXPECT_TRUE(Module_IO::Holds_Line_Break(c.text));
        EXPECT_EQ(As_One_Line(c.text), c.line) << c.text.toStdString();
    }

    // Blanks and controls that break no line stay as they are.
    for (const QString& text :
         {QString("a\tb c"), QString("a") + QChar(0x00A0) + "b", QString("a") + QChar(0x200B) + "b",
          QString("a\x1c\x1d\x1e\x1f"
                  "b"),
          QString()}) {
        EXPECT_FALSE(Module_IO::Holds_Line_Break(text)) << text.toStdString();
        EXPECT_EQ(As_One_Line(text), text);
        EXPECT_EQ(Text_Lines(text), QStringList{text});
    }
}

// Text put into a one-line box is taken so that the box then holds what As_One_Line makes of
// its whole text, wherever the text lands.
TEST_F(Fun_Helpers, As_One_Line_Entry) {
    const struct {
        const char *before, *text, *after, *entry;
    } cases[] = {
        {"", "0912345678\r\n", "", "0912345678"},
        {"0123", "456\n", "789", "456 "},
        {"0123", "456\n", "", "456"},
        {"0123456 789", "\r\n0\r", "", " 0"},
        {"", "\r\n0\r", "789", "0 "},
        {"Lina", "\r\nMarie", "", " Marie"},
        {"a", "\n\r\n", "b", "  "},
        {"", "\n\r\n", "", ""},
        {"", "\r", "x", ""},
        {"x", "", "", ""},
        {"", "no break", "", "no break"},
        // Text copied from a web page or a PDF file.
        {"0123", "456\u2028", "789", "456 "},
        {"Lina", "\u2029Marie\u0085", "", " Marie"},
        {"", "\u2028\r\n\u2029", "x", ""},
    };
    for (const auto& c : cases) {
        const QString before = QString::fromUtf8(c.before), after = QString::fromUtf8(c.after);
        const QString text = QString::fromUtf8(c.text);
        const QString entry = As_One_Line_Entry(text, before.isEmpty(), after.isEmpty());
        EXPECT_EQ(entry, QString::fromUtf8(c.entry)) << text.toStdString();
        EXPECT_EQ(before + entry + after, As_One_Line(before + text + after)) << text.toStdString();
    }
}

// A digit of any script is its digit 0-9, wherever it stands in the text; the Arabic decimal
// separator is the point only where decimals are read; everything else stays as it is.
TEST_F(Fun_Helpers, Latin_Digits) {
    const struct {
        const char16_t* text;
        bool decimals;
        const char16_t* latin;
    } cases[] = {
        {u"\u0665\u0660", false, u"50"},              // Arabic
        {u"\u06F1\u06F4", false, u"14"},              // Persian
        {u"\u096B", false, u"5"},                     // Devanagari
        {u"5\u0660", false, u"50"},                   // mixed in one value
        {u"-\u0665\u0660%", false, u"-50%"},          // sign and percent around them
        {u"\u0665\u066B\u0665", true, u"5.5"},        // the decimal separator where read
        {u"\u0665\u066B\u0665", false, u"5\u066B5"},  // and where not
        {u"\u0663\u066C\u0660\u0660\u0660", true, u"3\u066C000"},  // thousands: refused later
        {u"\u0661\u060C\u0662", true, u"1\u060C2"},                // the Arabic comma stays
        {u"\u00B2\u2075\u2460", true, u"\u00B2\u2075\u2460"},      // not decimal digits
        {u"\U0001D7D3\U0001D7CE", false, u"50"},                   // beyond the first plane
        {u"x\xD835y", false, u"x\xD835y"},                         // a lone surrogate stays
        {u"\u0623\u062D\u0645\u062F 12", true, u"\u0623\u062D\u0645\u062F 12"},
        {u"", true, u""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Latin_Digits(text, c.decimals), QString::fromUtf16(c.latin))
            << text.toStdString() << (c.decimals ? " with decimals" : "");
    }
    // The searches read every record's phones through it: a text with nothing to convert comes
    // back without a copy.
    for (const char16_t* plain : {u"0501 234", u"\u0623\u062D\u0645\u062F 5.5"}) {
        const QString text = QString::fromUtf16(plain);
        EXPECT_EQ(Latin_Digits(text, true).constData(), text.constData()) << text.toStdString();
    }
}

TEST_F(Fun_Helpers, Drive_Type) {
    EXPECT_EQ(Drive_Type(""), "not");
    EXPECT_EQ(Drive_Type(Root.File("no/such/place")), "not");
    EXPECT_EQ(Drive_Type("/proc"), "unknown");
    const QStringList words = {"removable", "local", "network", "cd", "ram", "unknown"};
    EXPECT_TRUE(words.contains(Drive_Type("/"))) << Drive_Type("/").toStdString();
    EXPECT_TRUE(words.contains(Drive_Type(Root.Path())));
    if (QStorageInfo("/dev/shm").fileSystemType() == "tmpfs") {
        EXPECT_EQ(Drive_Type("/dev/shm"), "ram");
    }
}

TEST_F(Fun_Helpers, Intl_Phone_Number) {
    struct Case {
        const char *code, *prefix, *number, *expected, *shown;  // shown: in a recipient box
    } cases[] = {
        {"00966", "05", "0501234567", "966501234567", "+966501234567"},
        {"00966", "05", "501234567", "966501234567", "+966501234567"},
        {"00966", "05", "1234567", "96651234567", "+96651234567"},
        {"00966", "05", "+44 20", "44 20", "+44 20"},
        {"00966", "05", "00441234", "441234", "+441234"},
        {"00966", "05", "966555", "966555", "+966555"},
        {"+966", "5", "0501", "966501", "+966501"},
        {"00966", "05", "", "", ""},
        {"", "05", "0501234567", "0501234567", "0501234567"},
        {"", "05", "1234", "1234", "1234"},
        {"", "05", "+1 555", "1 555", "+1 555"},
        {"", "05", "0044", "44", "+44"},
    };
    for (const Case& c : cases) {
        State().Settings.mobile_country_code = c.code;
        State().Settings.mobile_country_code_start_with = c.prefix;
        QString number = c.number;
        EXPECT_EQ(Intl_Phone_Number(number), c.expected) << c.code << " " << c.number;
        EXPECT_EQ(number, c.expected);
        const QString shown = Shown_Intl_Phone_Number(c.number);
        EXPECT_EQ(shown, c.shown) << c.code << " " << c.number;
        // Shown again, or converted again, the number is the same.
        EXPECT_EQ(Shown_Intl_Phone_Number(shown), shown) << c.code << " " << c.number;
        QString again = shown;
        EXPECT_EQ(Intl_Phone_Number(again), c.expected) << c.code << " " << c.number;
    }
}

TEST_F(Fun_Helpers, Relative_Date_Text) {
    const QDateTime now(QDate(2025, 1, 31), QTime(10, 0, 10));
    struct Case {
        const char* date;
        bool with_seconds;
        QDateTime now;
        const char* expected;
    } cases[] = {
        {"", false, now, ""},
        {"abc", false, now, ""},
        {"2025/02/30", false, now, ""},
        {"2025/01/31", false, now, "Today"},
        {"2025/01/30", false, now, "Before 1 day"},
        {"2025/01/05", false, now, "Before 26 days"},
        {"2025/02/01", false, now, "After 1 day"},
        {"2025/03/02", false, now, "After 30 days"},
        {"2025/03/03", false, now, "After 1 month and 3 days"},
        {"2025/05/31", false, now, "After 4 months"},
        {"2024/12/31", false, now, "Before 1 month"},
        {"2024/12/25", false, now, "Before 1 month and 6 days"},
        {"2024/01/31 09:00:00", false, now, "Before 12 months"},
        {"2025/03/03", false, QDateTime(QDate(2025, 3, 31), QTime(9, 0)), "Before 28 days"},
        {"2025/02/28", false, QDateTime(QDate(2025, 3, 3), QTime(9, 0)), "Before 3 days"},
        // Same day: hours, minutes and seconds elapsed.
        {"2025/01/31 10:00:40", false, now, "now"},
        {"2025/01/31 10:00:40", true, now, "after 30 seconds"},
        {"2025/01/31 10:00:10", true, now, "now"},
        {"2025/01/31 10:01:20", false, QDateTime(QDate(2025, 1, 31), QTime(10, 0, 50)), "now"},
        {"2025/01/31 10:01:20", true, QDateTime(QDate(2025, 1, 31), QTime(10, 0, 50)),
         "after 30 seconds"},
        {"2025/01/31 10:05:10", false, now, "after 5 minutes"},
        {"2025/01/31 08:30:00", false, now, "before 1 hour and 30 minutes"},
        {"2025/01/31 08:30:00", true, now, "before 1 hour and 30 minutes and 10 seconds"},
        {"2025/01/31 12:00:10", false, now, "after 2 hours"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Relative_Date_Text(c.date, c.with_seconds, c.now), c.expected)
            << c.date << " " << c.with_seconds;
    }

    // In Arabic each count takes the form of its number, and a second unit joins with و.
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const struct {
        const char* date;
        const char* arabic;
    } arabic[] = {
        {"2025/01/30", "قبل يوم واحد"},         {"2025/01/29", "قبل يومين"},
        {"2025/02/03", "بعد 3 أيام"},           {"2025/02/11", "بعد 11 يومًا"},
        {"2025/03/03", "بعد شهر واحد و3 أيام"}, {"2024/11/29", "قبل شهرين ويوم واحد"},
        {"2024/01/31", "قبل 12 شهرًا"},          {"2025/01/31 08:30:00", "قبل ساعة واحدة و30 دقيقة"},
        {"2025/01/31 12:00:10", "بعد ساعتين"},  {"2025/01/31 10:03:10", "بعد 3 دقائق"},
    };
    for (const auto& c : arabic)
        EXPECT_EQ(Relative_Date_Text(c.date, false, now), QString::fromUtf8(c.arabic)) << c.date;
    Module_LNG::LNG_Load("en");
}

TEST_F(Fun_Helpers, Weekdays_Colours_Countries) {
    const char* days[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", ""};
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(Weekday_Short_Name(i), days[i]) << i;

    struct Colour {
        int colour, red, green, blue;
    } colours[] = {
        {255, 255, 0, 0},
        {16777216, 0, 0, 256},
        {0x123456, 0x56, 0x34, 0x12},
        {0xFFFFFF, 255, 255, 255},
        {0, 0, 0, 0},
        {-1, 0, 256, 0},
        {-2147483643, 0, 1, 0},
        {std::numeric_limits<int>::min(), 0, 0, 0},
        {std::numeric_limits<int>::max(), 255, 255, 256},
    };
    for (const Colour& c : colours) {
        const RGB_Components rgb = Color_To_RGB(c.colour);
        EXPECT_EQ(rgb.Red, c.red) << c.colour;
        EXPECT_EQ(rgb.Green, c.green) << c.colour;
        EXPECT_EQ(rgb.Blue, c.blue) << c.colour;
    }

    struct Country {
        const char *name, *code;
    } countries[] = {{"Saudi Arabia", "966"},  {"UNITED STATES", "1"},
                     {"guinea-bissau", "245"}, {"afghanistan", "93"},
                     {"zimbabwe", "263"},      {"cote d'ivoire", ""},
                     {" spain", ""},           {"", ""}};
    for (const Country& c : countries) EXPECT_EQ(Country_Dial_Code(c.name), c.code) << c.name;
}

TEST_F(Fun_Helpers, Format_File_Size_And_Split_Field) {
    struct Size {
        qint64 bytes;
        const char* expected;
    } sizes[] = {{0, "0 Byte"},          {-5, "-5 Byte"},
                 {999, "999 Byte"},      {1000, "1 KB"},
                 {1500, "1.5 KB"},       {1250, "1.2 KB"},
                 {1350, "1.4 KB"},       {999999, "1000 KB"},
                 {1000000, "1 MB"},      {2000000, "2 MB"},
                 {999999999, "1000 MB"}, {1000000000, "1 GB"},
                 {2147483647, "2.1 GB"}, {3000000000, "3 GB"},
                 {3250000001, "3.3 GB"}, {Q_INT64_C(9223372036854775807), "9223372036.9 GB"}};
    for (const Size& s : sizes) EXPECT_EQ(Format_File_Size(s.bytes), s.expected) << s.bytes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format_File_Size(1500), "1,5 KB");

    struct Field {
        const char *text, *delimiter;
        int position;
        const char* expected;
    } fields[] = {{"a#b#c", "#", 1, "b"}, {"a#b#c", "#", 3, "x"}, {"a#b#c", "#", -1, "x"},
                  {"", "#", 0, "x"},      {"a##c", "#", 1, ""},   {"abc", "", 0, "abc"},
                  {"a;b", "#", 0, "a;b"}, {"a<>b<>", "<>", 2, ""}};
    for (const Field& f : fields)
        EXPECT_EQ(Split_Field(f.text, f.delimiter, f.position, "x"), f.expected) << f.text;
}

TEST_F(Fun_Helpers, File_Signature_And_Bytes) {
    Root.Put("link.lnk", QByteArray("L\0\0\0rest", 8));
    Root.Put("short.bin", "AB");
    Root.Put("high.bin", "\xff\x80");
    EXPECT_EQ(File_Signature(Root.File("link.lnk")), QString("L") + QString(3, QChar(0)));
    EXPECT_EQ(File_Signature(Root.File("short.bin")), QString("AB") + QString(2, QChar(0)));
    EXPECT_EQ(File_Signature(Root.File("high.bin")),
              QString::fromLatin1("\xff\x80") + QString(2, QChar(0)));
    EXPECT_EQ(File_Signature(Root.File("missing.bin")), QString(4, QChar(0)));
    EXPECT_FALSE(QFile::exists(Root.File("missing.bin")));

    struct Byte {
        const char* position;
        int expected;
    } bytes[] = {{"1", 'L'}, {"5", 'r'}, {"8", 't'}, {"9", 0}, {"0", 0},
                 {"-1", 0},  {"", 0},    {"x", 0},   {"2", 0}, {"5.0", 'r'}};
    for (const Byte& b : bytes)
        EXPECT_EQ(Read_File_Byte(Root.File("link.lnk"), b.position), b.expected) << b.position;
    EXPECT_EQ(Read_File_Byte(Root.File("high.bin"), "1"), 0xff);
    EXPECT_EQ(Read_File_Byte(Root.File("missing.bin"), "1"), 0);
    EXPECT_EQ(Read_File_Byte(Root.Path(), "1"), 0);
    EXPECT_FALSE(QFile::exists(Root.File("missing.bin")));
}
