// A year's activity report over the demo practice of 10,000 patients, against its floor:
// one pass reading every visit's date, payment and next-appointment text.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_demo.h"
#include "core/app_state.h"
#include "diary/module_report.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace {
constexpr int Rounds = 3;
const QDate Today(2026, 3, 14);

qsizetype Floor_Pass() {
    qsizetype chars = 0;
    const int count = Module_Profile::Patient_Count();
    for (int p = 0; p < count; ++p) {
        const Class_Patient_Info& r = *Module_Profile::Patient(p);
        const int visits = r.Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v)
            chars +=
                r.Get_Visit_Date(v).size() + r.Get_Visit_Pay(v).size() + r.Get_Visit_Next(v).size();
    }
    return chars;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vostrika_bench_XXXXXX"));
    if (!Build_Demo_Practice(dir, 10000, Today, "report")) return 1;
    const QString from = Today.addYears(-1).addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
    const QString to = Today.toString(QStringLiteral("yyyy/MM/dd"));
    qint64 best_ours = -1, best_floor = -1;
    qsizetype chars = 0, text = 0;
    qint64 visits = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        chars = Floor_Pass();
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        const Module_Report::Report r = Module_Report::Build_Report(from, to);
        text = Module_Report::Report_Text(r).size();
        visits = r.Visits;
        const qint64 ours = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("report: %s to %s, %lld visits, %lld characters: %.1f ms, floor %.1f ms (%lld)\n",
                qPrintable(from), qPrintable(to), static_cast<long long>(visits),
                static_cast<long long>(text), best_ours / 1e6, best_floor / 1e6,
                static_cast<long long>(chars));
    std::printf("report ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
