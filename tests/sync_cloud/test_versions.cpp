// The version history of a patient file: the snapshots of every save, listed for the open
// database, and one put back through the save path; the window over it.
#include "keyboard.h"
#include "qt_print.h"  // before gtest, so values print as text

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/patient_file_windows.h"
#include "patient_window_opened.h"
#include "practice_fixture.h"
#include "sync_cloud/form_patient_profile_recover.h"
#include "sync_cloud/module_versions.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using namespace Module_Versions;
using Module_Profile::Change_Result;

namespace {

// Sets up two databases and a clock that moves with each stamp, so snapshot names, log entries and
// row texts can be predicted. Tests build a history through New_Patient, Save or Three_Saves, then
// list it with List_Versions and restore from it, directly or through the window. Snapshots of
// both databases lie in one folder, db_recover.
class Versions_Test : public Practice_Test {
  protected:
    Versions_Test() {
        // The last tests reach the patient and recovery windows through the launchers, which need
        // these installed first.
        Module_Profile::Install_Patient_File_Windows();
        Module_Profile::Install_Patient_Profile_Window();
        Sync_Cloud_Windows::Install();
        // Kept as a copy, since Three_Saves switches the current database to the other one and
        // back.
        DB_A = Module_DB::Current_DB().DB_Pin;
        // Every stamp five minutes after the last, so the snapshots sort by their saves.
        Module_DB::DB_State().Now = [this] { return Clock = Clock.addSecs(300); };
        EXPECT_TRUE(Module_DB::Make_DB_Folder(
            DB_B, Module_DB::New_DB_Info_Text("Other", "local", DB_B, State().User.PIN)));
    }
    // Some tests load Arabic, and the language is restored here so that it does not carry over.
    ~Versions_Test() override { Module_LNG::LNG_Load(QStringLiteral("en")); }

    // A new patient of the open database saved once, with that reason.
    void New_Patient(const QString& pin, const QString& first, const QString& reason) {
        Add_Patient(pin, first, "2025/12/01");
        Save(pin, first, reason);
    }
    // Goes through the real save path, so each call writes the patient file, its snapshot, a queue
    // line and a log entry. An ASSERT in a helper leaves only the helper, which is why the tests
    // wrap such calls in ASSERT_NO_FATAL_FAILURE.
    void Save(const QString& pin, const QString& first, const QString& reason) {
        ASSERT_EQ(Module_Profile::Save_Patient_Change(pin, reason,
                                                      [&first](Class_Patient_Info& r) {
                                                          r.Patient_ID_First_Name = first;
                                                          // True tells the save to go on with the changed
                                                          // record.
                                                          return true;
                                                      }),
                  Change_Result::Saved);
    }
    static Class_Patient_Info* Record(const QString& pin) {
        // Looked up again on each call, because a reload or a restore can change what is held in
        // memory. The index arrives as text and is "-1" for a patient not loaded, so callers ask
        // for loaded pins.
        return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    }
    QString File_Of(const QString& pin, const QString& db = {}) const {
        return QString::fromUtf8(Root.Get("DB/" + (db.isEmpty() ? DB_A : db) + "/" + pin + ".kv1"));
    }
    // Covers the snapshots of all patients and both databases, sorted by name.
    QStringList Snapshots() const {
        return QDir(Root.File("db_recover")).entryList(QDir::Files, QDir::Name);
    }
    QString Log_File() const { return QString::fromUtf8(Root.Get("files/change_log.kv1")); }
    QString Queue_File() const { return QString::fromUtf8(Root.Get("server/to_upload.kv1")); }
    static QStringList Reasons(const QList<Version>& list) {
        QStringList out;
        for (const Version& v : list) out << v.Reason;
        return out;
    }
    // Patient 12 saved three times and 123 once in the first database, 12 once in the other.
    void Three_Saves() {
        New_Patient("12", "Amal", "id_change");
        Save("12", "Amal B", "visit_remove_55");
        Save("12", "Amal C", "");
        New_Patient("123", "Omar", "tag_edit");
        ASSERT_EQ(Module_DB::Open_DB(DB_B, true, false), Module_DB::DB_Opened);
        // A snapshot's name holds the pin but not the database, so the other database's copy is
        // found by comparing the folder before and after its save.
        const QStringList before = Snapshots();
        New_Patient("12", "Other Amal", "health_add");
        for (const QString& name : Snapshots())
            if (!before.contains(name)) B_Snapshot = name;
        // The tests expect the first database open again, with its patients 12 and 123 in memory.
        ASSERT_EQ(Module_DB::Open_DB(DB_A, true, false), Module_DB::DB_Opened);
    }

