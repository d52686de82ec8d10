// The whole-database backup (container, local copy, upload through the real transfer tool)
// and the service's backup list, through the web-service double.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <optional>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "full_disk.h"
#include "keyboard.h"
#include "main_window/module_noti.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "platform/settings_store.h"
#include "read_only_folder.h"
#include "start_fixture.h"
#include "sync_cloud/form_backup.h"
#include "sync_cloud/form_backup_download.h"
#include "sync_cloud/module_backup.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

using namespace Module_Backup;

namespace {

const QString Upload_Page = "ServerFunctions/2/Backup_Upload_DBR.php";
const QString List_Page = "Backup_List_DBR.php";
constexpr int Demo_Patients = 7;

// A practice with the demo's local database open and its account on the double.
class Backup_Test : public Cloud_Test {
  protected:
    Backup_Test() {
        Demo_Data::Options o;
        o.Root = Root.Path();
        o.Patients = Demo_Patients;
        const Demo_Data::Result demo = Demo_Data::Build(o);
        EXPECT_TRUE(demo.Ok) << demo.Error.toStdString();
        DB_ID = demo.DB_ID;
        // The demo wrote an account of its own: the double's goes back in.
        Practice_Settings& s = State().Settings;
        s.vostid = Service.Snapshot().Vostid;
        s.upload_pw = Service.Snapshot().Upload_PW;
        s.email = "owner@example.com";
        s.http_connect = 3000;
        s.http_receive = 3000;
        s.msg_auto_hide_delay = 1500;
    }

    // Backup_Now with every status, pause and pointer change recorded.
    Backup_Outcome Run() {
        Statuses.clear();
        Pauses.clear();
        Pointer.clear();
        Backup_Hooks h;
        h.Status = [this](const QString& t) { Statuses << t; };
        h.Pause = [this](double s) { Pauses << s; };
        h.Busy = [this](bool on) { Pointer << on; };
        return Backup_Now(h);
    }
    QStringList Upload_Folder() const {
        return QDir(Root.File("files/upload")).entryList({"db_*.kv1"}, QDir::Files, QDir::Name);
    }
    std::unique_ptr<Form_Backup> Open_Backup() {
        auto w = std::make_unique<Form_Backup>();
        w->Pause_Scale = 0;
        w->show();
        return w;
    }
    // The backup list window, shown, once its first load has ended.
    std::unique_ptr<Form_Backup_Download> Open_List() {
        auto w = std::make_unique<Form_Backup_Download>();
        w->Load_Wait = 0;
        const int before = Sent(List_Page);
        EXPECT_TRUE(w->Picture_Conn->isVisible() || !w->isVisible());
        w->show();
        EXPECT_TRUE(Wait_Until([&] { return Sent(List_Page) > before && !w->Timer1->isActive(); }));
        return w;
    }
    // The folder dialog of the path label answers with the folder.
    void Pick_Folder(const QString& folder) {
        Script.Then("QFileDialog", [folder](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Save backup in:");
            Accept_File_Dialog(d, folder);
        });
    }
    static QStringList Entries(const Form_Backup_Download& w) {
        QStringList rows;
        for (int i = 0; i < w.Combo1->count(); ++i)
            rows << w.Combo1->itemText(i) + "|" + w.List2->item(i)->text();
        return rows;
    }
    void Put_Backups(const QList<Web_Service_Double::Backup>& backups) {
        Service.Edit([&](Web_Service_Double::Service_State& s) { s.Backups = backups; });
    }
    // The shipped Arabic vocabulary.
    void Use_Language() { Use_Arabic(); }

    // The database a container was imported as: every file of it against the file of the
    // open database it came from, as on disk now, but for what the import restamps.
    void Expect_Imported_As_Stored(const QString& container, const QStringList& missing = {}) {
        QStringList before;
        for (int i = 0; i < Module_DB::DB_Count(); ++i) before << Module_DB::DB_Folder_By_Index(i);
        ASSERT_EQ(Module_DB::Import_DB(container), Module_DB::Import_Done);
        QString imported;
        for (int i = 0; i < Module_DB::DB_Count(); ++i)
            if (!before.contains(Module_DB::DB_Folder_By_Index(i)))
                imported = Module_DB::DB_Folder_By_Index(i);
        ASSERT_FALSE(imported.isEmpty());
        const QString from = Module_DB::Current_DB().DB_Folder;
        const QString to = Root.File("DB/" + imported + "/");
        QStringList expected = Module_DB::Patient_File_Names(from);
        for (const QString& pin : missing) expected.removeAll(pin + ".kv1");
        ASSERT_EQ(Module_DB::Patient_File_Names(to), expected);
        for (const QString& name : expected) {
            SCOPED_TRACE(name.toStdString());
            const QString copy = Module_IO::Read_File(to + name, true, true);
            EXPECT_EQ(Module_IO::Get_Tag_Value(copy, "db_in", ""), imported);
            EXPECT_EQ(Unstamped(copy), Unstamped(Module_IO::Read_File(from + name, true, true)));
        }
    }
    // A patient file without what the import restamps: database id and name, user, seal.
    static QString Unstamped(QString text) {
        for (const char* tag : {"db_in", "db_name", "user_in", "user_name", "hash"})
            text = Module_IO::Remove_Tag(text, tag);
        return text;
    }
    // Memory and files agree: every record's digest is that of its file as it is now.
    static void Expect_Records_As_Files() {
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info& r = *Module_Profile::Patient(i);
            EXPECT_TRUE(r.File_Data == File_Digest::Of(Module_DB::Read_Stored_Bytes(r.Patient_FN)))
                << r.Patient_PIN.Get().toStdString();
        }
    }
    // Saves made after the database was opened: a name, a visit with its payment, a
    // payment on a visit it had, and a new patient. The PINs saved.
    QStringList Save_Changes() {
        using Module_Profile::Change_Result;
        using Module_Profile::Save_Patient_Change;
        QStringList pins;
        for (int i = 0; i < 3; ++i) pins << Module_Profile::Patient(i)->Patient_PIN.Get();
        EXPECT_EQ(Save_Patient_Change(pins[0], "id_change",
                                      [](Class_Patient_Info& r) {
                                          r.Patient_ID_First_Name = "Renamed";
                                          return true;
                                      }),
                  Change_Result::Saved);
        const QString visit = Module_Fun::New_IN("visit id");
        EXPECT_EQ(Save_Patient_Change(pins[1], "visit_change",
                                      [&visit](Class_Patient_Info& r) {
                                          const int v = r.Add_Visit();
                                          r.Set_Visit_IN(v, visit);
                                          r.Set_Visit_Pay(v, "100");
                                          return v >= 0;
                                      }),
                  Change_Result::Saved);
        EXPECT_EQ(Save_Patient_Change(pins[2], "visit_change",
                                      [](Class_Patient_Info& r) {
                                          const int v = r.Add_Visit();
                                          r.Set_Visit_IN(v, Module_Fun::New_IN("visit id"));
                                          r.Set_Visit_Pay(v, "20");
                                          r.Set_Visit_Pay(0, "77.5");
                                          return true;
                                      }),
                  Change_Result::Saved);
        const QString fresh = Module_Fun::New_IN("patient id");
        Class_Patient_Info& n = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        n.Patient_PIN = fresh;
        n.Patient_ID_Create_UIN = State().User.PIN;
        EXPECT_EQ(Save_Patient_Change(fresh, "id_change",
                                      [](Class_Patient_Info& r) {
                                          r.Patient_ID_First_Name = "Newcomer";
                                          return true;
                                      }),
                  Change_Result::Saved);
        return pins << fresh;
    }
    // The items of a container file, decoded ("" for an empty one).
    QStringList Items_Of(const QString& container) const {
        const QString text = Module_IO::Read_File(container, true, true);
        QStringList items =
            Module_IO::Get_Tag_Value(text, "db_data", "").split("<db_item_seperator>");
        items.removeFirst();
        for (QString& item : items) item = Module_Base64::Base64_Decode(item);
        return items;
    }

    // The backup, the open database's export and the folder's export each say the note,
    // hold the patient once, and restore as the database is on disk but for the PINs
    // missing.
    void Expect_Every_Container_Holds_Once(const QString& pin, const QString& note,
                                           const QStringList& missing = {}) {
        const QString exported = Root.File("tmp/export.qb1");
        const struct {
            const char* name;
            std::function<QString()> make;
        } makers[] = {
            {"backup",
             [&] {
                 const Backup_Outcome out = Run();
                 EXPECT_TRUE(out.Uploaded);
                 EXPECT_EQ(Statuses.last(), "Done. " + note);
                 return out.Container;
             }},
            {"export of the open database",
             [&] {
                 Plain.clear();
                 EXPECT_TRUE(Module_DB::Export_Loaded_DB(DB_ID, exported, false));
                 EXPECT_EQ(Plain, QStringList("Not every patient was loaded,\r\n" + note));
                 return exported;
             }},
            {"export of the folder",
             [&] {
                 Plain.clear();
                 EXPECT_TRUE(Module_DB::Export_DB(DB_ID, exported));
                 EXPECT_EQ(Plain, QStringList("Not every patient was loaded,\r\n" + note));
                 return exported;
             }},
        };
        for (const auto& m : makers) {
            SCOPED_TRACE(m.name);
            const QString container = m.make();
            int held = 0;
            for (const QString& item : Items_Of(container))
                held += Module_DB::Patient_File_PIN(item) == pin ? 1 : 0;
            EXPECT_EQ(held, 1);
            Expect_Imported_As_Stored(container, missing);
        }
    }

