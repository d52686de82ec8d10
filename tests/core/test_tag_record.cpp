#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "qt_print.h"
#include "temp_data_root.h"

using namespace Module_IO;

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

TEST(Tag_Record, Get_Tag_Value_Cases) {
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    } cases[] = {
        {"<a>1</a><a>2</a>", "a", "1"},
        {"<a></a><a>2</a>", "a", ""},
        {"<a>1", "a", ""},
        {"x<a>", "a", ""},
        {"<b>1</b>", "a", "dflt"},
        {"<A>1</A>", "a", "dflt"},
        {"<a1>x</a1><a10>y</a10>", "a10", "y"},
        {"<a10>y</a10>", "a1", "dflt"},
        // Unclosed first occurrence: the end marker is searched after it, across elements.
        {"<a>1<b>2</b></a>", "a", "1<b>2</b>"},
        {"<a>1</A>", "a", ""},
        {"<>v</>", "", "v"},
        {"", "a", "dflt"},
        {"<a>\xd9\x85\xd8\xb1</a>", "a", "\xd9\x85\xd8\xb1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_Tag_Value(QString::fromUtf8(c.text), QString::fromUtf8(c.name), "dflt"),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
}

// The value a reader of a file from elsewhere takes: never part of another element.
TEST(Tag_Record, Get_Whole_Tag_Value_Passes_Over_Elements_Inside_Other_Values) {
    struct Case {
        const char* text;
        const char* expected;
        bool passed_over;
    } cases[] = {
        {"<a>1</a><a>2</a>", "1", false},
        {"<b><a>x</b><c>y</c><a>2</a>", "2", false},  // the first <a> starts inside b
        {"<b><a>x</b></a>", "dflt", true},            // no <a> is whole
        {"<a>1<x>2</a>", "1<x>2", false},  // markup but no closing tag: the caller's to judge
        {"<b><a>x</b><a>", "", false},     // no closing tag at all
        {"<a>1", "", false},
        {"<b>1</b>", "dflt", false},
    };
    for (const Case& c : cases) {
        bool passed_over = !c.passed_over;
        EXPECT_EQ(Get_Whole_Tag_Value(QString::fromUtf8(c.text), "a", "dflt", &passed_over),
                  QString::fromUtf8(c.expected))
            << c.text;
        EXPECT_EQ(passed_over, c.passed_over) << c.text;
    }
    EXPECT_TRUE(Holds_Markup(u"a<b"));
    EXPECT_TRUE(Holds_Markup(u">"));
    EXPECT_FALSE(Holds_Markup(u"a#b;c"));
}

TEST(Tag_Record, Set_Tag_Value_Cases) {
    struct Case {
        QString text, name, value;
        bool skip_empty;
        QString expected;
    } cases[] = {
        {"<a>1</a>x<a>1</a><a>2</a>", "a", "9", false, "<a>9</a>x<a>9</a><a>2</a>"},
        {"<a>1</a>" + CRLF, "b", "5", false, "<a>1</a>" + CRLF + "<b>5</b>"},
        {"<a>1</a><a></a>", "a", "", true, "<a>1</a>"},
        {"<a>1</a><a></a>", "a", "", false, "<a></a><a></a>"},
        {"", "a", "1", false, "<a>1</a>"},
        {"", "a", "", true, ""},
        // Malformed: unclosed opening tag stays as it was; other case is another name.
        {"<a>1", "a", "2", false, "<a>1"},
        {"<A>1</A>", "a", "2", false, "<A>1</A><a>2</a>"},
        {"<>1</>", "", "2", false, "<>2</>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set_Tag_Value(c.text, c.name, c.value, c.skip_empty), c.expected) << c.text;
    }
}

TEST(Tag_Record, Remove_Tag_And_Empty_Tags) {
    EXPECT_EQ(Remove_Tag("<a>1</a><a>2</a><a>1</a>", "a"), "<a>2</a>");
    EXPECT_EQ(Remove_Tag("<b>1</b><a></a>x", "a"), "<b>1</b>x");
    EXPECT_EQ(Remove_Tag("<b>1</b>", "a"), "<b>1</b>");
    EXPECT_EQ(Remove_Tag("<a>1", "a"), "<a>1");
    EXPECT_EQ(Remove_Tag("<A>1</A>", "a"), "<A>1</A>");

    struct Case {
        QString text, expected;
    } cases[] = {
        {"<a>1</a>" + CRLF + "<b></b>" + CRLF + "<c>2</c>", "<a>1</a>" + CRLF + "<c>2</c>"},
        {"<a>1</a>" + CRLF + "<b></b>" + CRLF + "<c></c>" + CRLF + "<d>2</d>",
         "<a>1</a>" + CRLF + "<d>2</d>"},
        // Removing an inner empty element can empty the outer one, which goes next.
        {"<a><b></b></a><c>1</c>", "<c>1</c>"},
        {"<a></a><a></a><a>1</a>", "<a>1</a>"},
        {"no elements", "no elements"},
        {"stray </ and </b", "stray </ and </b"},
        {"<a></a></b", "</b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Remove_Empty_Tags(c.text), c.expected) << c.text;
}

TEST(Tag_Record, Read_File_Normalisation) {
    struct Case {
        QByteArray bytes;
        bool remove_cr, trim;
        QString expected;
    } cases[] = {
        {"x\r\n", true, true, "x"},
        {"a\r\nb\r\n", true, true, "a\nb"},
        {"x\r\n\r\n\r\n\r\n", true, true, "x\n"},
        {"x\r\n", false, true, "x"},
        {"x\r\n", true, false, "x"},
        {"x\r\n", false, false, "x\r\n"},
        {"a\rb\n\n\n", true, false, "ab\n"},
        {"\r\n", true, true, ""},
        {"", true, true, ""},
        {"\xd9\x85\xd8\xb1 \xf0\x9f\x98\x80\r\n", true, true,
         QString::fromUtf8("\xd9\x85\xd8\xb1 \xf0\x9f\x98\x80")},
    };
    Temp_Data_Root root;
    for (const Case& c : cases) {
        root.Put("r.txt", c.bytes);
        EXPECT_EQ(Read_File(root.File("r.txt"), c.remove_cr, c.trim), c.expected) << c.bytes;
    }
    EXPECT_EQ(Read_File(root.File("missing.txt"), true, true), "");
    EXPECT_EQ(Read_File("", true, true), "");
    QDir().mkpath(root.File("folder"));
    EXPECT_EQ(Read_File(root.File("folder"), true, true), "");
    EXPECT_EQ(Get_Tag_Value_From_File(root.File("missing.txt"), "a", "d"), "d");
    root.Put("t.kv1", "<a>1</a>\r\n<b>2</b>\r\n");
    EXPECT_EQ(Get_Tag_Value_From_File(root.File("t.kv1"), "b", "d"), "2");
}

TEST(Tag_Record, Write_File_Bytes) {
    Temp_Data_Root root;
    const QString f = root.File("x.txt");
    ASSERT_TRUE(Write_File(f, "x", false));
    EXPECT_EQ(root.Get("x.txt"), QByteArray("x\r\n"));
    ASSERT_TRUE(Write_File(f, "longer text", false));
    ASSERT_TRUE(Write_File(f, "y", false));
    EXPECT_EQ(root.Get("x.txt"), QByteArray("y\r\n"));
    const QString g = root.File("g.txt");
    ASSERT_TRUE(Write_File(g, "a", true));
    ASSERT_TRUE(Write_File(g, "b", true));
    EXPECT_EQ(root.Get("g.txt"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(Read_File(g, true, true), "a\nb");
    ASSERT_TRUE(
        Write_File(root.File("u.txt"), QString::fromUtf8("\xd9\x85 \xf0\x9f\x98\x80"), false));
    EXPECT_EQ(root.Get("u.txt"), QByteArray("\xd9\x85 \xf0\x9f\x98\x80\r\n"));
    // A replaced file keeps its permissions, and no temporary file is left behind.
    ASSERT_TRUE(QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner));
    const QFile::Permissions before = QFile::permissions(f);
    ASSERT_TRUE(Write_File(f, "z", false));
    EXPECT_EQ(QFile::permissions(f), before);
    EXPECT_FALSE(QFile::permissions(f) & QFile::ReadOther);
    EXPECT_EQ(QDir(root.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    root.Put("abc.txt", "A\r\nB\r\nC\r\n");
    ASSERT_TRUE(Module_Fun::Remove_Text_From_File(root.File("abc.txt"), "B"));
    EXPECT_EQ(root.Get("abc.txt"), QByteArray("A\n\nC\r\n"));
}

TEST(Tag_Record, Write_File_Failures_Reach_The_Caller) {
    Temp_Data_Root root;
    root.Put("plain.txt", "old\r\n");
    const QString blocked = root.File("plain.txt/inside.txt");  // parent is a file
    EXPECT_FALSE(Write_File(blocked, "x", false));
    EXPECT_FALSE(Write_File(blocked, "x", true));
    EXPECT_FALSE(Write_File(root.File("no/such/folder/f.txt"), "x", false));
    EXPECT_FALSE(Write_File(root.File("no/such/folder/f.txt"), "x", true));
    EXPECT_FALSE(Write_File("", "x", false));
    QDir().mkpath(root.File("folder"));
    EXPECT_FALSE(Write_File(root.File("folder"), "x", false));
    EXPECT_TRUE(QFileInfo(root.File("folder")).isDir());
    EXPECT_EQ(Set_Tag_Value_In_File(blocked, "a", "1", false), 1);
    EXPECT_FALSE(Module_Fun::Remove_Text_From_File(blocked, "x"));
    EXPECT_EQ(root.Get("plain.txt"), QByteArray("old\r\n"));
}

TEST(Tag_Record, Read_Only_Folder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Temp_Data_Root root;
    root.Put("ro/f.txt", "old\r\n");
    const QString folder = root.File("ro");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Write_File(folder + "/f.txt", "new", false));
    EXPECT_FALSE(Write_File(folder + "/g.txt", "new", true));
    EXPECT_EQ(root.Get("ro/f.txt"), QByteArray("old\r\n"));
    root.Put("locked.txt", "secret\r\n");
    QFile::setPermissions(root.File("locked.txt"), QFileDevice::Permissions());
    EXPECT_EQ(Read_File(root.File("locked.txt"), true, true), "");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Tag_Record, Read_Only_File_And_Left_Over_Temporary_File) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    Temp_Data_Root root;
    root.Put("f.txt", "old\r\n");
    root.Put(".f.txt.tmp", "half of a killed write");
    const QFile::Permissions read_only = QFile::ReadOwner;
    QFile::setPermissions(root.File("f.txt"), read_only);
    QFile::setPermissions(root.File(".f.txt.tmp"), read_only);
    ASSERT_TRUE(Write_File(root.File("f.txt"), "new", false));
    EXPECT_EQ(root.Get("f.txt"), QByteArray("new\r\n"));
    EXPECT_FALSE(QFile::exists(root.File(".f.txt.tmp")));
    EXPECT_FALSE(QFile::permissions(root.File("f.txt")) & QFile::WriteOwner);
}

TEST(Tag_Record, Write_New_File_Never_Replaces_A_File) {
    Temp_Data_Root root;
    const QString name = root.File("db_recover/5503_20260314_55010.kv1");
    QDir().mkpath(root.File("db_recover"));
    EXPECT_EQ(Write_New_File(name, "first"), name);
    // The name is taken: the next free one, in the same form, and the first file as it was.
    EXPECT_EQ(Write_New_File(name, "second"), root.File("db_recover/5503_20260314_55010_2.kv1"));
    EXPECT_EQ(Write_New_File(name, "third"), root.File("db_recover/5503_20260314_55010_3.kv1"));
    EXPECT_EQ(root.Get("db_recover/5503_20260314_55010.kv1"), QByteArray("first\r\n"));
    EXPECT_EQ(root.Get("db_recover/5503_20260314_55010_2.kv1"), QByteArray("second\r\n"));
    EXPECT_EQ(root.Get("db_recover/5503_20260314_55010_3.kv1"), QByteArray("third\r\n"));
    // Nothing written: no name, and no temporary file left behind.
    EXPECT_EQ(Write_New_File(root.File("no/such/folder/f.kv1"), "x"), "");
    EXPECT_EQ(Write_New_File("", "x"), "");
    EXPECT_EQ(QDir(root.File("db_recover")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