    QString DB_A;
    QString B_Snapshot;  // the other database's snapshot of its patient 12
    const QString DB_B = QStringLiteral("77001");
    QDateTime Clock{QDate(2026, 1, 5), QTime(10, 0)};
};

}  // namespace

TEST_F(Versions_Test, Reason_Codes_Read_As_Texts) {
    // Codes that carry a record number match by prefix, the rest as a whole, and an unknown code
    // comes back unchanged. So "visit_remove_5501077" becomes a text while "visit_remove" stays as
    // it is, and "deal_change_discount" is not swallowed by "deal_change".
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"health_add", "After adding a new disease"},
        {"visit_change", "afetr changing visit details"},
        {"deal_change", "after changing agreement"},
        {"deal_change_discount", "After changing discount"},
        {"health_weight_height_changed", "After changing weight/height details"},
        {"visit_remove_5501077", "After removing visit"},
        {"att_clear_album_9", "att_change_album_"},
        {"att_add_5507_/tmp/a;b.jpg", "After adding attachment"},
        {"id_img_change_icon_3", "After choosing an icon for the profile picture"},
        {"visit_remove", "visit_remove"},  // no record number: not the prefix
        {"Health_add", "Health_add"},      // letter case counts
        {"profile_recover", "profile_recover"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Get_Log_Name(c.code), c.text) << c.code;
    // The vocabulary files must be in the install before the language is switched.
    Install_Shipped(Root, "lng");
    // In the shipped Arabic vocabulary.
    Use_Language({});
    EXPECT_EQ(Get_Log_Name("visit_remove_1"), QString::fromUtf8("بعد إزالة الزيارة"));
}

TEST_F(Versions_Test, Each_Save_Is_Listed_By_Its_Own_Entry_For_The_Open_Database) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    const QString user = State().User.Name + "-" + State().User.PIN;
    const QList<Version> mine = List_Versions("12");
    ASSERT_EQ(mine.size(), 3);
    // Name order is save order here; each row is its own save, although the log of the
    // third holds all three entries.
    EXPECT_EQ(Reasons(mine), QStringList({"id_change", "visit_remove_55", ""}));
    EXPECT_EQ(Row_Text(mine[0]), "After changing personal info on 2026/01/05 10:05:00 by " + user);
    EXPECT_EQ(Row_Text(mine[1]), "After removing visit on 2026/01/05 10:10:00 by " + user);
    // An empty reason gives no text, so the row starts with the space before "on".
    EXPECT_EQ(Row_Text(mine[2]), " on 2026/01/05 10:15:00 by " + user);
    for (const Version& v : mine) {
        // The Id is the file name without its extension, here the pin, an underscore and then the
        // time stamp.
        EXPECT_EQ(v.File_Name, v.Id + ".kv1");
        EXPECT_TRUE(v.Id.startsWith("12_20260105"));
        EXPECT_EQ(v.Vostid, State().Settings.vostid);
    }
    // 123 is not 12, and the other database's snapshot of a patient 12 is not listed.
    EXPECT_EQ(Reasons(List_Versions("123")), QStringList{"tag_edit"});
    // Three from the first database and one from the other share the folder, so the shorter list
    // above comes from filtering by database, not from missing files.
    EXPECT_EQ(Snapshots().filter(QRegularExpression("^12_")).size(), 4);
    EXPECT_TRUE(Snapshots().contains(B_Snapshot));
    // The same pin now lists the other database's history, since the listing follows whichever
    // database is open.
    ASSERT_EQ(Module_DB::Open_DB(DB_B, true, false), Module_DB::DB_Opened);
    EXPECT_EQ(Reasons(List_Versions("12")), QStringList{"health_add"});
    EXPECT_TRUE(List_Versions("123").isEmpty());
}

