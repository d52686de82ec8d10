// The data-sync window: its estimate and the full synchronisation through the double.
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_io.h"
#include "patient_db/patient_db_state.h"
#include "qt_print.h"
#include "sync_cloud/form_server_syn.h"
#include "ui_test_support.h"

namespace {

const QString Done_Prefix = QStringLiteral("Estimated time to complete the process is ");

// The install on disk has two users and one database of each type: local, related and cloud. Each
// test picks the open database through Open before it builds the window, because the estimate and
// the queue depend on that type.
class Server_Syn_Test : public Cloud_Test {
  protected:
    Server_Syn_Test() {
        for (const char* folder : {"server", "files/upload"}) QDir().mkpath(Root.File(folder));
        Root.Put("Info.KV1", "<vostid>1000</vostid>\r\n");
        Root.Put("users/1000011/user_info.kv1", "<pin>1000011</pin>\r\n");
        Root.Put("users/1000012/user_info.kv1", "<pin>1000012</pin>\r\n");
        Root.Put("DB/100007/info.kv1", "<pin>100007</pin><type>local</type>\r\n");
        Root.Put("DB/100008/info.kv1", "<pin>100008</pin><type>related</type>\r\n");
        Root.Put("DB/100009/info.kv1", "<pin>100009</pin><type>cloud</type>\r\n");
        // Only numeric names before ".kv1", in any case, are patient files.
        for (const char* name : {"123.kv1", "124.KV1", "notes.kv1", "125.bak", ".kv1", "9x.kv1",
                                 "126_server_note.kv1"})
            Root.Put(QString("DB/100007/") + name, "x");
        Root.Put("DB/100008/200.kv1", "x");
        Root.Put("DB/100009/300.kv1", "x");
    }

    // Writes just the pin and type into the shared current-database state; no patient files are
    // loaded, so the window has to find them on disk.
    void Open(const QString& id, const QString& type) {
        Current_Database& db = Module_DB::Current_DB();
        db.DB_Pin = id;
        db.DB_Type = type;
    }

    // The estimate once the window has counted (at its first tick).
    QString Estimate() {
        // A new window per call, since the count runs from Timer1, and the stopped timer is the
        // sign that the label holds its final text.
        Form_Server_Syn window;
        window.show();
        EXPECT_TRUE(Wait_Until([&] { return !window.Timer1->isActive(); }));
        return window.Label_Time->text();
    }