    QString DB_ID;
    QStringList Statuses;
    QList<double> Pauses;
    QList<bool> Pointer;
};

// A way to make a container of the open database: its name, and the path it made.
struct Container_Maker {
    const char* name;
    std::function<QString()> make;
};

const QRegularExpression Stamp("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$");
// The status of a transfer that printed nothing.
const QString Transfer_Failed =
    "The upload did not reach the server (no connection, or the transfer was cut off). The "
    "backup is kept and sent again at the next upload.";

QString Waiting() {
    return Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "backup_waiting");
}

// Temporary folders in memory while it lives, where the system has such a folder.
class In_Memory_Temp {
  protected:
    In_Memory_Temp() : Was_Set(qEnvironmentVariableIsSet("TMPDIR")), Saved(qgetenv("TMPDIR")) {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
    }
    ~In_Memory_Temp() {
        if (Was_Set)
            qputenv("TMPDIR", Saved);
        else
            qunsetenv("TMPDIR");
    }

  private:
    const bool Was_Set;
    const QByteArray Saved;
};

// A backup test whose data root lies in memory: its 60,000 patient files are made, read
// and removed without waiting for a disk. (The import's sync is then quick too; what the
// files hold is checked all the same.)
class Large_Backup_Test : private In_Memory_Temp, public Backup_Test {};

}  // namespace

// ---- The backup procedure ----

TEST_F(Backup_Test, The_Demo_Database_Backed_Up_Imports_And_Reaches_The_Service_Whole) {
    // A slot without a file gives an empty item; the import skips it.
    (void)Module_Profile::Add_Patient_Slot();
    ASSERT_EQ(Last_Upload(), "");
    const Backup_Outcome out = Run();
    ASSERT_TRUE(out.Uploaded) << out.Output.toStdString();
    // Eight slots: the shares of 12.5, 37.5, 62.5 and 87.5 percent round half to even.
    EXPECT_EQ(Statuses,
              QStringList({"Check internet connection...", "Preparing...", "Reading Info (0)",
                           "Reading Info (12)", "Reading Info (25)", "Reading Info (38)",
                           "Reading Info (50)", "Reading Info (62)", "Reading Info (75)",
                           "Reading Info (88)", "Writing data...", "Uploading...", "Done."}));
    EXPECT_EQ(Pauses, QList<double>({0.3, 0.7, 0.7, 0.3}));
    EXPECT_EQ(Pointer, QList<bool>({true, false}));

    // One sealed line with CR LF in files/upload/, named after a fresh IN.
    ASSERT_EQ(Upload_Folder().size(), 1);
    EXPECT_EQ(out.Container, Root.File("files/upload/" + Upload_Folder()[0]));
    EXPECT_TRUE(out.Local_Copy.isEmpty());
    const QByteArray bytes = Root.Get("files/upload/" + Upload_Folder()[0]);
    EXPECT_TRUE(bytes.endsWith("</hash>\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.startsWith("<file_type>vostrika_db_export</file_type><file_version>1"));
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "export_vostid", "?"), "1000");
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "export_email", "?"), "owner@example.com");
    EXPECT_EQ(Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(text, "db_info_file", "")),
              Module_DB::Current_DB().DB_Info_Text);
    const QStringList items =
        Module_IO::Get_Tag_Value(text, "db_data", "").split("<db_item_seperator>");
    ASSERT_EQ(items.size(), Demo_Patients + 2);  // what stands before the first, then a slot each
    EXPECT_EQ(Module_Base64::Base64_Decode(items[1]),
              Module_IO::Read_File(Module_Profile::Patient(0)->Patient_FN, true, true));
    EXPECT_EQ(items.last(), "");

    // The service has it byte for byte, under its name, sent to the backup page with the
    // account in the query and the file in the part "file".
    const auto sent = Service.Requests_To(Upload_Page);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Path, "/" + Upload_Page);
    EXPECT_EQ(sent[0].Query_Keys(), QStringList({"vostid", "pw"}));
    EXPECT_EQ(sent[0].Value("pw"), "up-1");
    ASSERT_EQ(Service.Snapshot().Backups.size(), 1);
    EXPECT_EQ(Service.Snapshot().Backups[0].Name, Upload_Folder()[0]);
    EXPECT_EQ(Service.Snapshot().Backups[0].Bytes, bytes);
    EXPECT_TRUE(Stamp.match(Last_Upload()).hasMatch()) << Last_Upload().toStdString();

    // The import takes it as a database of its own with every patient.
    const int databases = Module_DB::DB_Count();
    EXPECT_EQ(Module_DB::Import_DB(out.Container), Module_DB::Import_Done);
    ASSERT_EQ(Module_DB::DB_Count(), databases + 1);
    QString imported;
    for (int i = 0; i < Module_DB::DB_Count(); ++i)
        if (Module_DB::DB_Pin_By_Index(i) != DB_ID) imported = Module_DB::DB_Folder_By_Index(i);
    EXPECT_EQ(Module_DB::Patient_File_Names(Root.File("DB/" + imported + "/")).size(),
              Demo_Patients);

    // A second backup is a second file; the first, on the service now, goes.
    const Backup_Outcome again = Run();
    EXPECT_TRUE(again.Uploaded);
    EXPECT_NE(again.Container, out.Container);
    EXPECT_EQ(Upload_Folder(), QStringList{QFileInfo(again.Container).fileName()});
    EXPECT_EQ(Service.Snapshot().Backups.size(), 2);
}

TEST_F(Backup_Test, Backup_And_Export_Hold_Every_Patient_As_Stored_Now) {
    const QStringList pins = Save_Changes();
    Expect_Records_As_Files();
    const QString exported = Root.File("tmp/export.qb1");
    const Container_Maker makers[] = {
        {"backup",
         [this] {
             const Backup_Outcome out = Run();
             EXPECT_TRUE(out.Uploaded);
             EXPECT_EQ(out.Not_Whole, "");
             EXPECT_EQ(Statuses.last(), "Done.");
             // What reached the service is the container.
             EXPECT_EQ(Service.Snapshot().Backups.last().Bytes,
                       Root.Get("files/upload/" + QFileInfo(out.Container).fileName()));
             return out.Container;
         }},
        {"export",
         [&] {
             EXPECT_TRUE(Module_DB::Export_Loaded_DB(DB_ID, exported, false));
             return exported;
         }},
    };
    for (const auto& m : makers) {
        SCOPED_TRACE(m.name);
        const QString container = m.make();
        // One item per slot, each the file on disk, the new patient's included.
        const QStringList items = Items_Of(container);
        ASSERT_EQ(items.size(), Module_Profile::Patient_Count());
        EXPECT_EQ(
            items.last(),
            Module_IO::Read_File(Module_Profile::Patient(Demo_Patients)->Patient_FN, true, true));
        EXPECT_TRUE(items[0].contains(Module_Base64::Base64_Encode("Renamed", false)));
        Expect_Imported_As_Stored(container);
    }
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join(" / ").toStdString();
}

TEST_F(Backup_Test, A_Patient_File_That_Vanished_Is_Named_And_Not_Claimed) {
    const QStringList pins = Save_Changes();
    ASSERT_TRUE(QFile::remove(Module_DB::Current_DB().DB_Folder + pins[1] + ".kv1"));
    const QString lacking =
        "Patient files that could not be read, so they are not in it: 1 (PIN " + pins[1] + ").";
    const Backup_Outcome out = Run();
    EXPECT_TRUE(out.Uploaded);
    EXPECT_EQ(out.Not_Whole, lacking);
    EXPECT_EQ(Statuses.last(),
              "Uploaded, but this backup does not hold the whole database: " + lacking);
    EXPECT_FALSE(Statuses.contains("Done."));
    // The slot stays, empty; every other patient is there as stored.
    EXPECT_EQ(Items_Of(out.Container).value(1), "");
    Expect_Imported_As_Stored(out.Container, {pins[1]});

    const QString exported = Root.File("tmp/export.qb1");
    Plain.clear();
    EXPECT_TRUE(Module_DB::Export_Loaded_DB(DB_ID, exported, false));
    EXPECT_EQ(Plain, QStringList("Warning,\r\nThe export was written, but it does not hold the "
                                 "whole database.\r\n" +
                                 lacking));
    Expect_Imported_As_Stored(exported, {pins[1]});
}

