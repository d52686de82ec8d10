// Removed patient profiles: finding the marked files of a database and taking the mark off,
// per database kind, through the window and the web-service double.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/patient_file_windows.h"
#include "qt_print.h"
#include "sync_cloud/form_backup_removed_profile.h"
#include "sync_cloud/module_recover_profile.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using namespace Module_Recover_Profile;

namespace {

// The demo practice with its open local database on the double's account.
class Recover_Profile_Test : public Cloud_Test {
  protected:
    // Every test starts from this state: a demo practice with four patients, the first of them
    // already removed, and the web-service double as its account. The checks use EXPECT, since a
    // fatal assertion needs a return and cannot be used in a constructor.
    Recover_Profile_Test() {
        Demo_Data::Options o;
        o.Root = Root.Path();
        o.Patients = 4;
        o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
        const Demo_Data::Result demo = Demo_Data::Build(o);
        EXPECT_TRUE(demo.Ok) << demo.Error.toStdString();
        // The demo wrote its own account: back to the double's.
        Practice_Settings& s = State().Settings;
        // The account is taken from the double's own state rather than typed in, so uploads carry
        // the id and password the double holds.
        const Web_Service_Double::Service_State account = Service.Snapshot();
        s.vostid = account.Vostid;
        s.upload_pw = account.Upload_PW;
        Service.Use_As_Server();
        Module_Profile::Install_Patient_File_Windows();
        // The names are read before the removal, because afterwards the patient can no longer be
        // found in the table by PIN.
        Open_ID = Module_DB::Current_DB().DB_Pin;
        Pin = Module_Profile::Patient(1)->Patient_PIN.Get();
        Name = Module_Profile::Patient(1)->Patient_ID_Complete_Name();
        // A removal as the patient file window makes it; behind the mark, the patient file
        // as the removal sealed it.
        EXPECT_TRUE(Module_Profile::Remove_Patient_Profile(Pin, true));
        // Read back from disk after the removal, so the tests work on a real marked file and not
        // on one put together by hand.
        Marked = File(Open_ID, Pin);
        // section(..., 1) gives all that follows the first closing tag. The check for <header>
        // proves that the mark is cut off exactly where the patient file begins; the later
        // comparisons with Sealed rest on that.
        Sealed = Marked.section("</removed_profile_info>", 1);
        EXPECT_TRUE(Sealed.startsWith("<header>"));
    }

    // Gives the text of a patient file in the database with that id. Root.File builds the full
    // path here, while Root.Put and Root.Get take paths relative to the practice folder.
    QString File(const QString& db, const QString& pin) const {
        return Module_IO::Read_File(Root.File("DB/" + db + "/" + pin + ".kv1"), true, true);
    }
    // A database of that kind holding the removed file; its catalogue index.
    int Add_DB(const QString& id, const QString& kind, const QString& partner = QString()) {
        // The id serves both as folder name and as the database's own id, which is what lets the
        // index be looked up by it below. The partner matters for "related" databases, where it
        // selects how files are stored.
        EXPECT_TRUE(Module_DB::Make_DB_Folder(
            id, Module_DB::New_DB_Info_Text("DB " + id, kind, id, State().User.PIN, partner)));
        // Needs the folder made above. The file is the same marked text as in the open database,
        // so one removed patient can be tried against each kind of database.
        Root.Put("DB/" + id + "/" + Pin + ".kv1", Marked.toUtf8());
        return Module_DB::DB_Index_By_Pin(id).toInt();
    }
    int Open_Index() const { return Module_DB::DB_Index_By_Pin(Open_ID).toInt(); }
    QString Line_File(const QString& relative) const {
        return QString::fromUtf8(Root.Get(relative));
    }
    // The window on the database, its first row recovered; the window itself is returned
    // shown (it closes itself only after a recovery into the open database).
    std::unique_ptr<Form_Backup_Removed_Profile> Recover_First(int index) {
        // The window is handed to the caller, who must keep it alive for as long as its list or
        // visibility is checked.
        auto w = std::make_unique<Form_Backup_Removed_Profile>();
        EXPECT_TRUE(w->Load(index));
        w->show();
        // A fatal assertion is not possible in a function that returns a value, so an empty list
        // is only reported here and the steps go on.
        EXPECT_GE(w->List1->count(), 1);
        // A row has to be current before the click: with none selected the button does nothing.
        w->List1->setCurrentRow(0);
        QTest::mouseClick(w->Label_Download_Now_Over, Qt::LeftButton);
        return w;
    }

    QString Open_ID, Pin, Name, Sealed, Marked;
};

}  // namespace

