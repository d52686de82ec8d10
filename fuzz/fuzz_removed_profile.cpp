// A removed profile on arbitrary text: the mark taken off without a crash; what comes out
// is no longer removed, sealed, whole, and loads without a seal message; marked again and
// taken off again, it comes out the same. Recovered in a database folder, under the PIN it
// holds (or another), what is recovered opens under the PIN its file is named by.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "fuzz_support.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "sync_cloud/module_recover_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Fuzz_Fresh_Root({"DB/5502", "server", "files"});
    Reset_State();
    State().Data_Root = root;
    State().User.PIN = QStringLiteral("0");
    int messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Current_Database& db = Module_DB::Current_DB();
    db.DB_Pin = QStringLiteral("5502");
    db.DB_Type = QStringLiteral("local");
    db.DB_Folder = root + QStringLiteral("DB/5502/");

    // As the window reads the file: CRs and the final line break gone.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString marked = Module_IO::From_File_Bytes(Module_DB::Normalized_Bytes(bytes));
    const QString text = Module_Recover_Profile::Unmarked_Text(marked);
    if (!text.isEmpty()) {
        if (text.startsWith(QLatin1String("removed")) ||
            !Module_Fun::Verify_Seal(text, QString()) || !Module_DB::Has_End_Mark(text) ||
            text.contains(QLatin1String("<removed_profile_info>")))
            __builtin_trap();
        if (!Module_Recover_Profile::Unmarked_Text(text).isEmpty()) __builtin_trap();
        if (Module_Recover_Profile::Unmarked_Text(Module_DB::Removed_Profile_Record() + text) !=
            text)
            __builtin_trap();

        // The patient reader takes the seal as the one written.
        const int slot = Module_Profile::Add_Patient_Slot();
        const int result =
            Module_DB::Read_Patient_Text(slot, root + QStringLiteral("x.kv1"), QString(), text);
        if (result == 0 && messages != 0) __builtin_trap();
    }

    // The recovery of the file in the folder of database 5502 (local), named by the PIN its
    // text holds where that is a number, else by another.
    Fuzz_Put(root + QStringLiteral("DB/5502/info.kv1"),
             "<file_type>vostrika_db_info</file_type><file_version>1</file_version><name>Main"
             "</name><type>local</type><pin>5502</pin>\r\n");
    const QString held = Module_DB::Patient_File_PIN(text);
    const QString pin = Module_Fun::Is_Digits(held) ? held : QStringLiteral("5503");
    const QString path = db.DB_Folder + pin + QStringLiteral(".kv1");
    Fuzz_Put(path, bytes);
    if (Module_Recover_Profile::Recover_Profile(0, path) !=
        Module_Recover_Profile::Recover_Result::Recovered)
        return 0;
    const int slot = Module_Profile::Add_Patient_Slot();
    const int result = Module_DB::Read_Patient_File(QString::number(slot), path, QString());
    if (result == Module_DB::Read_Wrong_PIN) __builtin_trap();
    const Class_Patient_Info& r = *Module_Profile::Patient(slot);
    if (result == 0 && (r.Patient_FN != path || r.Patient_PIN.Get().trimmed() != pin))
        __builtin_trap();
    return 0;
}
