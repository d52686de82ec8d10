/*
 * Starts a child process that keeps saving one patient, kills it after a short delay, and checks
 * the file it leaves behind, twenty times over. The parent writes the first file itself, so there
 * is a whole file before the first kill. Parent and child share nothing but the data root, whose
 * path is passed as the argument. After each kill the file is checked as text, by its hashes,
 * through the loader, and against the recovery copy named after its change id.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;

// A child saves the same patient in a loop and is killed at random moments; the patient
// file must always be a whole file of one save, with a valid seal.
TEST(Patient_Kill, Killed_Saves_Leave_The_Old_Or_The_New_File) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    QStringList messages;
    State().Plain_Message = [&](const QString& m) { messages << m; };
    Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    F::Fill_Full_Patient(r, F::PIN);
    // The forty visits carry notes of 200 characters each, 8000 in all, which makes each save
    // longer and gives a kill more chance to fall inside it.
    for (int v = 0; v < 40; ++v) {
        const int i = r.Add_Visit();
        r.Set_Visit_IN(i, QStringLiteral("57%1").arg(v));
        r.Set_Visit_Note(i, QString(200, QLatin1Char('n')));
        ASSERT_TRUE(r.Add_Visit_Proc(i, "p", "11", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                     QStringLiteral("58%1").arg(v)));
    }
    r.Patient_ID_Note = QStringLiteral("old");
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "first"), Module_DB::Save_Result::Stored);
    const QString file = root.File("DB/5502/5503.kv1");

    int killed_while_saving = 0;
    // A fixed sequence of delays: the same kills at every run.
    QRandomGenerator delays(20261217);
    for (int round = 0; round < 20; ++round) {
        QProcess child;
        child.start(QStringLiteral(PATIENT_SAVE_LOOP), {root.Path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The child's first output is awaited so that the delay starts with the saving and not
        // with the start of the process.
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "round " << round;  // "saving"
        // The upper bound is not included, so the delay is between 5 and 119 milliseconds.
        QThread::msleep(delays.bounded(5, 120));
        // This is checked before the kill: a child that had already ended would leave a whole file
        // and let the round pass without testing anything.
        EXPECT_EQ(child.state(), QProcess::Running) << "the child stopped by itself";
        child.kill();
        // The file may be read only after the child has ended, or it could still be replaced
        // between the checks.
        ASSERT_TRUE(child.waitForFinished(10000));
        ++killed_while_saving;

        const QString text = Module_IO::Read_File(file, false, false);
        ASSERT_TRUE(text.endsWith("</hash>\r\n")) << "round " << round;
        ASSERT_EQ(text.count('\n'), 1);
        EXPECT_TRUE(Module_Fun::Verify_Seal(text.trimmed(), QString())) << "round " << round;
        const QString header = Module_IO::Get_Tag_Value(text, "header", {});
        EXPECT_EQ(Module_IO::Get_Tag_Value(text, "header_hash", {}),
                  Module_Hash::Hash_Text(header, {}));

        messages.clear();
        const int slot = Module_Profile::Add_Patient_Slot();
        ASSERT_EQ(Module_DB::Read_Patient_File(QString::number(slot), file, {}), 0);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        const Class_Patient_Info& read = *Module_Profile::Patient(slot);
        EXPECT_TRUE(read.Patient_ID_Note == "old" || read.Patient_ID_Note == "new");
        // Forty visits are added above and the filled patient brings three of its own, in the old
        // file as in the new.
        EXPECT_EQ(read.Get_Visit_Count(), "43");
        // It is one save's file: its own snapshot, unless the kill came just before it.
        const QString id = Module_IO::Get_Tag_Value(text, "last_changed_id", {});
        const QString snapshot = root.File("db_recover/5503_" + id + ".kv1");
        if (QFile::exists(snapshot)) {
            EXPECT_EQ(Module_IO::Read_File(snapshot, false, false), text);
        }
    }
    EXPECT_EQ(killed_while_saving, 20);
}
