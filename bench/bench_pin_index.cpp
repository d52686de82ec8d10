// The demo generator at two sizes, one twice the other: every patient it makes is looked
// up by its PIN while its file is written, so a lookup that scanned the table would make
// the larger take four times as long. The ratio is the larger's time over twice the
// smaller's: about 1 when a lookup costs the same at any size. The times are the process's
// processor time (what a busy shared machine disturbs least), the fastest of the rounds,
// which take turns between the sizes.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"

namespace {

constexpr int Rounds = 3;

double Cpu_Ms() {
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    double Cpu = -1, Wall = -1;
};

// One demo of that many patients: its processor and wall times in milliseconds, both -1
// when the demo could not be made.
Times Build_Once(const QString& base, int patients) {
    QTemporaryDir dir(base + QStringLiteral("/vostrika_bench_XXXXXX"));
    if (!dir.isValid()) return {};
    Reset_State();
    Demo_Data::Options options;
    options.Root = dir.path();
    options.Patients = patients;
    options.Today = QDate(2026, 3, 14);
    QElapsedTimer t;
    t.start();
    const double cpu = Cpu_Ms();
    const Demo_Data::Result result = Demo_Data::Build(options);
    Times out{Cpu_Ms() - cpu, double(t.nsecsElapsed()) / 1e6};
    if (!result.Ok || Module_Profile::Patient_Count() != patients) {
        std::fprintf(stderr, "pin_index: %s\n", qPrintable(result.Error));
        return {};
    }
    Module_DB::Clear_DB();
    return out;
}

void Keep_Best(Times& best, const Times& t) {
    if (best.Cpu < 0 || t.Cpu < best.Cpu) best.Cpu = t.Cpu;
    if (best.Wall < 0 || t.Wall < best.Wall) best.Wall = t.Wall;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Generated files live in memory when the machine offers it, so the disk does not
    // decide the figures.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Another smaller size may be given on the command line.
    const int small = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    Times a, b;
    for (int r = 0; r < Rounds; ++r) {
        const Times x = Build_Once(base, small), y = Build_Once(base, 2 * small);
        if (x.Cpu <= 0 || y.Cpu <= 0) return 1;
        Keep_Best(a, x);
        Keep_Best(b, y);
    }
    for (const auto& [n, t] : {std::pair{small, a}, std::pair{2 * small, b}})
        std::printf(
            "pin_index: demo of %d patients %.0f ms processor, %.0f ms wall (%.1f us "
            "per patient)\n",
            n, t.Cpu, t.Wall, 1e3 * t.Cpu / n);
    std::printf("pin_index: wall-time ratio %.2f\n", b.Wall / (2 * a.Wall));
    std::printf("pin_index ratio: %.2f\n", b.Cpu / (2 * a.Cpu));
    return 0;
}
