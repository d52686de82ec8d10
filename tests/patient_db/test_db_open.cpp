#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/lasting_text.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;
using namespace Module_DB;

namespace {

// The prepared data root with its database 5502 closed again, and the calls the
// opening makes up to the windows recorded in order.
class DB_Open_Test : public ::testing::Test {
  protected:
    DB_Open_Test() {
        F::Prepare(Root.Path());
        D::Put_Info(Root, "5502", D::Info("5502", "local"));
        Clear_DB();
        Patient_DB_State& st = DB_State();
        st.Show_Loading_DB_Start = [this] { Calls << "start"; };
        st.Show_Loading_DB_End = [this] { Calls << "end"; };
        st.Refresh_Main_Window = [this] { Calls << "refresh"; };
        st.Noti_Analyse_DB = [this] { Calls << "analyse"; };
        st.Noti_Add_Server_Notes = [this] { Calls << "notes"; };
        st.Set_DB_Permissions = [this](const QString& per) { Calls << "per " + per; };
        st.Label_Splash_PRG = [this](int done, int total) {
            Progress << QString("%1/%2").arg(done).arg(total);
        };
    }
    void Put_Patient(const QString& name, const QByteArray& bytes) {
        Root.Put("DB/5502/" + name, bytes);
    }

    Temp_Data_Root Root;
    D::Shown Shown;
    QStringList Calls, Progress;
};

}  // namespace

TEST_F(DB_Open_Test, Catalogue_Lists_DB_Sorted_And_Reads_Each_Info_File) {
    // A missing DB/ is an empty catalogue.
    QDir(Root.File("DB")).removeRecursively();
    EXPECT_EQ(DB_Count(), 0);
    EXPECT_EQ(DB_Name_By_Index(0), "");
    EXPECT_EQ(DB_Folder_By_Index(0), "");
    EXPECT_EQ(DB_Index_By_Pin("5502"), "-1");
    EXPECT_EQ(DB_Folder_By_Pin(""), "");
    EXPECT_EQ(DB_Access_By_Index(0, "5501"), "");
    EXPECT_EQ(DB_Access_By_Index(7, "0"), "full");
    EXPECT_EQ(Open_DB("5502", true, true), DB_Not_Found);

    // Folders named against their ids, a twin id, one without an id, a plain file.
    D::Put_Info(Root, "c", D::Info("700", "cloud"));
    D::Put_Info(Root, "a", D::Info("700", "local"));
    D::Put_Info(Root, "b",
                "<file_type>vostrika_db_info</file_type><name>Old</name><type>related</type>"
                "<per_5501>111111111111111111</per_5501>");
    Root.Put("DB/loose.txt", "x");
    ASSERT_EQ(DB_Count(), 4);
    const QStringList folders = {DB_Folder_By_Index(0), DB_Folder_By_Index(1),
                                 DB_Folder_By_Index(2), DB_Folder_By_Index(3)};
    EXPECT_EQ(folders, QStringList({"a", "b", "c", "loose.txt"}));
    EXPECT_EQ(DB_Pin_By_Index(0), "700");
    EXPECT_EQ(DB_Type_By_Index(2), "cloud");
    EXPECT_EQ(DB_Name_By_Index(1), "Old");
    EXPECT_EQ(DB_Pin_By_Index(3), "");
    EXPECT_EQ(DB_Name_By_Index(4), "");
    EXPECT_EQ(DB_Index_By_Pin("700"), "0");
    EXPECT_EQ(DB_Folder_By_Pin("700"), "c");
    EXPECT_EQ(DB_Index_By_Pin(""), "-1");
    EXPECT_EQ(DB_Folder_By_Pin(""), "loose.txt");
    EXPECT_EQ(DB_Name_By_Pin("700"), "Main");
    EXPECT_EQ(DB_Access_By_Index(0, "5501"), "full");
    EXPECT_EQ(DB_Access_By_Index(1, "5501"), "part");  // eighteen ones
    EXPECT_EQ(DB_Access_By_Index(2, "5599"), "none");
    EXPECT_EQ(DB_Access_By_Index(3, "5501"), "none");
    EXPECT_EQ(DB_Access_By_Index(4, "5501"), "");
    EXPECT_FALSE(Has_DB_Permission("../DB/a", "5501"));
}

