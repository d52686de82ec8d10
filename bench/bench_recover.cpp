// Account recovery of a practice of 30,000 patients once everything has come from the
// service: the files planned from the recovered data (each resealed, each path once) and
// written into a fresh data root, against its floor: writing the same files, whole, at the
// same paths of another fresh data root.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_demo.h"
#include "bench_measure.h"
#include "core/app_state.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "sync_cloud/module_account_recover.h"

namespace {

constexpr int Patients = 30000;
constexpr int Rounds = 5;

namespace AR = Module_Account_Recover;

// What the service sends for the demo practice: its settings, its database's info file, its
// unique numbers and every patient file.
AR::Recovered_Data Recovered(const QString& root) {
    AR::Recovered_Data data;
    data.IN_Text = Module_IO::Read_File(root + QStringLiteral("IN.KV1"), true, true);
    data.Items.append({QStringLiteral("1"), QStringLiteral("info"),
                       Module_IO::Read_File(root + QStringLiteral("Info.KV1"), true, true)});
    const Current_Database& db = Module_DB::Current_DB();
    data.Items.append(
        {db.DB_Pin, QStringLiteral("db"),
         Module_IO::Read_File(db.DB_Folder + QStringLiteral("info.kv1"), true, true)});
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
        data.Patients += Module_IO::Read_File(Module_Profile::Patient(i)->Patient_FN, true, true);
    return data;
}

// The floor: each file written whole at its path, its folder made when missing.
bool Floor(const QString& root, const QList<AR::Planned_File>& files) {
    QString made;
    for (const AR::Planned_File& f : files) {
        const QString path = root + f.Path;
        const QString folder = QFileInfo(path).path();
        if (folder != made && !QDir().mkpath(folder)) return false;
        made = folder;
        if (!Module_IO::Write_File(path, f.Text, false)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Bench_Practice practice(argc, argv, Patients, "recover");
    if (!practice.Ok) return 1;
    const int patients = practice.Patients;
    const QTemporaryDir& dir = practice.Dir;
    const AR::Recovered_Data data = Recovered(State().Data_Root);
    const QList<AR::Planned_File> planned = AR::Plan_Files(data);
    if (planned.size() != patients + 3) {
        std::fprintf(stderr, "recover: %d files planned\n", int(planned.size()));
        return 1;
    }

    std::vector<qint64> ours, floor, planning;
    QElapsedTimer t;
    for (int r = 0; r < Rounds; ++r) {
        const QString round = dir.filePath(QStringLiteral("round_%1/").arg(r));
        const QString floor_root = round + QStringLiteral("floor/");
        const QString ours_root = round + QStringLiteral("ours/");
        if (!QDir().mkpath(floor_root) || !QDir().mkpath(ours_root)) return 1;
        t.start();
        const bool floor_ok = Floor(floor_root, planned);
        floor.push_back(t.nsecsElapsed());
        State().Data_Root = ours_root;
        t.start();
        const QList<AR::Planned_File> files = AR::Plan_Files(data);
        planning.push_back(t.nsecsElapsed());
        const QString failure = AR::Write_Files(files);
        ours.push_back(t.nsecsElapsed());
        if (!floor_ok || !failure.isEmpty()) {
            std::fprintf(stderr, "recover: the files were not written (%s)\n", qPrintable(failure));
            return 1;
        }
        QDir(round).removeRecursively();
    }
    const double ours_ms = double(Median(ours)) / 1e6, floor_ms = double(Median(floor)) / 1e6;
    std::printf("recover %d patients: %.1f ms (%d files)\n", patients, ours_ms,
                int(planned.size()));
    std::printf("recover planning (in the above): %.1f ms\n", double(Median(planning)) / 1e6);
    std::printf("recover floor: %.1f ms\n", floor_ms);
    std::printf("recover ratio: %.2f\n", ours_ms / floor_ms);
    return 0;
}
