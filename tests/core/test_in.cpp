#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "temp_data_root.h"

using namespace Module_Fun;

namespace {

const QByteArray List_Header = "<file_type>vostrika_in_list</file_type>\r\n";
const QByteArray Info_Header = "<file_type>vostrika_in_info</file_type>\r\n";

// An installation with account 55 and 50 patient slots.
struct New_IN_Test : ::testing::Test {
    void SetUp() override {
        State().Settings.vostid = "55";
        State().Patient_Count = [] { return 50; };
    }
    // The header and the given numbers, one a line.
    void Put_List(const QByteArray& header, int count, const QByteArray& extra = {}) {
        QByteArray text = header;
        for (int i = 0; i < count; ++i) text += "77" + QByteArray::number(i) + "\r\n";
        root.Put("IN.KV1", text + extra);
    }
    Temp_Data_Root root;
};

TEST_F(New_IN_Test, Counts_From_Patients_And_Lines_Then_From_The_Last_Number) {
    Put_List(List_Header, 1000);
    root.Put("IN_Info.KV1", Info_Header);
    const QByteArray before = root.Get("IN.KV1");
    EXPECT_EQ(New_IN("new visit for patient 5501"), "5501051");
    EXPECT_EQ(root.Get("IN.KV1"), before + "5501051\r\n");
    EXPECT_EQ(root.Get("IN_Info.KV1"), Info_Header + "5501051 new visit for patient 5501\r\n");
    // 1051 + the 1002 lines now in the list.
    EXPECT_EQ(New_IN("lab id"), "5502053");
    EXPECT_TRUE(root.Get("IN_Info.KV1").endsWith("\r\n5502053 lab id\r\n"));
}

TEST_F(New_IN_Test, A_Number_Inside_A_Longer_One_Is_Taken) {
    // 1003 lines and 48 patients: the search starts at 1051, which occurs inside 55010510;
    // 1052 begins a longer text.
    Put_List(List_Header, 1000, "55010510\r\n5501052x\r\n");
    State().Patient_Count = [] { return 48; };
    EXPECT_EQ(New_IN("x"), "5501053");
}

TEST_F(New_IN_Test, A_Long_Run_Of_Taken_Numbers) {
    // 70,000 numbers taken in a row from the first candidate on (0 patients + 70,001 lines).
    State().Patient_Count = nullptr;
    QByteArray text = List_Header;
    for (int i = 0; i < 70000; ++i) text += "550" + QByteArray::number(70001 + i) + "\r\n";
    root.Put("IN.KV1", text);
    EXPECT_EQ(New_IN("x"), "550140001");
}

TEST_F(New_IN_Test, Missing_Header_Is_Added_And_Old_Lines_Count) {
    Put_List("", 1000);
    EXPECT_EQ(New_IN("x"), "5501050");
    const QByteArray text = root.Get("IN.KV1");
    EXPECT_TRUE(text.startsWith(List_Header + "770\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n77999\r\n\r\n5501050\r\n")) << text.right(40).toStdString();
}

TEST_F(New_IN_Test, Neither_File_Nor_Account) {
    State().Settings.vostid.clear();
    State().Patient_Count = nullptr;
    EXPECT_EQ(New_IN("new patient"), "01");
    EXPECT_EQ(root.Get("IN.KV1"), List_Header + "01\r\n");
    EXPECT_EQ(root.Get("IN_Info.KV1"), Info_Header + "01 new patient\r\n");
    // 1 + 2 lines; "03" is free.
    EXPECT_EQ(New_IN("a description  with spaces"), "03");
    EXPECT_EQ(root.Get("IN_Info.KV1"),
              Info_Header + "01 new patient\r\n03 a description  with spaces\r\n");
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

// The first counter from `start` whose IN occurs nowhere in the text, by plain search.
qint64 First_Free(const QString& text, const QString& prefix, qint64 start) {
    while (text.contains(prefix + QString::number(start))) ++start;
    return start;
}

TEST_F(New_IN_Test, Lines_Other_Writers_Append_Between_Allocations_Are_Seen) {
    Put_List(List_Header, 1000);
    EXPECT_EQ(New_IN("x"), "5501051");
    // Without reading the list again the next search would start at 1051 + 1002 = 2053.
    QFile f(root.File("IN.KV1"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("5502053\r\n5502055\r\n");
    f.close();
    EXPECT_EQ(New_IN("x"), "5502056");  // 1051 + 1004; 2055 is taken

    // Many rounds, each with a foreign line that holds the next candidate inside a longer
    // text: every number is the first free one a plain search over the file finds.
    qint64 last = 2056;
    for (int round = 0; round < 60; ++round) {
        const QString before = QString::fromUtf8(root.Get("IN.KV1"));
        const qint64 start = last + before.count("\r\n");
        if (round % 2 == 0) {
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("a" + QByteArray::number(55) + "0" + QByteArray::number(start + 1) + "7\r\n");
            f.close();
        }
        const QString text = QString::fromUtf8(root.Get("IN.KV1"));
        const qint64 expected = First_Free(text, "550", last + text.count("\r\n"));
        const QString in = New_IN("x");
        ASSERT_EQ(in, "550" + QString::number(expected)) << round;
        EXPECT_FALSE(text.contains(in));
        EXPECT_EQ(QString::fromUtf8(root.Get("IN.KV1")), text + in + "\r\n");
        last = expected;
    }
}

TEST(New_IN_Changes, A_List_Changed_Between_Allocations_Is_Read_Again) {
    // After the first allocation the list holds the header, 770 to 77999 and 5501051.
    const QByteArray tail = "5501051\r\n";
    QByteArray old_list = List_Header;
    for (int i = 0; i < 1000; ++i) old_list += "77" + QByteArray::number(i) + "\r\n";
    const struct {
        const char* name;
        std::function<void(Temp_Data_Root&)> change;
        const char* expected;
    } cases[] = {
        // Same size, other numbers: 2053 (1051 + 1002) is now taken.
        {"replaced",
         [&](Temp_Data_Root& r) {
             ASSERT_TRUE(Module_IO::Write_File_Bytes(r.File("IN.KV1"), old_list + "5502053\r\n"));
         },
         "5502054"},
        // Header and ten numbers: 1051 + 11.
        {"truncated",
         [&](Temp_Data_Root& r) {
             QByteArray text = List_Header;
             for (int i = 0; i < 10; ++i) text += "77" + QByteArray::number(i) + "\r\n";
             ASSERT_TRUE(QFile::resize(r.File("IN.KV1"), text.size()));
         },
         "5501062"},
        {"unreadable",
         [&](Temp_Data_Root& r) {
             ASSERT_TRUE(QFile::remove(r.File("IN.KV1")));
             ASSERT_TRUE(QDir().mkpath(r.File("IN.KV1")));
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Data_Root r;
        State().Settings.vostid = "55";
        State().Patient_Count = [] { return 50; };
        r.Put("IN.KV1", old_list);
        r.Put("IN_Info.KV1", Info_Header);
        ASSERT_EQ(New_IN("x"), "5501051");
        ASSERT_EQ(r.Get("IN.KV1"), old_list + tail);
        c.change(r);
        const QByteArray list = r.Get("IN.KV1");
        const QByteArray info = r.Get("IN_Info.KV1");
        EXPECT_EQ(New_IN("y"), c.expected);
        if (QString(c.expected).isEmpty()) {
            EXPECT_TRUE(QFileInfo(r.File("IN.KV1")).isDir());
            EXPECT_EQ(r.Get("IN_Info.KV1"), info);
            // Readable again: the list is read afresh, the run's counter goes on.
            ASSERT_TRUE(QDir(r.File("IN.KV1")).removeRecursively());
            r.Put("IN.KV1", List_Header);
            EXPECT_EQ(New_IN("z"), "5501052");  // 1051 + 1
        } else {
            EXPECT_EQ(r.Get("IN.KV1"), list + c.expected + "\r\n");
        }
    }
}

}  // namespace
