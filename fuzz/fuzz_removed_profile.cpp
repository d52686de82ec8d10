// A removed profile on arbitrary text: the mark taken off without a crash; what comes out
// is no longer removed, sealed, whole, and loads without a seal message; marked again and
// taken off again, it comes out the same.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "fuzz_support.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "sync_cloud/module_recover_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset_State();
    State().Data_Root = Fuzz_Data_Root();
    State().User.PIN = QStringLiteral("0");
    int messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Current_Database& db = Module_DB::Current_DB();
    db.DB_Pin = QStringLiteral("5502");
    db.DB_Type = QStringLiteral("local");
    db.DB_Folder = Fuzz_Data_Root() + QStringLiteral("DB/5502/");

    // As the window reads the file: CRs and the final line break gone.
    const QString marked = Module_IO::From_File_Bytes(Module_DB::Normalized_Bytes(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    const QString text = Module_Recover_Profile::Unmarked_Text(marked);
    if (text.isEmpty()) return 0;
    if (text.startsWith(QLatin1String("removed")) || !Module_Fun::Verify_Seal(text, QString()) ||
        !Module_DB::Has_End_Mark(text) || text.contains(QLatin1String("<removed_profile_info>")))
        __builtin_trap();
    if (!Module_Recover_Profile::Unmarked_Text(text).isEmpty()) __builtin_trap();
    if (Module_Recover_Profile::Unmarked_Text(Module_DB::Removed_Profile_Record() + text) != text)
        __builtin_trap();

    // The patient reader takes the seal as the one written.
    const int slot = Module_Profile::Add_Patient_Slot();
    const int result =
        Module_DB::Read_Patient_Text(slot, Fuzz_Data_Root() + QStringLiteral("x.kv1"), QString(), text);
    if (result == 0 && messages != 0) __builtin_trap();
    return 0;
}