TEST_F(Backup_Test, A_Stale_File_Of_Another_Patients_PIN_Stays_Out_Of_Every_Container) {
    // A copy of the first patient's file left behind under another name: opening refuses it,
    // and a restore, which names each file by its PIN, would write it over the patient's.
    const QString folder = Module_DB::Current_DB().DB_Folder;
    const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
    ASSERT_TRUE(QFile::copy(folder + pin + ".kv1", folder + "5600.kv1"));
    Plain.clear();
    ASSERT_EQ(Module_DB::Open_DB(DB_ID, true, false), Module_DB::DB_Opened);
    EXPECT_EQ(Plain,
              QStringList("A damaged patient file was not loaded: 5600.kv1 holds the PIN \"" + pin +
                          "\" instead of its own."));
    // Restored, the patient's file is the one opening showed; the stale one is gone.
    Expect_Every_Container_Holds_Once(pin,
                                      "Damaged patient files that the database does not load, "
                                      "so they are not in it: 1 (5600.kv1).",
                                      {"5600"});
}

TEST_F(Backup_Test, An_Older_Copy_Named_But_For_Capitals_Stays_Out_Of_Every_Container) {
    // The patient's file copied in capitals (from another computer, a restore on a
    // case-blind disk), then changed: the copy is older than the file the program writes.
    const QString folder = Module_DB::Current_DB().DB_Folder;
    const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
    ASSERT_TRUE(QFile::copy(folder + pin + ".kv1", folder + pin + ".KV1"));
    ASSERT_EQ(Module_Profile::Save_Patient_Change(pin, "id_change",
                                                  [](Class_Patient_Info& r) {
                                                      r.Patient_ID_First_Name = "Renamed";
                                                      return true;
                                                  }),
              Module_Profile::Change_Result::Saved);
    Plain.clear();
    ASSERT_EQ(Module_DB::Open_DB(DB_ID, true, false), Module_DB::DB_Opened);
    EXPECT_EQ(Plain, QStringList("A second file of a patient was not loaded: " + pin +
                                 ".KV1 (the patient's file is " + pin + ".kv1)."));
    ASSERT_EQ(Module_Profile::Patient_Count(), Demo_Patients);
    const Class_Patient_Info& shown =
        *Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    EXPECT_EQ(shown.Patient_ID_First_Name, "Renamed");
    EXPECT_EQ(shown.Patient_FN, folder + pin + ".kv1");
    // Restored, the patient's file is the one opening showed.
    // A stale copy is no damaged file: it is named as what it is.
    Expect_Every_Container_Holds_Once(pin,
                                      "Second files of patients that the database does not "
                                      "load, so they are not in it: 1 (" +
                                          pin + ".KV1).");
}

TEST_F(Backup_Test, A_Full_Disk_Or_A_Cut_Container_Is_Never_Taken_For_A_Backup) {
    const QStringList pins = Save_Changes();
    // Room for the lines the backup appends (its IN), not for the container.
    const qint64 room = std::max(QFileInfo(Root.File("IN.KV1")).size(),
                                 QFileInfo(Root.File("IN_Info.KV1")).size()) +
                        4096;
    ASSERT_TRUE(Module_DB::Export_Loaded_DB(DB_ID, Root.File("tmp/size.qb1"), false));
    ASSERT_GT(QFileInfo(Root.File("tmp/size.qb1")).size(), room);
    // The container on a full disk: nothing is left in files/upload/, nothing is sent.
    {
        const Full_Disk full(room);
        const Backup_Outcome out = Run();
        EXPECT_FALSE(out.Uploaded);
        EXPECT_EQ(out.Container, "");
        EXPECT_EQ(Statuses.last(), "error cann't write on hard disk");
    }
    EXPECT_TRUE(QDir(Root.File("files/upload")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Sent(Upload_Page), 0);

    // The export on a full disk: an earlier export there stays as it was.
    const QString exported = Root.File("tmp/export.qb1");
    Root.Put("tmp/export.qb1", "earlier");
    {
        const Full_Disk full(2000);
        EXPECT_FALSE(Module_DB::Export_Loaded_DB(DB_ID, exported, false));
    }
    EXPECT_EQ(Root.Get("tmp/export.qb1"), "earlier");
    ASSERT_FALSE(Plain.isEmpty());
    EXPECT_TRUE(Plain.last().startsWith("An unexpected error occurred,"))
        << Plain.last().toStdString();

    // A save on a full disk is not stored: memory stays as the file is, and so does the
    // next backup.
    {
        const Full_Disk full(100);
        EXPECT_EQ(Module_Profile::Save_Patient_Change(pins[0], "id_change",
                                                      [](Class_Patient_Info& r) {
                                                          r.Patient_ID_First_Name = "Lost";
                                                          return true;
                                                      }),
                  Module_Profile::Change_Result::Failed);
    }
    EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name, "Renamed");
    Expect_Records_As_Files();
    const Backup_Outcome out = Run();
    ASSERT_TRUE(out.Uploaded);
    EXPECT_FALSE(Items_Of(out.Container)[0].contains(Module_Base64::Base64_Encode("Lost", false)));

    // A container cut short, or with a byte changed, is refused before anything is made.
    const QByteArray whole = Root.Get("files/upload/" + QFileInfo(out.Container).fileName());
    const int databases = Module_DB::DB_Count();
    const struct {
        const char* name;
        QByteArray bytes;
        int result;
    } cut[] = {
        {"half", whole.left(whole.size() / 2), Module_DB::Import_No_Seal},
        {"without the seal's end", whole.left(whole.size() - 9), Module_DB::Import_No_Seal},
        {"a byte changed", QByteArray(whole).replace(200, 1, "#"), Module_DB::Import_Bad_Seal},
    };
    for (const auto& c : cut) {
        SCOPED_TRACE(c.name);
        Root.Put("tmp/cut.kv1", c.bytes);
        EXPECT_EQ(Module_DB::Import_DB(Root.File("tmp/cut.kv1")), c.result);
        EXPECT_EQ(Module_DB::DB_Count(), databases);
    }
}

TEST_F(Large_Backup_Test, A_Database_Of_More_Patient_Files_Than_The_Table_Takes_Says_So) {
    // 30,002 tiny sealed patient files of a database of their own.
    const QString id = Module_Fun::New_IN("local database id");
    ASSERT_TRUE(Module_DB::Make_DB_Folder(
        id, Module_DB::New_DB_Info_Text("Large", "local", id, State().User.PIN)));
    const int files = Class_My_List::Max_Items + 1;
    for (int i = 0; i < files; ++i) {
        const QString pin = QString::number(100000 + i);
        QFile f(Root.File("DB/" + id + "/" + pin + ".kv1"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Module_Fun::Seal_Hash("<header><file_type>patient_info</file_type><pin>" + pin +
                                      "</pin><db_in>" + id + "</db_in></header><end_of_file>")
                    .toUtf8() +
                "\r\n");
    }
    Plain.clear();
    ASSERT_EQ(Module_DB::Open_DB(id, true, false), Module_DB::DB_Opened);
    EXPECT_EQ(Module_Profile::Patient_Count(), Class_My_List::Max_Items);
    EXPECT_EQ(Module_DB::Patients_Left_Out(), 1);
    EXPECT_EQ(Plain, QStringList("Not every patient was loaded,\r\nPatient files of this database "
                                 "that were not loaded: 1. The patient list takes at most 30001 "
                                 "patients; the others are not shown or searched, but a backup "
                                 "or export of this database still holds them."));

    // The backup holds every file of the folder and says how many the table did not load.
    const QString note =
        "Patient files of this database that were not loaded, and are in it all the same: 1.";
    const Backup_Outcome out = Run();
    EXPECT_TRUE(out.Uploaded);
    EXPECT_EQ(out.Not_Whole, "");
    EXPECT_EQ(Statuses.last(), "Done. " + note);
    const QStringList items = Items_Of(out.Container);
    ASSERT_EQ(items.size(), files);
    EXPECT_EQ(Module_IO::Get_Tag_Value(items.last(), "pin", ""),
              QString::number(100000 + files - 1));
    // Restored, it loses nobody: the import, a reader of its own, writes every file.
    const QStringList before = [] {
        QStringList all;
        for (int i = 0; i < Module_DB::DB_Count(); ++i) all << Module_DB::DB_Folder_By_Index(i);
        return all;
    }();
    ASSERT_EQ(Module_DB::Import_DB(out.Container), Module_DB::Import_Done);
    QString imported;
    for (int i = 0; i < Module_DB::DB_Count(); ++i)
        if (!before.contains(Module_DB::DB_Folder_By_Index(i)))
            imported = Module_DB::DB_Folder_By_Index(i);
    ASSERT_FALSE(imported.isEmpty());
    QStringList beyond;
    EXPECT_EQ(Module_DB::Patient_File_Names(Root.File("DB/" + imported + "/"), &beyond).size() +
                  beyond.size(),
              files);

    // The export of the table and the export of the folder hold them too, and say so.
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        Plain.clear();
        const QString path = Root.File("tmp/large.qb1");
        EXPECT_TRUE(loaded ? Module_DB::Export_Loaded_DB(id, path, false)
                           : Module_DB::Export_DB(id, path));
        EXPECT_EQ(Plain, QStringList("Not every patient was loaded,\r\n" + note));
        EXPECT_EQ(Items_Of(path).size(), files);
    }
}