    QStringList Queue() const {
        const QString text = Module_IO::Read_File(Root.File("server/to_upload.kv1"), true, true);
        // Splitting an empty text would give a list with one empty entry, so an empty file is
        // turned into an empty list here.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
};

}  // namespace

TEST_F(Server_Syn_Test, Estimate_Counts_Settings_Users_Databases_And_Patient_Files) {
    // Local: 3 databases + 2 users + 1 + the open database's 2 patient files = 8 items.
    Open("100007", "local");
    {
        Form_Server_Syn window;
        // The text from construction, before the timer has ticked; the count replaces it after the
        // window is shown.
        EXPECT_EQ(window.Label_Time->text(),
                  "Estimated time to complete the process is 5 minutes.");
        window.show();
        ASSERT_TRUE(Wait_Until([&] { return !window.Timer1->isActive(); }));
        EXPECT_EQ(window.Label_Time->text(), Done_Prefix + "0 minutes.");
        EXPECT_EQ(window.Get_Count(), 8);
        Save_Screenshot(&window, "server_syn");
    }
    // A local database is counted from the disk alone, without asking the service.
    EXPECT_EQ(Sent("Get_Cloud_List.php.php"), 0);

    // Twelve items make a minute.
    for (const char* name : {"127.kv1", "128.kv1", "129.kv1", "130.kv1"})
        Root.Put(QString("DB/100007/") + name, "x");
    // Four more files make 3 databases + 2 users + 1 + 6 patient files = 12, and the unit turns
    // singular.
    EXPECT_EQ(Estimate(), Done_Prefix + "1 minute.");

    // A cloud database counts what the service lists; an error adds nothing.
    Open("100009", "cloud");
    Service.Edit([](Web_Service_Double::Service_State& s) {
        for (const char* pin : {"300", "301", "302"})
            s.Patients.append({"100009", pin, "x", "", ""});
    });
    Form_Server_Syn window;
    window.show();
    // The part without patient files is 3 + 2 + 1 = 6. The three listed pins add 2, as many as the
    // reply has separators.
    EXPECT_EQ(window.Get_Count(), 6 + 2);  // "300;301;302"
    EXPECT_EQ(Service.Last().Value("dbin"), "100009");
    Service.Set_Reply("Get_Cloud_List.php.php", 200, "error: no;such;database");
    // The error text has two semicolons as well, so a count that took it for a list would give 8
    // again.
    EXPECT_EQ(window.Get_Count(), 6);
}

TEST_F(Server_Syn_Test, Closing_The_Window_Stops_The_Count) {
    Open("100007", "local");
    Form_Server_Syn window;
    // Without this a tick could start its own count between the steps below.
    window.Timer1->stop();
    EXPECT_EQ(window.Get_Count(), 0);  // never shown
    window.show();
    // A zero timer fires when events are next processed, which here happens inside Get_Count; the
    // close then turns the result into 0 instead of 8.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    EXPECT_EQ(window.Get_Count(), 0);
}

TEST_F(Server_Syn_Test, The_Button_Uploads_Every_Info_File_And_Queues_Local_And_Cloud_Patients) {
    Open("100007", "local");
    Form_Server_Syn window;
    window.show();
    ASSERT_TRUE(Wait_Until([&] { return !window.Timer1->isActive(); }));
    Service.Clear_Requests();
    QTest::mouseClick(window.Label_Sync_Now_Over, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());

    QStringList kinds;
    for (const auto& r : Service.Requests_To("UploadInfoCurl.php")) kinds += r.Value("type");
    // The related database's info file is uploaded like the other two, although its patients stay
    // out of the queue.
    EXPECT_EQ(kinds, (QStringList{"info", "user", "user", "db", "db", "db"}));
    const auto s = Service.Snapshot();
    EXPECT_EQ(s.Info_File, "<vostid>1000</vostid>");
    EXPECT_EQ(s.Databases.keys(), (QStringList{"100007", "100008", "100009"}));

    // "p#", database, "#", PIN, "#", seconds since midnight as a single-precision figure,
    // then the file's position in its folder's list; the related database is left out.
    const QStringList lines = Queue();
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char* Start;
        const char* Position;
    } expected[] = {{"p#100007#123#", "0"}, {"p#100007#124#", "1"}, {"p#100009#300#", "0"}};
    const QRegularExpression seconds("^[0-9]{1,5}(\\.[0-9]{1,3})?$");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lines[i].startsWith(expected[i].Start)) << lines[i].toStdString();
        ASSERT_TRUE(lines[i].endsWith(expected[i].Position)) << lines[i].toStdString();
        // No separator stands between the seconds and the position, so the one-digit position is
        // cut by length: "p#100007#123#43200.50" leaves "43200.5".
        const QString time = lines[i].mid(int(strlen(expected[i].Start))).chopped(1);
        EXPECT_TRUE(seconds.match(time).hasMatch()) << lines[i].toStdString();
    }
}

TEST_F(Server_Syn_Test, A_Cloud_Database_Open_Uploads_But_Queues_Nothing) {
    Open("100009", "cloud");
    Form_Server_Syn window;
    EXPECT_TRUE(window.Call_Server_Sync());
    // One info file, two users and three databases make six uploads.
    EXPECT_EQ(Sent("UploadInfoCurl.php"), 6);
    EXPECT_TRUE(Queue().isEmpty());
}
