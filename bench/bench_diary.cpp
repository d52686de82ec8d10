// A month of the diary's date changes (month grid and day-list model) over the demo
// practice of 10,000 patients, against its floor: for the same days, one plain pass
// comparing every visit's stored date and next-appointment text with the day.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_demo.h"
#include "core/app_state.h"
#include "diary/module_diary.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace {
constexpr int Rounds = 3;
const QDate Today(2026, 3, 14);

size_t Floor_Pass(const QString& day) {
    size_t hits = 0;
    const int count = Module_Profile::Patient_Count();
    for (int p = 0; p < count; ++p) {
        const Class_Patient_Info& r = *Module_Profile::Patient(p);
        const int visits = r.Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v) {
            if (r.Get_Visit_Date(v) == day) ++hits;
            if (r.Get_Visit_Next(v) == day) ++hits;
        }
    }
    return hits;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vostrika_bench_XXXXXX"));
    if (!Build_Demo_Practice(dir, 10000, Today, "diary")) return 1;
    // The month around today, one date change a day.
    QList<QDate> days;
    for (int d = -15; d < 15; ++d) days << Today.addDays(d);
    qint64 best_ours = -1, best_floor = -1;
    size_t items = 0, hits = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        hits = 0;
        for (const QDate& d : days) hits += Floor_Pass(Module_Diary::YMD(d));
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        items = 0;
        for (const QDate& d : days) {
            const Module_Diary::Month_Grid g = Module_Diary::Build_Grid(d, Today);
            items += Module_Diary::Build_Day_List(Module_Diary::YMD(d)).Items.size() +
                     size_t(g.Marker_Cell < 0);
        }
        const qint64 ours = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
    }
    std::printf("diary: %d date changes, %zu items (%zu day matches): %.1f ms, floor %.1f ms\n",
                int(days.size()), items, hits, best_ours / 1e6, best_floor / 1e6);
    std::printf("diary ratio: %.2f\n", double(best_ours) / double(best_floor));
    return 0;
}
