// The demo generator at two sizes, one twice the other: every patient it makes is looked
// up by its PIN while its file is written, so a lookup that scanned the table would make
// the larger take four times as long. The ratio is the larger's time over twice the
// smaller's: about 1 when a lookup costs the same at any size.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app_state.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"

namespace {

constexpr int Rounds = 2;

// Milliseconds of the fastest of the rounds; -1 when the demo could not be made.
double Build_Ms(const QString& base, int patients) {
    double best = -1;
    for (int r = 0; r < Rounds; ++r) {
        QTemporaryDir dir(base + QStringLiteral("/vostrika_bench_XXXXXX"));
        if (!dir.isValid()) return -1;
        Reset_State();
        Demo_Data::Options options;
        options.Root = dir.path();
        options.Patients = patients;
        options.Today = QDate(2026, 3, 14);
        QElapsedTimer t;
        t.start();
        const Demo_Data::Result result = Demo_Data::Build(options);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!result.Ok || Module_Profile::Patient_Count() != patients) {
            std::fprintf(stderr, "pin_index: %s\n", qPrintable(result.Error));
            return -1;
        }
        Module_DB::Clear_DB();
        if (best < 0 || ms < best) best = ms;
    }
    return best;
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
    const double a = Build_Ms(base, small);
    const double b = Build_Ms(base, 2 * small);
    if (a <= 0 || b <= 0) return 1;
    std::printf("pin_index: demo of %d patients %.0f ms (%.1f us per patient)\n", small, a,
                1e3 * a / small);
    std::printf("pin_index: demo of %d patients %.0f ms (%.1f us per patient)\n", 2 * small, b,
                1e3 * b / (2 * small));
    std::printf("pin_index ratio: %.2f\n", b / (2 * a));
    return 0;
}