TEST_F(Versions_Test, Copies_That_Are_No_Version_Of_Their_Own_Are_Left_Out) {
    ASSERT_NO_FATAL_FAILURE(New_Patient("12", "Amal", "id_change"));
    const QString real = Snapshots().first();
    const QByteArray text = Root.Get("db_recover/" + real);
    // Position of the closing tag; the variants below use it to cut the log short or to take it
    // out whole, where 13 is the length of that tag.
    const int log_end = int(text.indexOf("</change_log>"));
    ASSERT_GT(log_end, 0);
    Root.Put("db_recover/12_20260101000000_1.kv1", text);  // its log has no entry of this id
    Root.Put("db_recover/12_20260101000000_2.kv1", text.left(log_end));  // cut in the log
    Root.Put("db_recover/12_20260101000000_3.kv1",
             QByteArray(text).replace(text.mid(text.indexOf("<change_log>"),
                                               log_end + 13 - text.indexOf("<change_log>")),
                                      ""));  // no change_log
    Root.Put("db_recover/12_20260101000000_4.KV1.txt", text);
    Root.Put("db_recover/12_20260101000000_5.kv1/inside.kv1", text);  // a folder
    Root.Put("db_recover/.kv1", text);
    Root.Put("db_recover/12_empty.kv1", "");
    const QList<Version> listed = List_Versions("12");
    // The one genuine snapshot is left: the strays lack a log entry of their own id, lack the
    // extension at the end, are a folder or are empty.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].File_Name, real);
    // An extension in capitals is a snapshot all the same.
    QByteArray upper = text;
    // Cuts the four characters of ".kv1" to get the id that the snapshot's log entry starts with.
    const QByteArray id = real.chopped(4).toUtf8();
    // The id in the log is changed together with the file name. Without this the copy would be
    // left out like the first stray above, whatever the case of its extension.
    upper.replace(id + ";", "12_20991231235959_9;");
    Root.Put("db_recover/12_20991231235959_9.KV1", upper);
    EXPECT_EQ(List_Versions("12").size(), 2);
}

TEST_F(Versions_Test, A_Restore_Is_A_Save_With_Its_Snapshot_Queue_And_Log_Lines) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    const QList<Version> before = List_Versions("12");
    ASSERT_EQ(before.size(), 3);
    const QString first_snapshot = QString::fromUtf8(Root.Get("db_recover/" + before[0].File_Name));
    // The file already has lines for this patient from the earlier saves, so the test checks for
    // one more rather than for a fixed number.
    const int queue_lines = int(Queue_File().count("p#" + DB_A + "#12#"));

    const Restore_Outcome done = Restore_Version("12", before[0].File_Name);
    EXPECT_EQ(done.Result, Restore_Result::Restored);
    EXPECT_TRUE(done.Error.isEmpty());
    // Memory and file hold the first version, with a fresh seal and the restore's entry.
    const Class_Patient_Info* p = Record("12");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Patient_ID_First_Name, "Amal");
    // The restored record must point at the live patient file; if it kept the snapshot's path,
    // later saves would go to the wrong place.
    EXPECT_EQ(p->Patient_FN, Root.File("DB/" + DB_A + "/12.kv1"));
    EXPECT_FALSE(p->Hash_Error);
    const QString file = Module_IO::Read_File(Root.File("DB/" + DB_A + "/12.kv1"), true, true);
    EXPECT_TRUE(Module_Fun::Verify_Seal(file, {}));
    // The texts differ although the patient data is the same, because the restore adds its own log
    // entry and seals the file again.
    EXPECT_NE(file, first_snapshot);
    const QStringList log = Module_DB::Split_Change_Log(p->Change_Log, "12");
    // The first version's log held its own entry alone, and the restore adds one. The entries of
    // the second and third save belong to the replaced state and are not carried over.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].section(';', 0, 0), before[0].Id);
    EXPECT_TRUE(log[1].endsWith(";profile_recover"));
    // Reads the record back from the file, so the name is checked on disk as well as in memory.
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN("12"));
    EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal");

    // The save's own lines: a fourth snapshot, a queue line and a change-log line.
    const QList<Version> after = List_Versions("12");
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[3].Reason, "profile_recover");
    // As with other saves, the new snapshot holds the same text as the patient file.
    EXPECT_EQ(Module_IO::Read_File(Root.File("db_recover/" + after[3].File_Name), true, true),
              file);
    EXPECT_EQ(Queue_File().count("p#" + DB_A + "#12#"), queue_lines + 1);
    EXPECT_EQ(Change_Log_Lines("profile_recover"), 1);
    // The time follows from one stamp per save: three for patient 12 up to 10:15, patient 123 at
    // 10:20, the other database at 10:25, then the restore at 10:30.
    EXPECT_TRUE(Log_File().contains("profile_change#12#2026/01/05 10:30:00#profile_recover"));
    // The other patient and the other database are untouched.
    EXPECT_EQ(Record("123")->Patient_ID_First_Name, "Omar");
    EXPECT_TRUE(File_Of("12", DB_B).contains("patient_info"));
}

