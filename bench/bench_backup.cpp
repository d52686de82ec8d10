// The whole-database container of a generated database of 30,000 patients (the one routine
// behind the backup and the exports), against its floor: reading the same patient files and
// writing a file of the container's size with the work no container can skip (each file in
// Base64, one MD5 over everything written, the file made whole before it takes the name).
// Also the memory the container takes while it is written, above what the process held
// before.
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_demo.h"
#include "bench_measure.h"
#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {

constexpr int Patients = 30000;
constexpr int Rounds = 5;

// The peak resident size starts again from the current one.
void Reset_Peak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

qint64 Heap_Bytes() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Heap and resident peaks above the start, sampled while something runs.
class Peaks {
  public:
    Peaks() {
        malloc_trim(0);
        Reset_Peak();
        Resident_Start = Status_Bytes("VmRSS");
        Heap_Start = Heap_Max = Heap_Bytes();
    }
    void Sample() { Heap_Max = std::max(Heap_Max, Heap_Bytes()); }
    double Heap_MB() const { return double(Heap_Max - Heap_Start) / 1e6; }
    double Resident_MB() const { return double(Status_Bytes("VmHWM") - Resident_Start) / 1e6; }

  private:
    qint64 Resident_Start = 0, Heap_Start = 0, Heap_Max = 0;
};

// The floor: every file read, its bytes (as read, the final line end off) and one space in
// Base64 after a separator, one MD5 over all that is written, written in large pieces to a
// temporary file that is synced and renamed at the end.
qint64 Floor(const QStringList& paths, const QString& out, Peaks* peaks) {
    const QString temp = out + QStringLiteral(".tmp");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray buffer;
    qint64 size = 0;
    const auto put = [&](QByteArrayView bytes) {
        md5.addData(bytes);
        size += bytes.size();
        buffer += bytes;
        if (buffer.size() >= (1 << 20)) {
            f.write(buffer);
            buffer.clear();
        }
    };
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (peaks && i % 256 == 0) peaks->Sample();
        QFile in(paths[i]);
        QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        if (bytes.endsWith("\r\n")) bytes.chop(2);
        put("<db_item_seperator>");
        if (bytes.isEmpty()) continue;
        bytes.append(' ');
        put(bytes.toBase64());
    }
    if (peaks) peaks->Sample();
    buffer += md5.result().toHex();
    f.write(buffer);
    f.flush();
    (void)::fsync(f.handle());
    f.close();
    QFile::remove(out);
    (void)QFile::rename(temp, out);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const int patients = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : Patients;
    QTemporaryDir dir(base + QStringLiteral("/vostrika_bench_XXXXXX"));
    Reset_State();
    if (!Build_Demo_Practice(dir, patients, QDate(2026, 3, 14), "backup")) return 1;
    if (Module_Profile::Patient_Count() != patients) {
        std::fprintf(stderr, "backup: the demo has %d patients\n", Module_Profile::Patient_Count());
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < patients; ++i) paths << Module_Profile::Patient(i)->Patient_FN;
    const QString ours_path = dir.filePath(QStringLiteral("container.kv1"));
    const QString floor_path = dir.filePath(QStringLiteral("floor.kv1"));

    // Timed rounds without looking at the heap (that walk costs more than a patient), then
    // one round of each that samples it.
    std::vector<qint64> ours, floor;
    qint64 floor_size = 0;
    QElapsedTimer t;
    const auto write_ours = [&ours_path](Peaks* peaks) {
        const Module_DB::Container_Outcome out =
            Module_DB::Write_Open_DB_Container(ours_path, [peaks](int slot, int) {
                if (peaks && slot % 256 == 0) peaks->Sample();
            });
        if (peaks) peaks->Sample();
        return out.Written && out.Not_Whole_Text().isEmpty();
    };
    for (int r = 0; r < Rounds; ++r) {
        t.start();
        floor_size = Floor(paths, floor_path, nullptr);
        floor.push_back(t.nsecsElapsed());
        t.start();
        const bool whole = write_ours(nullptr);
        ours.push_back(t.nsecsElapsed());
        if (!whole) {
            std::fprintf(stderr, "backup: the container was not written whole\n");
            return 1;
        }
    }
    Peaks floor_peaks;
    (void)Floor(paths, floor_path, &floor_peaks);
    Peaks ours_peaks;
    (void)write_ours(&ours_peaks);
    const double ours_heap = ours_peaks.Heap_MB(), ours_resident = ours_peaks.Resident_MB();
    const double floor_heap = floor_peaks.Heap_MB(), floor_resident = floor_peaks.Resident_MB();
    const double ours_ms = double(Median(ours)) / 1e6, floor_ms = double(Median(floor)) / 1e6;
    std::printf("backup %d patients: container %.1f MB, floor's file %.1f MB\n", patients,
                double(QFileInfo(ours_path).size()) / 1e6, double(floor_size) / 1e6);
    std::printf(
        "backup %d patients: %.1f ms, peak heap %.1f MB, peak resident %.1f MB above "
        "the start\n",
        patients, ours_ms, ours_heap, ours_resident);
    std::printf("backup floor: %.1f ms, peak heap %.1f MB, peak resident %.1f MB\n", floor_ms,
                floor_heap, floor_resident);
    std::printf("backup ratio: %.2f\n", ours_ms / floor_ms);
    return 0;
}
