#include <QDir>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"
#include "web_fixture.h"

using namespace Module_Call_Server;

namespace {
using Records_Endpoints = Web_Test;
}  // namespace

TEST_F(Records_Endpoints, Note_Database_Backup_And_Report_Wrappers) {
    Web_State().Open_DB_Id = [] { return QStringLiteral("100007"); };
    Root.Put("Info.KV1", "<file_type>info</file_type>\r\n<vostid>1000</vostid>\r\n");
    Service.Edit([](auto& s) {
        s.Patients = {{"100007", "11", "<pin>11</pin>", "", ""},
                      {"100007", "12", "<pin>12</pin>", "", ""},
                      {"100008", "13", "<pin>13</pin>", "", ""}};
        s.Backups = {{"db_1.kv1", "2024/01/02 10:00:00", QByteArray(1500, 'x')}};
    });
    QString db;  // filled by Clear_Server_Note_All

    const Wrapper_Case cases[] = {
        {"Set_Patient_Note",
         [] { return Set_Patient_Note("100007", "2000", "200009", "11", "abc", "text"); },
         "Set_Patient_Note.php",
         {"vostid", "pw", "db_in", "related_vostid", "related_db_in", "pin", "note"},
         {{"db_in", "100007"},
          {"related_vostid", "2000"},
          {"related_db_in", "200009"},
          {"pin", "11"},
          {"note", "text$" + Module_Base64::Base64_Encode("abc", true)}},
         "0"},
        {"Set_Patient_Note other kind",
         [] { return Set_Patient_Note("1", "2", "3", "11", "abc", "voice"); },
         "Set_Patient_Note.php",
         {"vostid", "pw", "db_in", "related_vostid", "related_db_in", "pin", "note"},
         {{"note", ""}},
         "0"},
        {"Clear_Server_Note_All",
         [&] {
             db.clear();
             return Clear_Server_Note_All(db);
         },
         "ClearServerNoteAll.php",
         {"vostid", "pw", "db"},
         {{"db", "100007"}},
         "0"},
        {"Clear_Server_Note",
         [] { return Clear_Server_Note("11"); },
         "ClearServerNote.php",
         {"vostid", "pw", "pin"},
         {{"pin", "11"}},
         "0"},
        {"Backup_List_DBR",
         [] { return Backup_List_DBR(); },
         "Backup_List_DBR.php",
         {"vostid", "pw"},
         {{"pw", "up-1"}},
         "db_1.kv1;2024/01/02 10:00:00;1500"},
        {"Get_Cloud_List",
         [] { return Get_Cloud_List("100007"); },
         "Get_Cloud_List.php.php",
         {"vostid", "pw", "dbin"},
         {{"dbin", "100007"}},
         "11;12"},
        {"Send_Error_Report",
         [] { return Send_Error_Report("it stopped\r\nΩλ"); },
         "send_error_report.php",
         {"vostid", "msg"},
         {{"msg", Module_Base64::Base64_Encode("it stopped\r\nΩλ", true)}},
         "0"},
        {"Sync_Get_All_Local_PIN",
         [] { return Sync_Get_All_Local_PIN("100007"); },
         "sync_get_all_local_pin.php",
         {"vostid", "pw", "db_in"},
         {{"db_in", "100007"}},
         "11#12;"},
        {"Sync_Remove_PIN",
         [] {
             return Sync_Remove_PIN({"1", "2", "3"});
         },
         "sync_remove_pin.php",
         {"vostid", "pw", "pin"},
         {{"pin", "'1','2','3'"}},
         "0"},
        {"Sync_Remove_PIN none",
         [] { return Sync_Remove_PIN({}); },
         "sync_remove_pin.php",
         {"vostid", "pw", "pin"},
         {{"pin", ""}},
         "0"},
    };
    for (const Wrapper_Case& c : cases) Check_Wrapper(c);
    // The caller's variable gets the open database's id, once the connection is there.
    db.clear();
    Clear_Server_Note_All(db);
    EXPECT_EQ(db, "100007");
    db.clear();
    Go_Offline();
    Clear_Server_Note_All(db);
    EXPECT_EQ(db, "");
    Go_Online();

    const auto s = Service.Snapshot();
    EXPECT_EQ(s.Error_Reports.value(0), "it stopped\r\nΩλ");
    EXPECT_TRUE(s.Notes.isEmpty());  // sent, then cleared by database and by PIN
}