// The writer gives a snapshot a spare name ("_2") when its own is taken: it is still the
// version of its own change-log entry, listed and restored as such.
TEST_F(Versions_Test, A_Snapshot_Under_A_Spare_Name_Is_Listed_And_Restored) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    const QList<Version> before = List_Versions("12");
    ASSERT_EQ(before.size(), 3);
    // The writer's spare form: the id, "_2" and the extension.
    const QString spare = before[0].Id + "_2.kv1";
    ASSERT_TRUE(QFile::rename(Root.File("db_recover/" + before[0].File_Name),
                              Root.File("db_recover/" + spare)));
    // The name it would have had holds the other database's copy, which is no version here.
    Root.Put("db_recover/" + before[0].File_Name, Root.Get("db_recover/" + B_Snapshot));
    // A number that is no spare the writer gives is not taken for one.
    Root.Put("db_recover/" + before[1].Id + "_02.kv1",
             Root.Get("db_recover/" + before[1].File_Name));

    const QList<Version> listed = List_Versions("12");
    ASSERT_EQ(listed.size(), 3);
    QStringList names;
    for (const Version& v : listed) names << v.File_Name;
    EXPECT_EQ(names, QStringList({spare, before[1].File_Name, before[2].File_Name}));
    // The Id comes from the change-log entry and not from the file name, so it lacks the "_2" that
    // File_Name has.
    EXPECT_EQ(listed[0].Id, before[0].Id);
    EXPECT_EQ(listed[0].Reason, "id_change");
    EXPECT_EQ(Row_Text(listed[0]), Row_Text(before[0]));

    // Restoring takes the file name as listed; the plain name made from the Id would lead to the
    // other database's copy.
    EXPECT_EQ(Restore_Version("12", spare).Result, Restore_Result::Restored);
    EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal");
}

TEST_F(Versions_Test, A_Locked_Patient_Is_Refused_And_Nothing_Is_Written) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    Class_Patient_Info* p = Record("12");
    // The lock is set in memory alone, together with a creator other than the current user, so the
    // save path has to refuse the change.
    p->Patient_ID_Lock_Changesid = "1";
    p->Patient_ID_Create_UIN = "someone else";
    const QString file = File_Of("12");
    const QStringList snapshots = Snapshots();
    const QString log = Log_File();
    // Messages from the setup are dropped, so that the refusal is the single one counted.
    Plain.clear();

    const Restore_Outcome refused = Restore_Version("12", List_Versions("12")[0].File_Name);
    EXPECT_EQ(refused.Result, Restore_Result::Not_Saved);
    ASSERT_EQ(Plain.size(), 1);
    EXPECT_TRUE(Plain[0].startsWith("Access denied,")) << Plain[0];
    EXPECT_EQ(File_Of("12"), file);
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_EQ(Log_File(), log);
    // Memory still holds the last save, so a refused restore does not leave the snapshot's data in
    // the open record.
    EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal C");
}