TEST_F(Backup_Test, Without_A_Database_The_Empty_Container_Is_Sent) {
    Module_DB::Clear_DB();
    const Backup_Outcome out = Run();
    EXPECT_TRUE(out.Uploaded);
    EXPECT_FALSE(Statuses.join("|").contains("Reading Info"));
    const QString text = QString::fromUtf8(Root.Get("files/upload/" + Upload_Folder().value(0)));
    EXPECT_TRUE(text.contains("<db_info_file></db_info_file><db_data></db_data><end_of_file>"))
        << text.toStdString();
    EXPECT_EQ(Service.Snapshot().Backups.value(0).Bytes, text.toUtf8());
    EXPECT_EQ(Module_DB::Import_DB(out.Container), Module_DB::Import_Done);
}

TEST_F(Backup_Test, Only_The_Answer_0_Records_The_Upload) {
    const struct {
        int status;
        QByteArray body;
        bool accepted;
    } cases[] = {
        {200, "0", true},   {200, "0\n", false}, {200, "0\r\n", false},
        {200, " 0", false}, {200, "00", false},  {200, "error: wrong pw", false},
        {200, "", false},   {200, "ok", false},
    };
    int sent = 0;
    QStringList refused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        Settings_Store::Delete_Setting("Vostrika2", "Vostrika2", "backup_upload");
        Service.Set_Reply(Upload_Page, c.status, c.body);
        auto w = Open_Backup();
        EXPECT_EQ(w->Label_Upload_Date->text(), "Last successful backup upload in: Unavailable");
        const QStringList before = Upload_Folder();
        QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
        EXPECT_EQ(Last_Upload().isEmpty(), !c.accepted);
        // A refusal shows what the tool printed, as it came; nothing printed is said.
        EXPECT_EQ(w->Label_Backup_Now_Stat->text(), c.accepted         ? QString("Done.")
                                                    : c.body.isEmpty() ? Transfer_Failed
                                                                       : QString::fromUtf8(c.body));
        // The refused ones wait, and each run sends them again before its own.
        sent += int(refused.size()) + 1;
        for (const QString& name : Upload_Folder())
            if (!c.accepted && !before.contains(name)) refused << name;
        if (c.accepted)
            EXPECT_EQ(w->Label_Upload_Date->text(),
                      "Last successful backup upload in: " + Last_Upload());
        else
            EXPECT_EQ(w->Label_Upload_Date->text(),
                      "Last successful backup upload in: Unavailable");
    }
    EXPECT_EQ(Sent(Upload_Page), sent);
    EXPECT_EQ(Waiting(), refused.join("*"));

    // A refusal after a success keeps the earlier time.
    Service.Clear_Replies();
    ASSERT_TRUE(Run().Uploaded);
    EXPECT_EQ(Waiting(), "");
    EXPECT_EQ(Sent(Upload_Page), sent + int(refused.size()) + 1);
    const QString first = Last_Upload();
    Service.Set_Reply_On(Upload_Page, 1, 200, "error: busy");
    EXPECT_FALSE(Run().Uploaded);
    EXPECT_EQ(Statuses.last(), "error: busy");
    EXPECT_EQ(Last_Upload(), first);
}

TEST_F(Backup_Test, Only_Containers_Not_Taken_And_The_Last_Taken_Stay_In_The_Upload_Folder) {
    // One written before the service's answers were kept: not known to be taken, it stays.
    Root.Put("files/upload/db_earlier.kv1", "kept\r\n");
    QDir().mkpath(Root.File("copies"));
    State().Settings.backup_local_path = Root.File("copies");
    QStringList taken;
    for (int i = 0; i < 3; ++i) {
        const Backup_Outcome out = Run();
        ASSERT_TRUE(out.Uploaded);
        EXPECT_EQ(Statuses.last(), "Done.");
        taken << QFileInfo(out.Container).fileName();
        EXPECT_EQ(Upload_Folder(), QStringList({taken.last(), "db_earlier.kv1"}));
    }
    // The backup folder keeps every copy.
    EXPECT_EQ(QDir(Root.File("copies")).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(Parse_Backup_Record(QString::fromUtf8(Root.Get("files/backup_record.kv1"))).Taken,
              QStringList{taken.last()});

    // Refused: it stays beside the last taken and waits. Refused again at the next run (sent
    // before the run's own), it stays, and the one taken then replaces only the last taken.
    Service.Set_Reply_On(Upload_Page, 1, 200, "error: busy");
    const QString refused = QFileInfo(Run().Container).fileName();
    EXPECT_EQ(Statuses.last(), "error: busy");
    EXPECT_EQ(Waiting(), refused);
    Service.Set_Reply_On(Upload_Page, 1, 200, "error: busy");
    ASSERT_TRUE(Run().Uploaded);
    EXPECT_EQ(Service.Requests_To(Upload_Page).value(4).Files.value(0).File_Name, refused);
    QStringList files = Upload_Folder();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files.contains(refused) && files.contains("db_earlier.kv1"));
    EXPECT_FALSE(files.contains(taken.last()));
    QString newest;
    for (const QString& f : files)
        if (f != refused && f != "db_earlier.kv1") newest = f;

    // A record naming a link or something outside: neither it nor what it names is removed.
    Root.Put("outside.kv1", "mine\r\n");
    ASSERT_TRUE(QFile::link(Root.File("outside.kv1"), Root.File("files/upload/db_link.kv1")));
    Backup_Record crafted =
        Parse_Backup_Record(QString::fromUtf8(Root.Get("files/backup_record.kv1")));
    crafted.Taken << "db_link.kv1";
    ASSERT_TRUE(Module_IO::Write_File(Root.File("files/backup_record.kv1"),
                                      Backup_Record_Text(crafted) + "<taken>../../outside.kv1",
                                      false));

    // The disk is full when the service has taken one more: the taken ones before it are
    // removed all the same, the record stays whole as it was, and the status says so.
    const QByteArray record_before = Root.Get("files/backup_record.kv1");
    ASSERT_TRUE(QFile::copy(Root.File("files/upload/" + refused),
                            Root.File("files/upload/db_1999999.kv1")));
    QString note;
    {
        const Full_Disk full(40);
        note = Took_Container("db_1999999.kv1");
    }
    EXPECT_EQ(note,
              "The list of uploaded backups could not be saved: this backup is kept in "
              "files/upload.");
    EXPECT_EQ(Root.Get("files/backup_record.kv1"), record_before);
    EXPECT_FALSE(QFileInfo::exists(Root.File("files/.backup_record.kv1.tmp")));
    files = Upload_Folder();
    EXPECT_TRUE(files.contains("db_1999999.kv1"));
    EXPECT_TRUE(files.contains(refused));
    EXPECT_TRUE(files.contains("db_earlier.kv1"));
    EXPECT_TRUE(files.contains("db_link.kv1"));
    EXPECT_FALSE(newest.isEmpty() || files.contains(newest)) << newest.toStdString();
    EXPECT_EQ(Root.Get("outside.kv1"), "mine\r\n");
    // The next backup records again; the one not recorded is kept as not taken, the refused
    // one waiting is sent first and, taken, goes.
    ASSERT_TRUE(Run().Uploaded);
    EXPECT_TRUE(Upload_Folder().contains("db_1999999.kv1"));
    EXPECT_FALSE(Upload_Folder().contains(refused));
    EXPECT_EQ(Waiting(), "");
    EXPECT_EQ(Root.Get("outside.kv1"), "mine\r\n");
}

TEST_F(Backup_Test, The_Container_Taken_Last_Stays_Whatever_Its_File_Time) {
    const auto record = [this] {
        return Parse_Backup_Record(QString::fromUtf8(Root.Get("files/backup_record.kv1")));
    };
    // A file time a year ahead (a clock that once ran ahead, a copy from another computer).
    const auto year_ahead = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime::currentDateTime().addYears(1),
                                QFileDevice::FileModificationTime);
    };
    const Backup_Outcome ahead = Run();
    ASSERT_TRUE(ahead.Uploaded);
    const QString ahead_name = QFileInfo(ahead.Container).fileName();
    ASSERT_TRUE(year_ahead(ahead.Container));
    // The record also names one taken after it whose file is gone.
    Backup_Record r = record();
    r.Taken << "db_gone.kv1";
    ASSERT_TRUE(
        Module_IO::Write_File(Root.File("files/backup_record.kv1"), Backup_Record_Text(r), false));
    const Backup_Outcome last = Run();
    ASSERT_TRUE(last.Uploaded);
    const QString last_name = QFileInfo(last.Container).fileName();
    EXPECT_EQ(Upload_Folder(), QStringList{last_name});
    EXPECT_EQ(record().Taken, QStringList{last_name});

    // Taken while its file is gone: the one taken before it stays, and what is gone leaves
    // the record.
    ASSERT_TRUE(QFile::copy(last.Container, ahead.Container));
    ASSERT_TRUE(year_ahead(ahead.Container));
    r = record();
    r.Taken = QStringList{ahead_name, last_name, "db_gone.kv1"};
    ASSERT_TRUE(
        Module_IO::Write_File(Root.File("files/backup_record.kv1"), Backup_Record_Text(r), false));
    EXPECT_EQ(Took_Container("db_vanished.kv1"), "");
    EXPECT_EQ(Upload_Folder(), QStringList{last_name});
    EXPECT_EQ(record().Taken, QStringList{last_name});
}

