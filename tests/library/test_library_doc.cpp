/*
 * Builds book containers byte by byte, writes them to disk and checks what the reader makes of
 * them. A container is data, then a directory of name"offset"length entries joined by ':', then a
 * trailer of 15 bytes: a ten-character directory length, zqv and a line end. Doc_Open answers with
 * a message and leaves its findings in one shared state, read through Doc(). A failed open must
 * therefore clear what an earlier container left there, so the tests check the state as well as
 * the message.
 */
#include <QFile>
#include <QImage>

#include "library/doc/module_library_doc.h"
#include "library_fixture.h"

using namespace Module_Library_Doc;
using Doc_Builder::Entry;

namespace {

const QString Ok;
const QString Cant_Read = "Cann't read the file";
const QString Not_Supported = "File type not supported";

class Doc_Reader : public Library_Test {
  protected:
    // Closing here also covers a test that an ASSERT ended early, and it runs before the
    // destructor of Library_Test.
    ~Doc_Reader() override { Doc_Close(); }
    // The file name is fixed, so a second open in one test replaces the first container. Path is
    // kept because the state must name that file even when the open fails.
    QString Open(const QByteArray& bytes) {
        Path = Put_Book("book.pxq", bytes);
        return Doc_Open(Path);
    }
    // The state a failed or closed open leaves: nothing of any container.
    void Expect_Reset(const QString& path) {
        // The caller passes the path because it differs: a failed open keeps the path it was
        // given, a close leaves it empty.
        const Library_Doc_State& d = Doc();
        EXPECT_EQ(d.Doc_Path, path);
        EXPECT_EQ(d.Doc_Directory, "");
        EXPECT_EQ(d.Doc_Title, "");
        EXPECT_EQ(d.Doc_ID, "");
        EXPECT_EQ(d.Doc_Page_Count, "0");
        EXPECT_EQ(d.Doc_Page_Thmb, "0");
        // The five tables go together, one row per page; rows kept in one of them would mix two
        // books.
        for (const Class_My_List* t : {&d.Doc_Page_Text, &d.Doc_Page_Offset, &d.Doc_Page_Length,
                                       &d.Doc_Thmb_Offset, &d.Doc_Thmb_Length}) {
            EXPECT_EQ(t->ListCount(), 0);
            EXPECT_EQ(t->List(0), "");
        }
        EXPECT_TRUE(Doc_Page_Image(0).isEmpty());
    }
    QString Path;
};

}  // namespace

TEST_F(Doc_Reader, Reads_Fields_Tables_And_Page_Bytes_Of_A_Well_Formed_Container) {
    const QByteArray page0 = Doc_Builder::Picture(60, 80, Qt::red);
    const QByteArray page1 = Doc_Builder::Picture(30, 30, Qt::green);
    const QByteArray thumb = Doc_Builder::Picture(10, 10, Qt::blue);
    // The info entry stands first, so the picture of page 0 begins where it ends. Page 1 has a
    // picture but no text, page 2 a text entry but no picture.
    const std::vector<Entry> entries{
        {"info", Doc_Builder::Info("Atlas of the Mouth", "b-17", "3", "1")},
        {"0.jpg", page0},
        {"txt_0", "first page"},
        {"notes", "skipped"},
        {"1.jpg", page1},
        {"thmb_0.jpg", thumb},
        {"txt_2", ""},
    };
    ASSERT_EQ(Open(Doc_Builder::Container(entries)), Ok);
    const Library_Doc_State& d = Doc();
    EXPECT_EQ(d.Doc_Path, Path);
    EXPECT_EQ(d.Doc_Directory, QString::fromLatin1(Doc_Builder::Directory(entries)));
    EXPECT_EQ(d.Doc_Title, "Atlas of the Mouth");
    EXPECT_EQ(d.Doc_ID, "b-17");
    EXPECT_EQ(d.Doc_Page_Count, "3");
    EXPECT_EQ(d.Doc_Page_Thmb, "1");
    // The rows follow the page count of 3, though just two pictures and one thumbnail are stored.
    for (const Class_My_List* t : {&d.Doc_Page_Text, &d.Doc_Page_Offset, &d.Doc_Page_Length,
                                   &d.Doc_Thmb_Offset, &d.Doc_Thmb_Length})
        EXPECT_EQ(t->ListCount(), 3);
    EXPECT_EQ(d.Doc_Page_Text.List(0), "first page");
    EXPECT_EQ(d.Doc_Page_Text.List(2), "");
    // Offsets count from the start of the file: with the info entry at 0, the first picture's
    // offset is the size of that entry.
    const int info_size = int(entries[0].Data.size());
    EXPECT_EQ(d.Doc_Page_Offset.List(0), QString::number(info_size));
    EXPECT_EQ(d.Doc_Page_Length.List(0), QString::number(page0.size()));
    EXPECT_EQ(d.Doc_Thmb_Length.List(0), QString::number(thumb.size()));
    EXPECT_EQ(Doc_Page_Image(0), page0);
    EXPECT_EQ(Doc_Page_Image(1), page1);
    EXPECT_TRUE(Doc_Page_Image(2).isEmpty());
    EXPECT_EQ(Doc_Read_Bytes(0, info_size), entries[0].Data);
    EXPECT_TRUE(Doc_Read_Bytes(0, 0).isEmpty());

    // Page 0 saved as a picture; a page without an image saves nothing.
    EXPECT_TRUE(Doc_Save_Page_Image(0, Lib("page.jpg")));
    EXPECT_EQ(QImage(Lib("page.jpg")).size(), QSize(60, 80));
    EXPECT_FALSE(Doc_Save_Page_Image(2, Lib("none.jpg")));
    EXPECT_FALSE(QFile::exists(Lib("none.jpg")));

    Doc_Close();
    Expect_Reset("");
}

