#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;

namespace {

Class_Patient_Info* Record(const QString& pin) {
    return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
}

// A cloud database's data root, the web-service double as its service and the messages
// shown caught.
struct Cloud_Root {
    Cloud_Root() {
        F::Prepare(Root.Path(), "cloud");
        QDir().mkpath(Root.File("files/upload"));
        Service.Use();  // the fixture's account gives way to the double's
    }
    Temp_Data_Root Root;
    D::Service Service;
    D::Shown Shown;
};

// Patient 5503 renamed "Leen" and saved while the agent's timer runs.
Module_Profile::Change_Result Save_Leen_While(QTimer& agent) {
    agent.start();
    const Module_Profile::Change_Result saved =
        Module_Profile::Save_Patient_Change("5503", "id_change", [](Class_Patient_Info& r) {
            r.Patient_ID_First_Name = "Leen";
            return true;
        });
    agent.stop();
    return saved;
}

// The file the service holds of the patient ("" for none).
QString On_Service(const D::Service& service, const QString& pin) {
    for (const auto& p : service.Double.Snapshot().Patients)
        if (p.PIN == pin) return p.Text;
    return {};
}

}  // namespace

// A cloud database saving through the real transfer tool to the web-service double. While
// the save's upload waits for the service, the agent announces the removal of another
// patient, a removal is asked for and the database is to be opened again: all of it waits
// and runs once the save has returned, so the save never writes through a freed record.
TEST(Save_Reentry, Server_Changes_Removals_And_Reopening_Wait_For_A_Save_Under_Way) {
    Cloud_Root f;
    Temp_Data_Root& root = f.Root;
    D::Service& service = f.Service;
    const D::Shown& shown = f.Shown;
    const QByteArray lina = D::Patient_File(root, "5503", "Lina");
    const QByteArray omar = D::Patient_File(root, "5700", "Omar");
    const QByteArray huda = D::Patient_File(root, "5704", "Huda");
    const QByteArray omar_removed =
        D::Patient_File(root, "5700", "Omar", Module_DB::Removed_Profile_Record());
    D::Put_Info(root, "5502", D::Info("5502", "cloud"));
    root.Put("DB/5502/5503.kv1", lina);
    root.Put("DB/5502/5700.kv1", omar);
    root.Put("DB/5502/5704.kv1", huda);
    ASSERT_EQ(Module_DB::Open_DB("5502", true, false), Module_DB::DB_Opened);
    ASSERT_EQ(D::Table_PINs(), QStringList({"5503", "5700", "5704"}));

    service.Double.Set_Never_Answer(true);
    bool during = false, applied_during = true;
    int open_during = -1;
    QStringList table_during;
    QByteArray huda_during;
    QTimer agent;
    agent.setInterval(5);
    QObject::connect(&agent, &QTimer::timeout, [&] {
        if (during || service.Double.Requests_To("UploadPatientInfo.php").isEmpty()) return;
        during = true;
        // What the agent does meanwhile: 5700 fetched as removed, and announced.
        root.Put("DB/5502/5700.kv1", omar_removed);
        root.Put("server/server_change.kv1", "patient-cloud;5502;5700\r\n");
        applied_during = Module_DB::Apply_Server_Change_File();
        (void)Module_Profile::Remove_Patient_Profile("5704", true);
        open_during = Module_DB::Open_DB("5502", true, false);
        table_during = D::Table_PINs();
        huda_during = root.Get("DB/5502/5704.kv1");
        service.Double.Set_Never_Answer(false);
    });
    const Module_Profile::Change_Result saved = Save_Leen_While(agent);
    ASSERT_TRUE(during);
    EXPECT_EQ(saved, Module_Profile::Change_Result::Saved);
    EXPECT_FALSE(applied_during);
    EXPECT_EQ(open_during, Module_DB::DB_Busy_Saving);
    EXPECT_EQ(table_during, QStringList({"5503", "5700", "5704"}));
    EXPECT_EQ(huda_during, huda);
    EXPECT_TRUE(QFile::exists(root.File("server/server_change.kv1")));

    // Back from the save: what waited runs from the event loop, and the agent's line at the
    // main loop's next turn.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return !Module_DB::Is_Saving() && Module_DB::DB_State().After_Save.empty() &&
                   Module_Profile::Patient_Index_By_PIN("5704") == "-1";
        },
        10000));
    EXPECT_TRUE(root.Get("DB/5502/5704.kv1").startsWith("removed"));
    ASSERT_TRUE(Module_DB::Apply_Server_Change_File());
    EXPECT_EQ(D::Table_PINs(), QStringList{"5503"});

    // The save's change is in the file (the table was read again from it) and at the
    // service.
    ASSERT_NE(Record("5503"), nullptr);
    EXPECT_EQ(Record("5503")->Patient_ID_First_Name, "Leen");
    EXPECT_FALSE(On_Service(service, "5503").isEmpty());
    EXPECT_TRUE(shown.Boxes.isEmpty()) << shown.Boxes.join('|').toStdString();
}

