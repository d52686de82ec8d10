// One desk of a practice, as a program of its own, for the tests that run several at once on
// one data root (prepared by the test). Arguments: the data root (with a trailing "/") and
// what to do:
//   add <desk> <count> <start> <step>
//                       adds that many patients, each with a visit, saving each: the n-th
//                       at <start> + n * <step> milliseconds since the epoch, so that the
//                       desks take their numbers at the same moments; prints "pin <PIN>"
//                       and "in <IN>" for every number it took; exits 0, or 4 at the first
//                       failure
//   hold                takes the lock of IN.KV1 as New_IN does, prints "held" and waits
//                       until killed
#include <fcntl.h>
#include <sys/file.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "core/app_state.h"
#include "core/module_in.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int Add(const QString& desk, int count, qint64 start, qint64 step) {
    for (int i = 0; i < count; ++i) {
        const qint64 wait = start + i * step - QDateTime::currentMSecsSinceEpoch();
        if (wait > 0) QThread::msleep(quint64(wait));
        const QString pin = Module_Fun::New_IN(QStringLiteral("new patient"));
        if (pin.isEmpty()) {
            Say(QStringLiteral("failed ") + Module_Fun::Last_New_IN_Error());
            return 4;
        }
        Say(QStringLiteral("pin ") + pin);
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = pin;
        r.Patient_ID_First_Name = desk;
        r.Patient_ID_Sur_Name = QString::number(i);
        const QString visit = Module_Fun::New_IN(QStringLiteral("new visit for patient ") + pin);
        if (visit.isEmpty()) return 4;
        Say(QStringLiteral("in ") + visit);
        r.Set_Visit_IN(r.Add_Visit(), visit);
        if (Module_DB::Write_Patient_File(pin, true, QStringLiteral("id_change")) !=
            Module_DB::Save_Result::Stored)
            return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    Patient_Fixture::Prepare(QString::fromLocal8Bit(argv[1]), QStringLiteral("local"), false);
    const QByteArray what = argv[2];
    if (what == "add" && argc >= 7)
        return Add(QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(),
                   QByteArray(argv[5]).toLongLong(), QByteArray(argv[6]).toLongLong());
    if (what == "hold") {
        const QByteArray lock =
            QFile::encodeName(State().Data_Root + QStringLiteral("IN.KV1.lock"));
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 3;
        Say(QStringLiteral("held"));
        for (;;) QThread::sleep(1);
    }
    return 2;
}
