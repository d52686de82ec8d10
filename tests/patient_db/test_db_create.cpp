#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;
using namespace Module_DB;

namespace {

QString Tag(const QString& text, const QString& name) {
    return Module_IO::Get_Tag_Value(text, name, {});
}

// A patient file's own seal: the digest of the text before its hash element.
bool Patient_Seal_Holds(QString text) {
    if (text.startsWith("removed")) text = text.mid(text.indexOf("</removed_profile_info>") + 23);
    return Module_Hash::Hash_Text(Module_IO::Remove_Tag(text, "hash"), {}) == Tag(text, "hash");
}

// The prepared data root with its database 5502 (sealed) open, and the service double.
class DB_Create_Test : public ::testing::Test {
  protected:
    DB_Create_Test() {
        F::Prepare(Root.Path());
        Service.Use();
        D::Put_Info(Root, "5502", D::Info("5502", "local"));
        QDir().mkpath(Root.File("tmp"));
    }
    QString Read(const QString& relative) const {
        return Module_IO::Read_File(Root.File(relative), true, true);
    }
    // Three patients on disk (one of them removed) and the database opened.
    void Fill_And_Open() {
        Root.Put("DB/5502/5503.kv1", D::Patient_File(Root, "5503", "Lina"));
        Class_Patient_Info& full = F::Add_Small_Patient();
        F::Fill_Full_Patient(full, "5510");
        ASSERT_EQ(Write_Patient_File("5510", true, "id_change"), Save_Result::Stored);
        Root.Put("DB/5502/5511.kv1",
                 D::Patient_File(Root, "5511", "Gone", Module_DB::Removed_Profile_Record()));
        ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
        ASSERT_EQ(D::Table_PINs(), QStringList({"5503", "5510"}));
    }
    int Requests_To_Service() const { return Service.Double.Count(); }

    Temp_Data_Root Root;
    D::Service Service;
    D::Shown Shown;
};

}  // namespace

TEST_F(DB_Create_Test, Creation_Uploads_The_Info_File_First_Then_Writes_It) {
    const QString id = Create_Local_DB("Clinic_2", "5501");
    ASSERT_FALSE(id.isEmpty());
    const QString info = Read("DB/" + id + "/info.kv1");
    EXPECT_TRUE(Module_Fun::Verify_Seal(info, {}));
    EXPECT_EQ(Module_IO::Remove_Tag(info, "hash"),
              "<file_type>vostrika_db_info</file_type><file_version>1</file_version>"
              "<name>Clinic_2</name><type>local</type><pin>" +
                  id + "</pin><owner>1000</owner><per_5501>1111111111111111111</per_5501>");
    EXPECT_TRUE(QFileInfo(Root.File("DB/" + id + "/att")).isDir());
    EXPECT_EQ(Service.Double.Snapshot().Databases.value(id), info);
    EXPECT_EQ(Service.Double.Requests_To("UploadUserInfo.php").size(), 1);
    EXPECT_TRUE(Read("IN_Info.KV1").contains(id + " local database id"));
    EXPECT_EQ(DB_Access_By_Index(DB_Index_By_Pin(id).toInt(), "5501"), "full");
    EXPECT_TRUE(Shown.Plain.isEmpty());

    const QString cloud = Create_Cloud_DB("Branch", "0");
    EXPECT_EQ(Tag(Read("DB/" + cloud + "/info.kv1"), "type"), "cloud");
    EXPECT_EQ(Tag(Read("DB/" + cloud + "/info.kv1"), "per_0"), "1111111111111111111");
    const QString bare = Create_Related_DB("Remote", "5501", {}, {}, {}, {});
    EXPECT_FALSE(Read("DB/" + bare + "/info.kv1").contains("related_"));
    const QString linked =
        Create_Related_DB("Partner", "5501", "cloud", "2000", "20005", "ab12cd34");
    const QString linked_info = Read("DB/" + linked + "/info.kv1");
    EXPECT_EQ(Tag(linked_info, "type"), "related");
    EXPECT_EQ(Tag(linked_info, "related_type"), "cloud");
    EXPECT_EQ(Tag(linked_info, "related_to"), "2000");
    EXPECT_EQ(Tag(linked_info, "related_db_id"), "20005");
    EXPECT_EQ(Tag(linked_info, "related_code"), "ab12cd34");
    EXPECT_TRUE(Module_Fun::Verify_Seal(linked_info, {}));
    // A name cannot forge elements of the info file.
    const QString odd = Create_Local_DB("A<type>cloud</type>", "5501");
    EXPECT_EQ(Tag(Read("DB/" + odd + "/info.kv1"), "type"), "local");
}

