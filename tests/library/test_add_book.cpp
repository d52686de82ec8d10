/*
 * Runs Add_Book on containers written below in/ and compares what appears in the library folder.
 * An added book is known by its title, not by its file name, and leaves side files with its title,
 * its path and, when page 0 is a picture, its cover. The tests also follow the ways it can end
 * early: a refused container, a refused title, a page that cannot be read and a file that cannot
 * be written. After a refusal neither the item name nor an open document may remain.
 */
#include <QDir>
#include <QFile>
#include <QImage>

#include "library/doc/module_library_doc.h"
#include "library/module_library.h"
#include "library_fixture.h"

using namespace Module_Library;

namespace {
// Item and Failed hold what the last Add gave back, so they have to be checked before the next
// one.
class Add_Book_Test : public Library_Test {
  protected:
    // Adds the container; the message ("" when added).
    QString Add(const QString& path) {
        QString failed;
        const QString message = Add_Book(path, Item, failed);
        Failed = failed;
        return message;
    }
    QString Item, Failed;
};

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}
// Each channel may differ by up to 23, since the covers went through JPEG: 200 against 223 passes,
// against 224 it does not.
bool Near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
           qAbs(a.blue() - b.blue()) < 24;
}
}  // namespace

TEST_F(Add_Book_Test, Adding_Writes_The_Side_Files_And_A_Padded_Cover) {
    // A landscape page: scaled to 286 wide and centred on white, top and bottom padded.
    const QColor red(200, 30, 30);
    // The file name differs from the title on purpose: the item must come out as "Atlas.pxq".
    const QString path = Put_Book("download 1.pxq", Doc_Builder::Book("Atlas", 600, 300, red));
    ASSERT_EQ(Add(path), "");
    EXPECT_EQ(Item, "Atlas.pxq");
    EXPECT_EQ(Lib_Bytes("Atlas.pxq.title"), "Atlas\r\n");
    EXPECT_EQ(Lib_Bytes("Atlas.pxq.pth"), (path + "\r\n").toUtf8());
    const QImage cover(Lib("Atlas.pxq.jpg"));
    // 600 x 300 scaled to a width of 286 is 143 high, which leaves about 128 white rows above and
    // below. Rows 5 and 395 are therefore white and row 200 is red, while column 2 shows that the
    // picture reaches the side.
    ASSERT_EQ(cover.size(), QSize(286, 400));
    EXPECT_TRUE(Near(At(cover, 143, 200), red));
    EXPECT_TRUE(Near(At(cover, 143, 5), Qt::white));
    EXPECT_TRUE(Near(At(cover, 143, 395), Qt::white));
    EXPECT_TRUE(Near(At(cover, 2, 200), red));
    // The Base64 side file is one line and decodes to the cover's bytes.
    const QByteArray b64 = Lib_Bytes("Atlas.pxq.b64");
    ASSERT_TRUE(b64.endsWith("\r\n"));
    // The two bytes of the line end are cut off first; a line feed before them would mean wrapped
    // Base64.
    EXPECT_FALSE(b64.chopped(2).contains('\n'));
    EXPECT_EQ(QByteArray::fromBase64(b64.chopped(2)), Lib_Bytes("Atlas.pxq.jpg"));
    // The temporary page picture is removed and the document closed once the book is added.
    EXPECT_FALSE(QFile::exists(Lib("tmp.jpg")));
    EXPECT_EQ(Module_Library_Doc::Doc().Doc_Path, "");
    EXPECT_EQ(State_Of(Item), Book_State::In_Library);
    EXPECT_EQ(Caption_Of(Item), "Atlas");
}

TEST_F(Add_Book_Test, The_Same_Title_Twice_Writes_The_Side_Files_Again) {
    const QString first = Put_Book("a.pxq", Doc_Builder::Book("Atlas", 300, 600, Qt::red));
    ASSERT_EQ(Add(first), "");
    // Changed by hand, so that the check below can tell a rewritten title file from one left
    // alone.
    Root.Put("library/Atlas.pxq.title", "Renamed\r\n");
    // Another container of the same title takes over the item.
    const QString second = Put_Book("b.pxq", Doc_Builder::Book("Atlas", 300, 600, Qt::green));
    ASSERT_EQ(Add(second), "");
    EXPECT_EQ(Item, "Atlas.pxq");
    EXPECT_EQ(Lib_Bytes("Atlas.pxq.title"), "Atlas\r\n");
    EXPECT_EQ(Lib_Bytes("Atlas.pxq.pth"), (second + "\r\n").toUtf8());
    // Green is the second container's page; red would mean that the first cover was kept.
    EXPECT_TRUE(Near(At(QImage(Lib("Atlas.pxq.jpg")), 143, 200), Qt::green));
}