TEST_F(Doc_Reader, The_Trailer_Places_The_Directory_Before_Its_Last_Fifteen_Bytes) {
    // A 42-byte directory named by "0000000042".
    const QByteArray data = Doc_Builder::Info("Book");
    const QByteArray one = "info\"0\"" + QByteArray::number(data.size());
    // Fills up to 42 whatever the first entry's length: one + 1 for the ':' + (42 - one - 5) x's +
    // 4 for the offset and length fields. The filler has length 0, so it stays within the data.
    const QByteArray dir = one + ':' + QByteArray(42 - one.size() - 5, 'x') + "\"0\"0";
    ASSERT_EQ(dir.size(), 42);
    ASSERT_EQ(Open(Doc_Builder::Assemble(data, dir, "0000000042")), Ok);
    EXPECT_EQ(Doc().Doc_Directory.size(), 42);
    EXPECT_EQ(Doc().Doc_Title, "Book");

    // Leading blanks or zeros in the length field are read; blanks or letters alone are not.
    const QByteArray& short_dir = one;
    const QByteArray length = QByteArray::number(short_dir.size());
    EXPECT_EQ(Open(Doc_Builder::Assemble(data, short_dir, length.rightJustified(10, ' '))), Ok);
    EXPECT_EQ(Doc().Doc_Title, "Book");
    EXPECT_EQ(Open(Doc_Builder::Assemble(data, short_dir, length.leftJustified(10, ' '))), Ok);
    EXPECT_EQ(Open(Doc_Builder::Assemble(data, short_dir, length.rightJustified(10, '0'))), Ok);
}

// The thumbnail page has to lie below the page count. With a count of 3 the pages are 0 to 2, so a
// thumbnail page of 3 falls back to 0. A count of letters becomes 0, which leaves no page for
// thumbnail 2 and resets it as well.
TEST_F(Doc_Reader, Information_Fields_Are_Normalised) {
    struct Case {
        const char* Name;
        QString Count, Thmb, Want_Count, Want_Thmb;
    } cases[] = {
        {"thumbnail page not below the count", "3", "3", "3", "0"},
        {"negative thumbnail page", "3", "-1", "3", "0"},
        {"thumbnail page of letters", "3", "abc", "3", "0"},
        {"count of letters", "abc", "2", "0", "0"},
        {"no count", "", "", "0", "0"},
        {"largest count", "30001", "30000", "30001", "30000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(
            Open(Doc_Builder::Container({{"info", Doc_Builder::Info("T", "", c.Count, c.Thmb)}})),
            Ok);
        EXPECT_EQ(Doc().Doc_Page_Count, c.Want_Count);
        EXPECT_EQ(Doc().Doc_Page_Thmb, c.Want_Thmb);
        EXPECT_EQ(Doc().Doc_Page_Offset.ListCount(), c.Want_Count.toInt());
    }
}

TEST_F(Doc_Reader, Entries_Are_Stored_By_The_Page_Their_Name_Reads_As) {
    const QByteArray a = Doc_Builder::Picture(10, 10, Qt::red);
    const QByteArray b = Doc_Builder::Picture(20, 20, Qt::green);
    // Page 5 beyond a count of 3; "cover.jpg" reads as page 0, later entries win; a second
    // information entry overwrites the first.
    ASSERT_EQ(Open(Doc_Builder::Container({{"info", Doc_Builder::Info("First", "1", "3")},
                                           {"0.jpg", a},
                                           {"cover.jpg", b},
                                           {"5.jpg", a},
                                           {"txt_7x", "seven"},
                                           {"info", Doc_Builder::Info("Second", "2", "3")},
                                           {"99999.jpg", a}})),
              Ok);
    const Library_Doc_State& d = Doc();
    EXPECT_EQ(d.Doc_Title, "Second");
    EXPECT_EQ(d.Doc_ID, "2");
    EXPECT_EQ(Doc_Page_Image(0), b);
    EXPECT_EQ(Doc_Page_Image(5), a);
    // Entries beyond the count can be read by their page but do not raise the row count. 99999 is
    // above the highest page, 30000, and is passed over without failing the open.
    EXPECT_EQ(d.Doc_Page_Offset.ListCount(), 3);
    EXPECT_EQ(d.Doc_Page_Text.List(7), "seven");

    ASSERT_EQ(Open(Doc_Builder::Container({{"cover.jpg", b}, {"0.jpg", a}})), Ok);
    EXPECT_EQ(Doc_Page_Image(0), a);
    // No information entry: no title, no pages, but the image is located all the same.
    EXPECT_EQ(Doc().Doc_Page_Count, "0");
}

