// The import of 2,000 older patients (no attachments) against its floor: reading the same
// files and writing the same patient files directly, the same unique numbers taken alike.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_demo.h"
#include "core/module_in.h"
#include "legacy_import/module_old_import.h"
#include "old_install.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {

constexpr int Patients = 2000;
constexpr int Batches = 10;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!Build_Demo_Practice(dir, 0, QDate(2026, 3, 14), "legacy_import")) return 1;
    const QString root = dir.path() + "/old/";
    Old_Install::Make_Installation(root);
    // Ten databases of 200, each imported and then rewritten by the floor, so both sides
    // meet tables and number files of the same sizes.
    QStringList databases;
    for (int b = 0; b < Batches; ++b) {
        databases << Old_Install::Make_Database(root, QStringLiteral("DB%1").arg(b + 1), "Bench");
        for (int i = 1; i <= Patients / Batches; ++i)
            Old_Install::Make_Plain_Patient(databases.last(), i);
    }

    qint64 ours = 0, floor = 0;
    QElapsedTimer t;
    for (const QString& db : databases) {
        const int first = Module_Profile::Patient_Count();
        t.start();
        const Module_Old_Import::Run_Result result =
            Module_Old_Import::Import_Database(db, Module_Old_Fun::Code_Page::Windows_1252, {});
        ours += t.nsecsElapsed();
        if (result.End != Module_Old_Import::Run_End::Finished ||
            result.Written != Patients / Batches) {
            std::fprintf(stderr, "legacy_import: %s\n", qPrintable(result.Text));
            return 1;
        }

        // The floor: each folder's files read whole, the numbers of a patient, its visits,
        // procedures and agreements taken, and the record the import built written again.
        t.start();
        for (int i = 0; i < Patients / Batches; ++i) {
            const QString folder = db + QString::number(i + 1) + "/";
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile f(folder + name);
                if (!f.open(QIODevice::ReadOnly) || f.readAll().isEmpty()) return 1;
            }
            Class_Patient_Info copy = *Module_Profile::Patient(first + i);
            copy.Patient_PIN = Module_Fun::New_IN("patient id from old version");
            const QString of = " for patient " + copy.Patient_PIN.Get();
            for (int v = 0; v < copy.Get_Visit_Count().toInt(); ++v) {
                (void)Module_Fun::New_IN("visit id from old version" + of);
                for (int p = 0; p < copy.Get_Visit_Proc_Count(v); ++p)
                    (void)Module_Fun::New_IN("visit procedure id");
            }
            for (int d = 0; d < copy.Get_Deal_Count(); ++d)
                (void)Module_Fun::New_IN("deal id from old version" + of);
            const QString pin = copy.Patient_PIN;
            *Module_Profile::Patient(Module_Profile::Add_Patient_Slot()) = std::move(copy);
            if (Module_DB::Write_Patient_File(pin, false, QString()) !=
                Module_DB::Save_Result::Stored)
                return 1;
        }
        floor += t.nsecsElapsed();
    }

    const double a = double(ours) / 1e6, b = double(floor) / 1e6;
    std::printf("legacy_import: %d patients imported in %.0f ms (%.2f ms each)\n", Patients, a,
                a / Patients);
    std::printf(
        "legacy_import: floor (read the files, take the numbers, write the files) %.0f ms\n", b);
    std::printf("legacy_import ratio: %.2f\n", a / b);
    return 0;
}
