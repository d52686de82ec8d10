#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "temp_data_root.h"

using namespace Module_Fun;

namespace {

const QByteArray List_Header = "<file_type>vostrika_in_list</file_type>\r\n";
const QByteArray Info_Header = "<file_type>vostrika_in_info</file_type>\r\n";

// An installation with account 55; Low is the counter before the data root's first one.
struct New_IN_Test : ::testing::Test {
    void SetUp() override {
        State().Settings.vostid = "55";
        const qint64 range = IN_Range();
        ASSERT_GE(range, IN_Range_First);
        ASSERT_LE(range, IN_Range_Last);
        Low = range * IN_Range_Size;
    }
    // The IN of the data root's n-th counter.
    QString Nth(qint64 n, const QString& account = "55") const {
        return account + "0" + QString::number(Low + n);
    }
    // The header and the given numbers (of another range), one a line.
    void Put_List(const QByteArray& header, int count, const QByteArray& extra = {}) {
        QByteArray text = header;
        for (int i = 0; i < count; ++i) text += "77" + QByteArray::number(i) + "\r\n";
        root.Put("IN.KV1", text + extra);
    }
    Temp_Data_Root root;
    qint64 Low = 0;
};

TEST_F(New_IN_Test, Numbers_Count_Up_In_The_Data_Roots_Own_Range) {
    Put_List(List_Header, 1000);
    root.Put("IN_Info.KV1", Info_Header);
    const QByteArray before = root.Get("IN.KV1");
    EXPECT_EQ(New_IN("new visit for patient 5501"), Nth(1));
    EXPECT_EQ(root.Get("IN.KV1"), before + Nth(1).toUtf8() + "\r\n");
    EXPECT_EQ(root.Get("IN_Info.KV1"),
              Info_Header + Nth(1).toUtf8() + " new visit for patient 5501\r\n");
    EXPECT_EQ(New_IN("lab id"), Nth(2));
    EXPECT_TRUE(root.Get("IN_Info.KV1").endsWith("\r\n" + Nth(2).toUtf8() + " lab id\r\n"));

    // The next run keeps the range and goes on after the numbers already taken.
    const QString root_path = State().Data_Root;
    Reset_State();
    State().Data_Root = root_path;
    State().Settings.vostid = "55";
    EXPECT_EQ(New_IN("x"), Nth(3));
    EXPECT_EQ(IN_Range() * IN_Range_Size, Low);
}

TEST_F(New_IN_Test, Another_Data_Root_Or_A_Copy_Of_This_One_Takes_Another_Range) {
    ASSERT_EQ(New_IN("x"), Nth(1));
    const QByteArray range_file = root.Get("IN_Range.KV1");
    ASSERT_TRUE(range_file.startsWith("<file_type>vostrika_in_range</file_type><range>"));
    QSet<qint64> ranges = {Low};
    for (int i = 0; i < 3; ++i) {
        // A copy of the data root in another folder: the list and the range file with it.
        Temp_Data_Root copy;
        copy.Put("IN.KV1", root.Get("IN.KV1"));
        copy.Put("IN_Range.KV1", range_file);
        State().Settings.vostid = "55";
        const qint64 range = IN_Range();
        EXPECT_FALSE(ranges.contains(range));
        ranges.insert(range);
        EXPECT_EQ(New_IN("x"), "550" + QString::number(range * IN_Range_Size + 1));
        EXPECT_NE(copy.Get("IN_Range.KV1"), range_file);
    }
}

TEST_F(New_IN_Test, Taken_Numbers_Are_Skipped_Also_Inside_Longer_Ones) {
    // The first counter is taken, the second begins a longer number, the third is in use
    // elsewhere; a run of 70,000 taken ones follows.
    QByteArray extra = Nth(1).toUtf8() + "\r\nx" + Nth(2).toUtf8() + "7\r\n";
    for (int i = 0; i < 70000; ++i) extra += Nth(4 + i).toUtf8() + "\r\n";
    Put_List(List_Header, 10, extra);
    QStringList asked;
    const In_Use elsewhere = [&](const QString& in) {
        asked << in;
        return in == Nth(3);
    };
    EXPECT_EQ(New_IN("x", elsewhere), Nth(70004));
    // Only numbers the list leaves free are asked about; the one in use elsewhere is not
    // put on the list.
    EXPECT_EQ(asked, QStringList({Nth(3), Nth(70004)}));
    EXPECT_FALSE(root.Get("IN.KV1").contains(Nth(3).toUtf8() + "\r\n"));
    EXPECT_EQ(New_IN("y", elsewhere), Nth(70005));
}

TEST_F(New_IN_Test, Missing_Header_Is_Added) {
    Put_List("", 1000);
    EXPECT_EQ(New_IN("x"), Nth(1));
    const QByteArray text = root.Get("IN.KV1");
    EXPECT_TRUE(text.startsWith(List_Header + "770\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n77999\r\n\r\n" + Nth(1).toUtf8() + "\r\n"))
        << text.right(40).toStdString();
}

TEST_F(New_IN_Test, Neither_File_Nor_Account) {
    State().Settings.vostid.clear();
    EXPECT_EQ(New_IN("new patient"), Nth(1, ""));
    EXPECT_EQ(root.Get("IN.KV1"), List_Header + Nth(1, "").toUtf8() + "\r\n");
    EXPECT_EQ(root.Get("IN_Info.KV1"), Info_Header + Nth(1, "").toUtf8() + " new patient\r\n");
    EXPECT_EQ(New_IN("a description  with spaces"), Nth(2, ""));
    EXPECT_TRUE(root.Get("IN_Info.KV1").endsWith(" a description  with spaces\r\n"));
}

TEST_F(New_IN_Test, Unreadable_List_Gives_Nothing_And_Rewrites_Nothing) {
    ASSERT_TRUE(QDir().mkpath(root.File("IN.KV1")));
    root.Put("IN_Info.KV1", Info_Header);
    EXPECT_EQ(New_IN("x"), "");
    EXPECT_TRUE(QFileInfo(root.File("IN.KV1")).isDir());
    EXPECT_EQ(root.Get("IN_Info.KV1"), Info_Header);

    // A data root that is not there: nothing is created, nothing returned.
    State().Data_Root = root.File("gone/");
    EXPECT_EQ(New_IN("x"), "");
    EXPECT_FALSE(QFileInfo::exists(root.File("gone")));
}

TEST_F(New_IN_Test, A_Damaged_Range_File_Is_Drawn_Again_One_That_Cannot_Be_Written_Gives_Nothing) {
    for (const QByteArray& damaged :
         {QByteArray("<file_type>vostrika_in_range</file_type><range>12</range>"),
          QByteArray("<file_type>vostrika_in_range</file_type><range>4x</range>"), QByteArray()}) {
        Temp_Data_Root r;
        State().Settings.vostid = "55";
        r.Put("IN_Range.KV1", damaged);
        const QString in = New_IN("x");
        const qint64 range = IN_Range();
        EXPECT_GE(range, IN_Range_First);
        EXPECT_EQ(in, "550" + QString::number(range * IN_Range_Size + 1));
    }
    Temp_Data_Root r;
    State().Settings.vostid = "55";
    ASSERT_TRUE(QDir().mkpath(r.File("IN_Range.KV1")));
    EXPECT_EQ(New_IN("x"), "");
    EXPECT_EQ(Last_New_IN_Error(),
              "The list of unique numbers (IN.KV1) could not be written; no number was taken.");
    EXPECT_FALSE(QFileInfo::exists(r.File("IN.KV1")));
}

TEST_F(New_IN_Test, Lines_Other_Writers_Append_Between_Allocations_Are_Seen) {
    Put_List(List_Header, 1000);
    EXPECT_EQ(New_IN("x"), Nth(1));
    QFile f(root.File("IN.KV1"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(Nth(2).toUtf8() + "\r\n" + Nth(3).toUtf8() + "\r\n");
    f.close();
    EXPECT_EQ(New_IN("x"), Nth(4));

    // Many rounds, each with a foreign line that holds the next candidate inside a longer
    // text: every number is the first free one a plain search over the file finds.
    qint64 last = 4;
    for (int round = 0; round < 60; ++round) {
        if (round % 2 == 0) {
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("a" + Nth(last + 1).toUtf8() + "7\r\n");
            f.close();
        }
        const QString text = QString::fromUtf8(root.Get("IN.KV1"));
        qint64 expected = last + 1;
        while (text.contains(Nth(expected))) ++expected;
        const QString in = New_IN("x");
        ASSERT_EQ(in, Nth(expected)) << round;
        EXPECT_EQ(QString::fromUtf8(root.Get("IN.KV1")), text + in + "\r\n");
        last = expected;
    }
}

TEST_F(New_IN_Test, A_List_Changed_Between_Allocations_Is_Read_Again) {
    QByteArray old_list = List_Header;
    for (int i = 0; i < 1000; ++i) old_list += "77" + QByteArray::number(i) + "\r\n";
    const struct {
        const char* name;
        std::function<void(Temp_Data_Root&)> change;
        qint64 expected;  // 0: no number
    } cases[] = {
        // Same size, the next number now taken.
        {"replaced",
         [&](Temp_Data_Root& r) {
             ASSERT_TRUE(Module_IO::Write_File_Bytes(r.File("IN.KV1"),
                                                     old_list + Nth(2).toUtf8() + "\r\n"));
         },
         3},
        // Cut back to the header: the run's counter goes on.
        {"truncated",
         [&](Temp_Data_Root& r) {
             ASSERT_TRUE(QFile::resize(r.File("IN.KV1"), List_Header.size()));
         },
         2},
        {"unreadable",
         [&](Temp_Data_Root& r) {
             ASSERT_TRUE(QFile::remove(r.File("IN.KV1")));
             ASSERT_TRUE(QDir().mkpath(r.File("IN.KV1")));
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Data_Root r;
        State().Settings.vostid = "55";
        Low = IN_Range() * IN_Range_Size;
        r.Put("IN.KV1", old_list);
        r.Put("IN_Info.KV1", Info_Header);
        ASSERT_EQ(New_IN("x"), Nth(1));
        c.change(r);
        const QByteArray list = r.Get("IN.KV1");
        const QByteArray info = r.Get("IN_Info.KV1");
        if (c.expected == 0) {
            EXPECT_EQ(New_IN("y"), "");
            EXPECT_TRUE(QFileInfo(r.File("IN.KV1")).isDir());
            EXPECT_EQ(r.Get("IN_Info.KV1"), info);
            // Readable again: the list is read afresh, the run's counter goes on.
            ASSERT_TRUE(QDir(r.File("IN.KV1")).removeRecursively());
            r.Put("IN.KV1", List_Header);
            EXPECT_EQ(New_IN("z"), Nth(2));
        } else {
            EXPECT_EQ(New_IN("y"), Nth(c.expected));
            EXPECT_EQ(r.Get("IN.KV1"), list + Nth(c.expected).toUtf8() + "\r\n");
        }
    }
}

}  // namespace
