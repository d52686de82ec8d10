// Open_DB on generated databases of 10,000 and 50,000 patients, against its floor: reading
// the same patient files and one MD5 of each. Also the memory a loaded patient takes
// against its file's size on disk, and, at the larger size, the same opening over a folder
// where some of the files are damaged, empty or huge. The patient table takes at most
// 30,001 patients: the larger folder opens with that many and counts the others.
#include <malloc.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench_measure.h"
#include "core/app_state.h"
#include "patient_db/demo_data.h"
#include "patient_db/lasting_text.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {

constexpr int Rounds = 5;
constexpr qsizetype Huge_Bytes = 16 << 20;

// Heap bytes in use.
qint64 Heap_Bytes() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

struct Memory {
    double File_Bytes = 0, Resident_Per_Patient = 0, Heap_Per_Patient = 0;
    qint64 Lasting_Bytes = 0;
};

// The first opening after the generator's table is gone shows what the table takes, with
// every text kept for the run (some of which the generator's table put there).
Memory Measure_Memory(const QString& folder, const QString& db_id) {
    Memory out;
    const QStringList names = Module_DB::Patient_File_Names(folder);
    qint64 disk = 0;
    for (const QString& name : names) disk += QFileInfo(folder + name).size();
    out.File_Bytes = double(disk) / double(names.size());
    Module_DB::Clear_DB();
    malloc_trim(0);
    const qint64 kept_before = Lasting_Texts::Of_The_Run().Bytes();
    const qint64 rss_before = Status_Bytes("VmRSS") - kept_before,
                 heap_before = Heap_Bytes() - kept_before;
    if (Module_DB::Open_DB(db_id, true, false) != Module_DB::DB_Opened ||
        Module_Profile::Patient_Count() != names.size())
        std::fprintf(stderr, "open_db: the database did not open whole\n");
    malloc_trim(0);
    const int patients = Module_Profile::Patient_Count();
    out.Resident_Per_Patient = double(Status_Bytes("VmRSS") - rss_before) / patients;
    out.Heap_Per_Patient = double(Heap_Bytes() - heap_before) / patients;
    out.Lasting_Bytes = Lasting_Texts::Of_The_Run().Bytes();
    return out;
}

struct Times {
    double Open_Ms = 0, Floor_Ms = 0;
    // Processor time of the process, which a busy shared machine disturbs less.
    double Open_Cpu_Ms = 0, Floor_Cpu_Ms = 0;
};

// Median of the rounds, the floor and the opening taking turns.
Times Measure_Time(const QString& folder, const QString& db_id, int rounds) {
    std::vector<qint64> ours, floor, ours_cpu, floor_cpu;
    QElapsedTimer t;
    volatile char sink = 0;
    for (int r = 0; r < rounds; ++r) {
        qint64 cpu = Cpu_Ns();
        t.start();
        for (const QString& name : Module_DB::Patient_File_Names(folder)) {
            QFile f(folder + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            sink = sink + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5)[0];
        }
        floor.push_back(t.nsecsElapsed());
        floor_cpu.push_back(Cpu_Ns() - cpu);

        cpu = Cpu_Ns();
        t.start();
        (void)Module_DB::Open_DB(db_id, true, false);
        ours.push_back(t.nsecsElapsed());
        ours_cpu.push_back(Cpu_Ns() - cpu);
    }
    (void)sink;
    return {double(Median(ours)) / 1e6, double(Median(floor)) / 1e6, double(Median(ours_cpu)) / 1e6,
            double(Median(floor_cpu)) / 1e6};
}

