#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <memory>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "web_client/web_client_state.h"
#include "web_service_double.h"

namespace F = Patient_Fixture;

namespace {

std::unique_ptr<QProcess> Start_Desk(const QString& root, const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(DESK_PROGRAM), QStringList{root} + args);
    return p;
}

// The lines of IN.KV1 after its header.
QStringList Issued(const Temp_Data_Root& root) {
    QStringList lines = QString::fromUtf8(root.Get("IN.KV1")).split("\r\n", Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}

// Four programs on one database add patients at once, each patient with a visit, each
// saved: no number is handed out twice, every number is on the list once, every patient is
// kept in its own file and every save in its own snapshot.
TEST(Two_Desks, Programs_Taking_Numbers_At_Once_Never_Share_One) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    constexpr int Desks = 4, Each = 30;
    // Every desk takes its n-th patient's number at the same moment as the others.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int d = 0; d < Desks; ++d) {
        desks.push_back(
            Start_Desk(root.Path(), {"add", QStringLiteral("desk%1").arg(d), QString::number(Each),
                                     QString::number(start), QStringLiteral("80")}));
        ASSERT_TRUE(desks.back()->waitForStarted(10000));
    }
    QStringList numbers, pins;
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            numbers << line.section(' ', 1);
            if (line.startsWith("pin ")) pins << line.section(' ', 1);
        }
    }
    ASSERT_EQ(numbers.size(), Desks * Each * 2);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size())
        << "a number was handed out twice";
    const QStringList issued = Issued(root);
    for (const QString& n : std::as_const(numbers))
        EXPECT_EQ(issued.count(n), 1) << n.toStdString();
    // The numbers the fixture put there, then one line per number taken (each save takes
    // one more for its change), each once.
    EXPECT_EQ(issued.size(), 6 + numbers.size() + Desks * Each);
    EXPECT_EQ(QSet<QString>(issued.begin(), issued.end()).size(), issued.size());

    // Every patient is in the database, as the desk that added it left it.
    ASSERT_EQ(Module_DB::Open_DB(F::DB_Id, true, false), Module_DB::DB_Opened);
    EXPECT_EQ(Module_Profile::Patient_Count(), Desks * Each);
    QSet<QString> who;
    for (const QString& pin : std::as_const(pins)) {
        const Class_Patient_Info* r =
            Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
        ASSERT_TRUE(r) << pin.toStdString();
        EXPECT_EQ(r->Get_Visit_Count(), "1");
        who.insert(r->Patient_ID_First_Name.Get() + "/" + r->Patient_ID_Sur_Name);
    }
    EXPECT_EQ(who.size(), Desks * Each);
    EXPECT_EQ(QDir(root.File("db_recover")).entryList(QDir::Files).size(), Desks * Each);
}

// While another live program holds the list, no number is taken: after the wait, "" and
// why, the list as it was. Once that program is killed, its lock file left behind holds
// nobody up.
TEST(Two_Desks, A_Held_List_Then_The_Lock_Of_A_Killed_Program) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    auto holder = Start_Desk(root.Path(), {"hold"});
    ASSERT_TRUE(holder->waitForReadyRead(20000));
    ASSERT_EQ(holder->readAllStandardOutput(), "held\n");
    const QByteArray list = root.Get("IN.KV1");

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Module_Fun::New_IN("new patient"), "");
    EXPECT_GE(t.elapsed(), Module_Fun::IN_Lock_Wait_Ms - 100);
    EXPECT_EQ(Module_Fun::Last_New_IN_Error(),
              "The list of unique numbers (IN.KV1) is in use by another program; no number was "
              "taken. Try again.");
    EXPECT_EQ(root.Get("IN.KV1"), list);

    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(root.File("IN.KV1.lock")));  // left behind
    t.start();
    const QString in = Module_Fun::New_IN("new patient");
    EXPECT_LT(t.elapsed(), 2000);
    ASSERT_FALSE(in.isEmpty());
    EXPECT_EQ(Module_Fun::Last_New_IN_Error(), "");
    EXPECT_EQ(root.Get("IN.KV1"), list + in.toUtf8() + "\r\n");
}