TEST_F(Versions_Test, Damaged_Or_Foreign_Snapshots_Are_Not_Restored) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    const Version good = List_Versions("12")[0];
    const QByteArray text = Root.Get("db_recover/" + good.File_Name);
    // The text put before a removed patient's file. The marked cases show that having the mark
    // does not excuse a file from the checks on what follows it.
    const QByteArray mark = Module_DB::Removed_Profile_Record().toUtf8();
    QByteArray tampered = text;
    // The extra element is well formed, so the structure stays readable and it is the seal that no
    // longer fits.
    tampered.replace(QByteArray("<db_in>"), QByteArray("<x>1</x><db_in>"));
    // This copy and the next are intact snapshots with valid seals; they are refused because they
    // belong to another database or another patient.
    const QByteArray other_db = Root.Get("db_recover/" + B_Snapshot);
    const QByteArray other_patient = Root.Get("db_recover/" + List_Versions("123")[0].File_Name);
    const struct {
        const char* name;
        QByteArray bytes;  // empty: the file is not there
        Restore_Result result;
    } cases[] = {
        {"missing", {}, Restore_Result::Unreadable},
        {"empty", "\r\n", Restore_Result::Unreadable},
        {"truncated", text.left(text.size() / 2), Restore_Result::Damaged},
        {"seal cut off", text.left(text.indexOf("<hash>")), Restore_Result::Damaged},
        {"altered", tampered, Restore_Result::Damaged},
        {"marked, nothing after", "removed", Restore_Result::Damaged},
        {"marked, mark not closed", "removed<removed_profile_info><removed_profile_date>" + text,
         Restore_Result::Damaged},
        {"marked, short of elements", mark + "<file_type>patient_info</file_type>",
         Restore_Result::Damaged},
        {"marked, mark alone", mark, Restore_Result::Damaged},
        {"other database", other_db, Restore_Result::Damaged},
        {"other patient", other_patient, Restore_Result::Damaged},
    };
    const QString file = File_Of("12");
    const QString log = Log_File();
    const QString queue = Queue_File();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name starts with the right pin and an underscore, so it passes as one of the
        // patient's snapshots and the result depends on the content.
        const QString name =
            "12_20260101000000_" + QString::fromLatin1(c.name).replace(' ', '-') + ".kv1";
        if (!c.bytes.isEmpty()) Root.Put("db_recover/" + name, c.bytes);
        // Taken after the test file was placed, so a difference later can come only from the
        // restore.
        const QStringList snapshots = Snapshots();
        const Restore_Outcome r = Restore_Version("12", name);
        EXPECT_EQ(r.Result, c.result);
        EXPECT_FALSE(r.Error.isEmpty());
        // A refusal must leave no trace: patient file, snapshots, log, queue and the record in
        // memory are each compared with their state before.
        EXPECT_EQ(File_Of("12"), file);
        EXPECT_EQ(Snapshots(), snapshots);
        EXPECT_EQ(Log_File(), log);
        EXPECT_EQ(Queue_File(), queue);
        EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal C");
    }
    // Names outside the patient's snapshots are not opened.
    for (const char* name : {"../DB/x/12.kv1", "123_x.kv1", "12_x/../../Info.KV1", ""})
        EXPECT_EQ(Restore_Version("12", name).Result, Restore_Result::Unreadable) << name;
}

TEST_F(Versions_Test, A_Removed_Profiles_Version_Comes_Back_Marked_And_The_Database_Reopens) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    // Removed without the reload, then saved again unmarked: its history holds the removal.
    ASSERT_TRUE(Module_Profile::Remove_Patient_Profile("12", false));
    ASSERT_TRUE(File_Of("12").startsWith("removed"));
    // An ordinary save writes the file without the mark, but the marked snapshot of the removal
    // stays in the history.
    Save("12", "Amal D", "id_change");
    ASSERT_FALSE(File_Of("12").startsWith("removed"));
    const QList<Version> list = List_Versions("12");
    // Three saves, the removal and the save just made give five versions; the removal is at index
    // 3.
    ASSERT_EQ(list.size(), 5);
    const Version& removal = list[3];
    const QString snapshot = QString::fromUtf8(Root.Get("db_recover/" + removal.File_Name));
    ASSERT_TRUE(snapshot.startsWith("removed<removed_profile_info>"));
    // The mark runs to the end of its closing tag, which is 23 characters long.
    const QString mark = snapshot.left(snapshot.indexOf("</removed_profile_info>") + 23);
    Root.Put("server/Last_Check.KV1", "1");

    const Restore_Outcome r = Restore_Version("12", removal.File_Name);
    EXPECT_EQ(r.Result, Restore_Result::Restored_Removed);
    // Stored with the mark it had, the rest sealed as a patient file; the reload left it out.
    const QString file = Module_IO::Read_File(Root.File("DB/" + DB_A + "/12.kv1"), true, true);
    // The same mark, with the removal date it had, and not one written at the time of the restore.
    ASSERT_TRUE(file.startsWith(mark));
    // The seal covers what follows the mark, so the mark has to be cut off before the check.
    EXPECT_TRUE(Module_Fun::Verify_Seal(file.mid(mark.size()), {}));
    EXPECT_TRUE(file.contains(";profile_recover"));
    // A marked file is skipped when the database is loaded, so the patient is no longer in memory
    // while patient 123 still is.
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN("12"), "-1");
    EXPECT_NE(Module_Profile::Patient_Index_By_PIN("123"), "-1");
    // The test had stored 1 here; restoring a removed profile resets it to 0.
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");
    EXPECT_EQ(Change_Log_Lines("profile_recover"), 1);
    // Its own snapshot carries the mark too, and is listed next.
    const QList<Version> after = List_Versions("12");
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[5].Reason, "profile_recover");
    EXPECT_EQ(Module_IO::Read_File(Root.File("db_recover/" + after[5].File_Name), true, true),
              file);
}