TEST_F(DB_Create_Test, A_Refused_Or_Offline_Creation_Creates_Nothing) {
    const int before = DB_Count();
    Service.Double.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    EXPECT_EQ(Create_Local_DB("Clinic", "5501"), "");
    EXPECT_EQ(Shown.Plain, QStringList{"failed to write db info\r\nerror: refused"});
    Service.Double.Clear_Replies();
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    Shown.Plain.clear();
    EXPECT_EQ(Create_Cloud_DB("Clinic", "5501"), "");
    EXPECT_EQ(Shown.Plain, QStringList{"failed to write db info\r\nerror: no internet connection"});
    EXPECT_EQ(DB_Count(), before);
}

TEST_F(DB_Create_Test, Offline_A_Local_Database_And_Its_Permission_Entries_Are_Written_Here) {
    Web_State().Probe_Address = "http://127.0.0.1:1/";  // the service refuses connections
    const QString id = Create_Local_DB("Clinic", "5501");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(Shown.Plain.isEmpty());
    EXPECT_EQ(Tag(Read("DB/" + id + "/info.kv1"), "per_5501"), "1111111111111111111");
    EXPECT_TRUE(QFileInfo(Root.File("DB/" + id + "/att")).isDir());
    EXPECT_TRUE(DB_Info_Upload_Waits(id));
    ASSERT_TRUE(Set_DB_User_Permission(id, "5599", "1010101010101010101"));
    const QString info = Read("DB/" + id + "/info.kv1");
    EXPECT_EQ(Tag(info, "per_5599"), "1010101010101010101");
    EXPECT_TRUE(Module_Fun::Verify_Seal(info, {}));
    // A cloud database's entry still needs the service.
    D::Put_Info(Root, "5530", D::Info("5530", "cloud"));
    const QString cloud = Read("DB/5530/info.kv1");
    EXPECT_FALSE(Set_DB_User_Permission("5530", "5599", "1"));
    EXPECT_EQ(Read("DB/5530/info.kv1"), cloud);
    EXPECT_EQ(Requests_To_Service(), 0);

    // Reached again: the info file as stored now, once.
    Service.Use();
    Module_Call_Server::Send_Waiting_Info();
    EXPECT_EQ(Service.Double.Snapshot().Databases.value(id), info);
    EXPECT_FALSE(DB_Info_Upload_Waits(id));
}

TEST_F(DB_Create_Test, Permission_Entries_Are_Uploaded_Before_They_Are_Written) {
    const QString id = Create_Local_DB("Clinic", "5501");
    ASSERT_TRUE(Set_DB_User_Permission(id, "5599", "1010101010101010101"));
    const QString info = Read("DB/" + id + "/info.kv1");
    EXPECT_EQ(Tag(info, "per_5599"), "1010101010101010101");
    EXPECT_EQ(Tag(info, "per_5501"), "1111111111111111111");
    EXPECT_TRUE(Module_Fun::Verify_Seal(info, {}));
    EXPECT_EQ(Service.Double.Snapshot().Databases.value(id), info);
    EXPECT_EQ(DB_Access_By_Index(DB_Index_By_Pin(id).toInt(), "5599"), "part");

    Service.Double.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    EXPECT_FALSE(Set_DB_User_Permission(id, "5599", "1111111111111111111"));
    EXPECT_EQ(Read("DB/" + id + "/info.kv1"), info);
    EXPECT_EQ(Shown.Plain, QStringList{"failed to write db info\r\nerror: refused"});

    Service.Double.Clear_Requests();
    EXPECT_FALSE(Set_DB_User_Permission("nosuch", "5599", "1"));
    D::Put_Info(Root, "5520", "");
    EXPECT_FALSE(Set_DB_User_Permission("5520", "5599", "1"));
    EXPECT_EQ(Root.Get("DB/5520/info.kv1"), "\r\n");
    EXPECT_FALSE(Set_DB_User_Permission("../5502", "5599", "1"));
    EXPECT_EQ(Requests_To_Service(), 0);

    EXPECT_EQ(DB_Code("5502", "20005"),
              Module_Hash::Hash_Text(Module_Hash::Hash_Text("550220005", {}), {}).left(8));
    EXPECT_EQ(DB_Code("a", "b").size(), 8);
}