TEST_F(Records_Endpoints, Send_Error_Report_Reads_The_Account_Itself) {
    State().Settings.vostid.clear();
    EXPECT_EQ(Send_Error_Report("x"), "error: no data");
    Root.Put("Info.KV1", "<file_type>info</file_type>\r\n");
    EXPECT_EQ(Send_Error_Report("x"), "error: no id");
    // An account of more than digits is damaged there as where the settings are read.
    Root.Put("Info.KV1", "<vostid>1000;5</vostid>\r\n");
    EXPECT_EQ(Send_Error_Report("x"), "error: no id");
    EXPECT_EQ(State().Settings.vostid, "");
    Go_Offline();
    EXPECT_EQ(Send_Error_Report("x"), "error: no internet connection");
    Go_Online();
    EXPECT_EQ(Service.Count(), 0);

    Root.Put("Info.KV1", "<vostid>1000</vostid>\r\n");
    EXPECT_EQ(Send_Error_Report("x"), "0");
    EXPECT_EQ(State().Settings.vostid, "1000");
    EXPECT_EQ(Service.Last().Headers.value("user-agent"), "vostrika.1000");
    EXPECT_FALSE(Service.Last().Has("pw"));
}

TEST_F(Records_Endpoints, Synchronisation_Lists_Are_Read_Only_When_They_Are_PIN_Lists) {
    const struct {
        QByteArray body;
        QString result;
    } cases[] = {
        {"11#12#;5#", "11#12#;5#"},
        {"#;", "#;"},
        {"1000_7#x9\r\n;", "1000_7#x9\r\n;"},
        {"error: no db", "error: no db"},
        {"<html>sign in</html>", "error: unexpected response"},
        {"11,12", "error: unexpected response"},
        {"'1' or 1=1;", "error: unexpected response"},
    };
    for (const auto& c : cases) {
        Service.Set_Reply("sync_get_all_local_pin.php", 200, c.body);
        EXPECT_EQ(Sync_Get_All_Local_PIN("100007"), c.result) << c.body.constData();
    }

    // A PIN that is no plain name never reaches the quoted list.
    Service.Clear_Requests();
    EXPECT_EQ(Sync_Remove_PIN({"1", "2','3"}), "error: invalid pin");
    EXPECT_EQ(Sync_Remove_PIN({""}), "error: invalid pin");
    EXPECT_EQ(Service.Count(), 0);
}

TEST_F(Records_Endpoints, Upload_All_To_Server_Uploads_Every_Info_File_And_Queues_Patients) {
    Root.Put("Info.KV1", "<vostid>1000</vostid>\r\n");
    Root.Put("users/1000011/user_info.kv1", "<pin>1000011</pin>\r\n");
    Root.Put("users/1000012/user_info.kv1", "<pin>1000012</pin>\r\n");
    Root.Put("DB/a/info.kv1", "<pin>100007</pin><type>local</type>\r\n");
    Root.Put("DB/b/info.kv1", "<pin>100008</pin><type>related</type>\r\n");
    Root.Put("DB/c/info.kv1", "<pin>100009</pin><type>cloud</type>\r\n");
    for (const char* name : {"123.kv1", "124.KV1", "notes.kv1", "125.bak", ".kv1", "9x.kv1"})
        Root.Put(QString("DB/a/") + name, "x");
    Root.Put("DB/b/200.kv1", "x");
    Root.Put("DB/c/300.kv1", "x");

    Upload_All_To_Server();
    QStringList kinds;
    for (const auto& r : Service.Requests_To("UploadInfoCurl.php")) kinds += r.Value("type");
    EXPECT_EQ(kinds, (QStringList{"info", "user", "user", "db", "db", "db"}));
    const auto s = Service.Snapshot();
    EXPECT_EQ(s.Info_File, "<vostid>1000</vostid>");
    EXPECT_EQ(s.Users.keys(), (QStringList{"1000011", "1000012"}));
    EXPECT_EQ(s.Databases.keys(), (QStringList{"100007", "100008", "100009"}));

    const QStringList lines =
        Module_IO::Read_File(Root.File("server/to_upload.kv1"), true, true).split('\n');
    ASSERT_EQ(lines.size(), 3);
    const QStringList expected_starts = {"p#100007#123#", "p#100007#124#", "p#100009#300#"};
    const QStringList positions = {"0", "1", "0"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(expected_starts[i])) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(positions[i])) << lines[i].toStdString();
    }
    EXPECT_TRUE(QDir(Root.File("files/upload")).isEmpty());

    // With nothing but the settings file, that one upload still goes out.
    Forget();
    QDir(Root.File("users")).removeRecursively();
    QDir(Root.File("DB")).removeRecursively();
    Upload_All_To_Server();
    EXPECT_EQ(Service.Count(), 1);
}