TEST_F(DB_Open_Test, A_Folder_Loads_Its_Patient_Files_Only_With_The_Reports_Of_Each) {
    const QByteArray lina = D::Patient_File(Root, "5503", "Lina");
    Put_Patient("5503.kv1", lina);
    Put_Patient("5600.KV1", D::Patient_File(Root, "5600", "Omar"));
    QByteArray tampered = D::Patient_File(Root, "5601", "Sara");
    tampered.replace("<gender>female</gender>", "<gender>male</gender>");
    Put_Patient("5601.kv1", tampered);
    Put_Patient("5602.kv1",
                D::Patient_File(Root, "5602", "Gone", Module_DB::Removed_Profile_Record()));
    Put_Patient("5604.kv1", D::Patient_File(Root, "5604", "Other", {}, "9999"));
    Put_Patient("abc.kv1", lina);
    Put_Patient("5603.txt", lina);
    Put_Patient("5605_server_note.kv1", "a note");
    Put_Patient("-5.kv1", lina);

    ASSERT_EQ(Open_DB("5502", true, true), DB_Opened);
    // Name order; the removed profile has no slot, the other database's file an empty one.
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "5600", "5601", ""}));
    EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name, "Lina");
    EXPECT_TRUE(Module_Profile::Patient(0)->File_Data == File_Digest::Of(lina.chopped(2)));
    EXPECT_FALSE(Module_Profile::Patient(0)->Hash_Error);
    EXPECT_TRUE(Module_Profile::Patient(2)->Hash_Error);
    EXPECT_EQ(Module_Profile::Patient(2)->Patient_ID_Gender, "male");  // loaded all the same
    EXPECT_EQ(Shown.Plain, QStringList{"error patient hash"});
    EXPECT_EQ(Calls, QStringList({"start", "per 1111111111111111111", "analyse", "notes", "refresh",
                                  "end"}));
    const Current_Database& db = Current_DB();
    EXPECT_EQ(db.DB_Pin, "5502");
    EXPECT_EQ(db.DB_Name, "Main");
    EXPECT_EQ(db.DB_Type, "local");
    EXPECT_EQ(db.DB_Folder, Root.File("DB/5502/"));
    EXPECT_EQ(db.DB_Info_Text, D::Info("5502", "local"));

    // The administrator may load another database's file.
    State().User.PIN = "0";
    Shown.Plain.clear();
    Calls.clear();
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "5600", "5601", "5604"}));
    EXPECT_EQ(Calls, QStringList({"start", "per ", "end"}));  // no notifications
}

