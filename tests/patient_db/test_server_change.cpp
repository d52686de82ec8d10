#include <gtest/gtest.h>

#include <QFile>
#include <ostream>

#include "core/app_state.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;
using namespace Module_DB;

namespace {

struct Notification {
    int Kind;
    QString Text, Icon, Colour;
    int Click_Mode;
    QString Action;
    bool Force_Add;
    bool operator==(const Notification&) const = default;
};

void PrintTo(const Notification& n, std::ostream* os) {
    *os << n.Kind << " " << n.Text.toStdString() << " " << n.Icon.toStdString() << " "
        << n.Colour.toStdString() << " " << n.Click_Mode << " " << n.Action.toStdString()
        << (n.Force_Add ? " forced" : "");
}

// Database 5502 of the given kind with the given patient files open, and the calls up to
// the windows recorded.
class Server_Change_Test : public ::testing::Test {
  protected:
    Server_Change_Test() {
        F::Prepare(Root.Path());
        Patient_DB_State& st = DB_State();
        st.Noti_Add = [this](int kind, const QString& text, bool, const QString& icon,
                             const QString& colour, int click, const QString& action,
                             const QString&, bool, bool force) {
            Notes.append({kind, text, icon, colour, click, action, force});
        };
        st.Refresh_Patient_Windows = [this](const QString& pin) { Refreshed << pin; };
        st.Upload_Patient_Info = [this](const QString& text, bool) {
            Uploaded << text;
            return QString("7,2026/03/14 09:26:53");
        };
    }
    void Open(const QString& type, const QMap<QString, QByteArray>& files) {
        D::Put_Info(Root, "5502", D::Info("5502", type));
        for (auto it = files.begin(); it != files.end(); ++it)
            Root.Put("DB/5502/" + it.key() + ".kv1", it.value());
        ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    }
    QByteArray File(const QString& pin, const QString& name, const QString& prefix = {},
                    const QString& db = {}) {
        return D::Patient_File(Root, pin, name, prefix, db);
    }
    void Put(const QString& pin, const QByteArray& bytes) {
        Root.Put("DB/5502/" + pin + ".kv1", bytes);
    }
    bool Exists(const char* relative) const { return QFile::exists(Root.File(relative)); }

    Temp_Data_Root Root;
    D::Shown Shown;
    QList<Notification> Notes;
    QStringList Refreshed, Uploaded;
};

}  // namespace

TEST_F(Server_Change_Test, Every_Kind_Of_Line_From_The_Agent_File) {
    const QByteArray lina = File("5503", "Lina"), leen = File("5503", "Leen");
    const QByteArray omar = File("5700", "Omar"), huda = File("5704", "Huda");
    const QByteArray huda_removed = File("5704", "Huda", Removed_Profile_Record());
    const QByteArray gone = File("5705", "Gone", Removed_Profile_Record());
    Open("cloud", {{"5503", lina}, {"5704", huda}});
    ASSERT_EQ(D::Table_PINs(), QStringList({"5503", "5704"}));
    // What the agent fetched before announcing it.
    Put("5503", leen);
    Put("5700", omar);
    Put("5704", huda_removed);
    Put("5705", gone);
    QFile fixture(QString(PATIENT_DB_FIXTURES) + "/server_change.kv1");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    Root.Put("server/server_change.kv1", fixture.readAll());

    QList<int> results;
    QStringList tables;
    ASSERT_TRUE(Apply_Server_Change_File([&](int result) {
        results << result;
        tables << D::Table_PINs().join(",");
    }));
    EXPECT_EQ(results, QList<int>({Change_Reloaded, Change_Added, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, Change_Removed}));
    EXPECT_EQ(tables[0], "5503,5704");
    EXPECT_EQ(tables[1], "5503,5704,5700");
    EXPECT_EQ(tables[13], "5503,5704,5700");  // a removed profile never gets a slot
    EXPECT_EQ(tables[14], "5503,5700");       // reopened without the removed patient
    EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name, "Leen");
    EXPECT_EQ(Refreshed, QStringList({"5503", "5700", "5704"}));
    EXPECT_FALSE(Exists("server/server_change.kv1"));
    EXPECT_FALSE(Exists("server/server_change_applying.kv1"));

    // The removal is taken as the agent delivered it: not written again over the remover's
    // file nor sent back; the agent is asked for a check.
    EXPECT_TRUE(Uploaded.isEmpty());
    EXPECT_EQ(Root.Get("DB/5502/5704.kv1"), huda_removed);
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");

    // Never forced in: the second message updates the first.
    EXPECT_EQ(Notes, QList<Notification>({{6, "Hello", "msg_info", "255", 7, "open", false},
                                          {6, "Second", "msg_warn", "0", 7, "none", false}}));
    EXPECT_TRUE(Shown.Plain.isEmpty()) << Shown.Plain.join(",").toStdString();
}

