/*
 * Saves one patient record through Write_Patient_File under each kind of database and checks what
 * the save leaves behind: the patient file, the snapshot in db_recover, the upload queue, the
 * change log, the record in memory and the messages shown. Each test opens its database in a
 * temporary data root with the small patient in slot 0, and puts lambdas in place of the program's
 * message, upload and dialog hooks to record their arguments or choose the answer. The Save_Result
 * names the way the save went. A refused save must leave the disk as it was, and several tests
 * also expect the record to be back at what the file holds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

using Module_DB::Save_Result;
using R = Class_Patient_Info;
namespace F = Patient_Fixture;

namespace {

// The test library builds a new object for each test, so Root and Messages start empty every time.
// The hooks live in global state instead, and the message hook captures this object, so it is good
// only until the test ends; each test therefore starts with Open, which puts its own hook in
// place.
class Patient_Save_Test : public ::testing::Test {
  protected:
    void Open(const QString& kind) {
        F::Prepare(Root.Path(), kind);
        State().Plain_Message = [this](const QString& m) { Messages << m; };
        F::Add_Small_Patient();
    }
    // Looks up slot 0 at every call, so the tests keep no reference to the record across a save
    // that may read it again.
    R& Patient() { return *Module_Profile::Patient(0); }
    // Saves once, then reads the file back so the record knows where it lives.
    void Save_And_Load() {
        // A failed ASSERT here leaves only this helper: the calling test is marked as failed but
        // runs on.
        ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
        // Slot 0 now holds what the file holds. The refused saves later in a test are expected to
        // bring the record back to this state, for example the first name Lina.
        ASSERT_EQ(Module_DB::Read_Patient_File("0", Root.File("DB/5502/5503.kv1"), {}), 0);
        // Clears every trace of this first save except the patient file, so that a test can ask
        // for no snapshot, no queue and no log after the save it is really about.
        QDir(Root.File("db_recover")).removeRecursively();
        QDir().mkpath(Root.File("db_recover"));
        QFile::remove(Root.File("server/to_upload.kv1"));
        QFile::remove(Root.File("files/change_log.kv1"));
    }
    // Sorted by name so that the list can be compared as a whole; a folder that does not exist
    // gives an empty list.
    QStringList Snapshots() const {
        return QDir(Root.File("db_recover")).entryList(QDir::Files, QDir::Name);
    }
    bool Exists(const char* relative) const { return QFile::exists(Root.File(relative)); }

    Temp_Data_Root Root;
    QStringList Messages;
};

}  // namespace

TEST_F(Patient_Save_Test, Local_Save_Writes_File_Snapshot_Queue_And_Log_Of_One_Change) {
    Open("local");
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    const QByteArray file = Root.Get("DB/5502/5503.kv1");
    // The fixed moment and the number the save took, the last on the list.
    const QString change_id =
        "20260314092653_" + QString::fromUtf8(Root.Get("IN.KV1")).trimmed().section("\r\n", -1);
    // The snapshot is named by the PIN, "_" and the change id, which is itself the time, "_" and
    // the number taken. The trimming above matters: a line break at the end of IN.KV1 would make
    // the last section an empty one.
    ASSERT_EQ(Snapshots(), QStringList{"5503_" + change_id + ".kv1"});
    EXPECT_EQ(Root.Get("db_recover/5503_" + change_id + ".kv1"), file);
    // 09:26:53.25 is 34,013.25 seconds after midnight.
    EXPECT_EQ(Root.Get("server/to_upload.kv1"), QByteArray("p#5502#5503#34013.25\r\n"));
    // One line per change: the kind, the PIN, the time and the reason given to the save, joined by
    // "#".
    EXPECT_EQ(Root.Get("files/change_log.kv1"),
              QByteArray("profile_change#5503#2026/03/14 09:26:53#visit_change\r\n"));
    const QString text = QString::fromUtf8(file);
    // The same id must stand in the snapshot's name, in last_changed_id and at the start of the
    // change log, so that a file and its snapshot can be matched.
    EXPECT_TRUE(text.contains("<last_changed_id>" + change_id + "</last_changed_id>"));
    EXPECT_TRUE(text.contains("<change_log>5503_" + change_id + ";"));
    EXPECT_TRUE(Messages.isEmpty());

    // An empty reason: no change-log line, but a snapshot and a queue line.
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, {}), Save_Result::Stored);
    // The clock is fixed, so two snapshots can exist only because the second save took a new
    // number and with it a new file name.
    EXPECT_EQ(Snapshots().size(), 2);
    // Read_File gives the text without its last line break here, as the log's count of 0 for its
    // one line shows. One break therefore means two queue lines, one for each save.
    EXPECT_EQ(Module_IO::Read_File(Root.File("server/to_upload.kv1"), true, true).count('\n'), 1);
    EXPECT_EQ(Module_IO::Read_File(Root.File("files/change_log.kv1"), true, true).count('\n'), 0);
}

TEST_F(Patient_Save_Test, Unknown_Patients_And_Unsafe_PINs_Write_Nothing) {
    Open("local");
    EXPECT_EQ(Module_DB::Write_Patient_File("9999", true, "x"), Save_Result::No_Patient);
    // The record takes the odd PIN as well, so that the refusal cannot come from the patient being
    // unknown. Used as a file name, this PIN would lead two folders up from DB/5502.
    Patient().Patient_PIN = "../../5503";
    EXPECT_EQ(Module_DB::Write_Patient_File("../../5503", true, "x"), Save_Result::Invalid_PIN);
    EXPECT_TRUE(Snapshots().isEmpty());
    EXPECT_FALSE(Exists("server/to_upload.kv1"));
}

TEST_F(Patient_Save_Test, Cloud_Save_Uploads_First_And_Queues_Nothing) {
    Open("cloud");
    QString uploaded;
    bool messages_on = true;
    // The hook runs inside the save, while the locals it captures by reference are still alive.
    // Its check that no patient file exists yet is what proves the order: the upload comes before
    // the write to disk.
    Module_DB::DB_State().Upload_Patient_Info = [&](const QString& text, bool show) {
        uploaded = text;
        messages_on = show;
        EXPECT_FALSE(QFile::exists(Root.File("DB/5502/5503.kv1")));  // upload comes first
        // The answer holds two values with a comma between them. The first ends up in
        // Cloud_Last_Change_Server and the second in Cloud_Last_Change, as checked below.
        return QStringLiteral("1710000000,1710000001");
    };
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "deal_change"), Save_Result::Stored);
    EXPECT_FALSE(messages_on);
    // The file is the uploaded text plus one line break. That text was made before the server
    // answered, so the two values of the answer are looked for in the record and not in the file.
    EXPECT_EQ(uploaded.toUtf8() + "\r\n", Root.Get("DB/5502/5503.kv1"));
    EXPECT_EQ(Patient().Cloud_Last_Change_Server, "1710000000");
    EXPECT_EQ(Patient().Cloud_Last_Change, "1710000001");
    EXPECT_EQ(Snapshots().size(), 1);
    // The server already has this change, so there is nothing to queue, but the change log still
    // gets its line.
    EXPECT_FALSE(Exists("server/to_upload.kv1"));
    EXPECT_EQ(Root.Get("files/change_log.kv1"),
              QByteArray("profile_change#5503#2026/03/14 09:26:53#deal_change\r\n"));
}

TEST_F(Patient_Save_Test, Failed_Upload_Writes_Nothing_And_Drops_The_Unsaved_Change) {
    Open("cloud");
    // A good answer first, because Save_And_Load needs a save that succeeds to have a file to go
    // back to.
    Module_DB::DB_State().Upload_Patient_Info = [](const QString&, bool) {
        return QStringLiteral("1,2");
    };
    Save_And_Load();
    const QByteArray stored = Root.Get("DB/5502/5503.kv1");
    // From here on the server answers "-1", which the save must take as a failure.
    Module_DB::DB_State().Upload_Patient_Info = [](const QString&, bool) {
        return QStringLiteral("-1");
    };
    Patient().Patient_ID_First_Name = "Changed";
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "identity_change"),
              Save_Result::Upload_Failed);
    // The text is compared letter by letter with what the program shows, so it has to be changed
    // in both places together.
    EXPECT_EQ(Messages, QStringList{"cann't write to the server"});
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), stored);
    EXPECT_TRUE(Snapshots().isEmpty());
    EXPECT_FALSE(Exists("server/to_upload.kv1"));
    EXPECT_FALSE(Exists("files/change_log.kv1"));
    // The edit made above is gone from memory too, so the record does not differ from the file
    // after the failed save.
    EXPECT_EQ(Patient().Patient_ID_First_Name, "Lina");
}

TEST_F(Patient_Save_Test, Related_Cloud_Save_Names_The_Partner) {
    Open("related");
    Current_Database& db = Module_DB::Current_DB();
    // With a database of the "related" type, DB_Related_Type picks the way of saving: "cloud" goes
    // through the related upload hook, "local" is refused with an offer to send a note, and an
    // empty value stores nothing.
    db.DB_Related_Type = "cloud";
    db.DB_Related_To = "77";
    db.DB_Related_DB_Id = "7702";
    int related_calls = 0;
    Module_DB::DB_State().Upload_Patient_Info_Related = [&](const QString&, bool) {
        ++related_calls;
        return QStringLiteral("5,6");
    };
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    EXPECT_EQ(related_calls, 1);
    const QString text = QString::fromUtf8(Root.Get("DB/5502/5503.kv1"));
    // The partner stands in the header right after db_in: DB_Related_DB_Id gives related_db_in,
    // and DB_Related_To gives related_vostid. The order of the elements is part of the check, as
    // they are compared as one string.
    EXPECT_TRUE(
        text.contains("<db_in>5502</db_in><related_db_in>7702</related_db_in>"
                      "<related_vostid>77</related_vostid>"
                      "<db_name>Related to 7702</db_name>"));
    EXPECT_FALSE(Exists("server/to_upload.kv1"));

    // A partner kind never saved: nothing is stored and nothing shown.
    db.DB_Related_Type.clear();
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Not_Stored);
    // The one snapshot is from the first save, so the second added none.
    EXPECT_EQ(Snapshots().size(), 1);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Patient_Save_Test, Related_Local_Refuses_And_Offers_A_Note) {
    Open("related");
    Module_DB::Current_DB().DB_Related_Type = "local";
    Module_DB::Current_DB().DB_Related_To = "77";
    Module_DB::Current_DB().DB_Related_DB_Id = "7702";
    // A related database with a local partner refuses saves, so the type is "local" just long
    // enough for Save_And_Load to put a file on disk, and is set back afterwards.
    Module_DB::Current_DB().DB_Type = "local";
    Save_And_Load();
    Module_DB::Current_DB().DB_Type = "related";
    const QByteArray stored = Root.Get("DB/5502/5503.kv1");
    Patient_DB_State& st = Module_DB::DB_State();
    // The input box hook returns this variable by reference capture, so changing it later changes
    // what the user seems to have typed; emptied, it stands for a cancelled dialog.
    QString typed = "please add the crown";
    QStringList asked, sent, shown;
    st.Show_Input_Box = [&](const QString& title, const QString& text, const QString& start,
                            const QString& cancel, const QString& caption, const QString& ok,
                            const QString& cancel_caption, int height) {
        asked << title << text << start << cancel << caption << ok << cancel_caption
              << QString::number(height);
        return typed;
    };
    // "0" is the answer that counts as sent; the other answer tried below is shown to the user as
    // error details.
    st.Set_Patient_Note = [&](const QString& a, const QString& b, const QString& c,
                              const QString& d, const QString& e, const QString& f) {
        sent = {a, b, c, d, e, f};
        return QStringLiteral("0");
    };
    st.Show_MSG = [&](const QString& title, const QString& text, int icon, int close) {
        shown << title << text << QString::number(icon) << QString::number(close);
        return 1;
    };
    Patient().Patient_ID_First_Name = "Changed";
    // The refusal comes back whether the note is sent, fails or is cancelled; only the boxes shown
    // differ.
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "identity_change"),
              Save_Result::Related_Refused);
    EXPECT_EQ(Patient().Patient_ID_First_Name, "Lina");
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), stored);
    EXPECT_TRUE(Snapshots().isEmpty());
    EXPECT_FALSE(Exists("server/to_upload.kv1"));
    EXPECT_FALSE(Exists("files/change_log.kv1"));
    // Eight entries for the eight arguments of one call, so the box was asked once; this must hold
    // before the list is indexed below.
    ASSERT_EQ(asked.size(), 8);
    EXPECT_EQ(asked[0], "Send note to server");
    EXPECT_TRUE(asked[1].startsWith("This database is a database linked to a remote database"));
    EXPECT_EQ(asked.mid(2), (QStringList{"", "", "Input", "Send", "Cancel", "73"}));
    // The note carries the own database, the partner, the partner's database, the PIN, the typed
    // text and its kind, in this order.
    EXPECT_EQ(sent, (QStringList{"5502", "77", "7702", "5503", typed, "text"}));
    EXPECT_EQ(shown, (QStringList{"Sent succesfully.",
                                  "The note has been sent and saved on the server.\r\n"
                                  "Wait for the remote party to modify the data and then you "
                                  "can notice your change.",
                                  "1", "3000"}));

    // A failed note shows the answer; a cancelled dialog shows nothing further.
    shown.clear();
    st.Set_Patient_Note = [](const QString&, const QString&, const QString&, const QString&,
                             const QString&, const QString&) { return QStringLiteral("error: x"); };
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "x"), Save_Result::Related_Refused);
    EXPECT_EQ(shown, (QStringList{"Failed to send note.",
                                  "An error occurred during connection.\r\nError details:\r\n"
                                  "error: x",
                                  "2", "0"}));
    // Both lists still hold entries from the earlier saves and must be emptied, or the checks for
    // nothing shown and nothing sent would fail.
    shown.clear();
    sent.clear();
    typed.clear();
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "x"), Save_Result::Related_Refused);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(Patient_Save_Test, Removable_Database_Writes_The_Drive_And_Its_Local_Copy) {
    Open("flash");
    Current_Database& db = Module_DB::Current_DB();
    db.DB_Flash_Path = Root.File("stick");
    // The working folder is on the drive, and the folder under DB is only its copy. Both paths end
    // in a slash, as the file name is added straight after.
    db.DB_Folder = Root.File("stick/Vostrika2/DB/5502/");
    db.DB_Local_Copy_Folder = Root.File("DB/5502/");
    db.DB_Flash_SN = "SN-1";
    // The serial number answered here equals DB_Flash_SN, so the drive passes as the one this
    // database belongs to.
    Module_DB::DB_State().USB_Serial_For_Path = [](const QString&) { return QString("SN-1"); };
    QDir().mkpath(db.DB_Folder);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    const QByteArray on_drive = Root.Get("stick/Vostrika2/DB/5502/5503.kv1");
    // Rules out that the next comparison succeeds on two empty texts.
    ASSERT_FALSE(on_drive.isEmpty());
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), on_drive);
    EXPECT_EQ(Snapshots().size(), 1);
    EXPECT_TRUE(Exists("server/to_upload.kv1"));

    // No such folder exists, which stands for a drive that was pulled out. The refusal adds no
    // snapshot, so the count stays at 1.
    db.DB_Flash_Path = Root.File("no-stick");
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"),
              Save_Result::Device_Refused);
    EXPECT_EQ(Messages, QStringList{"Device not ready"});
    EXPECT_EQ(Snapshots().size(), 1);
}

TEST_F(Patient_Save_Test, Administrator_Header_And_A_Database_Without_Name) {
    Open("local");
    // Starts from an empty user, so that nothing the fixture set for the ordinary user remains
    // beside PIN 0.
    State().User = Current_User();
    State().User.PIN = "0";
    State().User.Name = "Administrator";
    (void)Module_IO::Write_File(Root.File("DB/5502/info.kv1"),
                                "<file_type>vostrika_db_info</file_type><pin>5502</pin>", false);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    const QString text = QString::fromUtf8(Root.Get("DB/5502/5503.kv1"));
    const QString header = Module_IO::Get_Tag_Value(text, "header", {});
    // user_in follows db_in directly: the info file written above has no name, so no db_name
    // element may stand between them.
    EXPECT_TRUE(
        header.startsWith("<file_type>patient_info</file_type><file_version>1</file_version>"
                          "<write_date>2026/03/14 09:26:53</write_date><pin>5503</pin>"
                          "<db_in>5502</db_in><user_in>0</user_in><change_log>"))
        << header.toStdString();
    EXPECT_TRUE(
        text.contains("<last_changeuin>0</last_changeuin>"
                      "<last_changeemail>desk@smile.example</last_changeemail>"));
    // Field 6 of the entry is the practice's e-mail for the administrator.
    EXPECT_TRUE(header.contains(";0;desk@smile.example;"));
}

TEST_F(Patient_Save_Test, Database_Permission_Follows_The_Info_File) {
    Open("local");
    // The user is allowed or refused by the info file of the database. A database without one
    // refuses ordinary users, while user 0 is let in even there.
    EXPECT_TRUE(Module_DB::Has_DB_Permission("5502", "5501"));
    EXPECT_FALSE(Module_DB::Has_DB_Permission("5502", "5599"));
    EXPECT_FALSE(Module_DB::Has_DB_Permission("none", "5501"));
    EXPECT_TRUE(Module_DB::Has_DB_Permission("none", "0"));
    EXPECT_EQ(Module_DB::Check_Flash_Device(true), 0);  // not a removable database
}

// A write checks first that the patient file is still the one the record was read from or
// last wrote; this program's own ways of keeping the record on the file pass the check.
TEST_F(Patient_Save_Test, A_Write_Over_A_File_Changed_Since_It_Was_Read_Is_Refused) {
    Open("local");
    QStringList boxes;
    Module_DB::DB_State().Show_MSG = [&boxes](const QString& t, const QString& x, int, int) {
        boxes << t + "|" + x;
        return -1;
    };
    const QString file = Root.File("DB/5502/5503.kv1");
    // Another program's write of the same patient; the record stays as it was.
    const auto other_desk = [&](const QString& name) {
        // Saves under another name and then assigns the old copy back. The file has moved on,
        // while the record, with what it knows of the file it came from, is as before, just as if
        // another program had written.
        const R kept = Patient();
        Patient().Patient_ID_First_Name = name;
        EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);
        Patient() = kept;
        return Root.Get("DB/5502/5503.kv1");
    };

    // A new patient not yet on disk is written, and then again from its own write.
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);
    // The record read back after a save, or read again as a server change does.
    Module_DB::Reload_Patient("0");
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);
    QByteArray theirs = other_desk("Huda");
    // Takes the other desk's version into the record, so the next save rests on the newest file
    // and is let through.
    Module_DB::Reload_Patient("0");
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" / ").toStdString();

    // Another program wrote since: refused, the record read again, the file as it was.
    theirs = other_desk("Omar");
    // This edit was never saved. The refused save reads the record again, so the edit must be gone
    // afterwards.
    Patient().Patient_ID_Note = "unsaved";
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"),
              Save_Result::Changed_Elsewhere);
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), theirs);
    EXPECT_EQ(Patient().Patient_ID_First_Name, "Omar");
    EXPECT_EQ(Patient().Patient_ID_Note, "");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Not saved,|This patient's file was changed at another desk"));
    // The refusal has already shown its own box, so there is no further text for the caller to
    // show.
    EXPECT_EQ(Module_DB::Save_Failure_Text(Save_Result::Changed_Elsewhere), "");
    // Read again, it is saved.
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"), Save_Result::Stored);

    // The file gone: refused as removed, and the database is read again once the save is
    // back (the patient leaves the table).
    boxes.clear();
    const int snapshots = int(Snapshots().size());
    ASSERT_TRUE(QFile::remove(file));
    {
        // While this mark lives, a save counts as running, and the reading of the database is put
        // into After_Save instead of being done under the save's feet. The inner block ends the
        // mark's life before the checks that follow.
        const Module_DB::Saving_Mark saving;
        EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"),
                  Save_Result::Changed_Elsewhere);
        EXPECT_EQ(Module_DB::DB_State().After_Save.size(), 1u);
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(int(Snapshots().size()), snapshots);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Not saved,|This patient was removed at another desk"));

    // A new record where another desk has stored a patient under the same number.
    Module_DB::DB_State().After_Save.clear();
    Module_DB::DB_State().Patient_Array.Clear();
    Root.Put("DB/5502/5503.kv1", theirs);
    // The new record has the same PIN as the file just put back but was never read from it, so the
    // save must not write over that file.
    F::Add_Small_Patient().Patient_ID_First_Name = "Mine";
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"),
              Save_Result::Changed_Elsewhere);
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), theirs);
    EXPECT_EQ(Patient().Patient_ID_First_Name, "Omar");
}
