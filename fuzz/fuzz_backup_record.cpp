// The record of the backups in files/upload/ read from any text: what survives is written
// and read again as the same record, and written again as the same text; only container
// names, plain ids and real days are taken.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sync_cloud/module_backup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Module_Backup;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Backup_Record record = Parse_Backup_Record(text);
    for (const QString& name : record.Taken) {
        Fuzz_Check(name.startsWith(QLatin1String("db_")) && name.endsWith(QLatin1String(".kv1")));
        Fuzz_Check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('*')));
        Fuzz_Check(record.Taken.count(name) == 1);
    }
    for (const auto& [id, day] : record.Load_Days) {
        Fuzz_Check(!id.isEmpty() && id != QLatin1String("..") && !id.contains(QLatin1Char('/')));
        Fuzz_Check(!id.contains(QLatin1Char('#')) && !id.contains(QLatin1Char(';')));
        Fuzz_Check(day.size() == 10);
    }
    const QString written = Backup_Record_Text(record);
    const Backup_Record again = Parse_Backup_Record(written);
    Fuzz_Check(again == record);
    Fuzz_Check(Backup_Record_Text(again) == written);
    return 0;
}