TEST_F(Recover_Profile_Test, Only_Marked_Patient_Files_Are_Listed_With_Their_Mark) {
    const int index = Add_DB("8801", "local");
    // Holds just the account id, plus a name that is not Base64. The fields that are absent or
    // unreadable must come out as placeholders instead of keeping the file off the list.
    const QString mark =
        "removed<removed_profile_info><removed_profile_vostid>77</removed_profile_vostid>"
        "</removed_profile_info><pin>20</pin><complete_name>%%not base64%%</complete_name>";
    // Together with the file from Add_DB this makes seven files, of which two may be listed: that
    // one and 20.KV1. The upper-case extension of the latter shows that the extension is matched
    // without regard to case, unlike the mark itself.
    const struct {
        const char* Name;
        QString Text;
    } others[] = {
        {"info2.kv1", Marked},           // not numeric
        {"21.txt", Marked},              // another extension
        {"22.kv1", Sealed},              // not marked
        {"23.kv1", "Removed" + Sealed},  // the mark is case-sensitive
        {"24.kv1", ""},
        {"20.KV1", mark},  // marked, most of the mark missing
    };
    for (const auto& o : others) Root.Put(QString("DB/8801/") + o.Name, o.Text.toUtf8());

    QList<Removed_Profile> found = Find_Removed_Profiles(index);
    ASSERT_EQ(found.size(), 2);
    // The order of the found files is not part of the check, so the pair is put in a known order
    // before the entries are compared.
    if (found[0].Path != Root.File("DB/8801/20.KV1")) std::swap(found[0], found[1]);
    EXPECT_EQ(found[0].Path, Root.File("DB/8801/20.KV1"));
    EXPECT_EQ(found[1].Path, Root.File("DB/8801/" + Pin + ".kv1"));
    // Both the missing date and the undecodable name get a placeholder, while the account id is
    // still read from the same mark.
    EXPECT_EQ(Row_Text(found[0]), "[Name not available], deleted on [Date not available]");
    EXPECT_EQ(found[0].Vostid, "77");
    EXPECT_EQ(Details_Text(found[0]),
              "[Name not available]\r\nRemoved on: [Date not available] ()\r\nDeleted by: "
              "[User name not available], 77, [Email not available]");
    EXPECT_EQ(found[1].Name, Name);
    EXPECT_EQ(found[1].User_Name, State().User.Name);
    // The removal was made during this run, so only the first two digits of the year can be fixed
    // in the expected text.
    EXPECT_TRUE(Row_Text(found[1]).startsWith(Name + ", deleted on 20"));
    EXPECT_TRUE(Find_Removed_Profiles(99).isEmpty());  // past the catalogue
}

TEST_F(Recover_Profile_Test, The_Unmarked_Text_Is_The_File_As_Sealed_Before) {
    // Taking the mark off must give back the sealed text character for character, otherwise the
    // old seal would no longer match the contents.
    const QString text = Unmarked_Text(Marked);
    EXPECT_EQ(text, Sealed);
    EXPECT_TRUE(Module_Fun::Verify_Seal(text, QString()));
    // An empty result is the sign for "nothing to recover"; it comes both for a file without the
    // mark and for the bare word with no info block after it.
    EXPECT_EQ(Unmarked_Text(Sealed), "");  // no mark: nothing to take off
    EXPECT_EQ(Unmarked_Text("removed"), "");
}

