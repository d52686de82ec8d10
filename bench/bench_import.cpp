// The import of a whole-database container of a generated database of 30,000 patients (the
// restore of a backup or an export) into a new local database, against its floor: plain code
// that reads the container once, takes one MD5 of it, finds the items in one forward pass,
// decodes each and writes it (open, write, close), then syncs once. Then the import of damaged
// and odd containers, each with the memory it took.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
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
constexpr int Rounds = 7;

// The database folders of the catalogue.
QStringList Databases() {
    return QDir(Module_DB::DB_Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The database an import made since the listing, "" for none.
QString New_Database(const QStringList& before) {
    for (const QString& id : Databases())
        if (!before.contains(id)) return Module_DB::DB_Root() + id + QLatin1Char('/');
    return {};
}

// The floor's parts, in nanoseconds.
struct Floor_Parts {
    qint64 Read = 0, Md5 = 0, Find_Decode = 0, Write = 0, Sync = 0;
    qint64 Total() const { return Read + Md5 + Find_Decode + Write + Sync; }
};

qsizetype Find(const QByteArray& bytes, const char* what, qsizetype from) {
    const void* at =
        memmem(bytes.constData() + from, size_t(bytes.size() - from), what, std::strlen(what));
    return at ? static_cast<const char*>(at) - bytes.constData() : -1;
}

// Plain code doing the least an import must: the container read once, one MD5 of it, each
// separator found once, each item decoded and written to a file of its own, one sync.
bool Floor(const QString& container, const QString& folder, Floor_Parts& parts) {
    QElapsedTimer t;
    t.start();
    QFile f(container);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    parts.Read += t.nsecsElapsed();
    t.start();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    parts.Md5 += t.nsecsElapsed();
    if (digest.isEmpty() || !QDir().mkpath(folder)) return false;
    const std::string base = QFile::encodeName(folder).toStdString();
    const char* separator = "<db_item_seperator>";
    const qsizetype step = qsizetype(std::strlen(separator));
    const qsizetype data_end = Find(bytes, "</db_data>", 0);
    if (data_end < 0) return false;
    int n = 0;
    for (qsizetype at = Find(bytes, separator, 0); at >= 0 && at < data_end;) {
        t.start();
        const qsizetype from = at + step;
        const qsizetype next = Find(bytes, separator, from);
        const qsizetype end = next < 0 || next > data_end ? data_end : next;
        const QByteArray file =
            QByteArray::fromBase64(QByteArray::fromRawData(bytes.constData() + from, end - from));
        parts.Find_Decode += t.nsecsElapsed();
        at = end == data_end ? -1 : next;
        if (file.isEmpty()) continue;
        t.start();
        const std::string path = base + std::to_string(n++) + ".kv1";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = ::write(fd, file.constData(), size_t(file.size())) == file.size();
        if (::close(fd) != 0 || !written) return false;
        parts.Write += t.nsecsElapsed();
    }
    t.start();
    const bool synced = Module_IO::Sync_Stage(folder);
    parts.Sync += t.nsecsElapsed();
    return synced && n > 0;
}

// The most memory the process held since the last reset, and the reset.
void Reset_Peak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) (void)f.write("5");
}

struct Odd_Run {
    int Result = -1;
    bool Listed = false;  // a database was added
    double Peak_MB = 0;   // above what was resident before
};

// An import of the container with the memory it took; the database it made is removed.
Odd_Run Import_Measured(const QString& container) {
    const QStringList before = Databases();
    Reset_Peak();
    const qint64 resident = Status_Bytes("VmRSS");
    Odd_Run run;
    run.Result = Module_DB::Import_DB(container);
    run.Peak_MB = double(Status_Bytes("VmHWM") - resident) / 1e6;
    const QString made = New_Database(before);
    run.Listed = !made.isEmpty();
    if (run.Listed) (void)QDir(made).removeRecursively();
    return run;
}

