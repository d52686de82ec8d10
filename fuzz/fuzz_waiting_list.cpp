// The waiting-room list on arbitrary text, both as server/waiting.kv1 holds it (Base64) and
// as a decoded list: parsed without a crash; the records made for new persons, written as
// patient files, read back at the next opening, and a second pass over the same list makes
// none: each entry makes its patient once.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "fuzz_support.h"
#include "main_window/module_waiting.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {

// Records made for the list's new persons (at most a few per input); how many were made.
int Create_All(const Module_Waiting::Waiting_List& list) {
    int made = 0, tried = 0;
    for (const Module_Waiting::Waiting_Entry& e : list.Entries) {
        if (e.kind != QLatin1String("n") || ++tried > 4) continue;
        if (Module_Waiting::Create_Waiting_Patient(e).Created) ++made;
    }
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& root = Fuzz_Fresh_Root({"DB/5502", "server", "db_recover", "files"});
    Reset_State();
    State().Data_Root = root;
    State().User.PIN = QStringLiteral("0");
    State().Plain_Message = [](const QString&) {};
    Fuzz_Put(root + QStringLiteral("DB/5502/info.kv1"),
             Module_Fun::Seal_Hash(QStringLiteral("<file_type>vostrika_db_info</file_type>"
                                                  "<file_version>1</file_version><name>Main</name>"
                                                  "<type>local</type><pin>5502</pin>"))
                 .toUtf8());
    if (Module_DB::Open_DB(QStringLiteral("5502"), true, false) != Module_DB::DB_Opened)
        __builtin_trap();

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Fuzz_Put(root + QStringLiteral("server/waiting.kv1"), input);
    const QString from_file = Module_Waiting::Read_Waiting_File();
    const QString text = from_file.isEmpty() ? QString::fromUtf8(input) : from_file;
    const Module_Waiting::Waiting_List list = Module_Waiting::Parse_Waiting_List(text);
    for (const Module_Waiting::Waiting_Entry& e : list.Entries) {
        if (e.kind != QLatin1String("n") && e.kind != QLatin1String("p")) __builtin_trap();
        (void)Module_Waiting::Waiting_Time_Text(e);
    }
    const int made = Create_All(list);
    if (made > Module_Profile::Patient_Count()) __builtin_trap();

    // The records as their files give them back.
    if (Module_DB::Open_DB(QStringLiteral("5502"), true, false) != Module_DB::DB_Opened)
        __builtin_trap();
    const int count = Module_Profile::Patient_Count();
    if (count != made) __builtin_trap();
    if (Create_All(Module_Waiting::Parse_Waiting_List(text)) != 0) __builtin_trap();
    if (Module_Profile::Patient_Count() != count) __builtin_trap();
    return 0;
}
