/*
 * Saves one changed patient while a folder the save needs is blocked, and compares what is left on
 * disk, in memory, at the upload stub and on screen with a table of expected outcomes. Each row
 * builds its own data root, stores a good patient file first, clears the traces of that first
 * save, then repeats the save with a plain file in the folder's place. The folder is put back
 * before anything is checked, so the checks read the real folder again. The database state is
 * shared by the whole program, so each row sets its upload stub anew.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

using Module_Profile::Change_Result;
namespace F = Patient_Fixture;
namespace D = DB_Fixture;

namespace {

// A plain file where a folder should be, the folder's content kept aside and put back.
class Plain_File_For {
  public:
    // The rename has to come first: the plain file can take the path only once the folder has left
    // it. Aside is built from Folder, so Folder must stay declared before it.
    Plain_File_For(const Temp_Data_Root& root, const QString& relative)
        : Folder(root.File(relative)), Aside(Folder + ".aside") {
        EXPECT_TRUE(QDir().rename(Folder, Aside)) << relative.toStdString();
        root.Put(relative, "not a folder");
    }
    ~Plain_File_For() {
        // The plain file goes first, since the folder cannot take its name back while the path is
        // occupied.
        QFile::remove(Folder);
        (void)QDir().rename(Aside, Folder);
    }
    // One object owns the swap; a copy's destructor would put the folder back while the original
    // still counts on it being blocked.
    Plain_File_For(const Plain_File_For&) = delete;
    Plain_File_For& operator=(const Plain_File_For&) = delete;

  private:
    QString Folder, Aside;
};

// Looks the patient up again at each call, so no reference is kept across a save. The patient must
// be in the table, as the pointer is not checked.
Class_Patient_Info& Record() {
    return *Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(F::PIN).toInt());
}

}  // namespace

// Each step of a save made to fail: what the patient file holds, what memory holds and what
// the user is told agree. Once the file holds the change the save is stored and what is
// missing is named; before that, nothing changes anywhere.
TEST(Save_Steps, A_Failed_Step_Leaves_File_Memory_And_Message_Agreeing) {
    // The flags tell what is expected after the save. For "local" with "server" blocked, the file,
    // memory, snapshot and log carry the change and just the queue line is missing.
    const struct {
        const char* Kind;
        const char* Blocked;  // the folder a plain file stands in for
        Change_Result Result;
        bool File_Changed, Memory_Changed, Snapshot, Queue, Log;
        const char* Message;
    } cases[] = {
        {"local", "DB/5502", Change_Result::Failed, false, false, false, false, false,
         "Error,|The patient file could not be saved. Check that the database folder exists and "
         "that the disk is not full."},
        {"local", "db_recover", Change_Result::Saved, true, true, false, true, true,
         "Warning,|Saved, but the recovery copy could not be written."},
        {"local", "server", Change_Result::Saved, true, true, true, false, true,
         "Warning,|Saved, but the upload list could not be written."},
        {"local", "files", Change_Result::Saved, true, true, true, true, false,
         "Warning,|Saved, but the change log could not be written."},
        {"flash", "DB/5502", Change_Result::Saved, true, true, true, true, true,
         "Warning,|Saved, but the local copy could not be written."},
        // The service took the file: memory keeps the change, no snapshot of a text the
        // local file never held.
        {"cloud", "DB/5502", Change_Result::Saved, false, true, false, false, true,
         "Warning,|Saved on the server, but the local copy could not be written."},
        {"cloud", "db_recover", Change_Result::Saved, true, true, false, false, true,
         "Warning,|Saved, but the recovery copy could not be written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Blocked);
        Temp_Data_Root root;
        F::Prepare(root.Path(), c.Kind);
        QStringList uploaded;
        Patient_DB_State& st = Module_DB::DB_State();
        st.Upload_Patient_Info = [&uploaded](const QString& text, bool) {
            uploaded << text;
            return QStringLiteral("1,2");
        };
        QString file = "DB/5502/5503.kv1";
        if (QString(c.Kind) == "flash") {
            // Here the patient file lives under "stick" and DB/5502 is merely the local copy, so
            // blocking DB/5502 still lets the main file change.
            Current_Database& db = st.Current;
            db.DB_Flash_Path = root.File("stick");
            db.DB_Folder = root.File("stick/Vostrika2/DB/5502/");
            db.DB_Local_Copy_Folder = root.File("DB/5502/");
            db.DB_Flash_SN = "SN-1";
            st.USB_Serial_For_Path = [](const QString&) { return QString("SN-1"); };
            QDir().mkpath(db.DB_Folder);
            file = "stick/Vostrika2/DB/5502/5503.kv1";
        }
        F::Add_Small_Patient();
        ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "id_change"),
                  Module_DB::Save_Result::Stored);
        ASSERT_EQ(Module_DB::Read_Patient_File("0", root.File(file), {}), 0);
        // Traces of the first save would be counted as the blocked one's. The folder itself is
        // made again because Plain_File_For needs one to rename.
        QDir(root.File("db_recover")).removeRecursively();
        QDir().mkpath(root.File("db_recover"));
        QFile::remove(root.File("server/to_upload.kv1"));
        QFile::remove(root.File("files/change_log.kv1"));
        const QByteArray stored = root.Get(file);
        const QString log_before = Record().Change_Log;
        uploaded.clear();

        D::Shown shown;
        Change_Result result;
        {
            // The inner scope ends the block before the checks; otherwise the file under DB/5502
            // could not be read back.
            const Plain_File_For blocked(root, c.Blocked);
            result = Module_Profile::Save_Patient_Change(F::PIN, "id_change", [](auto& r) {
                r.Patient_ID_First_Name = "Changed";
                return true;
            });
        }
        EXPECT_EQ(result, c.Result);
        const QByteArray now = root.Get(file);
        if (c.File_Changed)
            EXPECT_NE(now, stored);
        else
            EXPECT_EQ(now, stored);
        EXPECT_EQ(Record().Patient_ID_First_Name, c.Memory_Changed ? "Changed" : "Lina");
        if (!c.Memory_Changed) {
            EXPECT_EQ(Record().Change_Log, log_before);
        }
        const QStringList snapshots = QDir(root.File("db_recover")).entryList(QDir::Files);
        // Stops the test on a wrong count, so that snapshots[0] below exists whenever it is read.
        ASSERT_EQ(snapshots.size(), c.Snapshot ? 1 : 0);
        if (c.Snapshot) {
            EXPECT_EQ(root.Get("db_recover/" + snapshots[0]), now);
        }
        EXPECT_EQ(root.Get("server/to_upload.kv1").startsWith("p#5502#5503#"), c.Queue);
        // Compares the whole file, so a second log line would fail as well.
        EXPECT_EQ(root.Get("files/change_log.kv1"),
                  c.Log ? QByteArray("profile_change#5503#2026/03/14 09:26:53#id_change\r\n")
                        : QByteArray());
        // The service got the change for a cloud database, whatever happened locally.
        EXPECT_EQ(uploaded.size(), QString(c.Kind) == "cloud" ? 1 : 0);
        EXPECT_EQ(shown.Boxes, QStringList{c.Message});
        EXPECT_TRUE(shown.Plain.isEmpty()) << shown.Plain.join('|').toStdString();
    }
}