TEST_F(Backup_Test, An_Upload_Cut_Off_Mid_Body_Waits_And_Goes_Once_Taken) {
    // The connection closed while the container was on its way: what failed is said, the
    // service holds nothing, and the container waits.
    Service.Cut_Body_On(Upload_Page, 1);
    const Backup_Outcome cut = Run();
    EXPECT_FALSE(cut.Uploaded);
    EXPECT_EQ(Statuses.last(), Transfer_Failed);
    ASSERT_EQ(Service.Requests_To(Upload_Page).size(), 1);
    EXPECT_TRUE(Service.Requests_To(Upload_Page)[0].Cut);
    EXPECT_TRUE(Service.Snapshot().Backups.isEmpty());
    EXPECT_EQ(Last_Upload(), "");
    const QString cut_name = QFileInfo(cut.Container).fileName();
    const QByteArray cut_bytes = Root.Get("files/upload/" + cut_name);
    EXPECT_EQ(Upload_Folder(), QStringList{cut_name});
    EXPECT_EQ(Waiting(), cut_name);

    // An upload that never ends (the program closed meanwhile) has it waiting all along.
    Service.Set_Never_Answer(true);
    std::optional<QString> ended;
    Backup_Hooks hooks;
    const Backup_Outcome open = Backup_In_Background(
        hooks, "", [&ended](const Backup_Outcome&, const QString& status) { ended = status; });
    ASSERT_TRUE(open.Sending);
    const QString open_name = QFileInfo(open.Container).fileName();
    ASSERT_TRUE(Wait_Until([this] { return Sent(Upload_Page) == 2; }));
    EXPECT_EQ(Waiting(), cut_name + "*" + open_name);

    // The service answers again: the one cut is sent first, whole, then the others; once
    // taken they leave files/upload/ but for the one taken last.
    Service.Set_Never_Answer(false);
    ASSERT_TRUE(Wait_Until([&ended] { return ended.has_value(); }));
    EXPECT_EQ(*ended, "Done.");
    const Backup_Outcome next = Run();
    ASSERT_TRUE(next.Uploaded);
    const QList<Web_Service_Double::Backup> kept = Service.Snapshot().Backups;
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].Name, cut_name);
    EXPECT_EQ(kept[0].Bytes, cut_bytes);
    EXPECT_EQ(Upload_Folder(), QStringList{QFileInfo(next.Container).fileName()});
    EXPECT_EQ(Waiting(), "");
    EXPECT_EQ(Module_DB::Import_DB(Root.File("files/upload/" + Upload_Folder()[0])),
              Module_DB::Import_Done);
}

TEST_F(Backup_Test, A_Container_Or_Copy_That_Cannot_Be_Written_Sends_Nothing) {
    {
        const Read_Only_Folder locked(Root.File("files/upload"));
        const Backup_Outcome out = Run();
        EXPECT_FALSE(out.Uploaded);
        EXPECT_EQ(out.Container, "");
        EXPECT_EQ(Statuses.last(), "error cann't write on hard disk");
        EXPECT_FALSE(Statuses.contains("Uploading..."));
        EXPECT_EQ(Pointer, QList<bool>({true, false}));
    }
    EXPECT_TRUE(Upload_Folder().isEmpty());

    // A folder no file can be made in, even by root.
    State().Settings.backup_local_path = "/proc/";
    const Backup_Outcome out = Run();
    EXPECT_FALSE(out.Uploaded);
    EXPECT_EQ(Statuses.last(), "error cann't write on hard disk");
    EXPECT_EQ(out.Local_Copy, "");
    EXPECT_EQ(Upload_Folder().size(), 1);  // the container itself stays
    EXPECT_EQ(Sent(Upload_Page), 0);
    EXPECT_EQ(Last_Upload(), "");
}

TEST_F(Backup_Test, The_Local_Copy_Goes_To_The_Stored_Folder_When_It_Exists) {
    // Missing: no copy, no message, the upload goes ahead.
    State().Settings.backup_local_path = Root.File("no/such/folder");
    Backup_Outcome out = Run();
    EXPECT_TRUE(out.Uploaded);
    EXPECT_EQ(out.Local_Copy, "");
    EXPECT_FALSE(QFileInfo::exists(Root.File("no")));
    EXPECT_TRUE(Shown().isEmpty());

    // There, without a trailing "/": the same bytes under the same name.
    QDir().mkpath(Root.File("copies"));
    State().Settings.backup_local_path = Root.File("copies");
    out = Run();
    EXPECT_TRUE(out.Uploaded);
    const QString name = QFileInfo(out.Container).fileName();
    EXPECT_EQ(out.Local_Copy, Root.File("copies/" + name));
    EXPECT_EQ(Root.Get("copies/" + name), Root.Get("files/upload/" + name));
    EXPECT_EQ(QDir(Root.File("copies")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Backup_Test, Offline_Nothing_Is_Written) {
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    const Backup_Outcome out = Run();
    EXPECT_FALSE(out.Uploaded);
    EXPECT_EQ(Statuses, QStringList({"Check internet connection...", "No internet connection"}));
    EXPECT_EQ(Pointer, QList<bool>({true, false}));
    EXPECT_TRUE(Upload_Folder().isEmpty());
    EXPECT_EQ(Sent(Upload_Page), 0);
}

namespace {
const QString Saved_Waiting =
    "Saved in the backup folder. The upload waits for an internet connection.";

// A small filesystem of its own over the folder (only root can make one), full after a few
// kilobytes; gone again afterwards.
class Full_Folder {
  public:
    explicit Full_Folder(const QString& folder) : Folder(folder) {
        QDir().mkpath(folder);
        Mounted =
            QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4k", "tmpfs", folder}) == 0;
    }
    ~Full_Folder() {
        if (Mounted) QProcess::execute("umount", {Folder});
    }
    Full_Folder(const Full_Folder&) = delete;
    Full_Folder& operator=(const Full_Folder&) = delete;
    bool Mounted = false;

  private:
    QString Folder;
};
}  // namespace

TEST_F(Backup_Test, Offline_The_Folder_Gets_Its_Copy_And_The_Next_Online_Run_Uploads_It) {
    QDir().mkpath(Root.File("copies"));
    State().Settings.backup_local_path = Root.File("copies");
    const auto offline = [this](bool off) {
        // The service refuses every connection: the probe's and the upload's.
        Web_State().Probe_Address = off ? QString("http://127.0.0.1:1/") : Service.Base_Url();
        if (off)
            State().Settings.server_url = "http://127.0.0.1:1/";
        else
            Service.Use_As_Server();
    };
    const auto copies = [this] {
        return QDir(Root.File("copies")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const auto waiting = [] {
        return Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "backup_waiting");
    };

    // Offline: the container and its copy are written whole, and the upload waits.
    offline(true);
    auto w = Open_Backup();
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(w->Label_Backup_Now_Stat->text(), Saved_Waiting);
    Save_Screenshot(w.get(), "backup_offline_waiting");
    EXPECT_EQ(w->Label_Upload_Date->text(), "Last successful backup upload in: Unavailable");
    ASSERT_EQ(Upload_Folder().size(), 1);
    const QString first = Upload_Folder()[0];
    EXPECT_EQ(copies(), QStringList{first});
    const QByteArray first_bytes = Root.Get("copies/" + first);
    EXPECT_EQ(first_bytes, Root.Get("files/upload/" + first));
    EXPECT_TRUE(first_bytes.endsWith("</hash>\r\n"));
    EXPECT_EQ(Last_Upload(), "");

    // A second offline run waits as well; the procedure's steps are those of an online run
    // up to the upload.
    const Backup_Outcome out = Run();
    EXPECT_FALSE(out.Uploaded);
    EXPECT_TRUE(out.Waiting);
    EXPECT_EQ(out.Local_Copy, Root.File("copies/" + QFileInfo(out.Container).fileName()));
    EXPECT_EQ(Statuses.first(), "Check internet connection...");
    EXPECT_TRUE(Statuses.contains("Writing data..."));
    EXPECT_FALSE(Statuses.contains("Uploading..."));
    EXPECT_EQ(Statuses.last(), Saved_Waiting);
    EXPECT_EQ(Pointer, QList<bool>({true, false}));
    const QString second = QFileInfo(out.Container).fileName();
    EXPECT_EQ(waiting(), first + "*" + second);
    EXPECT_EQ(Service.Count(), 0);

    // Online, the service refusing the first waiting one: the second and the run's own go
    // up, the refused one waits for the next run.
    offline(false);
    Service.Set_Reply_On(Upload_Page, 1, 200, "error: busy");
    const Backup_Outcome online = Run();
    EXPECT_TRUE(online.Uploaded);
    EXPECT_FALSE(online.Waiting);
    EXPECT_EQ(Statuses.last(), "Done.");
    QList<Web_Service_Double::Backup> kept = Service.Snapshot().Backups;
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].Name, second);
    EXPECT_EQ(kept[0].Bytes, Root.Get("copies/" + second));  // byte for byte the copy
    EXPECT_EQ(kept[1].Name, QFileInfo(online.Container).fileName());
    EXPECT_EQ(waiting(), first);
    EXPECT_TRUE(Stamp.match(Last_Upload()).hasMatch());

    // The next run sends it; one that has gone from files/upload/ meanwhile is forgotten.
    Service.Clear_Replies();
    Settings_Store::Save_Setting("Vostrika2", "Vostrika2", "backup_waiting",
                                 first + "*db_gone.kv1");
    ASSERT_TRUE(Run().Uploaded);
    kept = Service.Snapshot().Backups;
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[2].Name, first);
    EXPECT_EQ(kept[2].Bytes, first_bytes);
    EXPECT_EQ(waiting(), "");
    ASSERT_TRUE(Run().Uploaded);
    EXPECT_EQ(Service.Snapshot().Backups.size(), 5);
    // The copy made offline restores like any backup.
    EXPECT_EQ(Module_DB::Import_DB(Root.File("copies/" + first)), Module_DB::Import_Done);
}

