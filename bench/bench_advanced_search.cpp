// The advanced search over 50,000 generated patients: the generated program through the
// interpreter against the direct evaluation of the same criteria with the same predicates,
// for one, three and six mixed criteria, in one run.
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/class_my_list.h"
#include "search/module_advsearch.h"
#include "search/search_host.h"
#include "search_oracle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Patients = 50000;
constexpr int Rounds = 5;

// Only the first ListCount entries are kept, so anything ListArray may hold past the count can't
// make two equal results look different.
QStringList Items(const Class_My_List& list) {
    return list.ListArray().mid(0, list.ListCount());
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main() {
    // Filled once, before the first scenario, so every program and every direct evaluation
    // searches the same records.
    Search_Oracle::Fill_Table(Patients, 20260314);
    // Each string is one criterion, its name and settings parted by '#'. The rows hold one, three
    // and six of them, so the cost can be compared as criteria are added.
    const QStringList scenarios[] = {
        {"text#U21pdGgg#1#0#0#1"},
        {"gender#female", "dealrest#-4000#4000#1", "visitdate#2022/01/01#2024/12/31#1#2"},
        {"text#QW5uIA==#1#0#0#0", "visitpay#0#1200#1#0", "birthday#1/1/1950#31/12/2000#1",
         "dealfinished#0", "patientweight#50#95#1", "apptime#08:00:00#16:00:00#1#0"},
    };
    double ours_total = 0, floor_total = 0;
    for (const QStringList& codes : scenarios) {
        // Made outside the timed part: the ratio covers running the program, not generating it.
        const QString program = Module_AdvSearch::CreateScript(codes);
        // A start above any real time, so the first round always replaces it.
        double ours = 1e300, floor = 1e300;
        QStringList script_found, direct_found;
        // Interleaved rounds, so a noisy moment hurts both sides alike.
        for (int round = 0; round < Rounds; ++round) {
            // New lists and bars each round, so no result adds to an earlier one. Both hosts are
            // also built outside the clock readings.
            Class_My_List a, b;
            Plain_Bar bar_a, bar_b;
            const Search_Host host_a(a, bar_a);
            const auto t0 = Clock::now();
            const Script_Error e = host_a.Run(program);
            const auto t1 = Clock::now();
            const Search_Host host_b(b, bar_b);
            const auto t2 = Clock::now();
            Search_Oracle::Direct_Search(host_b, codes, b, bar_b);
            const auto t3 = Clock::now();
            if (e.Failed()) {
                std::fprintf(stderr, "program failed: %s\n", qPrintable(e.Text()));
                return 1;
            }
            script_found = Items(a);
            direct_found = Items(b);
            // The lists must match in order as well as in content, and both bars must end on the
            // same value. Otherwise the two sides did different work and their times can't be
            // compared.
            if (script_found != direct_found || bar_a.Value != bar_b.Value) {
                std::fprintf(stderr, "results differ for: %s\n", qPrintable(codes.join(" | ")));
                return 1;
            }
            ours = std::min(ours, Ms(t0, t1));
            floor = std::min(floor, Ms(t2, t3));
        }
        std::printf(
            "%lld criteria, %lld of %d found: program %.2f ms, direct %.2f ms, ratio %.2f\n",
            static_cast<long long>(codes.size()), static_cast<long long>(script_found.size()),
            Patients, ours, floor, ours / floor);
        // Summing times before dividing lets the slow scenarios weigh more: 3 ms against 1 and 10
        // ms against 10 give 13 / 11 = 1.18, not the 2.00 that averaging the two ratios would
        // give.
        ours_total += ours;
        floor_total += floor;
    }
    std::printf("advanced_search ratio: %.2f\n", ours_total / floor_total);
    return 0;
}
