// The practice settings reader on arbitrary file text, sealed as the writer seals it: what it
// loads saves, and that file loads without a message and saves again byte for byte.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Fuzz_Data_Root();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    Reset_State();
    State().Data_Root = root;
    int messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Mostly sealed, so the reading goes past the seal; now and then as it came.
    if (size % 5 != 0) text = Module_Fun::Seal_Hash(text);
    const QString path = root + QStringLiteral("Info.KV1");
    if (!Module_IO::Write_File(path, text, false)) return 0;

    Module_Fun::Load_Info_Settings();
    if (!Module_Fun::Save_Info_Settings()) __builtin_trap();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) __builtin_trap();
    const QByteArray first = f.readAll();
    f.close();

    Reset_State();
    State().Data_Root = root;
    messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Module_Fun::Load_Info_Settings();
    if (messages != 0) __builtin_trap();
    if (!Module_Fun::Save_Info_Settings()) __builtin_trap();
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != first) __builtin_trap();
    return 0;
}