TEST_F(Recover_Profile_Test, Each_Kind_Writes_As_That_Database_Stores_Files) {
    // One row for each storage route. A local database writes the file and queues it, a cloud
    // database uploads it, a related one follows its partner: uploaded through its own page for
    // "cloud", refused for "local". "flash" is refused as well.
    const struct {
        const char* Kind;
        const char* Partner;
        const char* Page;  // the upload, "" for none
        bool Written;
        bool Queued;
    } cases[] = {
        {"local", "", "", true, true},
        {"cloud", "", "UploadPatientInfo.php", true, false},
        {"related", "cloud", "UploadPatientInfo_Related.php", true, false},
        {"related", "local", "", false, false},
        {"flash", "", "", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + "/" + c.Partner);
        // Each case gets its own database, 8810 to 8814, so no file recovered in an earlier case
        // can be listed in a later one.
        const QString id = QString::number(8810 + n++);
        const int index = Add_DB(id, c.Kind, c.Partner);
        // A value other than 0, so that the reset after a recovery, and its absence after a
        // refusal, can both be seen.
        Root.Put("server/Last_Check.KV1", "1234");
        // The queue, the change log, the requests and the messages are shared by all cases.
        // Without clearing them, what the local case leaves behind would fail the checks for
        // absence in the cases after it.
        QFile::remove(Root.File("server/to_upload.kv1"));
        QFile::remove(Root.File("files/change_log.kv1"));
        Service.Clear_Requests();
        Script.Messages.clear();

        auto w = Recover_First(index);
        const QString file = File(id, Pin);
        if (c.Written) {
            // Also holds for the uploaded kinds: the copy on disk loses its mark too, not just the
            // one sent to the server.
            EXPECT_EQ(file, Sealed);
            EXPECT_EQ(Shown(), QStringList{"Done,|Profile has been recovered."});
            EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->List1->count(), 1);  // until F5
            // F5 reaches the list only while it has the focus. The reload then finds no marked
            // file in this database, so the list is emptied and the notice appears.
            ASSERT_TRUE(Keyboard::Focus(w->List1));
            Keyboard::Press(Qt::Key_F5);
            EXPECT_EQ(w->List1->count(), 0);
            EXPECT_TRUE(w->Picture_No->isVisible());
        } else {
            // A refusal leaves the file marked, so the profile stays listed and nothing is lost.
            EXPECT_EQ(file, Marked);
            EXPECT_EQ(
                Shown(),
                QStringList{"Error,|Recovering profiles is not supported for this database."});
            EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "1234");
        }
        // The two pages are counted together: with the count for the expected page below, this
        // proves that the other page received nothing.
        EXPECT_EQ(Sent("UploadPatientInfo.php") + Sent("UploadPatientInfo_Related.php"),
                  QString(c.Page).isEmpty() ? 0 : 1);
        if (!QString(c.Page).isEmpty()) {
            ASSERT_EQ(Sent(c.Page), 1);
            // Trimmed, so white space around the uploaded text does not count; the rest must be
            // the sealed file without its mark.
            EXPECT_EQ(QString::fromUtf8(Service.Requests_To(c.Page)[0].Files[0].Bytes).trimmed(),
                      Sealed);
        }
        if (c.Queued) {
            // The chosen database's id, not the open one's.
            EXPECT_TRUE(Line_File("server/to_upload.kv1").startsWith("p#" + id + "#" + Pin + "#"));
            EXPECT_TRUE(
                Line_File("files/change_log.kv1").startsWith("profile_recover#" + Pin + "#"));
            EXPECT_TRUE(Line_File("files/change_log.kv1").endsWith("#\r\n"));
        } else {
            // Only the local case queues. A cloud file has already reached the server through the
            // upload, and a refused one has nothing to send.
            EXPECT_FALSE(QFile::exists(Root.File("server/to_upload.kv1")));
            EXPECT_FALSE(QFile::exists(Root.File("files/change_log.kv1")));
        }
    }
}

TEST_F(Recover_Profile_Test, A_Failed_Upload_Changes_Nothing) {
    const int cloud = Add_DB("8820", "cloud");
    Root.Put("server/Last_Check.KV1", "1234");
    // Status 200 with an error text must count as a failure just like 500, so the status alone
    // does not decide whether the upload succeeded.
    for (const int status : {200, 500}) {
        Service.Set_Reply_On("UploadPatientInfo.php", 1, status, "error: disk full");
        Plain.clear();
        // The second round relies on the first having left the file marked; otherwise its list
        // would be empty.
        auto w = Recover_First(cloud);
        EXPECT_EQ(Plain, QStringList{"cann't write to the server"});
        // The file keeps its mark when the server did not take the profile, so disk and server do
        // not drift apart and the recovery can be tried again.
        EXPECT_EQ(File("8820", Pin), Marked);
        EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "1234");
        EXPECT_TRUE(Service.Snapshot().Patients.isEmpty());
        EXPECT_EQ(w->List1->count(), 1);
    }
}

