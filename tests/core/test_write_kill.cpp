#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <random>

#include "core/module_io.h"
#include "qt_print.h"
#include "temp_data_root.h"

using namespace Module_IO;

namespace {
QString Big_Text(QChar which) {
    QString text;
    for (int i = 0; text.size() < 400000; ++i)
        text += QStringLiteral("%1 line %2\r\n").arg(which).arg(i);
    return text;
}
}  // namespace

// A child process replaces the file in a loop and is killed at a random moment, many
// times over: the file must always be one of the two texts, whole, and at most the one
// temporary file of the killed write may be left beside it.
TEST(Write_File_Kill, Never_Leaves_A_Partly_Written_File) {
    Temp_Data_Root root;
    const QString a = Big_Text('A'), b = Big_Text('B');
    root.Put("a.src", To_File_Bytes(a));
    root.Put("b.src", To_File_Bytes(b));
    QDir().mkpath(root.File("data"));
    const QString target = root.File("data/target.kv1");
    ASSERT_TRUE(Write_File(target, a, false));
    const QByteArray whole_a = To_File_Bytes(a + "\r\n"), whole_b = To_File_Bytes(b + "\r\n");

    // A fixed sequence of delays: the same kills at every run, spread over the phases.
    const unsigned seed = 20261217;
    std::mt19937 random(seed);
    // Long enough to span several writes, so kills land in every phase of one.
    std::uniform_int_distribution<int> delay_us(0, 80000);
    int rounds = 0, temp_left = 0;
    QElapsedTimer clock;
    clock.start();
    // At least a dozen rounds however slow the machine is; more while time allows.
    while (rounds < 12 || (clock.elapsed() < 3000 && rounds < 300)) {
        QProcess child;
        child.start(WRITE_LOOP_PROGRAM, {target, root.File("a.src"), root.File("b.src")});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(30000)) << "the writer never began";
        QThread::usleep(delay_us(random));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the writer stopped by itself";

        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "round " << rounds;
        const QByteArray now = f.readAll();
        ASSERT_TRUE(now == whole_a || now == whole_b)
            << "round " << rounds << " seed " << seed << ": " << now.size() << " bytes";
        QStringList others =
            QDir(root.File("data"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        others.removeOne("target.kv1");
        ASSERT_LE(others.size(), 1) << others.join(", ").toStdString();
        if (!others.isEmpty()) {
            ASSERT_EQ(others.first(), ".target.kv1.tmp");
            ++temp_left;
        }
        ++rounds;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("temporary_file_left", temp_left);

    // The next write takes over what a killed one left.
    ASSERT_TRUE(Write_File(target, "done", false));
    EXPECT_EQ(QDir(root.File("data"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"target.kv1"});
}
