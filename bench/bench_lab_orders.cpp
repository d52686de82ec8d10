// The laboratory-orders overview's builds "All procedures" and "LAB name" over a generated
// table of 10,000 patients, against their floor: reading the sixteen row fields of every
// visit procedure into plain vectors.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app_state.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "procedures/module_lab_orders.h"

namespace {

// Each patient gets 4 visits of 3 procedures, so the generated table holds 10,000 x 4 x 3 =
// 120,000 visit procedures.
constexpr int Patients = 10000;
constexpr int Rounds = 5;

// Fills the shared State() with three labs and the patients that both timed sides read later. The
// seed is fixed, so every run measures the same table.
void Generate() {
    Practice_Settings& s = State().Settings;
    Module_Fun::Parse_Procedures_String(QString());
    // All three names contain "Lab", the text main filters on in the second build.
    const char* labs[] = {"Lab One", "Dental Lab", "City Lab"};
    // The lab IDs become "100", "101" and "102", the same texts the procedures below draw. The
    // phone, email and message lists get an empty item per lab, so one index means the same lab in
    // all five lists.
    for (int i = 0; i < 3; ++i) {
        (void)s.LAB_ID_List.AddItem(QStringLiteral("10%1").arg(i));
        (void)s.LAB_Name_List.AddItem(QString::fromLatin1(labs[i]));
        for (Class_My_List* c : {&s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List})
            (void)c->AddItem(QString());
    }
    quint32 seed = 12345;
    // A linear congruential step that wraps at 32 bits, as unsigned arithmetic does. The low 8
    // bits are dropped because they repeat with short periods. The result lies in 0 to n - 1, so n
    // must not be zero.
    const auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Used as the divisor in next(), so the procedure list must hold at least one name by this
    // point.
    const int procs = s.Proc_Name_List.ListCount();
    for (int p = 0; p < Patients; ++p) {
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = QString::number(500000 + p);
        // 300 and 97 share no factor, so a pair of first and family name would repeat only after
        // 29,100 patients, though each name alone repeats often.
        r.Patient_ID_First_Name = QStringLiteral("Name%1").arg(p % 300);
        r.Patient_ID_Sur_Name = QStringLiteral("Family%1").arg(p % 97);
        for (int v = 0; v < 4; ++v) {
            const int vi = r.Add_Visit();
            // The visit number is a single digit, so joining it to the patient number stays
            // unique: patient 12, visit 3 gives "123".
            r.Set_Visit_IN(vi, QStringLiteral("%1%2").arg(p).arg(v));
            // Days stop at 28 so that the date exists in every month. Month and day are not
            // padded, as in "2024/3/7".
            r.Set_Visit_Date(vi, QStringLiteral("2024/%1/%2").arg(1 + next(12)).arg(1 + next(28)));
            for (int k = 0; k < 3; ++k) {
                // About one procedure in three goes to a lab; the others leave their lab fields
                // empty. The lab ID is drawn only for lab work, so changing this test shifts every
                // later random value.
                const bool lab = next(3) == 0;
                const QString id = lab ? QStringLiteral("10%1").arg(next(3)) : QString();
                (void)r.Add_Visit_Proc(vi, s.Proc_Name_List.List(int(next(quint32(procs)))),
                                       QStringLiteral("11.12"), QString(),
                                       lab ? QStringLiteral("2024/05/18") : QString(), QString(),
                                       QString(), lab ? QStringLiteral("0") : QString(), id,
                                       QString(), lab ? QStringLiteral("Crown") : QString(),
                                       QString(), lab ? QStringLiteral("40") : QString(), QString(),
                                       QString(), QStringLiteral("%1-%2-%3").arg(p).arg(v).arg(k));
            }
        }
    }
}

// The floor: every visit procedure's sixteen row fields into plain vectors.
size_t Read_Floor() {
    std::vector<QString> cols[16];
    // Patient, visit and procedure index of each row, kept in step with the sixteen text columns.
    std::vector<int> at[3];
    const int count = Module_Profile::Patient_Count();
    for (int p = 0; p < count; ++p) {
        const Class_Patient_Info& r = *Module_Profile::Patient(p);
        // The count is stored as text; one that is not a number converts to 0 and the patient adds
        // no rows.
        const int visits = r.Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v) {
            for (int k = 0; k < r.Get_Visit_Proc_Count(v); ++k) {
                at[0].push_back(p);
                at[1].push_back(v);
                at[2].push_back(k);
                cols[0].push_back(r.Patient_PIN);
                cols[1].push_back(r.Get_Visit_Proc_Name(v, k));
                cols[2].push_back(r.Get_Visit_Proc_Teeth(v, k));
                cols[3].push_back(r.Get_Visit_Proc_Lab_Proc(v, k));
                cols[4].push_back(r.Get_Visit_Date(v));
                cols[5].push_back(r.Get_Visit_Proc_Lab_Send(v, k));
                cols[6].push_back(r.Get_Visit_Proc_Lab_Recieve(v, k));
                cols[7].push_back(r.Get_Visit_Proc_Lab_DoneDate(v, k));
                cols[8].push_back(r.Get_Visit_Proc_Lab_IsDone(v, k));
                cols[9].push_back(r.Get_Visit_Proc_Lab_Name(v, k));
                cols[10].push_back(r.Get_Visit_Proc_Lab_Note(v, k));
                cols[11].push_back(r.Get_Visit_Proc_Lab_Price(v, k));
                cols[12].push_back(r.Get_Visit_Proc_Lab_Payed(v, k));
                cols[13].push_back(r.Get_Visit_Proc_Lab_LabID(v, k));
                cols[14].push_back(r.Get_Visit_IN(v));
                cols[15].push_back(r.Get_Visit_Proc_IN(v, k));
            }
        }
    }
    // Every column gets one entry per procedure, so the length of the first is the row count.
    return cols[0].size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    Generate();
    qint64 best_ours = -1, best_floor = -1;
    size_t listed = 0, all = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        all = Read_Floor();
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        // A new filter each round, so the lab name set for the second build does not carry over
        // into the next round's first build.
        Module_Lab_Orders::Order_Filter f;
        listed = Module_Lab_Orders::List_Orders(f).size();
        f.Kind = Module_Lab_Orders::Lab_Name;
        f.Lab_Text = QStringLiteral("Lab");
        listed += Module_Lab_Orders::List_Orders(f).size();
        const qint64 ours = t.nsecsElapsed();
        // Two builds against two readings of the floor.
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || 2 * floor < best_floor) best_floor = 2 * floor;
    }
    std::printf("visit procedures: %zu, rows of the two builds: %zu\n", all, listed);
    std::printf("two builds: %.1f ms, floor: %.1f ms\n", double(best_ours) / 1e6,
                double(best_floor) / 1e6);
    // Each side's best round is taken on its own, so the two may come from different rounds. With
    // 90 ms for the builds and 30 ms for one reading, the ratio is 90 / 60 = 1.50.
    std::printf("lab_orders ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
