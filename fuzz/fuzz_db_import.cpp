// The whole-database import on arbitrary container text, sealed as an export seals it: every
// patient file it writes reads back sealed, and opens as the patient its name gives.
// The new database is announced to the web-service double on 127.0.0.1. The rules it follows
// on bytes are checked against the same rules on the text.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "fuzz_support.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "web_service_account.h"
#include "web_service_double.h"

namespace {

// The seal rule as it reads on a text, the reference for the reading on bytes.
bool Seal_Of_Text(const QString& text, bool* empty) {
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QString stored = Module_IO::Get_Tag_Value(plain, QStringLiteral("hash"), QString());
    *empty = stored.isEmpty();
    return !stored.isEmpty() &&
           Module_Hash::Hash_Text(Module_IO::Remove_Tag(plain, QStringLiteral("hash")),
                                  QString()) == stored;
}

// The rules the import follows on bytes give what they give on the text.
void Check_Byte_Rules(const QByteArray& raw, const QString& text) {
    QByteArray bytes = raw;
    Module_IO::To_Text_Bytes(bytes);
    Fuzz_Check(bytes == Module_IO::To_File_Bytes(Module_IO::From_File_Bytes(raw)));
    const QByteArray utf8 = Module_IO::To_File_Bytes(text);
    bool empty = false, empty_bytes = false;
    Fuzz_Check(Seal_Of_Text(text, &empty) == Module_Fun::Verify_Seal_Bytes(utf8, {}, &empty_bytes));
    Fuzz_Check(empty == empty_bytes);
    Fuzz_Check(Module_IO::To_File_Bytes(Module_Fun::Seal_Hash(text)) ==
               Module_Fun::Seal_Hash_Bytes(utf8));
    for (const char* name : {"db_in", "user_name", "hash"})
        for (const char* value : {"", "7", "a longer value than most"})
            Fuzz_Check(Module_IO::To_File_Bytes(Module_IO::Set_Tag_Value(
                           text, QString::fromLatin1(name), QString::fromLatin1(value), false)) ==
                       Module_IO::Set_Tag_Value_Bytes(utf8, name, value));
    Fuzz_Check(Module_IO::To_File_Bytes(Module_Base64::Base64_Decode(text)) ==
               Module_Base64::Base64_Decode_To_Bytes(utf8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Web_Service_Double service;
    QDir(Fuzz_Data_Root()).removeRecursively();
    const QString root = Fuzz_Data_Root({"DB", "users/0", "db_recover", "server", "files"});
    Reset_State();
    State().Data_Root = root;
    State().User.PIN = QStringLiteral("0");
    State().Plain_Message = [](const QString&) {};
    Use_Service_Account(service);
    // What the service keeps of earlier runs is dropped, so a long run stays small.
    service.Clear_Requests();
    service.Edit([](Web_Service_Double::Service_State& s) {
        s.Databases.clear();
        s.Users.clear();
    });
    Module_DB::DB_State().Show_MSG = [](const QString&, const QString&, int, int) { return 1; };

    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text = QString::fromUtf8(raw);
    Check_Byte_Rules(raw, text);
    // Mostly a sealed export, so the reading goes past the head and the seal.
    if (size % 5 != 0)
        text = Module_Fun::Seal_Hash(
            QStringLiteral(
                "<file_type>vostrika_db_export</file_type><file_version>1</file_version>") +
            text);
    const QString path = root + QStringLiteral("import.kv1");
    if (!Module_IO::Write_File(path, text, false)) return 0;
    const int result = Module_DB::Import_DB(path);
    Fuzz_Check(result >= Module_DB::Import_Done && result <= Module_DB::Import_Write_Error);

    const QDir db_root(Module_DB::DB_Root());
    for (const QString& id : db_root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(db_root.filePath(id));
        for (const QString& name : folder.entryList({QStringLiteral("*.kv1")}, QDir::Files)) {
            const QString file = folder.filePath(name);
            QString written = Module_IO::Read_File(file, true, true);
            // A removed profile is sealed behind its removal mark.
            const QString mark = QStringLiteral("</removed_profile_info>");
            const bool removed = written.startsWith(QLatin1String("removed"));
            if (removed && written.contains(mark))
                written = written.mid(written.indexOf(mark) + mark.size());
            Fuzz_Check(Module_Fun::Verify_Seal(written, QString()));
            if (name == QLatin1String("info.kv1")) continue;
            // What the import writes, opening takes as the patient its name gives.
            const int slot = Module_Profile::Add_Patient_Slot();
            Fuzz_Check(Module_DB::Read_Patient_File(QString::number(slot), file, id) == 0);
            if (!removed)
                Fuzz_Check(Module_Profile::Patient(slot)->Patient_PIN.Get().trimmed() ==
                           name.chopped(4));
        }
    }
    return 0;
}
