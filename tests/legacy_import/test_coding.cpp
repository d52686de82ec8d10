// The coding of the older generation's files: code runs, file texts, lines and the two code
// pages, and the case-blind lookup of older names.
#include <gtest/gtest.h>
#include <iconv.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "legacy_import/old_files/module_old_fun.h"
#include "old_install.h"
#include "qt_print.h"

using namespace Module_Old_Fun;

namespace {

const Code_Page Pages[] = {Code_Page::Windows_1252, Code_Page::Windows_1256};

// What the C library's converter makes of one byte in the code page; "" when it has none.
QString Iconv_Char(int code, const char* page) {
    iconv_t cd = iconv_open("UTF-8", page);
    if (cd == iconv_t(-1)) return {};
    char in[1] = {char(code)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t done = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (done == size_t(-1)) return {};
    return QString::fromUtf8(out, op - out);
}

}  // namespace

TEST(Old_Coding, Decode_Codes_Examples) {
    struct Case {
        QString In, Out;
    } cases[] = {
        {"097098099", "abc"},
        {"97", "a"},  // a last group of one or two digits is a number too
        {"09709", "a\t"},
        {"065", "A"},          // digits that happen to be codes are decoded
        {"09A098", "09A098"},  // no number
        {"999", "999"},        // no character code
        {"2020/01/05", "2020/01/05"},
        {"Clinic#2019", "Clinic#2019"},
        {"097-98", "097-98"},
        {" 97", " 97"},
        {"", ""},
        {"013010", "\r\n"},
    };
    for (const Case& c : cases)
        for (const Code_Page page : Pages) EXPECT_EQ(Old_Decode_Codes(c.In, page), c.Out) << c.In;
}

TEST(Old_Coding, Codes_128_To_255_Per_Code_Page) {
    // Both pages agree with the C library's converters wherever those define the byte.
    const struct {
        Code_Page Page;
        const char* Name;
    } pages[] = {{Code_Page::Windows_1252, "CP1252"}, {Code_Page::Windows_1256, "CP1256"}};
    for (const auto& p : pages) {
        QSet<QChar> seen;
        int checked = 0;
        for (int code = 128; code < 256; ++code) {
            const QChar c = Code_Char(code, p.Page);
            seen.insert(c);
            EXPECT_EQ(
                Old_Decode_Codes(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')), p.Page),
                QString(c));
            const QString expected = Iconv_Char(code, p.Name);
            if (expected.isEmpty()) continue;
            ++checked;
            EXPECT_EQ(QString(c), expected) << p.Name << " " << code;
        }
        EXPECT_EQ(seen.size(), 128) << p.Name;  // every code its own character
        EXPECT_GE(checked, 123) << p.Name;
    }
    struct Case {
        int Code;
        char16_t W1252, W1256;
    } cases[] = {
        {128, u'€', u'€'}, {138, u'Š', u'ٹ'}, {199, u'Ç', u'ا'},
        {233, u'é', u'é'}, {236, u'ì', u'ى'}, {255, u'ÿ', u'ے'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code_Char(c.Code, Code_Page::Windows_1252), QChar(c.W1252)) << c.Code;
        EXPECT_EQ(Code_Char(c.Code, Code_Page::Windows_1256), QChar(c.W1256)) << c.Code;
    }
    // Plain bytes of a file take the same page.
    EXPECT_EQ(Bytes_To_Text("\xC7\xE1", Code_Page::Windows_1256), u"\u0627\u0644");
    EXPECT_EQ(Bytes_To_Text("\xC7\xE1", Code_Page::Windows_1252), u"\u00C7\u00E1");
}

TEST(Old_Coding, Read_File_Lines_And_Fields) {
    QTemporaryDir dir;
    const QString at = dir.path() + "/";
    struct Case {
        QByteArray Bytes;
        QString Text;
    } cases[] = {
        {"097098099", "abc"},
        {"097098099\r\n", "abc"},
        {"097098099013010", "abc"},  // the coded final line break goes too
        {"097013010098013010013010\r\n", "a\r\nb\r\n"},
        {"Clinic#2019\r\n", "Clinic#2019"},
        {"", ""},
        {"\r\n\r\n", ""},  // one CR LF off before decoding, the other after
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = at + QString::number(n++);
        Old_Install::Put(path, c.Bytes);
        EXPECT_EQ(Old_Read_File(path, true, Code_Page::Windows_1252), c.Text) << c.Bytes;
    }
    EXPECT_EQ(Old_Read_File(at + "missing", true, Code_Page::Windows_1252), "");
    EXPECT_EQ(Old_Read_File(at, true, Code_Page::Windows_1252), "");  // a folder
    EXPECT_EQ(Old_Read_File("", true, Code_Page::Windows_1252), "");
    EXPECT_EQ(Old_Read_File(at + "0", false, Code_Page::Windows_1252), "097098099");

    // Two coded line breaks at the end: the lines end with an empty one.
    const QString two = Old_Read_File(at + "3", true, Code_Page::Windows_1252);
    EXPECT_EQ(Old_Lines(two), QStringList({"a", "b", ""}));
    EXPECT_EQ(Old_Line_Count(two), 3);
    EXPECT_EQ(Old_Line_Count(""), 0);
    EXPECT_EQ(Old_Lines("a\rb\nc\r\nd"), QStringList({"a\rb\nc", "d"}));

    Old_Install::Put(at + "other", "120\r\n");
    const QString three = "l0\r\nl1\r\nl2";
    EXPECT_EQ(Old_Read_Field(at + "other", 1, three, Code_Page::Windows_1252), "l1");
    EXPECT_EQ(Old_Read_Field(at + "other", 3, three, Code_Page::Windows_1252), "");
    EXPECT_EQ(Old_Read_Field(at + "other", -1, three, Code_Page::Windows_1252), "");
    // Given a text the path is never read; given none it is.
    EXPECT_EQ(Old_Read_Field(at + "other", 0, "given", Code_Page::Windows_1252), "given");
    EXPECT_EQ(Old_Read_Field(at + "other", 0, "", Code_Page::Windows_1252), "x");
    EXPECT_EQ(Old_Read_Field("", 0, "", Code_Page::Windows_1252), "");

    EXPECT_EQ(Old_Text_Around("2020/01/05-10:30", "-", true), "2020/01/05");
    EXPECT_EQ(Old_Text_Around("2020/01/05-10:30", "-", false), "10:30");
    EXPECT_EQ(Old_Text_Around("2020/01/05", "-", true), "");
    EXPECT_EQ(Old_Text_Around("2020/01/05", "-", false), "");
    EXPECT_EQ(Old_Text_Around("a--b", "--", false), "-b");
    EXPECT_EQ(Old_Field_At("a-b-c", "-", 1), "b");
    EXPECT_EQ(Old_Field_At("a-b-c", "-", 3), "");
    EXPECT_EQ(Old_After_Last_Equal("a=b=c"), "c");
    EXPECT_EQ(Old_After_Last_Equal("abc"), "");
}

TEST(Old_Coding, Numbers_And_Dates) {
    for (const char* yes : {"172", "-50", "+3", "1.5", "1,5", " 12 "})
        EXPECT_TRUE(Old_Is_Number(yes)) << yes;
    for (const char* no : {"", "abc", "10%", "1e5", "1.2.3", "0x10"})
        EXPECT_FALSE(Old_Is_Number(no)) << no;
    struct Case {
        QString In, YMD, HMS;
    } cases[] = {
        {"5/3/2024", "2024/03/05", "00:00:00"},
        {"05/03/2024 10:30:00", "2024/03/05", "10:30:00"},
        {"5/3/2024 10:30:00 PM", "2024/03/05", "22:30:00"},
        {"2020/01/05", "2020/01/05", "00:00:00"},
        {"10:30", "", "10:30:00"},
        {"31/02/2024", "", ""},
        {"not a date", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Old_YMD(c.In), c.YMD) << c.In;
        EXPECT_EQ(Old_HMS(c.In), c.HMS) << c.In;
    }
}

TEST(Old_Coding, Names_Resolve_Ignoring_Case) {
    QTemporaryDir dir;
    const QString at = dir.path() + "/";
    Old_Install::Put(at + "Old/Vostrika/DB1/12/ID.kv0", "x");
    Old_Install::Put(at + "Old/Vostrika/DB1/12/id.KV0", "y");
    QDir().mkpath(at + "Old/Vostrika/DB");
    EXPECT_EQ(Old_Resolve(at + "OLD\\vostrika\\db1\\12\\Id.Kv0"),
              at + "Old/Vostrika/DB1/12/ID.kv0");
    // The exact name first when two differ only in case.
    EXPECT_EQ(Old_Resolve(at + "old/vostrika/db1/12/id.KV0"), at + "Old/Vostrika/DB1/12/id.KV0");
    EXPECT_EQ(Old_Resolve(at + "old\\vostrika\\db\\"), at + "Old/Vostrika/DB/");
    EXPECT_EQ(Old_Resolve_In(at + "Old/", "VOSTRIKA/db1/"), at + "Old/Vostrika/DB1/");
    for (const QString& none : {at + "old/vostrika/db7/", at + "old/vostrika/db1/12/ID.kv0/",
                                at + "old/../Old/", QString("relative/path"), QString()})
        EXPECT_EQ(Old_Resolve(none), "") << none;

    const Old_Folder folder(at + "Old/Vostrika/DB1/12");
    EXPECT_EQ(folder.Path(), at + "Old/Vostrika/DB1/12/");
    EXPECT_EQ(folder.File("ID.KV0"), at + "Old/Vostrika/DB1/12/ID.kv0");
    EXPECT_EQ(folder.File("id.KV0"), at + "Old/Vostrika/DB1/12/id.KV0");
    EXPECT_EQ(folder.File("TAG.KV0"), "");
    EXPECT_EQ(Old_Folder(at + "none").Path(), "");
}