// The last status of a backup reads in whichever language is in effect when it is read
// again (a notice of it follows a switch); what the transfer tool printed stays as it came.
TEST_F(Backup_Test, The_Last_Status_Reads_In_The_Language_In_Effect) {
    Install_Shipped(Root, "lng");
    QDir().mkpath(Root.File("copies"));
    const struct {
        const char* Case;
        const char* Last;  // the English status
        bool Translated;
    } cases[] = {
        {"taken", "Done.", true},
        {"refused", "error: busy", false},
        {"cut off", nullptr, true},
        {"offline, saved in the folder", nullptr, true},
        {"offline", "No internet connection", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QString name = c.Case;
        const QString last = c.Last                       ? QString(c.Last)
                             : name.startsWith("offline") ? Saved_Waiting
                                                          : Transfer_Failed;
        ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
        // Each case on its own: no container of the one before waits to go first.
        Settings_Store::Delete_Setting("Vostrika2", "Vostrika2", "backup_waiting");
        Service.Clear_Replies();
        if (name == "refused") Service.Set_Reply_On(Upload_Page, 1, 200, "error: busy");
        if (name == "cut off") Service.Cut_Body_On(Upload_Page, 1);
        const bool offline = name.startsWith("offline");
        Web_State().Probe_Address = offline ? QString("http://127.0.0.1:1/") : Service.Base_Url();
        State().Settings.backup_local_path = name.contains("folder") ? Root.File("copies") : "";
        const Backup_Outcome out = Run();
        ASSERT_TRUE(out.Last_Status);
        EXPECT_EQ(Statuses.last(), last);
        EXPECT_EQ(out.Last_Status(), last);
        ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
        const QString arabic = out.Last_Status();
        EXPECT_EQ(arabic, c.Translated ? Module_LNG::Translate(last) : last);
        EXPECT_EQ(arabic != last, c.Translated) << arabic.toStdString();
    }
    Web_State().Probe_Address = Service.Base_Url();
    Module_LNG::LNG_Load("en");
}

TEST_F(Backup_Test, Offline_A_Missing_Unwritable_Or_Full_Folder_Leaves_Nothing) {
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    const QString missing =
        "No internet connection, and the backup folder was not found: nothing was saved.";
    const QString write_failed = "error cann't write on hard disk";
    const auto expect_nothing = [this](const QString& last) {
        const Backup_Outcome out = Run();
        EXPECT_FALSE(out.Waiting);
        EXPECT_EQ(out.Container, "");
        EXPECT_EQ(out.Local_Copy, "");
        EXPECT_EQ(Statuses.last(), last);
        EXPECT_EQ(Pointer, QList<bool>({true, false}));
        EXPECT_TRUE(Upload_Folder().isEmpty());
        EXPECT_EQ(Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "backup_waiting"), "");
    };
    State().Settings.backup_local_path = Root.File("no/such/folder");
    expect_nothing(missing);
    EXPECT_EQ(Statuses.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(Root.File("no")));

    // A folder no file can be made in, even by root.
    State().Settings.backup_local_path = "/proc/";
    expect_nothing(write_failed);

    const Full_Folder full(Root.File("stick"));
    if (!full.Mounted) GTEST_SKIP() << "no small filesystem can be made here for a full folder";
    State().Settings.backup_local_path = Root.File("stick");
    expect_nothing(write_failed);
    EXPECT_TRUE(QDir(Root.File("stick"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(Sent(Upload_Page), 0);
}

TEST_F(Backup_Test, Offline_The_Window_Backs_Up_Into_The_Folder_It_Shows) {
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    State().Settings.backup_local_path = "";
    const auto picked = [this] {
        return QDir(Root.File("picked")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const auto waiting = [] {
        return Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "backup_waiting");
    };
    auto w = Open_Backup();
    QDir().mkpath(Root.File("picked"));
    Pick_Folder(Root.File("picked"));
    QTest::mouseClick(w->Label_Path, Qt::LeftButton);

    // Chosen, not saved: the container goes there and its upload waits.
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(w->Label_Backup_Now_Stat->text(), Saved_Waiting);
    ASSERT_EQ(Upload_Folder().size(), 1);
    const QString name = Upload_Folder()[0];
    EXPECT_EQ(picked(), QStringList{name});
    EXPECT_EQ(Root.Get("picked/" + name), Root.Get("files/upload/" + name));
    EXPECT_EQ(waiting(), name);
    EXPECT_EQ(State().Settings.backup_local_path, "");

    // Room for the numbers a backup takes, not for its container.
    const qint64 room = std::max(QFileInfo(Root.File("IN.KV1")).size(),
                                 QFileInfo(Root.File("IN_Info.KV1")).size()) +
                        4096;
    ASSERT_GT(QFileInfo(Root.File("picked/" + name)).size(), room);
    const struct {
        const char* name;
        bool folder_there;
        const char* status;
    } cases[] = {
        {"the folder shown has vanished", false,
         "No internet connection, and the backup folder was not found: nothing was saved."},
        {"the disk fills up during the write", true, "error cann't write on hard disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Root.File("picked")).removeRecursively();
        if (c.folder_there) QDir().mkpath(Root.File("picked"));
        {
            std::optional<Full_Disk> full;
            if (c.folder_there) full.emplace(room);
            QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
        }
        EXPECT_EQ(w->Label_Backup_Now_Stat->text(), c.status);
        // Nothing half-written, here or there; the earlier backup still waits.
        EXPECT_TRUE(picked().isEmpty());
        EXPECT_EQ(QDir(Root.File("files/upload")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{name});
        EXPECT_EQ(waiting(), name);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The window still answers: Save stores the folder shown.
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(State().Settings.backup_local_path, Root.File("picked/"));
    EXPECT_EQ(Sent(Upload_Page), 0);
}

TEST_F(Backup_Test, A_Transfer_Tool_That_Cannot_Run_Is_A_Failed_Upload) {
    Web_State().Transfer_Tool = Root.File("files/curl/no-curl");
    const Backup_Outcome out = Run();
    EXPECT_FALSE(out.Uploaded);
    EXPECT_EQ(out.Output, "");
    EXPECT_EQ(Statuses.last(), Transfer_Failed);
    EXPECT_EQ(Plain, QStringList{"file or command not found"});
    EXPECT_EQ(Last_Upload(), "");
}

// ---- The backup window ----

TEST_F(Backup_Test, The_Window_Edits_And_Stores_The_Two_Settings) {
    ASSERT_TRUE(Launchers().Form_Backup);
    State().Settings.backup_start_at_startup = "1";
    State().Settings.backup_local_path = "";
    auto w = Open_Backup();
    EXPECT_EQ(w->windowTitle(), "Backup");
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->Label_Path->text(), "");
    EXPECT_EQ(w->Label_Ok->text(), "Save");
    Save_Screenshot(w.get(), "backup");

    // A folder picked but not saved is the one a backup made meanwhile copies into; it is
    // stored only by Save.
    QDir().mkpath(Root.File("picked"));
    Pick_Folder(Root.File("picked"));
    QTest::mouseClick(w->Label_Path, Qt::LeftButton);
    EXPECT_EQ(w->Label_Path->text(), Root.File("picked/"));
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(w->Label_Backup_Now_Stat->text(), "Done.");
    EXPECT_EQ(QDir(Root.File("picked")).entryList(QDir::Files), Upload_Folder());
    EXPECT_EQ(State().Settings.backup_local_path, "");

    // Escape keeps what is stored; a cancelled dialog keeps the folder shown.
    Script.Then("QFileDialog", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    QTest::mouseClick(w->Label_Path, Qt::LeftButton);
    EXPECT_EQ(w->Label_Path->text(), Root.File("picked/"));
    w->Check1->setChecked(false);
    ASSERT_TRUE(Keyboard::Focus(w->Check1));  // the window's one control that takes the focus
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(State().Settings.backup_start_at_startup, "1");

    // Save (here by Enter) writes both into Info.KV1; the window shows them again.
    w = Open_Backup();
    QTest::mouseClick(w->Label1, Qt::LeftButton);  // the text ticks the box too
    EXPECT_FALSE(w->Check1->isChecked());
    Pick_Folder(Root.File("picked"));
    QTest::mouseClick(w->Label_Path, Qt::LeftButton);
    ASSERT_TRUE(Keyboard::Focus(w->Check1));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(State().Settings.backup_start_at_startup, "0");
    EXPECT_EQ(State().Settings.backup_local_path, Root.File("picked/"));
    EXPECT_FALSE(QString::fromUtf8(Root.Get("Info.KV1")).contains(Root.File("picked")));
    w = Open_Backup();
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Label_Path->text(), Root.File("picked/"));
    // The stored folder gets the copy as well.
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(QDir(Root.File("picked")).entryList(QDir::Files).size(), 2);
    w->Check1->setChecked(true);
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(State().Settings.backup_start_at_startup, "1");
}

TEST_F(Backup_Test, A_Settings_File_That_Cannot_Be_Written_Keeps_The_Window_And_Memory) {
    State().Settings.backup_start_at_startup = "1";
    auto w = Open_Backup();
    w->Check1->setChecked(false);
    {
        // Info.KV1 cannot be replaced while a folder stands where its temporary file goes.
        QDir().mkpath(Root.File(".Info.KV1.tmp/x"));
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        QDir(Root.File(".Info.KV1.tmp")).removeRecursively();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(State().Settings.backup_start_at_startup, "1");
    EXPECT_EQ(Shown(), QStringList{"Error,|The settings file could not be written."});
}

TEST_F(Backup_Test, Screenshot_Backup_Right_To_Left) {
    Use_Language();
    State().Settings.backup_local_path = Root.File("copies/");
    auto w = Open_Backup();
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->windowTitle(), "النسخ الاحتياطي");
    EXPECT_EQ(w->Label_Upload_Date->text(), "آخر رفع ناجح للنسخة الاحتياطية في: غير متاح");
    // The check box stands on the right, its text to the left of it.
    EXPECT_GT(w->Check1->x(), w->Label1->x());
    EXPECT_EQ(w->Label_Path->text(), Root.File("copies/"));
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(w->Label_Backup_Now_Stat->text(), "تم.");
    Save_Screenshot(w.get(), "backup_rtl");
}

// ---- The backup list ----

TEST_F(Backup_Test, Backup_List_Replies) {
    const struct {
        const char* reply;
        QStringList entries;  // "entry|file name"
        const char* overlay;  // the text when nothing is listed
    } cases[] = {
        {"a.kv1;2024/01/02 10:00:00;1500#",
         {"A backup copy was created on 2024/01/02 10:00:00 (1.5 KB)|a.kv1"},
         ""},
        {"b.kv1;d1;999#c.kv1;d2;1000",
         {"A backup copy was created on d1 (999 Byte)|b.kv1",
          "A backup copy was created on d2 (1 KB)|c.kv1"},
         ""},
        {"g.kv1;d;3000000000;more;fields", {"A backup copy was created on d (3 GB)|g.kv1"}, ""},
        {"empty", {}, "There are no backup files on the server at the moment"},
        {"empty#a.kv1;d;5", {}, "There are no backup files on the server at the moment"},
        {"#", {}, "No file found!"},
        {"##", {}, "No file found!"},
        {"", {}, "No file found!"},
        // Items short of fields, or a size that is no whole number, show 0 bytes.
        {"x.kv1#y.kv1;d#z.kv1;d;#w.kv1;d;12kB#v.kv1;d;99999999999999999999",
         {"A backup copy was created on  (0 Byte)|x.kv1",
          "A backup copy was created on d (0 Byte)|y.kv1",
          "A backup copy was created on d (0 Byte)|z.kv1",
          "A backup copy was created on d (0 Byte)|w.kv1",
          "A backup copy was created on d (0 Byte)|v.kv1"},
         ""},
        {"error: 500", {}, "error: 500"},
        {"error: no internet connection", {}, "error: no internet connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const List_View v = View_Of(c.reply);
        QStringList entries;
        for (const Listed_Backup& b : v.Items) entries << Entry_Text(b) + "|" + b.File_Name;
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(v.Text, c.overlay);
        EXPECT_EQ(v.Picture, c.entries.isEmpty() ? "alert" : "");
    }
    EXPECT_EQ(Parse_List("a;d;3000000000").value(0).Size, Q_INT64_C(3000000000));
}

TEST_F(Backup_Test, The_List_Window_Shows_Reloads_And_Does_Not_Download) {
    ASSERT_TRUE(Launchers().Form_Backup_Download);
    Put_Backups({{"db_1.kv1", "2024/01/02 10:00:00", "x", 1500},
                 {"db_2.kv1", "2024/02/03 11:00:00", QByteArray(999, 'b'), -1},
                 {"db_3.kv1", "2024/03/04 12:00:00", "x", Q_INT64_C(3000000000)}});
    auto w = Open_List();
    EXPECT_EQ(w->windowTitle(), "Download backup");
    EXPECT_FALSE(w->Picture_Conn->isVisible());
    EXPECT_TRUE(w->Combo1->isVisible());
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_EQ(Entries(*w),
              QStringList({"A backup copy was created on 2024/01/02 10:00:00 (1.5 KB)|db_1.kv1",
                           "A backup copy was created on 2024/02/03 11:00:00 (999 Byte)|db_2.kv1",
                           "A backup copy was created on 2024/03/04 12:00:00 (3 GB)|db_3.kv1"}));
    EXPECT_EQ(Service.Requests_To(List_Page).value(0).Value("pw"), "up-1");
    Save_Screenshot(w.get(), "backup_download");

    // The download button has no action.
    const int requests = Service.Count();
    QTest::mouseClick(w->Label_Download_Now_Over, Qt::LeftButton);
    EXPECT_EQ(Service.Count(), requests);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Entries(*w).size(), 3);

    // F5 loads again: a failure shows on the overlay, as it came; the next F5 lists again.
    Service.Set_Reply_On(List_Page, 1, 500, "oops");
    ASSERT_TRUE(Keyboard::Focus(w->Combo1));
    Keyboard::Press(Qt::Key_F5);
    EXPECT_EQ(Sent(List_Page), 2);
    EXPECT_TRUE(w->Picture_Conn->isVisible());
    EXPECT_EQ(w->Label_Conn->text(), "error: 500");
    EXPECT_EQ(w->Combo1->count(), 0);
    EXPECT_EQ(w->List2->count(), 0);
    Put_Backups({{"db_4.kv1", "2024/04/05 09:00:00", "x", 1000}});
    Keyboard::Press(Qt::Key_F5);
    EXPECT_FALSE(w->Picture_Conn->isVisible());
    EXPECT_EQ(Entries(*w),
              QStringList{"A backup copy was created on 2024/04/05 09:00:00 (1 KB)|db_4.kv1"});

    ASSERT_TRUE(Keyboard::Focus(w->Combo1));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Backup_Test, The_List_Window_Overlay_Texts) {
    const struct {
        int status;
        QByteArray body;
        const char* text;
    } cases[] = {
        {200, "empty", "There are no backup files on the server at the moment"},
        {200, "#", "No file found!"},
        {200, "error: wrong password", "error: wrong password"},
        {404, "", "error: 404"},
        {200, "", "error: empty response"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        Service.Set_Reply(List_Page, c.status, c.body);
        auto w = Open_List();
        EXPECT_TRUE(w->Picture_Conn->isVisible());
        EXPECT_EQ(w->Label_Conn->text(), c.text);
        EXPECT_EQ(w->Combo1->count(), 0);
    }
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    auto w = std::make_unique<Form_Backup_Download>();
    w->Load_Wait = 0;
    w->show();
    EXPECT_TRUE(Wait_Until([&] { return !w->Timer1->isActive(); }));
    EXPECT_EQ(w->Label_Conn->text(), "error: no internet connection");
}

TEST_F(Backup_Test, Screenshot_Backup_List_Right_To_Left) {
    Use_Language();
    Put_Backups({{"db_1.kv1", "2024/01/02 10:00:00", "x", 1500}});
    auto w = Open_List();
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->windowTitle(), "تنزيل نسخة احتياطية");
    EXPECT_TRUE(w->Combo1->itemText(0).startsWith("أُنشئت نسخة احتياطية في 2024/01/02"));
    Save_Screenshot(w.get(), "backup_download_rtl");
}

// ---- The backup at every database load ----

namespace {

// The demo practice started and logged in with the backup at every load ticked (as the demo
// has it), the real transfer tool, and every stamp taken at one moment of a day the test
// sets, so two containers of one day agree byte for byte. Each status of a backup is kept
// with whether the main window showed it.
class Load_Backup_Test : public Start_Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(5));
        ASSERT_EQ(State().Settings.backup_start_at_startup, "1");
        Put_Real_Transfer_Tool(Root);
        Module_DB::DB_State().Now = [this] { return QDateTime(Day, QTime(9, 26, 53)); };
        Sync_Cloud_Windows::Install();
        const auto backup = Launchers().Backup_Open_DB;
        ASSERT_TRUE(backup);
        Launchers().Backup_Open_DB = [this, backup](const auto& show_status, const auto& done) {
            Seen.clear();
            return backup(
                [this, &show_status](const QString& status) {
                    show_status(status);
                    const bool shown = Main && Main->Picture_Splash_Over->isVisible() &&
                                       Main->Label_Splash_Stat->text() == "  " + status + "  ";
                    Seen << status + (shown ? "" : " (not shown)");
                },
                done);
        };
    }
    QStringList Containers() const {
        return QDir(Root.File("files/upload")).entryList({"db_*.kv1"}, QDir::Files, QDir::Name);
    }
    // The notification of the load backup; "" when there is none.
    static QString Notice() {
        const Noti_State& n = Module_Noti::Noti();
        for (int i = 0; i < n.Noti_Key.ListCount(); ++i)
            if (n.Noti_Key.List(i) == QString::number(Form_Main::Backup_Noti_Key))
                return n.Noti_Text.List(i);
        return {};
    }
    // The database loaded again as the database picker loads it (or opened again to show a
    // change under it); the containers once the window answers again and the notification
    // tells the end.
    QStringList Load_Again(bool reopen = false) {
        Module_Noti::Noti_Remove_Key(Form_Main::Backup_Noti_Key);
        Seen.clear();
        if (reopen)
            Module_Profile::Reopen_Open_DB();
        else
            EXPECT_EQ(Module_DB::Open_DB(Demo.DB_ID, true, true), Module_DB::DB_Opened);
        EXPECT_TRUE(
            Wait_Until([&] { return Past_Splash(Main) && !Main->Timer_Backup->isActive(); }));
        if (!Seen.isEmpty()) {
            EXPECT_TRUE(Wait_Until([&] {
                return Notice().startsWith("Database backup: ") &&
                       !Notice().endsWith("Uploading...");
            }));
        }
        QTest::qWait(300);  // and no second one
        return Containers();
    }

    QDate Day = QDate(2026, 3, 14);
    QStringList Seen;
};

}  // namespace

TEST_F(Load_Backup_Test, One_Container_A_Day_Per_Database_Uploaded_Behind_The_Window) {
    // The service holds its answer: the window is back while the upload goes on.
    Service.Hold_Reply_On(Upload_Page, 1);
    ASSERT_NE(Start_Logged_In(), nullptr);
    ASSERT_TRUE(Wait_Until([this] { return Service.Requests_To(Upload_Page).size() == 1; }));
    EXPECT_TRUE(Past_Splash(Main));
    EXPECT_TRUE(Main->isEnabled());
    EXPECT_EQ(Containers().size(), 1);
    EXPECT_EQ(Notice(), "Database backup: Uploading...");
    EXPECT_EQ(Last_Upload(), "");
    // Its progress on the main window, patient by patient, until the container is written.
    EXPECT_EQ(Seen.value(0), "Check internet connection...");
    EXPECT_TRUE(Seen.contains("Reading Info (80)"));
    EXPECT_EQ(Seen.last(), "Uploading...");
    EXPECT_TRUE(Seen.filter("(not shown)").isEmpty()) << Seen.join("|").toStdString();
    // The patient list answers meanwhile.
    Main->Text_LookFor->setText("zzz");
    QTest::qWait(100);
    Service.Release_Held();
    ASSERT_TRUE(Wait_Until([] { return Notice() == "Database backup: Done."; }));
    const QString first = Containers().value(0);
    const QByteArray bytes = Root.Get("files/upload/" + first);
    ASSERT_EQ(Service.Snapshot().Backups.size(), 1);
    EXPECT_EQ(Service.Snapshot().Backups[0].Bytes, bytes);
    EXPECT_TRUE(Stamp.match(Last_Upload()).hasMatch());
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join("|").toStdString();
    Main->Text_LookFor->clear();

    // "Create backup now and upload" writes the same bytes; of the two the service took only
    // the newest stays.
    {
        Form_Backup w(Main);
        w.Pause_Scale = 0;
        w.show();
        QTest::mouseClick(w.Label_Backup_Now_Over, Qt::LeftButton);
        EXPECT_EQ(w.Label_Backup_Now_Stat->text(), "Done.");
    }
    QStringList now = Containers();
    ASSERT_EQ(now.size(), 1);
    EXPECT_NE(now[0], first);
    EXPECT_EQ(Root.Get("files/upload/" + now[0]), bytes);
    EXPECT_EQ(Service.Snapshot().Backups.size(), 2);

    // Two more openings the same day, and one to show a change: no more containers.
    EXPECT_EQ(Load_Again(), now);
    EXPECT_TRUE(Seen.isEmpty()) << Seen.join("|").toStdString();
    EXPECT_EQ(Load_Again(), now);
    Day = Day.addDays(1);
    EXPECT_EQ(Load_Again(true), now);
    EXPECT_TRUE(Seen.isEmpty());
    EXPECT_EQ(Service.Snapshot().Backups.size(), 2);

    // The next day's first load writes one; the one before it is on the service and goes.
    QStringList later = Load_Again();
    ASSERT_EQ(later.size(), 1);
    EXPECT_NE(later, now);
    EXPECT_EQ(Notice(), "Database backup: Done.");
    EXPECT_EQ(Service.Snapshot().Backups.size(), 3);
    const QString taken = later[0];

    // Refused: it stays, beside the last taken, and waits.
    Day = Day.addDays(1);
    Service.Set_Reply(Upload_Page, 200, "error: busy");
    later = Load_Again();
    EXPECT_EQ(Notice(), "Database backup: error: busy");
    ASSERT_EQ(later.size(), 2);
    EXPECT_TRUE(later.contains(taken));
    QString refused;
    for (const QString& name : later)
        if (name != taken) refused = name;
    Service.Clear_Replies();

    // Offline: the copy in the backup folder, and its upload waits; nothing goes.
    Day = Day.addDays(1);
    QDir().mkpath(Root.File("copies"));
    State().Settings.backup_local_path = Root.File("copies");
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    later = Load_Again();
    EXPECT_EQ(Notice(),
              "Database backup: Saved in the backup folder. The upload waits for an "
              "internet connection.");
    ASSERT_EQ(later.size(), 3);
    const QStringList copies = QDir(Root.File("copies")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Waiting(), refused + "*" + copies[0]);

    // Online again: the waiting ones and the day's go up; of all taken only the one taken
    // last stays, and the backup folder keeps its copy.
    Day = Day.addDays(1);
    Web_State().Probe_Address = Service.Base_Url();
    later = Load_Again();
    EXPECT_EQ(Notice(), "Database backup: Done.");
    const QList<Web_Service_Double::Backup> kept = Service.Snapshot().Backups;
    ASSERT_EQ(kept.size(), 6);
    EXPECT_EQ(kept[3].Name, refused);
    EXPECT_EQ(kept[4].Name, copies[0]);
    EXPECT_EQ(later, QStringList{kept[5].Name});
    EXPECT_EQ(QDir(Root.File("copies")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Waiting(), "");

    // Cut off mid-upload: the notification says what failed, and the container waits.
    Day = Day.addDays(1);
    Service.Cut_Body_On(Upload_Page, 1);
    later = Load_Again();
    EXPECT_EQ(Notice(), "Database backup: " + Transfer_Failed);
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(Service.Snapshot().Backups.size(), 6);
    later.removeAll(kept[5].Name);
    EXPECT_EQ(Waiting(), later.value(0));
    later = Containers();

    // Not ticked: a load writes none.
    Day = Day.addDays(1);
    State().Settings.backup_start_at_startup = "0";
    EXPECT_EQ(Load_Again(), later);
    EXPECT_TRUE(Seen.isEmpty());
}