bool Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Damages one file in every 100 of those the table takes (cut short, a byte changed,
// emptied, replaced by random bytes) and makes three of them huge: a patient with a note
// of many megabytes, a file of item elements that are never closed, random bytes. Returns
// what it did, for the report.
QString Damage(const QString& folder) {
    const QStringList names = Module_DB::Patient_File_Names(folder);
    QRandomGenerator random(48);
    int cut = 0, changed = 0, emptied = 0, garbage = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = folder + names[i];
        switch (i % 400) {
            case 7: {
                const QByteArray bytes = Get(path);
                (void)Put(path, bytes.left(qsizetype(random.bounded(int(bytes.size())))));
                ++cut;
                break;
            }
            case 107: {
                QByteArray bytes = Get(path);
                const qsizetype at = bytes.indexOf("<first_name>");
                if (at >= 0) bytes[at + 12] = bytes[at + 12] == 'A' ? 'B' : 'A';
                (void)Put(path, bytes);
                ++changed;
                break;
            }
            case 207:
                (void)Put(path, QByteArray());
                ++emptied;
                break;
            case 307: {
                QByteArray bytes(Get(path).size(), Qt::Uninitialized);
                for (char& c : bytes) c = char(random.bounded(256));
                (void)Put(path, bytes);
                ++garbage;
                break;
            }
            default:
                break;
        }
    }
    // A note of many megabytes of stored text.
    {
        QByteArray bytes = Get(folder + names[11]);
        QByteArray note;
        note.reserve(Huge_Bytes);
        while (note.size() < Huge_Bytes) note += "TG9uZyBub3RlIHRleHQgb2YgYSBwYXRpZW50IA==";
        bytes.replace("</contents>", "<note>" + note + "</note></contents>");
        (void)Put(folder + names[11], bytes);
    }
    // Items listed once, each field opened and never closed.
    {
        QByteArray bytes = "<file_type>patient_info</file_type><visit_in>";
        for (int v = 0; v < 301; ++v) bytes += QByteArray::number(v) + ';';
        bytes += "</visit_in>";
        for (int k = 0; bytes.size() < Huge_Bytes; ++k)
            bytes += "<visit_date_" + QByteArray::number(k % 301) + "><visit_note_" +
                     QByteArray::number(k) + ">x";
        (void)Put(folder + names[21], bytes);
    }
    {
        QByteArray bytes(Huge_Bytes, Qt::Uninitialized);
        for (char& c : bytes) c = char(random.bounded(256));
        (void)Put(folder + names[31], bytes);
    }
    return QStringLiteral(
               "%1 cut short, %2 with a changed byte, %3 empty, %4 random, "
               "3 of 16 MB")
        .arg(cut)
        .arg(changed)
        .arg(emptied)
        .arg(garbage);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Generated files live in memory when the machine offers it, so the disk does not
    // decide the figures.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Other sizes may be given on the command line (for profiling).
    std::vector<int> sizes = {10000, 50000};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, QByteArray(argv[i]).toInt()));
    double worst = 0;
    for (const int patients : sizes) {
        QTemporaryDir dir(base + QStringLiteral("/vostrika_bench_XXXXXX"));
        if (!dir.isValid()) return 1;
        Reset_State();
        // The seal messages a damaged file raises are counted, not shown.
        int messages = 0;
        State().Plain_Message = [&messages](const QString&) { ++messages; };
        Demo_Data::Options options;
        options.Root = dir.path();
        options.Patients = patients;
        options.Today = QDate(2026, 3, 14);
        const Demo_Data::Result r = Demo_Data::Build(options);
        if (!r.Ok) {
            std::fprintf(stderr, "open_db: %s\n", qPrintable(r.Error));
            return 1;
        }
        const QString folder = Module_DB::Current_DB().DB_Folder;
        const Memory m = Measure_Memory(folder, r.DB_ID);
        const int loaded = Module_Profile::Patient_Count();
        const Times t = Measure_Time(folder, r.DB_ID, Rounds);
        const double ratio = t.Open_Ms / t.Floor_Ms;
        worst = std::max(worst, ratio);
        std::printf(
            "open_db %d patients (%d loaded, %d left out): %.1f ms, floor (read + MD5 of each "
            "file) %.1f ms, ratio %.2f (processor time %.2f)\n",
            patients, loaded, Module_DB::Patients_Left_Out(), t.Open_Ms, t.Floor_Ms, ratio,
            t.Open_Cpu_Ms / t.Floor_Cpu_Ms);
        std::printf(
            "open_db %d patients: resident %.0f bytes per patient (%.2f of its file), heap %.0f "
            "bytes (%.2f), file on disk %.0f bytes, texts kept for the run %.0f KB in all: memory "
            "ratio %.2f\n",
            patients, m.Resident_Per_Patient, m.Resident_Per_Patient / m.File_Bytes,
            m.Heap_Per_Patient, m.Heap_Per_Patient / m.File_Bytes, m.File_Bytes,
            double(m.Lasting_Bytes) / 1024,
            std::max(m.Resident_Per_Patient, m.Heap_Per_Patient) / m.File_Bytes);
        if (patients >= 50000) {
            const QString damage = Damage(folder);
            messages = 0;
            (void)Module_DB::Open_DB(r.DB_ID, true, false);
            const int per_open = messages;
            const Times bad = Measure_Time(folder, r.DB_ID, 3);
            const double bad_ratio = bad.Open_Ms / bad.Floor_Ms;
            worst = std::max(worst, bad_ratio);
            std::printf(
                "open_db %d patients with bad files (%s): %d loaded, %d seal messages, "
                "%.1f ms, floor %.1f ms, ratio %.2f (processor time %.2f)\n",
                patients, qPrintable(damage), Module_Profile::Patient_Count(), per_open,
                bad.Open_Ms, bad.Floor_Ms, bad_ratio, bad.Open_Cpu_Ms / bad.Floor_Cpu_Ms);
        }
        Module_DB::Clear_DB();
    }
    std::printf("open_db ratio: %.2f\n", worst);
    return 0;
}
