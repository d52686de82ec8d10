// The patient-file reader on arbitrary file text; a file it loads must save and load again.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {
const QString& Root() {
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.path() + QStringLiteral("/");
        for (const char* f : {"DB/5502", "db_recover", "server", "files"})
            QDir().mkpath(r + QString::fromLatin1(f));
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Root();
    Reset_State();
    State().Data_Root = root;
    State().User.PIN = (size % 3 == 0) ? QStringLiteral("0") : QStringLiteral("5501");
    int messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Current_Database& db = Module_DB::Current_DB();
    db.DB_Pin = QStringLiteral("5502");
    db.DB_Type = QStringLiteral("local");
    db.DB_Folder = root + QStringLiteral("DB/5502/");
    QFile::remove(root + QStringLiteral("IN.KV1"));
    QDir(root + QStringLiteral("db_recover")).removeRecursively();
    QDir().mkpath(root + QStringLiteral("db_recover"));

    const QString path = root + QStringLiteral("DB/5502/input.kv1");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const int slot = Module_Profile::Add_Patient_Slot();
    const int result = Module_DB::Read_Patient_File(QString::number(slot), path, QString());
    if (result < 0 || result > Module_DB::Read_Wrong_PIN) __builtin_trap();
    // The reader takes the PIN by the rule every reader follows: it refuses a file only
    // where the rule does, and a file it loads stands for the rule's PIN.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (result == Module_DB::Read_Wrong_PIN && Module_DB::Fits_Its_Name(path, bytes))
        __builtin_trap();
    if (result != 0) return 0;

    Class_Patient_Info& r = *Module_Profile::Patient(slot);
    const QString pin = r.Patient_PIN.Get().trimmed();
    if (!r.Patient_FN.isEmpty() && pin != Module_DB::Patient_File_PIN_Of_Bytes(bytes))
        __builtin_trap();
    if (Module_DB::Write_Patient_File(pin, true, QStringLiteral("fuzz")) !=
        Module_DB::Save_Result::Stored)
        return 0;
    const QString saved =
        Module_IO::Read_File(db.DB_Folder + pin + QStringLiteral(".kv1"), false, false);
    if (!saved.endsWith(QLatin1String("</hash>\r\n")) || saved.count(QLatin1Char('\n')) != 1)
        __builtin_trap();
    if (!Module_Fun::Verify_Seal(saved.trimmed(), QString())) __builtin_trap();
    messages = 0;
    const int again = Module_Profile::Add_Patient_Slot();
    if (Module_DB::Read_Patient_File(QString::number(again),
                                     db.DB_Folder + pin + QStringLiteral(".kv1"), QString()) != 0 ||
        messages != 0)
        __builtin_trap();
    const Class_Patient_Info& back = *Module_Profile::Patient(again);
    // Tags and health conditions are rebuilt whole; list INs keep the file's rule that an
    // empty first IN is not written, so their counts are not compared.
    if (back.Get_Tag_Count() != r.Get_Tag_Count() ||
        back.Get_Health_Count() != r.Get_Health_Count())
        __builtin_trap();
    return 0;
}