TEST_F(Server_Change_Test, Server_Notes_Reach_A_Local_Database_From_The_Agent_File) {
    Open("local", {{"5503", File("5503", "Lina")}});
    Root.Put("DB/5502/5503_server_note.kv1", "Please call the lab\r\n");
    QFile fixture(QString(PATIENT_DB_FIXTURES) + "/server_change_local.kv1");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    Root.Put("server/server_change.kv1", fixture.readAll());
    QList<int> results;
    ASSERT_TRUE(Apply_Server_Change_File([&](int r) { results << r; }));
    // The note; a PIN not in the table; a PIN that is no number; a patient line, which
    // does not fit a local database; a message; an update; the note again.
    EXPECT_EQ(results, QList<int>({Change_Note, 0, 0, 0, 0, 0, Change_Note}));
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "Please call the lab");
    ASSERT_EQ(Notes.size(), 3);
    EXPECT_EQ(Notes[0].Kind, 7);
    EXPECT_EQ(Notes[1].Kind, 6);
    EXPECT_EQ(Notes[2].Kind, 7);  // updates the first: never forced in beside it
    EXPECT_FALSE(Notes[2].Force_Add);
    EXPECT_TRUE(Refreshed.isEmpty());
    EXPECT_FALSE(Exists("server/server_change.kv1"));
}

TEST_F(Server_Change_Test, Files_The_Table_Cannot_Take_And_Kinds_That_Do_Not_Fit) {
    const QByteArray other = File("5706", "Other", {}, "9999");
    Open("related", {{"5503", File("5503", "Lina")}});
    Put("5706", other);
    EXPECT_EQ(Apply_Server_Change("patient-related;5502;5706"), Change_None);
    EXPECT_EQ(Module_Profile::Patient_Count(), 1);
    // In the table, a file that cannot be read leaves the record as it was.
    Put("5503", other);
    EXPECT_EQ(Apply_Server_Change("patient-cloud;5502;5503"), Change_Reloaded);
    EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name, "Lina");

    Open("local", {{"5503", File("5503", "Lina")}});
    EXPECT_EQ(Apply_Server_Change("patient-cloud;5502;5503"), Change_None);
    EXPECT_EQ(Apply_Server_Change("server_note;5502;5503"), Change_None);  // no note file
    Root.Put("DB/5502/5503_server_note.kv1", "");
    EXPECT_EQ(Apply_Server_Change("server_note;5502;5503"), Change_None);
    Root.Put("DB/5502/5503_server_note.kv1", "Please call the lab\r\n");
    EXPECT_EQ(Apply_Server_Change("server_note;5502;5600"), Change_None);  // not in the table
    EXPECT_EQ(Apply_Server_Change("server_note;..;5503"), Change_None);
    EXPECT_TRUE(Notes.isEmpty());
    EXPECT_EQ(Apply_Server_Change("server_note;5502;5503"), Change_Note);
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "Please call the lab");
    EXPECT_TRUE(Module_Profile::Patient(0)->Fast_Search_String.contains("Please call the lab"));
    EXPECT_EQ(Notes, QList<Notification>(
                         {{7, "Note sent via server", "msg_info", "0", 5, "server_note", false}}));
    // Once shown, a note raises no notification but is still attached.
    Module_Profile::Patient(0)->Cloud_Server_Note_Show = "1";
    EXPECT_EQ(Apply_Server_Change("server_note;5502;5503"), Change_Note);
    EXPECT_EQ(Notes.size(), 1);
}

