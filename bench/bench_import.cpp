// The import of a whole-database container of a generated database of 30,000 patients (the
// restore of a backup or an export) into a new local database, against its floor: writing
// the same files, each whole, at the same paths of a fresh folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_demo.h"
#include "bench_measure.h"
#include "core/app_state.h"
#include "core/module_io.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "web_client/web_client_state.h"

namespace {

constexpr int Patients = 30000;
constexpr int Rounds = 5;

struct Written {
    QString Name;
    QByteArray Bytes;
};

// The database folders of the catalogue.
QStringList Databases() {
    return QDir(Module_DB::DB_Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Imports the container: the new database's folder, "" when the import failed.
QString Import(const QString& container) {
    const QStringList before = Databases();
    if (Module_DB::Import_DB(container) != Module_DB::Import_Done) return {};
    for (const QString& id : Databases())
        if (!before.contains(id)) return Module_DB::DB_Root() + id + QLatin1Char('/');
    return {};
}

// The patient files an import wrote, as the floor writes them again.
std::vector<Written> Files_Of(const QString& folder) {
    std::vector<Written> files;
    for (const QString& name : Module_DB::Patient_File_Names(folder)) {
        QFile f(folder + name);
        if (f.open(QIODevice::ReadOnly)) files.push_back({name, f.readAll()});
    }
    return files;
}

// The floor: each file written whole at its path, its folder made first.
bool Floor(const QString& folder, const std::vector<Written>& files) {
    if (!QDir().mkpath(folder)) return false;
    for (const Written& f : files)
        if (!Module_IO::Write_File_Bytes(folder + f.Name, f.Bytes)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Bench_Practice practice(argc, argv, Patients, "import");
    if (!practice.Ok) return 1;
    const int patients = practice.Patients;
    const QTemporaryDir& dir = practice.Dir;
    // No service to reach: the new database's info file is kept here, its upload waiting.
    Web_State().Probe_Address = QStringLiteral("http://127.0.0.1:1/");
    const QString container = dir.filePath(QStringLiteral("export.qb1"));
    const Module_DB::Container_Outcome made = Module_DB::Write_Open_DB_Container(container, {});
    if (!made.Written || !made.Not_Whole_Text().isEmpty()) {
        std::fprintf(stderr, "import: the container was not written whole\n");
        return 1;
    }
    Module_DB::Clear_DB();
    const QString first = Import(container);
    const std::vector<Written> files = Files_Of(first);
    if (first.isEmpty() || int(files.size()) != patients) {
        std::fprintf(stderr, "import: %d of %d patients imported\n", int(files.size()), patients);
        return 1;
    }
    (void)QDir(first).removeRecursively();

    std::vector<qint64> ours, floor;
    QElapsedTimer t;
    for (int r = 0; r < Rounds; ++r) {
        const QString floor_folder = dir.filePath(QStringLiteral("floor_%1/").arg(r));
        t.start();
        const bool floor_ok = Floor(floor_folder, files);
        floor.push_back(t.nsecsElapsed());
        t.start();
        const QString imported = Import(container);
        ours.push_back(t.nsecsElapsed());
        if (!floor_ok || imported.isEmpty()) {
            std::fprintf(stderr, "import: the files were not written\n");
            return 1;
        }
        (void)QDir(floor_folder).removeRecursively();
        (void)QDir(imported).removeRecursively();
    }
    const double ours_ms = double(Median(ours)) / 1e6, floor_ms = double(Median(floor)) / 1e6;
    std::printf("import %d patients: %.1f ms (container %.1f MB)\n", patients, ours_ms,
                double(QFileInfo(container).size()) / 1e6);
    std::printf("import floor (the same files written whole): %.1f ms\n", floor_ms);
    std::printf("import ratio: %.2f\n", ours_ms / floor_ms);
    return 0;
}
