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

namespace {
// Loads the file into fresh settings and saves them: the bytes written, or "" when the save
// failed. Messages counts what the reading reported.
QByteArray Load_And_Save(const QString& root, int& messages) {
    Reset_State();
    State().Data_Root = root;
    messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Module_Fun::Load_Info_Settings();
    if (!Module_Fun::Save_Info_Settings()) return {};
    QFile f(root + QStringLiteral("Info.KV1"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Fuzz_Data_Root();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Mostly sealed, so the reading goes past the seal; now and then as it came.
    if (size % 5 != 0) text = Module_Fun::Seal_Hash(text);
    const QString path = root + QStringLiteral("Info.KV1");
    if (!Module_IO::Write_File(path, text, false)) return 0;
    // Unless the file is empty or its seal broken, the first reading takes it.
    const QString as_read = Module_IO::Read_File(path, true, true);
    const bool taken = !as_read.isEmpty() && Module_Fun::Verify_Seal(as_read, QString());

    int messages = 0;
    const QByteArray first = Load_And_Save(root, messages);
    if (first.isEmpty()) __builtin_trap();
    const QByteArray second = Load_And_Save(root, messages);
    if (messages != 0 || second.isEmpty()) __builtin_trap();
    // What was kept from before a reading that took nothing is the program's, not the file's.
    if (taken && second != first) __builtin_trap();
    if (Load_And_Save(root, messages) != second || messages != 0) __builtin_trap();
    return 0;
}