TEST_F(Recover_Profile_Test, Into_The_Open_Database_The_Patient_Is_Listed_Again) {
    // The lookup returns its index as text, "-1" for a PIN not in the table. This is the starting
    // point that the checks at the end compare with.
    ASSERT_EQ(Module_Profile::Patient_Index_By_PIN(Pin), "-1");
    const int before = Module_Profile::Patient_Count();
    Root.Put("server/Last_Check.KV1", "1234");
    bool closed = false;
    // The action has to be set before the launcher is called, because it is run on the window
    // while that call is still in progress. A fatal assertion inside it leaves only the action,
    // not the test.
    Script.Then("Form_Backup_Removed_Profile", [&](QWidget* window) {
        auto* w = static_cast<Form_Backup_Removed_Profile*>(window);
        EXPECT_EQ(w->Label_Title->text(), "These profiles were discovered in the database '" +
                                              Module_DB::Current_DB().DB_Name + "'");
        ASSERT_EQ(w->List1->count(), 1);
        w->List1->setCurrentRow(0);
        EXPECT_TRUE(w->Label_Info->text().startsWith(Name + "\r\nRemoved on: "));
        QTest::mouseClick(w->Label_Download_Now_Over, Qt::LeftButton);
        // Noted while the window still exists. The flag starts as false, so the check after the
        // launcher also fails if the action never ran or stopped early.
        closed = !w->isVisible();
    });
    Launchers().Form_Backup_Removed_Profile(Open_Index());
    EXPECT_TRUE(closed);
    // Unlike a recovery into another database, this one ends without a "Done" message: the window
    // closes and the patient is back in the table.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("\n").toStdString();  // no message
    EXPECT_NE(Module_Profile::Patient_Index_By_PIN(Pin), "-1");
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 1);
    EXPECT_EQ(File(Open_ID, Pin), Sealed);
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");
    // Searched for anywhere in the queue, so lines written before the recovery do not matter.
    EXPECT_TRUE(Line_File("server/to_upload.kv1").contains("p#" + Open_ID + "#" + Pin + "#"));
}

TEST_F(Recover_Profile_Test, A_File_That_Is_Not_Its_Patients_Or_No_Longer_Marked_Is_Refused) {
    const int index = Add_DB("8830", "local");
    // Another patient's file under this name; a file unmarked since it was listed; one
    // whose mark hides nothing.
    Root.Put("DB/8830/31.kv1", Marked.toUtf8());
    Root.Put("DB/8830/" + Pin + ".kv1", Marked.toUtf8());
    Root.Put("DB/8830/32.kv1", "removed<removed_profile_info></removed_profile_info>");
    Form_Backup_Removed_Profile w;
    ASSERT_TRUE(w.Load(index));
    w.show();
    ASSERT_EQ(w.List1->count(), 3);
    // Done after Load, so the row still stands for a marked file while the disk no longer has one.
    // The recovery must look at the file again and not trust the list.
    Root.Put("DB/8830/" + Pin + ".kv1", Sealed.toUtf8());
    QStringList shown;
    for (int row = 0; row < 3; ++row) {
        // Cleared for each row, so that exactly one message can be demanded for each click.
        Script.Messages.clear();
        w.List1->setCurrentRow(row);
        QTest::mouseClick(w.Label_Download_Now_Over, Qt::LeftButton);
        ASSERT_EQ(Shown().size(), 1) << row;
        shown << Shown();
    }
    // The rows come in no promised order, so the messages are sorted and compared as a set: one
    // "Cann't recover" and two "damaged".
    shown.sort();
    const QString damaged =
        "Something went wrong,|This removed profile is damaged or incomplete, "
        "so it was not recovered.";
    EXPECT_EQ(shown, QStringList(
                         {"Something went wrong,|Cann't recover this profile!", damaged, damaged}));
    // The refused files stay as they were: the foreign one keeps its mark, and the one already
    // unmarked is not written again.
    EXPECT_EQ(File("8830", "31"), Marked);
    EXPECT_EQ(File("8830", Pin), Sealed);
    EXPECT_FALSE(Line_File("server/to_upload.kv1").contains("p#8830#"));
    EXPECT_FALSE(Line_File("files/change_log.kv1").contains("profile_recover#"));
}