TEST_F(Add_Book_Test, Refused_Containers_And_Titles_Write_Nothing) {
    const QStringList before = Lib_Files();
    const QString refused = "The title of this book cannot be used as a file name.";
    // The broken directory is 6 bytes long, as its length field says, so the trailer fits and only
    // the missing size is wrong. In UTF-8 each é takes two bytes: 121 of them with ".pxq.title"
    // make 252 and are refused, as the temporary names are longer still, while 120 make 250 and
    // pass.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    } cases[] = {
        {"not a container", "plain text, not a book", "File type not supported"},
        {"broken directory", Doc_Builder::Assemble("x", "info\"0", "0000000006"),
         "Cann't read the file"},
        {"empty title", Doc_Builder::Book(""), refused},
        {"no information entry",
         Doc_Builder::Container({{"0.jpg", Doc_Builder::Picture(9, 9, Qt::red)}}), refused},
        {"slash", Doc_Builder::Book("a/b"), refused},
        {"backslash", Doc_Builder::Book("a\\b"), refused},
        {"dot dot slash", Doc_Builder::Book("../../etc/x"), refused},
        {"colon", Doc_Builder::Book("a:b"), refused},
        {"star", Doc_Builder::Book("a*"), refused},
        {"question mark", Doc_Builder::Book("why?"), refused},
        {"quote", Doc_Builder::Book("say \"a\""), refused},
        {"angle brackets", Doc_Builder::Book("<b>"), refused},
        {"bar", Doc_Builder::Book("a|b"), refused},
        {"tab", Doc_Builder::Book("a\tb"), refused},
        {"line feed", Doc_Builder::Book("a\nb"), refused},
        {"name over 255 bytes", Doc_Builder::Book(QString(121, QChar(0x00E9))), refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The container lies in in/, outside the library, so writing it does not change the
        // listing compared below.
        EXPECT_EQ(Add(Put_Book("x.pxq", c.Bytes)), c.Message);
        EXPECT_EQ(Item, "");
        // The whole listing is compared, which finds a stray file under any name.
        EXPECT_EQ(Lib_Files(), before);
        EXPECT_EQ(Module_Library_Doc::Doc().Doc_Path, "");
    }
    // The longest title that fits: its files, temporary ones too, stay within 255 bytes.
    EXPECT_EQ(Add(Put_Book("x.pxq", Doc_Builder::Book(QString(120, QChar(0x00E9))))), "");
}

TEST_F(Add_Book_Test, A_Page_0_That_Is_No_Picture_Adds_The_Book_Without_A_Cover) {
    // An old page picture left behind must not become this book's cover.
    Root.Put("library/tmp.jpg", Doc_Builder::Picture(50, 50, Qt::red));
    const QString path =
        Put_Book("n.pxq", Doc_Builder::Container({{"info", Doc_Builder::Info("Plain", "", "1")},
                                                  {"0.jpg", "these bytes are not a JPEG"}}));
    ASSERT_EQ(Add(path), "");
    // Exactly these two files: no cover, no Base64 file, and the old tmp.jpg is gone as well.
    EXPECT_EQ(Lib_Files(), QStringList({"Plain.pxq.pth", "Plain.pxq.title"}));
}

TEST_F(Add_Book_Test, A_Side_File_That_Cannot_Be_Written_Stops_The_Adding) {
    // A folder in the place of the file makes the writing fail whatever rights the test runs with.
    QDir().mkpath(Lib("Atlas.pxq.pth"));
    const QString path = Put_Book("a.pxq", Doc_Builder::Book("Atlas"));
    EXPECT_EQ(Add(path), "The book could not be added, this file cannot be written:");
    // The message ends with a colon, and the path it speaks of comes back separately.
    EXPECT_EQ(Failed, Lib("Atlas.pxq.pth"));
    EXPECT_EQ(Item, "");
    // The adding stops at the .pth, so no cover or page picture may be left behind.
    EXPECT_FALSE(QFile::exists(Lib("Atlas.pxq.jpg")));
    EXPECT_FALSE(QFile::exists(Lib("tmp.jpg")));
}