TEST_F(DB_Create_Test, Export_And_Import_Give_A_Local_Database_Of_The_Same_Patients) {
    Fill_And_Open();
    QStringList dumps;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
        dumps << F::Dump(*Module_Profile::Patient(i));
    const QString folder_export = Root.File("tmp/folder.qb1");
    const QString loaded_export = Root.File("tmp/loaded.qb1");
    ASSERT_TRUE(Export_DB("5502", folder_export));
    ASSERT_TRUE(Export_Loaded_DB("5502", loaded_export, true));
    for (const QString& path : {folder_export, loaded_export}) {
        const QByteArray bytes = Root.Get(QDir(Root.Path()).relativeFilePath(path));
        EXPECT_TRUE(bytes.endsWith("</hash>\r\n"));
        EXPECT_EQ(bytes.count('\n'), 1);
        EXPECT_TRUE(
            bytes.startsWith("<file_type>vostrika_db_export</file_type><file_version>1"
                             "</file_version><export_date>2026/03/14 09:26:53"
                             "</export_date><export_vostid>1000</export_vostid>"));
    }
    // The folder's export keeps the removed profile; the table has none.
    const QString folder_text = Module_IO::Read_File(folder_export, true, true);
    EXPECT_EQ(folder_text.count("<db_item_seperator>"), 3);
    EXPECT_EQ(Module_IO::Read_File(loaded_export, true, true).count("<db_item_seperator>"), 2);

    State().User.Name = "Importing User";
    const int before = DB_Count();
    ASSERT_EQ(Import_DB(folder_export), Import_Done);
    ASSERT_EQ(DB_Count(), before + 1);
    QString id;
    for (int i = 0; i < DB_Count(); ++i)
        if (DB_Pin_By_Index(i) != "5502") id = DB_Pin_By_Index(i);
    const QString info = Read("DB/" + id + "/info.kv1");
    EXPECT_EQ(Tag(info, "type"), "local");
    EXPECT_EQ(Tag(info, "name"), "Main");
    EXPECT_EQ(Tag(info, "per_5501"), "1111111111111111111");
    EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files),
              QStringList({"5503.kv1", "5510.kv1", "5511.kv1", "info.kv1"}));
    for (const char* pin : {"5503", "5510", "5511"}) {
        SCOPED_TRACE(pin);
        const QString text = Read("DB/" + id + "/" + pin + ".kv1");
        EXPECT_EQ(Tag(text, "db_in"), id);
        EXPECT_EQ(Tag(text, "db_name"), "Main");
        EXPECT_EQ(Tag(text, "user_in"), "5501");
        EXPECT_EQ(Tag(text, "user_name"), "Importing User");
        EXPECT_TRUE(Patient_Seal_Holds(text));
    }
    EXPECT_TRUE(Read("DB/" + id + "/5511.kv1").startsWith("removed<removed_profile_info>"));

    Shown.Plain.clear();
    ASSERT_EQ(Open_DB(id, true, false), DB_Opened);
    EXPECT_TRUE(Shown.Plain.isEmpty()) << Shown.Plain.join(", ").toStdString();
    ASSERT_EQ(D::Table_PINs(), QStringList({"5503", "5510"}));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(F::Dump(*Module_Profile::Patient(i)), dumps[i]);

    // The table's export imports the same way.
    ASSERT_EQ(Import_DB(loaded_export), Import_Done);
    EXPECT_EQ(DB_Count(), before + 2);
}