TEST_F(DB_Open_Test, Refusals_Keep_The_Open_Database_And_Each_Has_Its_Own_Result) {
    Put_Patient("5503.kv1", D::Patient_File(Root, "5503", "Lina"));
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    Calls.clear();
    const struct {
        const char* name;
        QString info;
        const char* user;
        int result;
        QStringList shown;
    } cases[] = {
        {"version 2",
         Module_Fun::Seal_Hash(
             QString(D::Info("5510", "local")).replace("<file_version>1", "<file_version>2")),
         "5501",
         DB_Wrong_Version,
         {"error db version"}},
        {"no entry for the user",
         D::Info("5510", "local").replace("per_5501", "per_5599"),
         "5501",
         DB_No_Permission,
         {}},
        {"not an info file",
         D::Info("5510", "local").replace("vostrika_db_info", "other"),
         "5501",
         DB_Not_Info_File,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D::Put_Info(Root, "5510", c.info);
        State().User.PIN = c.user;
        Shown.Plain.clear();
        EXPECT_EQ(Open_DB("5510", true, true), c.result);
        EXPECT_EQ(Shown.Plain, c.shown);
        EXPECT_EQ(Current_DB().DB_Pin, "5502");
        EXPECT_EQ(D::Table_PINs(), QStringList{"5503"});
        EXPECT_TRUE(Calls.isEmpty());
    }
    // An empty info file names no database.
    D::Put_Info(Root, "5510", "");
    EXPECT_EQ(Open_DB("5510", true, true), DB_Not_Found);
    EXPECT_EQ(Open_DB("nosuch", true, true), DB_Not_Found);
    EXPECT_EQ(Current_DB().DB_Pin, "5502");
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(DB_Open_Test, Info_Seal_Is_Reported_To_Users_Only_And_Odd_Types_Open_Empty) {
    Put_Patient("5503.kv1", D::Patient_File(Root, "5503", "Lina"));
    const QString plain =
        "<file_type>vostrika_db_info</file_type><file_version>1</file_version>"
        "<pin>5502</pin><type>local</type><per_5501>1</per_5501>";
    const struct {
        const char* name;
        QString info;
        const char* user;
        QStringList shown;
        int patients;
    } cases[] = {
        {"no seal, user", plain, "5501", {"empty db hash"}, 1},
        {"no seal, administrator", plain, "0", {}, 1},
        {"wrong seal", plain + "<hash>0123</hash>", "5501", {"error db hash"}, 1},
        {"empty type", Module_Fun::Seal_Hash(QString(plain).replace("local", "")), "5501", {}, 0},
        {"type removable",
         Module_Fun::Seal_Hash(QString(plain).replace("local", "removable")),
         "5501",
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D::Put_Info(Root, "5502", c.info);
        State().User.PIN = c.user;
        Shown.Plain.clear();
        EXPECT_EQ(Open_DB("5502", true, false), DB_Opened);
        EXPECT_EQ(Shown.Plain, c.shown);
        EXPECT_EQ(Module_Profile::Patient_Count(), c.patients);
        EXPECT_EQ(Current_DB().DB_Pin, "5502");
    }
}

TEST_F(DB_Open_Test, Progress_Moves_Every_Ten_Files) {
    const QByteArray file = D::Patient_File(Root, "5503", "Lina");
    for (int n : {9, 10, 21}) {
        SCOPED_TRACE(n);
        QDir(Root.File("DB/5502")).removeRecursively();
        D::Put_Info(Root, "5502", D::Info("5502", "local"));
        for (int i = 0; i < n; ++i) Put_Patient(QString::number(6000 + i) + ".kv1", file);
        Progress.clear();
        ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
        EXPECT_EQ(Module_Profile::Patient_Count(), n);
        QStringList expected;
        for (int done = 10; done <= n; done += 10) expected << QString("%1/%2").arg(done).arg(n);
        expected << QString("-1/%1").arg(n);
        EXPECT_EQ(Progress, expected);
    }
    Clear_DB();
    EXPECT_EQ(Module_Profile::Patient_Count(), 0);
    EXPECT_EQ(Current_DB().DB_Pin, "");
    EXPECT_EQ(Current_DB().DB_Folder, "");
}

TEST_F(DB_Open_Test, Removable_Database_Checks_Drive_Serial_And_Password) {
    const QString stick = Root.File("stick");
    const QString drive_db = "stick/Vostrika2/DB/5520/";
    const QString flash = "<flash_path>" + stick + "</flash_path><flash_sn>SN-9</flash_sn>";
    D::Put_Info(Root, "5520", D::Info("5520", "flash", flash + "<flash_pw>secret</flash_pw>"));
    Root.Put(drive_db + "info.kv1",
             ("<flash_pw>" + Module_Hash::Hash_Text("secret", {}) + "</flash_pw>\r\n").toUtf8());
    Root.Put(drive_db + "5503.kv1", D::Patient_File(Root, "5503", "Lina", {}, "5520"));
    Root.Put(drive_db + "5504.kv1", D::Patient_File(Root, "5504", "Huda", {}, "5520"));
    Root.Put(drive_db + "5504_server_note.kv1", "a note");
    QString serial = "SN-9";
    DB_State().USB_Serial_For_Path = [this, &serial](const QString& path) {
        return path == Root.File("stick") ? serial : QString();
    };

    ASSERT_EQ(Open_DB("5520", true, false), DB_Opened);
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "5504"}));
    EXPECT_EQ(Module_Profile::Patient(1)->Cloud_Server_Note, "a note");
    const Current_Database& db = Current_DB();
    EXPECT_EQ(db.DB_Folder, Root.File(drive_db));
    EXPECT_EQ(db.DB_Local_Copy_Folder, Root.File("DB/5520/"));
    EXPECT_EQ(db.DB_Flash_SN, "SN-9");
    // Every file of the drive folder but its info file is copied.
    for (const char* name : {"5503.kv1", "5504.kv1", "5504_server_note.kv1"})
        EXPECT_EQ(Root.Get(QString("DB/5520/") + name), Root.Get(drive_db + name)) << name;
    EXPECT_NE(Root.Get("DB/5520/info.kv1"), Root.Get(drive_db + "info.kv1"));
    EXPECT_TRUE(Shown.Plain.isEmpty());

    const struct {
        const char* name;
        std::function<void()> arrange;
        int result;
        const char* shown;
    } cases[] = {
        {"another stick", [&] { serial = "SN-1"; }, DB_Device_Refused, "Device not correct"},
        {"serial unreadable", [&] { serial = ""; }, DB_Device_Refused, "Device not correct"},
        {"wrong password",
         [&] {
             serial = "SN-9";
             Root.Put(drive_db + "info.kv1", "<flash_pw>x</flash_pw>");
         },
         DB_Drive_Password, "Invalid permission"},
        {"no stick", [&] { QDir(stick).removeRecursively(); }, DB_Device_Not_Ready,
         "Device not ready"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Shown.Plain.clear();
        EXPECT_EQ(Open_DB("5520", true, false), c.result);
        EXPECT_EQ(Shown.Plain, QStringList{c.shown});
        EXPECT_EQ(Module_Profile::Patient_Count(), 0);
        EXPECT_EQ(Current_DB().DB_Pin, "5520");
    }
    Clear_DB();
    EXPECT_EQ(Current_DB().DB_Flash_SN, "SN-9");
    EXPECT_EQ(Current_DB().DB_Local_Copy_Folder, Root.File("DB/5520/"));
}

TEST_F(DB_Open_Test, The_Folder_Lists_Its_Plain_Files_And_Links_To_Them_As_QDir_Does) {
    const QString folder = Root.File("DB/5502/");
    Put_Patient("5503.kv1", D::Patient_File(Root, "5503", "Lina"));
    Root.Put("elsewhere/5700.kv1", D::Patient_File(Root, "5700", "Omar"));
    ASSERT_TRUE(QFile::link(Root.File("elsewhere/5700.kv1"), folder + "5700.kv1"));
    ASSERT_TRUE(QFile::link(Root.File("elsewhere/gone.kv1"), folder + "5701.kv1"));
    ASSERT_TRUE(QDir().mkpath(folder + "5702.kv1"));
    ASSERT_TRUE(QFile::link(Root.File("elsewhere"), folder + "5703.kv1"));
    Put_Patient(".5704.kv1", "hidden");
    Put_Patient("5705_server_note.kv1", "a note");

    EXPECT_EQ(Patient_File_Names(folder), QStringList({"5503.kv1", "5700.kv1"}));
    QStringList shown;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(".kv1") && Module_Fun::Is_Digits(name.chopped(4))) shown << name;
    EXPECT_EQ(Patient_File_Names(folder), shown);
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "5700"}));
    EXPECT_EQ(Shown.Plain, QStringList());
}