// A half goes to the even neighbour, 2.5 to 2 and 3.5 to 4. Text without a number gives 0 and so
// lands on the first page, while a number outside 0 to 30000 gives -1, as does 1e999, which is too
// large for a double.
TEST(Doc_Page_Index, Reads_The_Number_At_The_Start_Rounded) {
    const std::pair<QString, int> cases[] = {
        {"5", 5},   {" 7abc", 7}, {"cover", 0},     {"", 0},       {"2.5", 2},
        {"3.5", 4}, {"-1", -1},   {"30000", 30000}, {"30001", -1}, {"1e2", 100},
        {"4e", 4},  {"+3", 3},    {"1e999", -1},
    };
    for (const auto& [text, page] : cases) EXPECT_EQ(Page_Index(text), page) << text.toStdString();
}

TEST_F(Doc_Reader, Broken_Containers_Give_The_Message_And_A_Reset_State) {
    const QByteArray info = Doc_Builder::Info("Broken");
    const QByteArray good = Doc_Builder::Book("Good");
    // Writes the true length of the directory, so these cases fail on their entries and not on the
    // trailer.
    const auto with_dir = [&](const QByteArray& dir) {
        return Doc_Builder::Assemble(info, dir,
                                     QByteArray::number(dir.size()).rightJustified(10, '0'));
    };
    const QByteArray one = "info\"0\"" + QByteArray::number(info.size());
    // 14 bytes are one short of a trailer, while 7 bytes cut from the end leave a trailer's worth
    // of bytes without zqv in its place, hence the other message. The huge offset and length add
    // up to 2^64 - 2, which wraps to -2 in 64 bits, so comparing the plain sum with the file size
    // would let them through. 40,000 pages exceed the largest count, 30001.
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    } cases[] = {
        {"empty file", "", Cant_Read},
        {"14 bytes", "000000000zqv\r\n", Cant_Read},
        {"cut short", good.left(good.size() - 7), Not_Supported},
        {"cut at the front", good.mid(200), Cant_Read},
        {"magic in capitals", Doc_Builder::Assemble(info, one, "0000000017", "ZQV"), Not_Supported},
        {"length of blanks", Doc_Builder::Assemble(info, one, "          "), Cant_Read},
        {"length of letters", Doc_Builder::Assemble(info, one, "abcdefghij"), Cant_Read},
        {"negative length", Doc_Builder::Assemble(info, one, "-000000017"), Cant_Read},
        {"length before byte 0", Doc_Builder::Assemble(info, one, "0000009999"), Cant_Read},
        {"entry of two fields", with_dir("info\"0"), Cant_Read},
        {"empty entry", with_dir(one + "::" + one), Cant_Read},
        {"offset past the end", with_dir(one + ":0.jpg\"99999\"1"), Cant_Read},
        {"length past the end", with_dir("info\"0\"99999"), Cant_Read},
        {"huge length", with_dir("info\"0\"99999999999999999999999"), Cant_Read},
        {"huge offset", with_dir("0.jpg\"9223372036854775807\"9223372036854775807"), Cant_Read},
        {"negative offset", with_dir("0.jpg\"-5\"10"), Cant_Read},
        {"offset not a number", with_dir("0.jpg\"1x\"10"), Cant_Read},
        {"40,000 pages", Doc_Builder::Container({{"info", Doc_Builder::Info("Big", "", "40000")}}),
         Cant_Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Open(c.Bytes), c.Message);
        Expect_Reset(Path);
    }
    EXPECT_EQ(Doc_Open(Root.File("in/none.pxq")), Cant_Read);
    Expect_Reset(Root.File("in/none.pxq"));
    // A good container after a broken one reads as usual.
    EXPECT_EQ(Open(good), Ok);
    EXPECT_EQ(Doc().Doc_Title, "Good");
}

TEST_F(Doc_Reader, The_Tail_Is_Read_With_A_Handle_Of_Its_Own) {
    // The file has 25 bytes, and the line end is left out of the count: 13 gives the ten digits
    // with zqv, 23 gives the text from its first byte. 24 is more than there is and gives "", not
    // a shorter piece.
    const QString path = Put_Book("t.pxq", "abcdefghij0000000000zqv\r\n");
    EXPECT_EQ(Doc_Read_Tail(path, 13), "0000000000zqv");
    EXPECT_EQ(Doc_Read_Tail(path, 23), "abcdefghij0000000000zqv");
    EXPECT_EQ(Doc_Read_Tail(path, 24), "");
    EXPECT_EQ(Doc_Read_Tail(Root.File("in/none"), 13), "");
    // Nothing open: nothing to read.
    EXPECT_TRUE(Doc_Read_Bytes(0, 5).isEmpty());
}
