// The account-recovery listing on arbitrary text, and the items and patient files it brings
// (the input's parts after "\x01": one text per listed item, then patient files): parsed and
// planned without a crash; every planned path stays inside the data root and is planned
// once; written, each file reads back as planned, the resealed ones pass their seal, and
// every recovered patient file opens under the PIN it is named by.
#include <QFile>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "fuzz_support.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "sync_cloud/module_account_recover.h"

namespace {

namespace AR = Module_Account_Recover;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& root = Fuzz_Fresh_Root({});
    Reset_State();
    State().Data_Root = root;

    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar(1));
    AR::Recovered_Data recovered;
    qsizetype next = 1;
    for (const AR::Listed_Item& item : AR::Parse_Listing(parts.value(0))) {
        if (item.Id.contains(QLatin1Char('#'))) __builtin_trap();  // an item never spans two
        recovered.Items.append({item.Id, item.Kind, parts.value(next++)});
    }
    for (int k = 0; k < 8 && next < parts.size(); ++k) recovered.Patients << parts[next++];
    recovered.IN_Text = parts.value(next);

    const QList<AR::Planned_File> files = AR::Plan_Files(recovered);
    QSet<QString> paths;
    for (const AR::Planned_File& f : files) {
        if (paths.contains(f.Path)) __builtin_trap();
        paths.insert(f.Path);
        const QStringList segments = f.Path.split(QLatin1Char('/'));
        for (const QString& s : segments)
            if (!AR::Is_Safe_Name(s)) __builtin_trap();
    }
    if (!AR::Write_Files(files).isEmpty()) return 0;  // a path the file system refuses
    State().User.PIN = QStringLiteral("0");           // any database's file is read
    State().Plain_Message = [](const QString&) {};
    for (const AR::Planned_File& f : files) {
        QFile in(root + f.Path);
        if (!in.open(QIODevice::ReadOnly)) __builtin_trap();
        if (in.readAll() != Module_IO::To_File_Bytes(f.Text + QStringLiteral("\r\n")))
            __builtin_trap();
        const bool resealed =
            !f.Path.startsWith(QLatin1String("users/")) && f.Path != QLatin1String("IN.KV1");
        // (A text that came with a second, stray seal element keeps it: resealing takes off
        // only copies of the first.)
        if (resealed && f.Text.count(QLatin1String("<hash>")) == 1 &&
            !Module_Fun::Verify_Seal(f.Text, QString()))
            __builtin_trap();
        // A patient file, DB/<db>/<PIN>.kv1: opened, it is that patient.
        const QStringList parts = f.Path.split(QLatin1Char('/'));
        if (parts.size() != 3 || parts[0] != QLatin1String("DB") ||
            parts[2] == QLatin1String("info.kv1"))
            continue;
        const int slot = Module_Profile::Add_Patient_Slot();
        const int read =
            Module_DB::Read_Patient_File(QString::number(slot), root + f.Path, parts[1]);
        if (read == Module_DB::Read_Wrong_PIN) __builtin_trap();
        const Class_Patient_Info& r = *Module_Profile::Patient(slot);
        if (read == 0 && !r.Patient_FN.isEmpty() &&
            r.Patient_PIN.Get().trimmed() != parts[2].chopped(4))
            __builtin_trap();
    }
    return 0;
}