// The listing sorts plain ASCII names by their bytes and any other folder by its texts: both
// give the order QDir gives, whatever order the files were made in.
TEST_F(DB_Open_Test, The_Folder_Lists_Its_Files_In_Name_Order_Whatever_Their_Letters) {
    const QString folder = Root.File("DB/5502/");
    const QStringList made = {"5710.kv1",      "57.kv1",       "5503.kv1",      "0009.kv1",
                              "9.kv1",         "5700.kv1",     "10.kv1",        "570.kv1",
                              "123456789.kv1", "12345678.kv1", "123456781.kv1", "1234567.kv1"};
    const struct {
        const char* Case;
        QStringList Others;
    } cases[] = {
        {"ASCII names only", {"info.kv1", "Z.txt", "a.txt"}},
        {"names in other letters too",
         {QString::fromUtf8("\u0645\u0631\u064a\u0636.kv1"), QString::fromUtf8("\u00e9.kv1"),
          QString::fromUtf8("\U0001F600.kv1"), QString::fromUtf8("\uE000.kv1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        for (const QString& name : made)
            Put_Patient(name, D::Patient_File(Root, name.chopped(4), "P"));
        for (const QString& name : c.Others) Put_Patient(name, "other");
        QStringList shown;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (name.endsWith(".kv1") && Module_Fun::Is_Digits(name.chopped(4))) shown << name;
        QStringList sorted = made;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shown, sorted);
        EXPECT_EQ(Patient_File_Names(folder), sorted);
    }
}

TEST_F(DB_Open_Test, Damaged_Empty_And_Huge_Files_Among_Many_Each_Get_Their_Handling) {
    // Kinds of file, each for a run of PINs from 6000; the last three are one huge file each.
    enum Kind { Good, Cut_In_Contents, Cut_In_Header, Changed, Empty, Random, Huge };
    struct Run {
        Kind What;
        int Files;
    };
    const Run runs[] = {{Good, 200},   {Cut_In_Contents, 25}, {Cut_In_Header, 25},
                        {Changed, 25}, {Empty, 25},           {Random, 25}};
    constexpr qsizetype Huge_Size = 2 << 20;
    QRandomGenerator random(48);
    const auto random_bytes = [&random](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& c : bytes) c = char(random.bounded(256));
        return bytes;
    };
    QList<Kind> kinds;
    int pin = 6000;
    for (const Run& run : runs) {
        for (int i = 0; i < run.Files; ++i, ++pin) {
            const QString p = QString::number(pin);
            QByteArray file = run.What == Empty || run.What == Random
                                  ? QByteArray()
                                  : D::Patient_File(Root, p, "P" + p);
            switch (run.What) {
                case Cut_In_Contents:  // after the first name, in the middle of the next element
                    file.truncate(file.indexOf("</first_name>") + 20 + i);
                    break;
                case Cut_In_Header:  // before the file says what it is
                    file.truncate(5 + i % 15);
                    break;
                case Changed:
                    file.replace("<gender>female</gender>", "<gender>male</gender>");
                    break;
                case Random:
                    file = random_bytes(300 + 40 * i);
                    break;
                default:
                    break;
            }
            Put_Patient(p + ".kv1", file);
            kinds << run.What;
        }
    }
    // A patient with a note of megabytes, sealed.
    const QString note_pin = QString::number(pin++);
    const QString note = QString(Huge_Size / 2, QChar(u'n'));
    {
        QString text = QString::fromUtf8(D::Patient_File(Root, note_pin, "Noted")).trimmed();
        text = Module_IO::Remove_Tag(text, "hash");
        text.replace("</contents>", "<note>" +
                                        Module_Base64::Base64_Encode(note, false).remove('\n') +
                                        "</note></contents>");
        Put_Patient(note_pin + ".kv1", (Module_Fun::Seal_Hash(text) + "\r\n").toUtf8());
    }
    // Every field of its 301 visits opened and never closed, with unclosed others between.
    const QString open_pin = QString::number(pin++);
    {
        QByteArray bytes = "<file_type>patient_info</file_type><pin>" + open_pin.toUtf8() +
                           "</pin><db_in>5502</db_in><visit_in>";
        for (int v = 0; v < 301; ++v) bytes += QByteArray::number(v) + ';';
        bytes += "</visit_in>";
        for (int k = 0; bytes.size() < Huge_Size; ++k)
            bytes += "<visit_date_" + QByteArray::number(k % 301) + "><visit_note_" +
                     QByteArray::number(k) + ">x";
        Put_Patient(open_pin + ".kv1", bytes);
    }
    Put_Patient(QString::number(pin++) + ".kv1", random_bytes(Huge_Size));

    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    ASSERT_EQ(Module_Profile::Patient_Count(), pin - 6000);  // every file has its slot
    QStringList expected_messages;
    for (int i = 0; i < kinds.size(); ++i) {
        const Class_Patient_Info& r = *Module_Profile::Patient(i);
        const QString p = QString::number(6000 + i);
        SCOPED_TRACE(p.toStdString());
        switch (kinds[i]) {
            case Good:
            case Changed:
            case Cut_In_Contents:
                // Loaded as far as the file goes; a broken seal is said and raises the alert.
                EXPECT_EQ(r.Patient_PIN, p);
                EXPECT_EQ(r.Patient_ID_First_Name, "P" + p);
                EXPECT_EQ(r.Patient_ID_Gender, kinds[i] == Changed           ? "male"
                                               : kinds[i] == Cut_In_Contents ? ""
                                                                             : "female");
                EXPECT_EQ(r.Hash_Error, kinds[i] == Changed);
                EXPECT_EQ(r.Get_Visit_Count(), kinds[i] == Cut_In_Contents ? "0" : "1");
                if (kinds[i] == Changed) expected_messages << "error patient hash";
                if (kinds[i] == Cut_In_Contents) expected_messages << "empty patient hash";
                break;
            default:  // not a patient file: an empty record
                EXPECT_EQ(r.Patient_PIN, "");
                EXPECT_EQ(r.Patient_ID_First_Name, "");
                EXPECT_EQ(r.Get_Visit_Count(), "0");
                break;
        }
    }
    const Class_Patient_Info& noted = *Module_Profile::Patient(int(kinds.size()));
    EXPECT_EQ(noted.Patient_PIN, note_pin);
    EXPECT_EQ(noted.Patient_ID_Note, note);
    EXPECT_FALSE(noted.Hash_Error);
    const Class_Patient_Info& open = *Module_Profile::Patient(int(kinds.size()) + 1);
    EXPECT_EQ(open.Patient_PIN, open_pin);
    EXPECT_EQ(open.Get_Visit_Count(), "301");
    EXPECT_EQ(open.Get_Visit_IN(300), "300");
    EXPECT_EQ(open.Get_Visit_Date(0), "");
    EXPECT_EQ(open.Get_Visit_Note(0), "");
    expected_messages << "empty patient hash";
    EXPECT_EQ(Module_Profile::Patient(int(kinds.size()) + 2)->Patient_PIN, "");
    EXPECT_EQ(Shown.Plain, expected_messages);
}

TEST_F(DB_Open_Test, Values_Patients_Share_Stay_Readable_After_Their_Table_Is_Gone) {
    Put_Patient("5503.kv1", D::Patient_File(Root, "5503", "Lina"));
    Put_Patient("5504.kv1", D::Patient_File(Root, "5504", "Lina"));
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    Class_Patient_Info& first = *Module_Profile::Patient(0);
    const Class_Patient_Info& second = *Module_Profile::Patient(1);
    // One copy of the name, kept for the run: the records copy it without counting.
    EXPECT_EQ(first.Patient_ID_First_Name.Get().constData(),
              second.Patient_ID_First_Name.Get().constData());
    EXPECT_TRUE(Lasting_Texts::Of_The_Run().Holds(second.Patient_ID_First_Name));
    // A change to one record is its own.
    first.Patient_ID_First_Name = first.Patient_ID_First_Name + QStringLiteral("a");
    EXPECT_EQ(first.Patient_ID_First_Name, "Linaa");
    EXPECT_EQ(second.Patient_ID_First_Name, "Lina");
    // A copy taken from the table outlives it, and the table opened again.
    const QString taken = second.Patient_ID_First_Name;
    Clear_DB();
    EXPECT_EQ(taken, "Lina");
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    Clear_DB();
    EXPECT_EQ(taken, "Lina");
    EXPECT_EQ(taken.toUtf8(), "Lina");
}

TEST_F(DB_Open_Test, Files_Read_Into_Buffers_Used_Before_Hold_Only_Their_Own_Bytes) {
    // Long and short files in turn, and runs of each, so that buffers of every size are
    // used again for files longer and shorter than the ones they held.
    QStringList names, first_names;
    QList<QByteArray> files;
    for (int i = 0; i < 90; ++i) {
        const int length = (i % 3 == 0 || (i / 10) % 2 == 1) ? 40000 + 97 * i : 1 + i % 7;
        const QString pin = QString::number(7000 + i);
        first_names << QString(length, QChar(u'a' + i % 26));
        files << D::Patient_File(Root, pin, first_names.back());
        names << pin + ".kv1";
        Put_Patient(names.back(), files.back());
    }
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    ASSERT_EQ(Module_Profile::Patient_Count(), 90);
    for (int i = 0; i < 90; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const Class_Patient_Info& p = *Module_Profile::Patient(i);
        EXPECT_EQ(p.Patient_ID_First_Name, first_names[i]);
        EXPECT_TRUE(p.File_Data == File_Digest::Of(Normalized_Bytes(files[i])));
        EXPECT_FALSE(p.Hash_Error);
    }
    EXPECT_TRUE(Shown.Plain.isEmpty());
}
