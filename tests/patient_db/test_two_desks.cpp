// Two desks as two programs on one database, their steps interleaved: a save whose patient
// file another desk has changed, locked or removed since it was read is refused, the file
// stays as the other desk left it and the desk reads the patient again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;

namespace {

// One desk program; Do() sends a step and returns its answer line.
class Desk {
  public:
    // With the service's address and account, the desk opens a cloud database.
    Desk(const Temp_Data_Root& root, const QString& user, const QStringList& service = {}) {
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(QStringLiteral(PATIENT_DESK), QStringList{root.Path(), user} + service);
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
        Send(step);
        return Read_Line();
    }
    // A step whose answer is read later, for what happens while it runs.
    void Send(const QString& step) {
        Process.write((step + "\n").toUtf8());
        (void)Process.waitForBytesWritten(10000);
    }
    QString Ready;

    QString Read_Line() {
        while (!Process.canReadLine())
            if (!Process.waitForReadyRead(30000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(Process.readLine()).trimmed();
    }

  private:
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

// ---- Two desks on one cloud database of the web-service double ----

namespace {

// Two desks of one practice, each with its own data root and user, on the cloud database
// 5502 of the web-service double's account; the test plays each desk's companion agent.
struct Cloud_Desks {
    Cloud_Desks() {
        for (const Temp_Data_Root* r : {&A_Root, &B_Root}) {
            F::Prepare(r->Path(), "cloud");
            QDir().mkpath(r->File("files/upload"));
            D::Put_Info(*r, "5502",
                        D::Info("5502", "cloud", "<per_5507>1111111111111111111</per_5507>"));
        }
    }
    QStringList Service_Args() const {
        const auto account = Service.Double.Snapshot();
        return {Service.Double.Base_Url(), account.Vostid, account.Upload_PW};
    }
    // The file the service holds of the patient ("" for none).
    QString On_Service(const QString& pin) const {
        for (const auto& p : Service.Double.Snapshot().Patients)
            if (p.DB_In == "5502" && p.PIN == pin) return p.Text;
        return {};
    }
    // The agent's part: each patient's file fetched from the service into the desk's
    // folder, then announced.
    void Deliver(const Temp_Data_Root& root, const QStringList& pins) const {
        QByteArray lines;
        for (const QString& pin : pins) {
            root.Put("DB/5502/" + pin + ".kv1", Module_IO::To_File_Bytes(On_Service(pin) + "\r\n"));
            lines += "patient-cloud;5502;" + pin.toUtf8() + "\r\n";
        }
        QFile f(root.File("server/server_change.kv1"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(lines);
    }
    // The bytes a desk's folder holds when its file is the service's.
    QByteArray As_On_Service(const QString& pin) const {
        return Module_IO::To_File_Bytes(On_Service(pin) + "\r\n");
    }
    D::Service Service;
    Temp_Data_Root A_Root, B_Root;
};

// The range a PIN of the double's account was taken from.
qint64 Range_Of(const QString& pin) {
    return pin.mid(5).toLongLong() / Module_Fun::IN_Range_Size;
}

// "saved 1000012345..." gives the PIN, and the answer must say saved.
QString Saved_PIN(const QString& answer) {
    EXPECT_TRUE(answer.startsWith("saved ")) << answer.toStdString();
    return answer.section('|', 0, 0).section(' ', 1);
}

}  // namespace

// New patients on both desks, before and after each has received the other's: every PIN
// is different, and every patient is kept under its own name on the service and on both
// desks. Then the same with both desks drawing one range (as by chance): the numbers the
// service and the received patients hold are left out.
TEST(Two_Desks, New_Patients_On_Two_Cloud_Desks_Never_Share_A_PIN) {
    for (const bool one_range : {false, true}) {
        SCOPED_TRACE(one_range ? "one range" : "own ranges");
        Cloud_Desks d;
        // The desks' ranges fixed, two of their own or one for both, rather than drawn (two
        // draws can meet).
        const struct {
            const Temp_Data_Root& Root;
            qint64 Range;
        } ranges[] = {{d.A_Root, 200000}, {d.B_Root, one_range ? 200000 : 300000}};
        for (const auto& r : ranges) {
            State().Data_Root = r.Root.Path();
            ASSERT_TRUE(Module_Fun::Use_IN_Range(r.Range));
        }
        Desk a(d.A_Root, "5501", d.Service_Args());
        ASSERT_EQ(a.Ready, "ready 0");
        QMap<QString, QString> names;  // PIN -> first name
        const auto add = [&](Desk& desk, const QString& first) {
            const QString pin = Saved_PIN(desk.Do("new " + first));
            EXPECT_FALSE(names.contains(pin)) << "given twice: " << pin.toStdString();
            names[pin] = first;
            return pin;
        };
        const QString huda = add(a, "Huda");
        EXPECT_EQ(Range_Of(huda), 200000);
        Desk b(d.B_Root, "5507", d.Service_Args());
        ASSERT_EQ(b.Ready, "ready 0");

        // Before either has received the other's.
        const QStringList from_a = {huda, add(a, "Lina")};
        const QStringList from_b = {add(b, "Omar"), add(b, "Sami")};
        EXPECT_EQ(Range_Of(from_a[0]) == Range_Of(from_b[0]), one_range);
        d.Deliver(d.B_Root, from_a);
        EXPECT_EQ(b.Do("apply"), "applied 2,2|");
        d.Deliver(d.A_Root, from_b);
        EXPECT_EQ(a.Do("apply"), "applied 2,2|");
        // After: each desk holds the other's patients.
        const QString nour = add(a, "Nour");
        const QString rami = add(b, "Rami");
        d.Deliver(d.B_Root, {nour});
        EXPECT_EQ(b.Do("apply"), "applied 2|");
        d.Deliver(d.A_Root, {rami});
        EXPECT_EQ(a.Do("apply"), "applied 2|");

        QStringList expected;
        for (auto it = names.begin(); it != names.end(); ++it)
            expected << it.key() + "=" + it.value();
        expected.sort();
        EXPECT_EQ(names.size(), 6);
        EXPECT_EQ(a.Do("names"), expected.join(' ') + "|");
        EXPECT_EQ(b.Do("names"), expected.join(' ') + "|");
        EXPECT_EQ(d.Service.Double.Snapshot().Patients.size(), 6);
        for (const QString& pin : names.keys()) {
            SCOPED_TRACE(pin.toStdString());
            ASSERT_FALSE(d.On_Service(pin).isEmpty());
            EXPECT_EQ(d.A_Root.Get("DB/5502/" + pin + ".kv1"), d.As_On_Service(pin));
            EXPECT_EQ(d.B_Root.Get("DB/5502/" + pin + ".kv1"), d.As_On_Service(pin));
        }
    }
}

// Desk B saves a patient; while its upload waits for the service's answer, desk A's change
// of the same patient reaches the service and desk B's agent fetches it. Desk B does not
// write its older text over it: it shows what the service holds, says so, and its next
// save keeps desk A's change.
TEST(Two_Desks, A_Change_Delivered_While_A_Save_Uploads_Is_Kept) {
    Cloud_Desks d;
    Desk a(d.A_Root, "5501", d.Service_Args()), b(d.B_Root, "5507", d.Service_Args());
    const QString pin = Saved_PIN(a.Do("new Lina"));
    d.Deliver(d.B_Root, {pin});
    ASSERT_EQ(b.Do("apply"), "applied 2|");
    const QByteArray log_before = d.B_Root.Get("files/change_log.kv1");
    const int snapshots = QDir(d.B_Root.File("db_recover")).entryList(QDir::Files).size();

    d.Service.Double.Hold_Reply_On("UploadPatientInfo.php", 1);
    b.Send("name " + pin + " Omar");
    ASSERT_TRUE(d.Service.Double.Wait_Held(20000));
    EXPECT_EQ(a.Do("pay " + pin + " 100"), "saved|");
    d.Deliver(d.B_Root, {pin});
    const QByteArray delivered = d.B_Root.Get("DB/5502/" + pin + ".kv1");
    d.Service.Double.Release_Held();
    const QString answer = b.Read_Line();
    EXPECT_TRUE(
        answer.startsWith("failed|Warning, Your change was sent to the server, but "
                          "another desk's change of this patient came in after your "
                          "save."))
        << answer.toStdString();

    // The file is the one the agent fetched, the desk shows it, before and after the line.
    EXPECT_EQ(d.B_Root.Get("DB/5502/" + pin + ".kv1"), delivered);
    EXPECT_EQ(delivered, d.As_On_Service(pin));
    EXPECT_EQ(b.Do("show " + pin), "first=Lina visits=1 paid=100 locked=|");
    EXPECT_EQ(b.Do("apply"), "applied 1|");
    EXPECT_EQ(b.Do("show " + pin), "first=Lina visits=1 paid=100 locked=|");
    // No snapshot of a text the file never held; the log has the change the service took.
    EXPECT_EQ(QDir(d.B_Root.File("db_recover")).entryList(QDir::Files).size(), snapshots);
    EXPECT_EQ(QString::fromUtf8(d.B_Root.Get("files/change_log.kv1"))
                  .count("profile_change#" + pin + "#"),
              QString::fromUtf8(log_before).count("profile_change#" + pin + "#") + 1);

    // The next save builds on desk A's change.
    EXPECT_EQ(b.Do("pay " + pin + " 30"), "saved|");
    d.Deliver(d.A_Root, {pin});
    EXPECT_EQ(a.Do("apply"), "applied 1|");
    EXPECT_EQ(a.Do("show " + pin), "first=Lina visits=2 paid=130 locked=|");
    EXPECT_EQ(d.B_Root.Get("DB/5502/" + pin + ".kv1"), d.As_On_Service(pin));
}

// A removal made at desk A and delivered to desk B is applied there only: desk B sends
// nothing, and the service's removed profile stays desk A's, byte for byte; also when it
// comes in while desk B's save of that patient uploads.
TEST(Two_Desks, A_Removal_Delivered_To_The_Other_Desk_Is_Not_Sent_Back) {
    Cloud_Desks d;
    Desk a(d.A_Root, "5501", d.Service_Args()), b(d.B_Root, "5507", d.Service_Args());
    const QString huda = Saved_PIN(a.Do("new Huda"));
    const QString omar = Saved_PIN(a.Do("new Omar"));
    d.Deliver(d.B_Root, {huda, omar});
    ASSERT_EQ(b.Do("apply"), "applied 2,2|");
    const auto uploads = [&] {
        return d.Service.Double.Requests_To("UploadPatientInfo.php").size();
    };

    // Delivered while desk B is idle.
    EXPECT_TRUE(a.Do("remove " + huda).startsWith("removed|"));
    const QString removed = d.On_Service(huda);
    ASSERT_TRUE(removed.startsWith("removed"));
    const qsizetype sent = uploads();
    d.Deliver(d.B_Root, {huda});
    EXPECT_EQ(b.Do("apply"), "applied 4|");
    EXPECT_EQ(b.Do("show " + huda), "absent|");
    EXPECT_EQ(d.On_Service(huda), removed);
    EXPECT_EQ(d.B_Root.Get("DB/5502/" + huda + ".kv1"), d.As_On_Service(huda));
    EXPECT_EQ(uploads(), sent);

    // Delivered while desk B's save of that patient waits for the service's answer.
    d.Service.Double.Hold_Reply_On("UploadPatientInfo.php", 1);
    b.Send("name " + omar + " Sami");
    ASSERT_TRUE(d.Service.Double.Wait_Held(20000));
    EXPECT_TRUE(a.Do("remove " + omar).startsWith("removed|"));
    const QString removed_omar = d.On_Service(omar);
    ASSERT_TRUE(removed_omar.startsWith("removed"));
    d.Deliver(d.B_Root, {omar});
    d.Service.Double.Release_Held();
    const QString answer = b.Read_Line();
    EXPECT_TRUE(
        answer.startsWith("failed|Warning, Your change was sent to the server, but this "
                          "patient was removed at another desk after your save."))
        << answer.toStdString();
    const qsizetype sent_after = uploads();
    EXPECT_EQ(b.Do("apply"), "applied 4|");
    EXPECT_EQ(b.Do("show " + omar), "absent|");
    EXPECT_EQ(b.Do("names"), "|");
    EXPECT_EQ(d.On_Service(omar), removed_omar);
    EXPECT_EQ(d.B_Root.Get("DB/5502/" + omar + ".kv1"), d.As_On_Service(omar));
    EXPECT_EQ(uploads(), sent_after);
}