// ---- the window ----

TEST_F(Versions_Test, The_Window_Lists_Confirms_And_Restores_The_Chosen_Row) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    const QList<Version> list = List_Versions("12");
    Form_Patient_Profile_Recover w;
    // Fills the list before the window is shown; the rows stand in the order of List_Versions, so
    // a row number is also the index of its version.
    w.Profile_Recover("12");
    ASSERT_EQ(w.List1->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.List1->item(i)->text(), Row_Text(list[i]));
    EXPECT_EQ(w.windowTitle(), "Recover patient info");
    EXPECT_EQ(w.Label_Recover->text(), "Recover patient profile");
    w.show();
    // The splash covers the list for a moment, then goes.
    EXPECT_TRUE(w.Picture_Splash->isVisible());
    ASSERT_TRUE(Wait_Until([&] { return !w.Picture_Splash->isVisible(); }, 5000));
    Save_Screenshot(&w, "version_history");

    // No row chosen: nothing is asked.
    QTest::mouseClick(w.Label_Recover_Now_Over, Qt::LeftButton);
    EXPECT_TRUE(Script.Messages.isEmpty());
    // The question declined: nothing restored, the window stays.
    const QString file = File_Of("12");
    w.List1->setCurrentRow(0);
    // Escape answers the confirmation box as a refusal. The handler must be queued first, because
    // the click waits for the box to close.
    Script.Then("Form_MSG", [](QWidget* box) {
        ASSERT_TRUE(Keyboard::Focus(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    QTest::mouseClick(w.Label_Recover_Now_Over, Qt::LeftButton);
    // No handler left over proves that the question did appear; an unchanged file alone would not
    // show that.
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(File_Of("12"), file);
    EXPECT_TRUE(w.isVisible());
    // Confirmed ("Recover" is the first button): restored, and the window closes.
    const QRect row = w.List1->visualItemRect(w.List1->item(0));
    // The click selects the row and the double click then starts the restore, as a user would do
    // it. Item views take mouse events on their viewport, so both go there.
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, row.center());
    // The box answered by the handler is not recorded, so this single message is the question that
    // was confirmed.
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Recover,");
    EXPECT_EQ(Script.Messages[0].Text,
              "Confirm the process of restoring the patient profile.\nThis may cause loss of "
              "data added after the required date.");
    EXPECT_FALSE(w.isVisible());
    // Accepted reports a restore to the caller; closing the window without one gives Rejected.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal");
}

TEST_F(Versions_Test, A_Failed_Restore_Is_Shown_And_The_Window_Stays) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    Form_Patient_Profile_Recover w;
    w.Profile_Recover("12");
    w.show();
    // The chosen snapshot was damaged since the list was made.
    Root.Put("db_recover/" + w.Versions[1].File_Name, "<header><change_log>");
    w.List1->setCurrentRow(1);
    w.Recover_Selected();
    // The first message is the confirmation, the second the failure, so the snapshot is checked
    // when it is restored and not just when the list is made.
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[1].Title, "Error,");
    EXPECT_EQ(Script.Messages[1].Text,
              "The selected version is damaged or incomplete, so nothing was restored.");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Record("12")->Patient_ID_First_Name, "Amal C");
    // Escape closes it with nothing restored.
    ASSERT_TRUE(Keyboard::Focus(w.List1));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(Versions_Test, No_History_Leaves_The_Panel_Showing) {
    ASSERT_NO_FATAL_FAILURE(New_Patient("12", "Amal", "id_change"));
    Form_Patient_Profile_Recover w;
    // Patient 5 has no snapshots, while the folder is not empty: it holds one of patient 12.
    w.Profile_Recover("5");
    w.show();
    ASSERT_TRUE(Wait_Until([&] { return w.Label_No->isVisible(); }, 5000));
    // With nothing to list the splash stays up as the background of the message, instead of going
    // away as it does over a filled list.
    EXPECT_TRUE(w.Picture_Splash->isVisible());
    EXPECT_EQ(w.Label_No->text(), "No data was found to restore");
    EXPECT_EQ(w.List1->count(), 0);
    w.Recover_Selected();  // nothing to choose, nothing asked
    EXPECT_TRUE(Script.Messages.isEmpty());
    Save_Screenshot(&w, "version_history_empty");
}