TEST_F(Server_Change_Test, Nothing_Touches_The_Table_While_A_Database_Loads) {
    const QByteArray lina = File("5503", "Lina");
    QMap<QString, QByteArray> files;
    for (int i = 0; i < 10; ++i)
        files.insert(QString::number(5600 + i), File(QString::number(5600 + i), "P"));
    Open("cloud", files);
    Put("5503", lina);
    Root.Put("server/server_change.kv1", "patient-cloud;5502;5503\r\n");

    int events = 0;
    DB_State().Do_Events = [&] {
        ++events;
        EXPECT_TRUE(Is_Loading());
        EXPECT_FALSE(Apply_Server_Change_File());
        EXPECT_EQ(Apply_Server_Change("patient-cloud;5502;5503"), Change_Busy);
        EXPECT_EQ(Open_DB("5502", true, true), DB_Busy_Loading);
        EXPECT_TRUE(Exists("server/server_change.kv1"));
    };
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    EXPECT_GE(events, 1);
    EXPECT_FALSE(Is_Loading());
    EXPECT_EQ(Module_Profile::Patient_Count(), 11);

    QList<int> results;
    ASSERT_TRUE(Apply_Server_Change_File([&](int r) { results << r; }));
    EXPECT_EQ(results, QList<int>{Change_Reloaded});
    EXPECT_FALSE(Exists("server/server_change.kv1"));
}

TEST_F(Server_Change_Test, Lines_The_Agent_Writes_Meanwhile_Are_Not_Lost) {
    Open("cloud", {{"5503", File("5503", "Lina")}});
    // Left aside by a run that stopped half-way: applied first, the new file waits.
    Root.Put("server/server_change_applying.kv1", "patient-cloud;5502;5503\r\n");
    Root.Put("server/server_change.kv1", "patient-cloud;5502;5503\r\nupdate;1\r\n");
    QList<int> results;
    bool appended = false;
    const auto note = [&](int r) {
        results << r;
        if (appended) return;
        appended = true;
        // The agent finishes a line in the file it had open, and starts a new file.
        (void)Module_IO::Write_File(Root.File("server/server_change_applying.kv1"), "update;2",
                                    true);
        (void)Module_IO::Write_File(Root.File("server/server_change.kv1"),
                                    "patient-cloud;5502;5503", true);
    };
    ASSERT_TRUE(Apply_Server_Change_File(note));
    EXPECT_EQ(results, QList<int>({Change_Reloaded, 0}));
    EXPECT_FALSE(Exists("server/server_change_applying.kv1"));
    EXPECT_EQ(Root.Get("server/server_change.kv1"),
              "patient-cloud;5502;5503\r\nupdate;1\r\npatient-cloud;5502;5503\r\n");
    results.clear();
    ASSERT_TRUE(Apply_Server_Change_File(note));
    EXPECT_EQ(results, QList<int>({Change_Reloaded, 0, Change_Reloaded}));
    EXPECT_FALSE(Exists("server/server_change.kv1"));
    ASSERT_TRUE(Apply_Server_Change_File(note));  // no file: nothing to do

    // A file the agent has made but not yet written into is neither read nor deleted: the
    // line it writes next is applied by the next call.
    results.clear();
    Root.Put("server/server_change.kv1", "");
    ASSERT_TRUE(Apply_Server_Change_File(note));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(Exists("server/server_change.kv1"));
    EXPECT_FALSE(Exists("server/server_change_applying.kv1"));
    ASSERT_TRUE(Module_IO::Write_File(Root.File("server/server_change.kv1"),
                                      "patient-cloud;5502;5503", true));
    ASSERT_TRUE(Apply_Server_Change_File(note));
    EXPECT_EQ(results, QList<int>{Change_Reloaded});
    EXPECT_FALSE(Exists("server/server_change.kv1"));
}

TEST_F(Server_Change_Test, A_Server_Note_Notifies_Only_While_The_Users_Switch_Is_On) {
    Open("local", {{"5503", File("5503", "Lina")}});
    Root.Put("DB/5502/5503_server_note.kv1", "Please call the lab\r\n");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        Notes.clear();
        State().User.Noti_Server_Note_Enabled = on;
        // The note is attached either way; only the notification follows the switch.
        EXPECT_EQ(Apply_Server_Change("server_note;5502;5503"), Change_Note);
        EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "Please call the lab");
        EXPECT_EQ(Notes.size(), on ? 1 : 0);
    }
}
