/*
 * Fetches the catalogue and the covers from the service double and checks what is stored in the
 * library folder. A good catalogue is kept as sent, together with the time of the fetch; after a
 * failed one both files must be as they were. Covers go from the service's answer to a Base64 file
 * and a picture of fixed size, and only real pictures are stored. The double's record of requests
 * shows which names were asked for at all.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include "core/module_base64.h"
#include "library/module_library.h"
#include "library_fixture.h"
#include "web_client/web_client_state.h"

using namespace Module_Library;

TEST_F(Library_Service_Test, A_Catalogue_Is_Stored_As_It_Came_With_Its_Time) {
    Catalogue({"Atlas.pxq", "Bones.pxq"});
    const QString sent = Service.Snapshot().Library_Catalogue;
    ASSERT_EQ(Fetch_Catalogue(), "");
    // The text is stored undecoded with a line end added; the names are decoded only when the list
    // is read, as the last check does.
    EXPECT_EQ(Root.Get("library/lib_all.kv1"), (sent + "\r\n").toUtf8());
    const QString time = QString::fromUtf8(Root.Get("library/all_time.kv1"));
    // The time comes from the clock, so only its form can be checked.
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\r\\n$")
                    .match(time)
                    .hasMatch())
        << time.toStdString();
    EXPECT_EQ(List_Names(Read_List(Catalogue_File())), QStringList({"Atlas.pxq", "Bones.pxq"}));
}

TEST_F(Library_Service_Test, Failed_Fetches_Keep_Both_Files) {
    // The last rows start with a valid entry, so one bad entry must be enough to refuse the whole
    // answer.
    const struct {
        const char* Name;
        int Status;
        QByteArray Body;
        QString Error;
    } cases[] = {
        {"server error", 500, "oops", "error: 500"},
        {"service's own error", 200, "error: maintenance", "error: maintenance"},
        {"empty answer", 200, "", "error: empty response"},
        {"proxy page", 200, "<html><body>Sign in to the network</body></html>",
         "error: unexpected response"},
        {"entry that is no Base64", 200, Codes({"Atlas.pxq"}).toUtf8() + "#Q@Q",
         "error: unexpected response"},
        {"entry of one character", 200, Codes({"Atlas.pxq"}).toUtf8() + "#Q",
         "error: unexpected response"},
        {"entry that decodes to no name", 200,
         (Codes({"Atlas.pxq"}) + "#" + Module_Base64::Base64_Encode("   ", false)).toUtf8(),
         "error: unexpected response"},
    };
    // Run with and without a time file, since a failed fetch must neither change nor create one.
    for (bool with_time : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            Root.Put("library/lib_all.kv1", "old catalogue\r\n");
            // Removed in each round, or the file of an earlier round would still be there.
            QFile::remove(Catalogue_Time());
            if (with_time) Root.Put("library/all_time.kv1", "2024/01/02 10:11:12\r\n");
            Service.Set_Reply("library_get_list.php", c.Status, c.Body);
            EXPECT_EQ(Fetch_Catalogue(), c.Error);
            EXPECT_EQ(Root.Get("library/lib_all.kv1"), "old catalogue\r\n");
            EXPECT_EQ(QFile::exists(Catalogue_Time()), with_time);
            // The heading takes the time from the file and says "[Unknown]" when there is none.
            EXPECT_EQ(Last_Update_Heading(),
                      QString("Books currently available on the server: (Last update on ") +
                          (with_time ? "2024/01/02 10:11:12" : "[Unknown]") + ")");
        }
    }
    // No connection at all.
    Service.Clear_Replies();
    // Points the connection check at a local port where no server is expected, so the fetch ends
    // before the catalogue is asked for.
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    EXPECT_EQ(Fetch_Catalogue(), "error: no internet connection");
    EXPECT_EQ(Root.Get("library/lib_all.kv1"), "old catalogue\r\n");
}

TEST_F(Library_Service_Test, Covers_Are_Fetched_Once_And_Only_When_They_Are_Pictures) {
    // The double is given raw bytes under the .b64 names and sends them as Base64, as the
    // comparison with toBase64() below shows.
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Library_Files["Atlas.pxq.b64"] = Doc_Builder::Picture(286, 400, QColor(200, 30, 30));
        s.Library_Files["Small.pxq.b64"] = Doc_Builder::Picture(100, 100, Qt::blue, "PNG");
        s.Library_Files["Nopic.pxq.b64"] = "not a picture at all";
        s.Library_Files["../x.b64"] = Doc_Builder::Picture(10, 10, Qt::blue, "PNG");
    });
    EXPECT_TRUE(Fetch_Cover("Atlas.pxq"));
    EXPECT_TRUE(Fetch_Cover("Small.pxq"));
    EXPECT_FALSE(Fetch_Cover("Nopic.pxq"));
    EXPECT_FALSE(Fetch_Cover("Absent.pxq"));
    EXPECT_FALSE(Fetch_Cover("../x"));
    EXPECT_FALSE(Fetch_Cover(""));
    // The path with ".." and the empty name are refused before any request; the absent one is
    // asked for and fails.
    EXPECT_EQ(Cover_Requests(),
              QStringList({"Atlas.pxq.b64", "Small.pxq.b64", "Nopic.pxq.b64", "Absent.pxq.b64"}));

    // The answer kept as it came, the picture cut or padded to 121 x 161 on white.
    EXPECT_EQ(QString::fromLatin1(Lib_Bytes("Atlas.pxq.b64")),
              QString::fromLatin1(Doc_Builder::Picture(286, 400, QColor(200, 30, 30)).toBase64()) +
                  "\r\n");
    QImageReader reader(Lib("Atlas.pxq.jpg"));
    // The file is named .jpg but holds a BMP, so the format has to be taken from its content.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage atlas = reader.read();
    ASSERT_EQ(atlas.size(), QSize(121, 161));
    // A picture of 286 x 400 is cut, not scaled, so the last pixel, (120, 160), is still red. The
    // bounds are wide because the source was a JPEG.
    EXPECT_GT(atlas.pixelColor(120, 160).red(), 150);
    EXPECT_LT(atlas.pixelColor(120, 160).green(), 80);
    const QImage small(Lib("Small.pxq.jpg"));
    ASSERT_EQ(small.size(), QSize(121, 161));
    // 100 x 100 stays in the top left corner: (50, 50) is in it, (110, 50) to its right and (50,
    // 150) below it. PNG is lossless, so the colours match exactly.
    EXPECT_EQ(small.pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_EQ(small.pixelColor(110, 50), QColor(Qt::white));
    EXPECT_EQ(small.pixelColor(50, 150), QColor(Qt::white));
    // No picture: nothing stored, so the next pass asks again; stored ones are not asked.
    for (const char* f : {"Nopic.pxq.b64", "Nopic.pxq.jpg", "Absent.pxq.b64", "Absent.pxq.jpg"})
        EXPECT_FALSE(QFile::exists(Lib(f))) << f;
    // Where "../x" would have landed, one folder above the library.
    EXPECT_FALSE(QFile::exists(Root.File("x.jpg")));
    EXPECT_FALSE(Needs_Cover("Atlas.pxq"));
    EXPECT_TRUE(Needs_Cover("Nopic.pxq"));
    // False here means that nothing was fetched: the cover is already stored, and the count of
    // requests stays at four.
    EXPECT_FALSE(Fetch_Cover("Atlas.pxq"));
    EXPECT_EQ(Cover_Requests().size(), 4);
}