TEST_F(Versions_Test, The_Window_Right_To_Left) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    Install_Shipped(Root, "lng");
    // The shipped Arabic vocabulary.
    Use_Language({});
    Form_Patient_Profile_Recover w;
    w.Profile_Recover("12");
    w.show();
    ASSERT_TRUE(Wait_Until([&] { return !w.Picture_Splash->isVisible(); }, 5000));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("استعادة معلومات المريض"));
    EXPECT_EQ(w.Label_Recover->text(), QString::fromUtf8("استعادة ملف المريض"));
    EXPECT_TRUE(w.List1->item(0)->text().startsWith(
        QString::fromUtf8("بعد تغيير المعلومات الشخصية في 2026/01/05")));
    // Mirrored: the button stands at the right.
    EXPECT_EQ(w.Shape_Recover->x() + w.Shape_Recover->width(), w.width() - 16);
    // The label that takes the clicks has to move with the drawn shape, or the visible button
    // would not react.
    EXPECT_EQ(w.Label_Recover_Now_Over->geometry(), w.Shape_Recover->geometry());
    EXPECT_EQ(w.List1->layoutDirection(), Qt::RightToLeft);
    Save_Screenshot(&w, "version_history_rtl");
}

// ---- from the patient file window ----

TEST_F(Versions_Test, From_The_Patient_Window_The_Restored_Version_Is_Shown) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    QString shown;
    // Both handlers are queued before the launch, which returns after the patient window has
    // closed. Recover_Profile opens the second window, and its handler picks the oldest version
    // and confirms it.
    Script.Then("Form_Patient_Profile", [&](QWidget* w) {
        When_Opened(w, [&](Form_Patient_Profile* f) {
            f->Recover_Profile();
            // Read right after Recover_Profile returns, so the window must have refreshed its name
            // by then.
            shown = f->Label_ID_Complete_Name->text();
            static_cast<QDialog*>(f)->reject();
        });
    });
    Script.Then("Form_Patient_Profile_Recover", [](QWidget* w) {
        auto* r = static_cast<Form_Patient_Profile_Recover*>(w);
        EXPECT_EQ(r->List1->count(), 3);
        r->List1->setCurrentRow(0);
        QTest::mouseClick(r->Label_Recover_Now_Over, Qt::LeftButton);
    });
    Launchers().Open_Patient_Profile("12", "-1", false, false);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_TRUE(shown.startsWith("Amal")) << shown.toStdString();
    // Needed beside the check above, since the replaced name "Amal C" starts with "Amal" too.
    EXPECT_FALSE(shown.startsWith("Amal C"));
}

TEST_F(Versions_Test, From_The_Patient_Window_A_Removed_Version_Closes_It) {
    ASSERT_NO_FATAL_FAILURE(Three_Saves());
    // The same history as in the test of removed versions: three saves, the removal at index 3,
    // then an unmarked save.
    ASSERT_TRUE(Module_Profile::Remove_Patient_Profile("12", false));
    Save("12", "Amal D", "id_change");
    bool closed = false;
    Script.Then("Form_Patient_Profile", [&](QWidget* w) {
        When_Opened(w, [&](Form_Patient_Profile* f) {
            f->Recover_Profile();
            // This handler does not close the window itself; the restore of a removed version has
            // to do it, as the profile is no longer loaded.
            closed = !f->isVisible();
        });
    });
    Script.Then("Form_Patient_Profile_Recover", [](QWidget* w) {
        auto* r = static_cast<Form_Patient_Profile_Recover*>(w);
        ASSERT_EQ(r->List1->count(), 5);
        r->List1->setCurrentRow(3);  // the removal's version
        QTest::mouseClick(r->Label_Recover_Now_Over, Qt::LeftButton);
    });
    Launchers().Open_Patient_Profile("12", "-1", false, false);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(File_Of("12").startsWith("removed<removed_profile_info>"));
    // The patient is gone from memory although the file is there, because the restored file
    // carries the removal mark.
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN("12"), "-1");
}
