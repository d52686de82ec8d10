#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "patient_db/demo_data.h"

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
