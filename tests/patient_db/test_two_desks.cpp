// Two desks as two programs on one database, their steps interleaved: a save whose patient
// file another desk has changed, locked or removed since it was read is refused, the file
// stays as the other desk left it and the desk reads the patient again.
#include <gtest/gtest.h>

#include <QProcess>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;

namespace {

// One desk program; Do() sends a step and returns its answer line.
class Desk {
  public:
    Desk(const Temp_Data_Root& root, const QString& user) {
        Process.start(QStringLiteral(PATIENT_DESK), {root.Path(), user});
        EXPECT_TRUE(Process.waitForStarted(10000));
        Ready = Read_Line();
    }
    ~Desk() {
        Process.closeWriteChannel();
        if (!Process.waitForFinished(10000)) Process.kill();
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    QString Do(const QString& step) {
        Process.write((step + "\n").toUtf8());
        return Read_Line();
    }
    QString Ready;

  private:
    QString Read_Line() {
        while (!Process.canReadLine())
            if (!Process.waitForReadyRead(30000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(Process.readLine()).trimmed();
    }
    QProcess Process;
};

const QString Changed_Text = "Not saved, This patient's file was changed at another desk";
const QString Locked_Text = "Not saved, This patient was locked by the user who created it";
const QString Removed_Text = "Not saved, This patient was removed at another desk";

}  // namespace

TEST(Two_Desks, A_Save_Over_Another_Desks_Change_Lock_Or_Removal_Is_Refused) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    // Two patients of the creating user "5501", on disk.
    for (const char* pin : {"5503", "5510"}) {
        Class_Patient_Info& r = F::Add_Small_Patient();
        r.Patient_PIN = QString::fromLatin1(pin);
        ASSERT_EQ(Module_DB::Write_Patient_File(r.Patient_PIN, true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    const auto file = [&root](const char* pin) {
        return root.Get(QStringLiteral("DB/5502/%1.kv1").arg(pin));
    };

    // Desk A is the creator; desk B the administrator. Both read the database now.
    Desk a(root, "5501"), b(root, "0");
    ASSERT_EQ(a.Ready, "ready 2");
    ASSERT_EQ(b.Ready, "ready 2");

    // A payment of 100 at desk A; desk B, from its older read, is refused and reads again.
    EXPECT_EQ(a.Do("pay 5503 100"), "saved|");
    const QByteArray paid = file("5503");
    QString answer = b.Do("name 5503 Omar");
    EXPECT_TRUE(answer.startsWith("failed|" + Changed_Text)) << answer.toStdString();
    EXPECT_EQ(file("5503"), paid);
    EXPECT_EQ(b.Do("show 5503"), "first=Lina visits=2 paid=150 locked=|");
    // Now on the stored state, desk B's change goes through, and desk A's older read is the
    // one refused.
    EXPECT_EQ(b.Do("name 5503 Omar"), "saved|");
    const QByteArray renamed = file("5503");
    answer = a.Do("pay 5503 30");
    EXPECT_TRUE(answer.startsWith("failed|" + Changed_Text)) << answer.toStdString();
    EXPECT_EQ(file("5503"), renamed);
    EXPECT_EQ(a.Do("show 5503"), "first=Omar visits=2 paid=150 locked=|");

    // Desk A locks the patient; desk B's save from before the lock is refused as locked,
    // and the next one by the lock itself.
    EXPECT_EQ(a.Do("lock 5503"), "saved|");
    const QByteArray locked = file("5503");
    answer = b.Do("pay 5503 10");
    EXPECT_TRUE(answer.startsWith("failed|" + Locked_Text)) << answer.toStdString();
    EXPECT_EQ(file("5503"), locked);
    answer = b.Do("pay 5503 10");
    EXPECT_TRUE(answer.startsWith("locked|Access denied,")) << answer.toStdString();
    EXPECT_EQ(file("5503"), locked);

    // Desk B removes the other patient, from an older read first: the removal is refused
    // and removes nothing. Desk A's save after the removal is refused, and once its events
    // run the patient is no longer in its table.
    EXPECT_EQ(a.Do("name 5510 Huda"), "saved|");
    const QByteArray huda = file("5510");
    answer = b.Do("remove 5510");
    EXPECT_TRUE(answer.startsWith("not_removed|" + Changed_Text)) << answer.toStdString();
    EXPECT_EQ(file("5510"), huda);
    EXPECT_EQ(b.Do("show 5510"), "first=Huda visits=1 paid=50 locked=|");
    EXPECT_TRUE(b.Do("remove 5510").startsWith("removed|"));
    const QByteArray removed = file("5510");
    ASSERT_TRUE(removed.startsWith("removed"));
    answer = a.Do("pay 5510 10");
    EXPECT_TRUE(answer.startsWith("failed|" + Removed_Text)) << answer.toStdString();
    EXPECT_EQ(file("5510"), removed);
    EXPECT_TRUE(a.Do("events").startsWith("done|"));
    EXPECT_EQ(a.Do("show 5510"), "absent|");
}
