// The list of uploads that wait for a connection, read from any text: only the paths of
// profiles and database info files under their folders survive, each once, and writing the
// list and reading it again gives the same list. The same text as a waiting file is taken
// for at most one kind.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "web_client/module_call_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Module_Call_Server;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList paths = Parse_Waiting_List(text);
    for (const QString& path : paths) {
        Fuzz_Check(!Waiting_Info_Kind(path).isEmpty());
        const QStringList parts = path.split(QLatin1Char('/'));
        Fuzz_Check(parts.size() == 3 && !parts.contains(QStringLiteral("..")) &&
                   !parts.contains(QStringLiteral(".")));
        Fuzz_Check(paths.count(path) == 1);
    }
    Fuzz_Check(Parse_Waiting_List(Waiting_List_Text(paths)) == paths);
    Fuzz_Check(!(Is_Sealed_Info(QStringLiteral("user"), text) &&
                 Is_Sealed_Info(QStringLiteral("db"), text)));
    Fuzz_Check(!Is_Sealed_Info(QString(), text));
    return 0;
}