bool Put(const QString& path, const QByteArray& bytes) {
    return Module_IO::Write_File_Bytes(path, bytes);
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
    const QString info_text = Module_DB::Current_DB().DB_Info_Text;
    Module_DB::Clear_DB();
    const qint64 container_size = QFileInfo(container).size();
    {
        const QStringList before = Databases();
        const bool done = Module_DB::Import_DB(container) == Module_DB::Import_Done;
        const QString first = New_Database(before);
        const int files = int(Module_DB::Patient_File_Names(first).size());
        if (!done || files != patients) {
            std::fprintf(stderr, "import: %d of %d patients imported\n", files, patients);
            return 1;
        }
        (void)QDir(first).removeRecursively();
    }

    std::vector<qint64> ours, floor, ours_cpu, floor_cpu;
    std::vector<Floor_Parts> parts(Rounds);
    QElapsedTimer t;
    for (int r = 0; r < Rounds; ++r) {
        const QString floor_folder = dir.filePath(QStringLiteral("floor_%1/").arg(r));
        qint64 cpu = Cpu_Ns();
        t.start();
        const bool floor_ok = Floor(container, floor_folder, parts[size_t(r)]);
        floor.push_back(t.nsecsElapsed());
        floor_cpu.push_back(Cpu_Ns() - cpu);
        const QStringList before = Databases();
        cpu = Cpu_Ns();
        t.start();
        const bool ours_ok = Module_DB::Import_DB(container) == Module_DB::Import_Done;
        ours.push_back(t.nsecsElapsed());
        ours_cpu.push_back(Cpu_Ns() - cpu);
        const QString imported = New_Database(before);
        if (!floor_ok || !ours_ok || imported.isEmpty()) {
            std::fprintf(stderr, "import: the files were not written\n");
            return 1;
        }
        (void)QDir(floor_folder).removeRecursively();
        (void)QDir(imported).removeRecursively();
    }
    const auto part_ms = [&parts](qint64 Floor_Parts::*part) {
        std::vector<qint64> v;
        for (const Floor_Parts& p : parts) v.push_back(p.*part);
        return double(Median(v)) / 1e6;
    };
    const double container_mb = double(container_size) / 1e6;

    // Damaged and odd containers: the same results as ever, nothing listed where the import
    // fails, never more memory than twice the container.
    QByteArray bytes;
    {
        QFile f(container);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        bytes = f.readAll();
    }
    QByteArray wrong_seal = bytes;
    const qsizetype middle = wrong_seal.indexOf("<db_item_seperator>", wrong_seal.size() / 2) + 19;
    wrong_seal[middle] = wrong_seal[middle] == 'A' ? 'B' : 'A';
    QString patient;
    {
        const QString folder = Module_DB::DB_Root() + Databases().first() + QLatin1Char('/');
        const QStringList names = Module_DB::Patient_File_Names(folder);
        if (names.isEmpty()) return 1;
        patient = Module_IO::Read_File(folder + names.first(), true, true);
    }
    QString huge = patient;
    huge.insert(huge.lastIndexOf(QStringLiteral("<end_of_file>")),
                QStringLiteral("<bench_note>") +
                    QString(int(container_size / 2), QLatin1Char('a')) +
                    QStringLiteral("</bench_note>"));
    const struct {
        const char* name;
        QByteArray bytes;
        int result;
    } odd[] = {
        {"a container cut in the middle", bytes.left(bytes.size() / 2), Module_DB::Import_No_Seal},
        {"a container whose seal fails", wrong_seal, Module_DB::Import_Bad_Seal},
        {"a container of a single huge item",
         Module_DB::DB_Export_Text(info_text, {huge}).toUtf8() + "\r\n", Module_DB::Import_Done},
        {"a container of 30,000 items of one PIN",
         Module_DB::DB_Export_Text(info_text, QStringList(30000, patient)).toUtf8() + "\r\n",
         Module_DB::Import_Done},
    };
    bool odd_ok = true;
    std::vector<QString> odd_lines;
    for (const auto& o : odd) {
        const QString path = dir.filePath(QStringLiteral("odd.qb1"));
        if (!Put(path, o.bytes)) return 1;
        const Odd_Run run = Import_Measured(path);
        const double size_mb = double(o.bytes.size()) / 1e6;
        const bool ok =
            run.Result == o.result && run.Listed == (o.result == 0) && run.Peak_MB <= 2 * size_mb;
        odd_ok &= ok;
        std::printf("import of %s (%.1f MB): result %d, %s, peak memory %.1f MB%s\n", o.name,
                    size_mb, run.Result, run.Listed ? "listed" : "nothing listed", run.Peak_MB,
                    ok ? "" : "  <- NOT AS EXPECTED");
    }
    bytes.clear();

    const Odd_Run measured = Import_Measured(container);
    const double ours_ms = double(Median(ours)) / 1e6, floor_ms = double(Median(floor)) / 1e6;
    const double ours_cpu_ms = double(Median(ours_cpu)) / 1e6;
    const double floor_cpu_ms = double(Median(floor_cpu)) / 1e6;
    std::printf("import peak memory: %.1f MB above what was resident (container %.1f MB)\n",
                measured.Peak_MB, container_mb);
    std::printf(
        "import floor parts: read %.1f ms, MD5 %.1f ms, find and decode %.1f ms, write "
        "%.1f ms, sync %.1f ms\n",
        part_ms(&Floor_Parts::Read), part_ms(&Floor_Parts::Md5), part_ms(&Floor_Parts::Find_Decode),
        part_ms(&Floor_Parts::Write), part_ms(&Floor_Parts::Sync));
    std::printf("import %d patients: %.1f ms, processor %.1f ms (container %.1f MB)\n", patients,
                ours_ms, ours_cpu_ms, container_mb);
    std::printf("import floor: %.1f ms, processor %.1f ms\n", floor_ms, floor_cpu_ms);
    std::printf("import processor ratio: %.2f\n", ours_cpu_ms / floor_cpu_ms);
    std::printf("import ratio: %.2f\n", ours_ms / floor_ms);
    return odd_ok && measured.Peak_MB <= 2 * container_mb ? 0 : 1;
}
