// New_IN with 100,000 numbers already issued, against its floor: appending the same two
// lines to copies of IN.KV1 and IN_Info.KV1 of the same size.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_measure.h"
#include "core/app_state.h"
#include "core/module_in.h"
#include "core/module_io.h"

namespace {

constexpr int Lines = 100000;
constexpr int Rounds = 2000;

bool Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    Reset_State();
    // The root ends in a slash because the paths below are made by plain joining, as in root +
    // "IN.KV1".
    State().Data_Root = dir.path() + "/";
    State().Settings.vostid = "5512";
    State().Patient_Count = [] { return 2000; };

    QByteArray list = "<file_type>vostrika_in_list</file_type>\r\n";
    QByteArray info = "<file_type>vostrika_in_info</file_type>\r\n";
    for (int i = 0; i < Lines; ++i) {
        // Numbers start with the vostid set above, followed by 0 and a counter in steps of 7:
        // 551201000, 551201007, up to 55120700993. The steps keep them distinct, and both files
        // list them in the same order.
        const QByteArray in = "55120" + QByteArray::number(1000 + i * 7);
        list += in + "\r\n";
        info += in + " visit procedure id\r\n";
    }
    const QString root = State().Data_Root;
    const QString floor_root = root + "floor/";
    if (!QDir().mkpath(floor_root)) return 1;
    // The floor's folder gets the same bytes, so both sides append to files of equal length.
    for (const QString& r : {root, floor_root})
        if (!Put(r + "IN.KV1", list) || !Put(r + "IN_Info.KV1", info)) return 1;

    QElapsedTimer t;
    t.start();
    // This call is timed apart and kept out of the samples below, so that reading the long list
    // does not count as the cost of a later allocation.
    if (Module_Fun::New_IN(QStringLiteral("visit procedure id")).isEmpty()) return 1;
    const double first = double(t.nsecsElapsed()) / 1e6;

    std::vector<qint64> ours, floor;
    for (int r = 0; r < Rounds; ++r) {
        t.start();
        const QString in = Module_Fun::New_IN(QStringLiteral("visit procedure id"));
        ours.push_back(t.nsecsElapsed());
        if (in.isEmpty()) return 1;

        t.start();
        // The floor appends the number just issued, so its lines are as long as those of New_IN.
        // If the first append fails, the second is skipped and the run ends with 1.
        const bool ok =
            Module_IO::Write_File(floor_root + "IN.KV1", in, true) &&
            Module_IO::Write_File(floor_root + "IN_Info.KV1", in + " visit procedure id", true);
        floor.push_back(t.nsecsElapsed());
        if (!ok) return 1;
    }
    const double a = double(Median(ours)) / 1e3, b = double(Median(floor)) / 1e3;
    std::printf("new_in: first allocation (reads %d lines) %.2f ms\n", Lines, first);
    std::printf("new_in: %.1f us per allocation, floor (append both lines): %.1f us\n", a, b);
    std::printf("new_in ratio: %.2f\n", a / b);
    return 0;
}