TEST_F(Recover_Profile_Test, Damaged_Removed_Profiles_Come_Back_Whole_Or_Not_At_All) {
    const int index = Add_DB("8840", "local");
    // section(..., 0, 0) gives the text before the first closing tag without the tag itself, so
    // the tag is added back. mark + Sealed is then the same text as Marked.
    const QString mark =
        Marked.section("</removed_profile_info>", 0, 0) + "</removed_profile_info>";
    const QString body = Sealed;
    QString stray = body;
    // Puts a second, made-up seal into the header. It must be gone after the recovery, since a
    // file may carry one seal only.
    stray.replace("</header>", "<hash>0123456789abcdef0123456789abcdef</hash></header>");
    // The first three can be repaired because the whole patient file is still there. The others
    // have lost contents, part of the seal or the end of the mark. In the half seal, "<hash>"
    // takes 6 of the 10 characters kept, which leaves 4 of the seal.
    const struct {
        const char* name;
        QString text;
        bool recovered;
    } cases[] = {
        {"marked twice", mark + mark + body, true},
        {"marked twice, the second mark without its info", mark + "removed" + body, true},
        {"a stray seal inside", mark + stray, true},
        {"cut in the contents", mark + body.left(body.size() / 2), false},
        {"cut after the end mark, the seal half there",
         mark + body.left(body.indexOf("<hash>") + 10), false},
        {"a mark not closed", "removed<removed_profile_info>" + body, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Root.File("DB/8840/" + Pin + ".kv1");
        Root.Put("DB/8840/" + Pin + ".kv1", c.text.toUtf8());
        // Called without the window, so the result itself can be checked and not just the message
        // shown for it.
        const Recover_Result result = Recover_Profile(index, file);
        const QString after = File("8840", Pin);
        if (!c.recovered) {
            EXPECT_EQ(result, Recover_Result::Damaged);
            EXPECT_EQ(after, c.text);  // nothing written
            continue;
        }
        ASSERT_EQ(result, Recover_Result::Recovered);
        // Aimed at the doubled marks: taking off just the first would leave a file that still
        // starts as a removed one.
        EXPECT_FALSE(after.startsWith("removed"));
        EXPECT_FALSE(after.contains("removed_profile_info"));
        EXPECT_EQ(after.count("<hash>"), 1);
        // The seal is checked over the text as written, so a repair that removed a stray part must
        // also leave a seal that fits the result.
        EXPECT_TRUE(Module_Fun::Verify_Seal(after, QString()));
        // The patient reader takes it back whole (as a file of the database it was removed
        // from): no seal message, the patient is there.
        Plain.clear();
        // A new slot for each case, so that nothing read in an earlier case can make this record
        // look complete.
        const int slot = Module_Profile::Add_Patient_Slot();
        ASSERT_EQ(Module_DB::Read_Patient_File(QString::number(slot), file, Open_ID), 0);
        EXPECT_EQ(Plain, QStringList());
        EXPECT_EQ(Module_Profile::Patient(slot)->Patient_PIN.Get(), Pin);
        EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_Complete_Name(), Name);
        EXPECT_FALSE(Module_Profile::Patient(slot)->Hash_Error);
    }
}

TEST_F(Recover_Profile_Test, No_Database_And_No_Profiles) {
    {
        Form_Backup_Removed_Profile w;
        // Load reports the failure through its result as well as by a message, so a caller can
        // keep from showing the window.
        EXPECT_FALSE(w.Load(-1));
        EXPECT_EQ(Shown(), QStringList{"Error,|No database selected!"});
    }
    // Nothing selected: the button does nothing.
    const int empty = Add_DB("8840", "local");
    QFile::remove(Root.File("DB/8840/" + Pin + ".kv1"));
    Form_Backup_Removed_Profile w;
    ASSERT_TRUE(w.Load(empty));
    w.show();
    // The notice may come a little after show(), so the event loop is run until it is visible, for
    // at most 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Picture_No->isVisible(); }, 5000));
    EXPECT_EQ(w.Label_No->text(), "No patient profiles were found that could be retrieved");
    QTest::mouseClick(w.Label_Download_Now_Over, Qt::LeftButton);
    // The one message is still that of the first window; the click has added none.
    EXPECT_EQ(Shown().size(), 1);
    // The list under the notice keeps the focus the window gave it.
    ASSERT_TRUE(Keyboard::Focus(w.List1));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Recover_Profile_Test, Screenshots_English_And_Right_To_Left) {
    const int index = Add_DB("8850", "local");
    // The PIN is changed to fit the file name, giving a second row. The change breaks the seal,
    // which does not matter here: listing goes by the mark, and nothing is recovered.
    Root.Put("DB/8850/51.kv1",
             QString(Marked).replace("<pin>" + Pin + "</pin>", "<pin>51</pin>").toUtf8());
    {
        Form_Backup_Removed_Profile w;
        ASSERT_TRUE(w.Load(index));
        w.show();
        w.List1->setCurrentRow(0);
        EXPECT_FALSE(Save_Screenshot(&w, "recover_profile_en").isEmpty());
    }
    // Has to come before the second window is built, which takes its layout direction from the
    // language in use. The English window is already destroyed by then.
    Use_Arabic();
    Form_Backup_Removed_Profile w;
    ASSERT_TRUE(w.Load(index));
    w.show();
    w.List1->setCurrentRow(1);
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    // Catches a button that mirroring has pushed to or past the left edge.
    EXPECT_GT(w.Label_Download_Now_Over->x(), 0);
    EXPECT_FALSE(Save_Screenshot(&w, "recover_profile_rtl").isEmpty());
}
