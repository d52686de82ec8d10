#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "core/app_state.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_profile.h"

// The demo practice of that many patients in the folder, as of the day; false (and why on
// stderr) when it could not be made.
inline bool Build_Demo_Practice(const QTemporaryDir& dir, int patients, const QDate& today,
                                const char* topic) {
    if (!dir.isValid()) return false;
    Demo_Data::Options options;
    options.Root = dir.path();
    options.Patients = patients;
    options.Today = today;
    const Demo_Data::Result demo = Demo_Data::Build(options);
    if (!demo.Ok) std::fprintf(stderr, "%s: %s\n", topic, qPrintable(demo.Error));
    return demo.Ok;
}

// A folder for a benchmark's files: in memory (/dev/shm) where the machine has it.
inline QString Bench_Base() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

// The demo practice built with its database loaded, exactly that many patients in the table.
inline bool Build_Loaded_Demo(const QTemporaryDir& dir, int patients, const QDate& today,
                              const char* topic) {
    if (!Build_Demo_Practice(dir, patients, today, topic)) return false;
    if (Module_Profile::Patient_Count() == patients) return true;
    std::fprintf(stderr, "%s: the demo has %d patients\n", topic, Module_Profile::Patient_Count());
    return false;
}

// A benchmark's loaded demo practice (Build_Loaded_Demo) as of 2026/03/14 in a fresh folder of
// Bench_Base, with the state reset first: the default number of patients, or the number the
// command line's first argument gives.
struct Bench_Practice {
    Bench_Practice(int argc, char** argv, int default_patients, const char* topic)
        : Patients(argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : default_patients),
          Dir(Bench_Base() + QStringLiteral("/vostrika_bench_XXXXXX")) {
        Reset_State();
        Ok = Build_Loaded_Demo(Dir, Patients, QDate(2026, 3, 14), topic);
    }
    const int Patients;
    QTemporaryDir Dir;
    bool Ok = false;
};