// A list that cannot take the number's line hands out no number (it could be handed out
// again), and says so; the next one once it can is a number never handed out.
TEST(Two_Desks, A_List_That_Cannot_Grow_Gives_No_Number) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    QByteArray list = root.Get("IN.KV1");
    for (int n = 0; n < 100; ++n) list += "7700" + QByteArray::number(n) + "\r\n";
    root.Put("IN.KV1", list);
    root.Put("IN_Info.KV1", "<file_type>vostrika_in_info</file_type>\r\n");
    const QByteArray info = root.Get("IN_Info.KV1");
    const QString not_written =
        "The list of unique numbers (IN.KV1) could not be written; no number was taken.";
    const QString not_locked =
        "The list of unique numbers (IN.KV1) could not be locked; no number was taken.";
    {
        // No room on the disk for one more line: no file may grow past the list's size.
        struct rlimit old = {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto old_signal = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit full = old;
        full.rlim_cur = rlim_t(list.size());
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        const QString in = Module_Fun::New_IN("new patient");
        const QString error = Module_Fun::Last_New_IN_Error();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, old_signal);
        EXPECT_EQ(in, "");
        EXPECT_EQ(error.toStdString(), not_written.toStdString());
        EXPECT_EQ(root.Get("IN.KV1"), list);
        EXPECT_EQ(root.Get("IN_Info.KV1"), info);
    }
    {
        // No lock can be had: a folder stands where its file would be.
        ASSERT_TRUE(QFile::remove(root.File("IN.KV1.lock")));
        ASSERT_TRUE(QDir().mkpath(root.File("IN.KV1.lock")));
        EXPECT_EQ(Module_Fun::New_IN("new patient"), "");
        EXPECT_EQ(Module_Fun::Last_New_IN_Error().toStdString(), not_locked.toStdString());
        EXPECT_EQ(root.Get("IN.KV1"), list);
        ASSERT_TRUE(QDir().rmdir(root.File("IN.KV1.lock")));
    }
    {
        // A list no one may write (read-only for root too, where the file system allows).
        const QString file = root.File("IN.KV1");
        const bool as_root = ::geteuid() == 0;
        const bool locked = as_root ? QProcess::execute("chattr", {"+i", file}) == 0
                                    : QFile::setPermissions(file, QFile::ReadOwner);
        if (locked) {
            EXPECT_EQ(Module_Fun::New_IN("new patient"), "");
            EXPECT_EQ(Module_Fun::Last_New_IN_Error(), not_written);
            if (as_root)
                QProcess::execute("chattr", {"-i", file});
            else
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            EXPECT_EQ(root.Get("IN.KV1"), list);
        }
    }
    const QString in = Module_Fun::New_IN("new patient");
    ASSERT_FALSE(in.isEmpty());
    EXPECT_FALSE(QString::fromUtf8(list).contains(in));
    EXPECT_EQ(root.Get("IN.KV1"), list + in.toUtf8() + "\r\n");
}

}  // namespace

namespace {

// Two saves that would make a snapshot of one name (as two programs given one change number
// did): the second gets a free name of the same form, the first stays as it was written.
TEST(Two_Desks, A_Snapshot_Is_Never_Written_Over) {
    Temp_Data_Root root;
    QByteArray issued, first_text;
    for (const char* note : {"first desk", "second desk"}) {
        Reset_State();
        F::Prepare(root.Path());
        if (issued.isEmpty()) {
            issued = root.Get("IN.KV1");
        } else {
            // The second desk starts from the same list, on a database without the file.
            root.Put("IN.KV1", issued);
            ASSERT_TRUE(QFile::remove(root.File("DB/5502/5503.kv1")));
        }
        Class_Patient_Info& r = F::Add_Small_Patient();
        r.Patient_ID_Note = note;
        ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"),
                  Module_DB::Save_Result::Stored);
        if (first_text.isEmpty()) first_text = root.Get("DB/5502/5503.kv1");
    }
    const QStringList names = QDir(root.File("db_recover")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
    const QString first = names[0], second = names[1];
    EXPECT_TRUE(first.startsWith(F::PIN + "_"));
    EXPECT_EQ(second, first.chopped(4) + "_2.kv1");
    EXPECT_EQ(root.Get("db_recover/" + first), first_text);
    EXPECT_EQ(root.Get("db_recover/" + second), root.Get("DB/5502/5503.kv1"));
    EXPECT_NE(first_text, root.Get("DB/5502/5503.kv1"));
}

}  // namespace

