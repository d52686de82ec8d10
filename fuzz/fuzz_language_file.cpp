// The language file reader on arbitrary file text: it loads or refuses it, and every lookup
// of what it loaded answers.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Fuzz_Data_Root({"lng"});
    Reset_State();
    State().Data_Root = root;
    {
        QFile f(root + QStringLiteral("lng/xx.kv1"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString text = Module_IO::Read_File(root + QStringLiteral("lng/xx.kv1"), true, true);
    QString code = Module_IO::Get_Tag_Value(text, QStringLiteral("code"), QStringLiteral("xx"));
    if (code.isEmpty()) code = QStringLiteral("xx");
    const int result = Module_LNG::LNG_Load(code);
    if (result < 0 || result > 2) __builtin_trap();
    if (result != 0 && !Module_LNG::LNG_Is_English()) __builtin_trap();
    Class_My_List names, codes;
    Module_LNG::List_Languages(names, codes);
    if (names.ListCount() != codes.ListCount() || names.ListCount() < 1) __builtin_trap();
    const QString probe = text.left(64);
    (void)Module_LNG::Translate(Module_LNG::Translate_Back(probe));
    (void)Module_LNG::Translate(QStringLiteral("Save"));
    // A counted text never shows empty, nor without its number where the number must show.
    const QString counted = text.mid(64, 48) + QStringLiteral(" %1");
    for (const qint64 n : {0, 1, 2, 3, 11, 100, 101}) {
        const QString shown = Module_LNG::Translate_Count(n, counted, counted);
        if (shown.isEmpty()) __builtin_trap();
        if (n > 2 && !shown.contains(QString::number(n))) __builtin_trap();
    }
    return 0;
}