TEST_F(DB_Create_Test, Every_Import_Result_From_A_Crafted_Container) {
    const QString info = D::Info("5502", "cloud");
    const QString patient = QString::fromUtf8(D::Patient_File(Root, "5503", "Lina")).trimmed();
    const QString sealed = DB_Export_Text(info, {patient});
    const auto resealed = [](QString text, const QString& from, const QString& to) {
        return Module_Fun::Seal_Hash(text.replace(from, to));
    };
    QString wrong_seal = sealed;
    wrong_seal.replace("<export_vostid>1000", "<export_vostid>1001");
    const struct {
        const char* name;
        const char* content;  // nullptr: no file at all
        QString text;
        int result;
    } cases[] = {
        {"missing", nullptr, {}, Import_Unreadable},
        {"empty", "", {}, Import_Unreadable},
        {"other type", "x", resealed(sealed, "vostrika_db_export", "db_backup"), Import_Wrong_Type},
        {"version 2", "x", resealed(sealed, "<file_version>1", "<file_version>2"),
         Import_Wrong_Version},
        {"truncated", "x", sealed.left(sealed.size() / 2), Import_No_Seal},
        {"wrong seal", "x", wrong_seal, Import_Bad_Seal},
    };
    const int before = DB_Count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Root.File("tmp/in.qb1"));
        if (c.content)
            Root.Put("tmp/in.qb1", c.text.isEmpty() ? QByteArray(c.content) : c.text.toUtf8());
        Service.Double.Clear_Requests();
        EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1")), c.result);
        EXPECT_EQ(DB_Count(), before);
        EXPECT_EQ(Requests_To_Service(), 0);
    }

    // A container whose line breaks were left in is not one the seal accepts.
    Root.Put("tmp/in.qb1", (QString(sealed).replace("<db_data>", "<db_data>\n")).toUtf8());
    EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1")), Import_Bad_Seal);

    Root.Put("tmp/in.qb1", sealed.toUtf8());
    Service.Double.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1")), Import_Not_Created);
    EXPECT_EQ(DB_Count(), before);
    Service.Double.Clear_Replies();

    // Items that cannot be taken: a PIN that would name a path, and text that is not
    // Base64. The good item is written, the others counted; nothing lands outside the new
    // folder.
    const QString evil = QString(patient).replace("<pin>5503</pin>", "<pin>../../evil</pin>");
    QString text = DB_Export_Text(info, {patient, evil, QString()});
    text = Module_Fun::Seal_Hash(Module_IO::Remove_Tag(text, "hash")
                                     .replace("</db_data>", "<db_item_seperator>!!*</db_data>"));
    Root.Put("tmp/in.qb1", text.toUtf8());
    Shown.Boxes.clear();
    EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1")), Import_Done);
    EXPECT_EQ(Shown.Boxes,
              QStringList{"Warning,|Damaged patient files that were not imported: 2."});
    ASSERT_EQ(DB_Count(), before + 1);
    QString id;
    for (int i = 0; i < DB_Count(); ++i)
        if (DB_Pin_By_Index(i) != "5502") id = DB_Pin_By_Index(i);
    EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files),
              QStringList({"5503.kv1", "info.kv1"}));
    EXPECT_FALSE(QFile::exists(Root.File("evil.kv1")));
    EXPECT_FALSE(QFile::exists(Root.File("DB/evil.kv1")));

    // Where its files cannot be written, no database is made: none stays half-imported.
    Root.Put("in.qb1", sealed.toUtf8());
    QDir(Root.File("tmp")).removeRecursively();
    Root.Put("tmp", "not a folder");
    const QStringList folders = QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    Service.Double.Clear_Requests();
    EXPECT_EQ(Import_DB(Root.File("in.qb1")), Import_Write_Error);
    EXPECT_EQ(QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
    EXPECT_EQ(Requests_To_Service(), 0);
}

TEST_F(DB_Create_Test, Export_Refusals_Write_Nothing) {
    Fill_And_Open();
    const QString path = Root.File("tmp/out.qb1");
    EXPECT_FALSE(Export_DB("nosuch", path));
    EXPECT_EQ(Shown.Boxes, QStringList{"An unexpected error occurred,|For some reason the system "
                                       "could not read the database."});
    State().User.PIN = "5599";
    EXPECT_FALSE(Export_DB("5502", path));
    EXPECT_EQ(Shown.Plain, QStringList{"need permission"});
    EXPECT_FALSE(Export_Loaded_DB("5599", path, false));
    EXPECT_FALSE(QFile::exists(path));
    State().User.PIN = "5501";
    EXPECT_FALSE(Export_DB("5502", Root.File("no/such/folder/out.qb1")));
    EXPECT_EQ(Shown.Boxes.last(),
              "An unexpected error occurred,|The export file could not be written.");
}