// What the agent leaves while a save's upload waits, when it is no change another desk
// could have saved (a file cut short, another database's file), or when the service then
// refuses the upload: the file, the record, the service and what the user is told agree.
TEST(Save_Reentry, A_Bad_Delivery_During_An_Upload_Or_An_Upload_Refused_After_One) {
    enum class Case { Cut_Short, Other_Database, Refused };
    for (const Case c : {Case::Cut_Short, Case::Other_Database, Case::Refused}) {
        SCOPED_TRACE(int(c));
        Cloud_Root f;
        Temp_Data_Root& root = f.Root;
        D::Service& service = f.Service;
        const D::Shown& shown = f.Shown;
        const QByteArray lina = D::Patient_File(root, "5503", "Lina");
        const QByteArray huda = D::Patient_File(root, "5503", "Huda");
        QByteArray delivered = huda;
        if (c == Case::Cut_Short) delivered = huda.left(huda.size() / 2) + "\r\n";
        if (c == Case::Other_Database)
            delivered = D::Patient_File(root, "5503", "Huda", {}, "9999");
        D::Put_Info(root, "5502", D::Info("5502", "cloud"));
        root.Put("DB/5502/5503.kv1", lina);
        ASSERT_EQ(Module_DB::Open_DB("5502", true, false), Module_DB::DB_Opened);
        const QByteArray log = root.Get("files/change_log.kv1");
        const QStringList snapshots = QDir(root.File("db_recover")).entryList(QDir::Files);

        service.Double.Hold_Reply_On("UploadPatientInfo.php", 1);
        if (c == Case::Refused)
            service.Double.Set_Reply_On("UploadPatientInfo.php", 1, 200, "error: refused");
        QTimer agent;
        agent.setInterval(5);
        bool done = false;
        QObject::connect(&agent, &QTimer::timeout, [&] {
            if (done || !service.Double.Wait_Held(0)) return;
            done = true;
            root.Put("DB/5502/5503.kv1", delivered);
            root.Put("server/server_change.kv1", "patient-cloud;5502;5503\r\n");
            service.Double.Release_Held();
        });
        const Module_Profile::Change_Result saved = Save_Leen_While(agent);
        ASSERT_TRUE(done);
        const QString on_service = On_Service(service, "5503");
        const QByteArray file = root.Get("DB/5502/5503.kv1");
        if (c == Case::Refused) {
            // Nothing stored: the record is the agent's file, nothing else was written.
            EXPECT_EQ(saved, Module_Profile::Change_Result::Failed);
            EXPECT_EQ(shown.Plain, QStringList{"cann't write to the server"});
            EXPECT_TRUE(on_service.isEmpty());
            EXPECT_EQ(file, delivered);
            EXPECT_EQ(Record("5503")->Patient_ID_First_Name, "Huda");
            EXPECT_EQ(root.Get("files/change_log.kv1"), log);
            EXPECT_EQ(QDir(root.File("db_recover")).entryList(QDir::Files), snapshots);
        } else {
            // The text the service took goes over a file no desk could have saved.
            EXPECT_EQ(saved, Module_Profile::Change_Result::Saved);
            EXPECT_TRUE(shown.Boxes.isEmpty()) << shown.Boxes.join('|').toStdString();
            EXPECT_EQ(file, Module_IO::To_File_Bytes(on_service + "\r\n"));
            EXPECT_EQ(Record("5503")->Patient_ID_First_Name, "Leen");
            EXPECT_EQ(Record("5503")->File_Data,
                      File_Digest::Of(Module_DB::Normalized_Bytes(file)));
            EXPECT_EQ(QDir(root.File("db_recover")).entryList(QDir::Files).size(),
                      snapshots.size() + 1);
        }
        // Memory is the file: the waiting line reads it again and changes nothing.
        const QString before = F::Dump(*Record("5503"));
        ASSERT_TRUE(Module_DB::Apply_Server_Change_File());
        EXPECT_EQ(F::Dump(*Record("5503")), before);
    }
}