namespace {

// A new patient's PIN is held nowhere this desk can see: in the table (a patient received
// from another desk, or one not saved yet), as a file of the database folder (a removed
// profile, a file the agent brought in) or, for a cloud database, on the service. The
// number found so is skipped and not put on the list; one the service cannot be asked
// about still is by the table and the folder. A file holds its PIN whatever the case of
// its extension (a profile removed on, or copied from, a case-blind disk): the new
// patient's file would hide it.
TEST(Two_Desks, A_New_Patients_PIN_Is_Held_Nowhere_The_Desk_Can_See) {
    enum class Held {
        Table,
        Folder,
        Service,
        Folder_Service_Down,
        Nowhere_Local,
        Folder_Mixed_Case_Local,
        Folder_Other_Mixed_Case_Local
    };
    for (const Held held :
         {Held::Table, Held::Folder, Held::Service, Held::Folder_Service_Down, Held::Nowhere_Local,
          Held::Folder_Mixed_Case_Local, Held::Folder_Other_Mixed_Case_Local}) {
        SCOPED_TRACE(int(held));
        Temp_Data_Root root;
        const bool local = held == Held::Nowhere_Local || held == Held::Folder_Mixed_Case_Local ||
                           held == Held::Folder_Other_Mixed_Case_Local;
        F::Prepare(root.Path(), local ? "local" : "cloud");
        Web_Service_Double service;
        service.Use_As_Server();
        State().Settings.vostid = service.Snapshot().Vostid;
        State().Settings.upload_pw = service.Snapshot().Upload_PW;
        Web_State().Probe_Address = service.Base_Url();
        const qint64 low = Module_Fun::IN_Range() * Module_Fun::IN_Range_Size;
        const QString next = "10000" + QString::number(low + 1);
        const QString after = "10000" + QString::number(low + 2);
        switch (held) {
            case Held::Table:
                Module_Profile::Patient(Module_Profile::Add_Patient_Slot())->Patient_PIN = next;
                break;
            case Held::Folder_Service_Down:
                service.Set_Reply("Get_Cloud_List.php.php", 500, "down");
                [[fallthrough]];
            case Held::Folder:
                root.Put("DB/5502/" + next + ".kv1", "removed<removed_profile_info/>\r\n");
                break;
            case Held::Service:
                service.Edit([&](Web_Service_Double::Service_State& s) {
                    s.Patients.append({"5502", next, "<pin>" + next + "</pin>", "1", "x"});
                });
                break;
            case Held::Nowhere_Local:
                break;
            case Held::Folder_Mixed_Case_Local:
                root.Put("DB/5502/" + next + ".Kv1", "removed<removed_profile_info/>\r\n");
                break;
            case Held::Folder_Other_Mixed_Case_Local:
                root.Put("DB/5502/" + next + ".kV1", "removed<removed_profile_info/>\r\n");
                break;
        }
        const bool free = held == Held::Nowhere_Local;
        const QString pin = Module_Profile::New_Patient_PIN("new patient");
        EXPECT_EQ(pin, free ? next : after);
        const QString list = QString::fromUtf8(root.Get("IN.KV1"));
        EXPECT_TRUE(list.endsWith("\r\n" + pin + "\r\n"));
        if (!free) {
            EXPECT_FALSE(list.contains(next + "\r\n"));
        }
        // Only a cloud database asks the service.
        EXPECT_EQ(service.Requests_To("Get_Cloud_List.php.php").isEmpty(), local);
    }
}

}  // namespace
