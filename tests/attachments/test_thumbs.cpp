// Thumbnails made by the real media tool and DICOM converter on files the tests make.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include "att_fixture.h"
#include "attachments/form_att.h"
#include "attachments/module_att.h"
#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "ui_common/ui_state.h"

namespace {

// Gives the tests one common output path and byte-level readers. Both readers return empty bytes
// for a file they cannot open, so a comparison of two results means something only once one of
// them is known not to be empty.
class Thumb_Test : public Att_Test {
  protected:
    QString Out() const { return Root.File("out_thmb.jpg"); }
    // Runs a tool of the test's own; false when it is not installed.
    static bool Run(const QString& program, const QStringList& args) {
        if (QStandardPaths::findExecutable(program).isEmpty()) return false;
        QProcess p;
        p.start(program, args);
        // A run longer than 60 seconds or a non-zero exit code gives false as well, so false alone
        // does not prove that the program is absent.
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }
    QByteArray Icon(const QString& ext) const {
        QFile f(Root.File("theme/0/ext_" + ext + ".png"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray Bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// JPEG is lossy and shifts colours slightly, so each channel may be off by up to 39. Red, blue,
// white and mid green still stay well apart.
bool Near(QRgb pixel, QColor colour) {
    const QColor c(pixel);
    return std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
           std::abs(c.blue() - colour.blue()) < 40;
}

}  // namespace

TEST_F(Thumb_Test, A_Wide_Picture_Is_Fitted_Between_White_Bands) {
    Form_Att::Att_Create_Thmb(Picture("wide.png", 900, 300, Qt::red), Out());
    const QImage t(Out());
    ASSERT_EQ(t.size(), QSize(450, 300));
    EXPECT_EQ(QImageReader(Out()).format(), "jpeg");
    // 900 × 300 becomes 450 × 150: white bands of 75 pixels above and below.
    for (int y : {0, 70, 229, 299}) EXPECT_TRUE(Near(t.pixel(225, y), Qt::white)) << y;
    // The picture covers rows 75 to 224. The samples here and above keep a few rows away from both
    // edges, where JPEG blurs the change of colour.
    for (int y : {80, 150, 219}) EXPECT_TRUE(Near(t.pixel(225, y), Qt::red)) << y;
}

TEST_F(Thumb_Test, Names_With_Frame_Patterns_Are_Read_As_Written) {
    // Beside each, the file ffmpeg would take for the pattern's first frame.
    const struct {
        const char* Name;
        const char* Decoy;
    } cases[] = {
        {"pct%d.png", "pct1.png"}, {"rate%05d.png", "rate00001.png"}, {"100%.png", "100.png"}};
    // A temporary folder of the test's own, to see that the links go.
    const QByteArray kept_tmp = qgetenv("TMPDIR");
    QDir().mkpath(Root.File("tmpdir"));
    // Qt looks up TMPDIR when it is asked for the temporary path, so it must be set before the
    // first thumbnail is made.
    qputenv("TMPDIR", Root.File("tmpdir").toUtf8());
    for (const auto& c : cases) {
        // The wanted file is red and its decoy blue, so the centre pixel tells which of the two
        // was read.
        const QString source = Picture(c.Name, 300, 200, Qt::red);
        (void)Picture(c.Decoy, 300, 200, Qt::blue);
        // A failed attempt leaves an existing thumbnail alone, so without this the red result of
        // the previous case could pass for this one.
        QFile::remove(Out());
        Form_Att::Att_Create_Thmb(source, Out());
        const QImage t(Out());
        ASSERT_EQ(t.size(), QSize(450, 300)) << c.Name;
        EXPECT_TRUE(Near(t.pixel(225, 150), Qt::red)) << c.Name;
    }
    // A folder whose name looks like a pattern takes the thumbnail as written too.
    QDir().mkpath(Root.File("out%d"));
    Form_Att::Att_Create_Thmb(Picture("plain.png", 300, 200, Qt::red), Root.File("out%d/t.jpg"));
    EXPECT_EQ(QImage(Root.File("out%d/t.jpg")).size(), QSize(450, 300));
    // Nothing is left of the links the names went in by.
    EXPECT_TRUE(QDir(Root.File("tmpdir")).isEmpty());
    // The environment belongs to the whole process; a variable that was not set before is removed
    // again rather than left empty.
    if (kept_tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", kept_tmp);
}

TEST_F(Thumb_Test, A_Clip_And_A_DICOM_Picture_Give_Thumbnails_And_Leave_No_Temporary_File) {
    const QString clip = Root.File("in/clip.mp4");
    QDir().mkpath(Root.File("in"));
    ASSERT_TRUE(Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=320x240:d=1",
                               "-pix_fmt", "yuv420p", clip}));
    Form_Att::Att_Create_Thmb(clip, Out());
    EXPECT_EQ(QImage(Out()).size(), QSize(450, 300));
    // 320 × 240 scales to 400 × 300, leaving bands of 25 pixels at the left and right; the centre
    // lies well inside the clip's own colour.
    EXPECT_TRUE(Near(QImage(Out()).pixel(225, 150), Qt::blue));

    const QString bmp = Root.File("in/scan.bmp");
    ASSERT_TRUE(Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=green:s=600x400",
                               "-frames:v", "1", bmp}));
    // The clip has been checked by now, so a skip here leaves out only the DICOM half.
    if (!Run("img2dcm", {"-i", "BMP", bmp, Root.File("in/SCAN.DCM")}))
        GTEST_SKIP() << "img2dcm is not installed";
    const QString thumb = Root.File("dicom_thmb.jpg");
    Form_Att::Att_Create_Thmb(Root.File("in/SCAN.DCM"), thumb);
    EXPECT_EQ(QImage(thumb).size(), QSize(450, 300));
    // ffmpeg's "green" is the half-bright (0, 128, 0), not Qt::green with its 255, which would
    // fall outside the tolerance.
    EXPECT_TRUE(Near(QImage(thumb).pixel(225, 150), QColor(0, 128, 0)));
    EXPECT_TRUE(QDir(Root.File("tmp")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Thumb_Test, Files_Without_A_Picture_Get_Their_Icon) {
    QDir().mkpath(Root.File("in"));
    const QString jpeg = Root.File("in/b.jpg");
    ASSERT_TRUE(Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=64x48",
                               "-frames:v", "1", jpeg}));
    // Without the converter the last case falls back to a plain text file named jpeg.dcm, which
    // must end with the same icon.
    const bool have_img2dcm = Run("img2dcm", {jpeg, Root.File("in/jpeg.dcm")});
    const struct {
        QString source;
        const char* icon;
    } cases[] = {
        {Source("report.pdf", "%PDF-1.4 nothing drawable"), "pdf"},
        {Source("junk.mp4", QByteArray(3000, 'j')), "mp4"},
        {Source("empty.png", ""), "png"},
        {Source("mislabelled.DCM", "not dicom at all"), "dcm"},
        {have_img2dcm ? Root.File("in/jpeg.dcm") : Source("jpeg.dcm", "x"), "dcm"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case writes to its own file, so no earlier result can stand in for a missing one.
        const QString out = Root.File(QString("icon%1_thmb.jpg").arg(n++));
        Form_Att::Att_Create_Thmb(c.source, out);
        // If the theme had no such icon, a missing thumbnail would equal it as empty bytes and the
        // next check would pass for nothing.
        EXPECT_FALSE(Icon(c.icon).isEmpty());
        EXPECT_EQ(Bytes(out), Icon(c.icon)) << c.source.toStdString();
    }
    EXPECT_TRUE(QDir(Root.File("tmp")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // No icon for the extension: no thumbnail at all.
    Form_Att::Att_Create_Thmb(Source("data.zzq", "x"), Root.File("none_thmb.jpg"));
    EXPECT_FALSE(QFile::exists(Root.File("none_thmb.jpg")));
}

TEST_F(Thumb_Test, An_Old_Thumbnail_Survives_A_Failure) {
    Form_Att::Att_Create_Thmb(Picture("p.png", 300, 300, Qt::red), Out());
    const QByteArray old = Bytes(Out());
    // Guards the comparisons below: had the first thumbnail failed, empty would equal empty.
    ASSERT_FALSE(old.isEmpty());
    // Icons exist for png, but one may only fill an empty place; here it must not replace the good
    // thumbnail. The next call tries the same with a source that does not exist.
    Form_Att::Att_Create_Thmb(Source("p2.png", "broken"), Out());
    EXPECT_EQ(Bytes(Out()), old);
    Form_Att::Att_Create_Thmb(Root.File("in/gone.png"), Out());
    EXPECT_EQ(Bytes(Out()), old);
}

TEST_F(Thumb_Test, A_Failing_File_Runs_The_Tool_Once_Over_Two_Layouts) {
    Counting_Media_Tool();
    Class_Patient_Info& p = Add("5503", "Mina");
    // No icon exists for "zzq", so nothing ever takes the missing thumbnail's place.
    Add_Entry(p, "5503_1", "periapical", "17.16.15", "zzq", false);
    Add_Entry(p, "5503_2", "panoramic", "", "zzq", false);
    // Each round builds and destroys its own window, so the knowledge that a file has failed must
    // outlive the window. The teeth 17.16.15 also put the first file into two album slots, 18 and
    // 15, which must share a single attempt.
    for (int layout = 0; layout < 2; ++layout) {
        Form_Att w;
        w.Set_Patient("0");
    }
    // One run for each of the two files, none on the second layout.
    EXPECT_EQ(Tool_Runs(), 2);
    EXPECT_FALSE(QFile::exists(Att("5503_1_thmb.jpg")));
}

TEST_F(Thumb_Test, A_Missing_Thumbnail_Of_A_Link_Is_Made_From_Its_Target) {
    Class_Patient_Info& p = Add("5503", "Mina");
    Add_Entry(p, "5503_1", "panoramic", "", "png", false);
    const QString target = Picture("far.png", 900, 300, Qt::red);
    // Add_Entry has just written its placeholder text to this path, so the link has to be written
    // after it.
    Root.Put("DB/5502/att/5503_1.png", ("target_path=" + target + "\r\n").toUtf8());
    // Asking for the thumbnail route is what makes the missing file; nothing has called
    // Att_Create_Thmb before.
    const QString file = Module_Att::Route_File(Module_Att::Picture_Route::Thumb, "5503_1", "png");
    EXPECT_EQ(file, Att("5503_1_thmb.jpg"));
    EXPECT_EQ(QImage(file).size(), QSize(450, 300));
}

TEST_F(Thumb_Test, A_Hanging_Tool_Is_Ended) {
    Root.Put("tool/hang", "#!/bin/sh\nsleep 30\n");
    QFile::setPermissions(Root.File("tool/hang"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Ui_State().Media_Tool = Root.File("tool/hang");
    // Half a second against a script that sleeps for 30: the limit of 10 seconds below can hold
    // only if the tool is ended and not waited for.
    Ui_State().Thumb_Timeout_Ms = 500;
    QElapsedTimer clock;
    clock.start();
    Form_Att::Att_Create_Thmb(Picture("p.png", 30, 30, Qt::red), Out());
    EXPECT_LT(clock.elapsed(), 10000);
    // A tool that was ended counts as a failure, and as no older thumbnail exists, the icon takes
    // its place.
    EXPECT_EQ(Bytes(Out()), Icon("png"));
}
