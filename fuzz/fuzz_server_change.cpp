// The server-change file on arbitrary text, the patient files it names arbitrary too (the
// input's parts after "@@@@" become DB/5502/7.kv1 and 8.kv1): every line is applied without
// a crash, the file is gone afterwards (an empty one is left for the agent), the table never holds
// a patient twice, and applying the same file again leaves the table as the first time made it.
#include <QFile>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "fuzz_support.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"

namespace {

// The input cut at every "@@@@".
QList<QByteArray> Split_Parts(const QByteArray& input) {
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (qsizetype at = input.indexOf("@@@@"); at >= 0; at = input.indexOf("@@@@", from)) {
        parts << input.mid(from, at - from);
        from = at + 4;
    }
    parts << input.mid(from);
    return parts;
}

// The PINs of the table, trimmed as it looks them up; traps on a PIN held twice.
QStringList Table_PINs() {
    QStringList pins;
    QSet<QString> seen;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
        const Class_Patient_Info* r = Module_Profile::Patient(i);
        const QString pin = r ? r->Patient_PIN.Get().trimmed() : QString();
        if (!pin.isEmpty() && seen.contains(pin)) __builtin_trap();
        seen.insert(pin);
        pins << pin;
    }
    return pins;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& root = Fuzz_Fresh_Root({"DB/5502", "server"});
    Reset_State();
    State().Data_Root = root;
    State().User.PIN = QStringLiteral("5501");
    State().Plain_Message = [](const QString&) {};
    Current_Database& db = Module_DB::Current_DB();
    db.DB_Pin = QStringLiteral("5502");
    db.DB_Type = (size % 2 == 0) ? QStringLiteral("cloud") : QStringLiteral("related");
    db.DB_Folder = root + QStringLiteral("DB/5502/");

    const QList<QByteArray> joined =
        Split_Parts(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray changes = joined.value(0);
    if (joined.size() > 1) Fuzz_Put(db.DB_Folder + QStringLiteral("7.kv1"), joined[1]);
    if (joined.size() > 2) Fuzz_Put(db.DB_Folder + QStringLiteral("8.kv1"), joined[2]);

    const QString file = root + QStringLiteral("server/server_change.kv1");
    Fuzz_Put(file, changes);
    if (!Module_DB::Apply_Server_Change_File()) __builtin_trap();
    if (QFile::exists(file) != changes.isEmpty()) __builtin_trap();
    const QStringList first = Table_PINs();
    Fuzz_Put(file, changes);
    if (!Module_DB::Apply_Server_Change_File()) __builtin_trap();
    if (Table_PINs() != first) __builtin_trap();
    return 0;
}
