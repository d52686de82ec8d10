// Tag-record element operations and the stored-text decoder on arbitrary text.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_io_values.h"

namespace {
// The whole-element reading searched plainly from every opening: the one-pass reading must
// give what it gives.
QString Whole_Value_Plain(const QString& text, const QString& name, const QString& fallback,
                          bool& passed_over) {
    passed_over = false;
    const QString opening = QLatin1Char('<') + name + QLatin1Char('>');
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    qsizetype start = text.indexOf(opening);
    if (start < 0) return fallback;
    bool crossed = false;
    while (start >= 0) {
        const qsizetype value_start = start + opening.size();
        const qsizetype end = text.indexOf(closing, value_start);
        if (end < 0) break;
        if (text.indexOf(QStringLiteral("</"), value_start) == end)
            return text.mid(value_start, end - value_start);
        crossed = true;
        start = text.indexOf(opening, value_start);
    }
    passed_over = crossed;
    return crossed ? fallback : QString();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // First line: an element name and a value; the rest: the text.
    const int nl = all.indexOf(QLatin1Char('\n'));
    const QString head = nl < 0 ? all.left(8) : all.left(nl);
    const QString text = nl < 0 ? all : all.mid(nl + 1);
    const QString name = head.left(head.size() / 2);
    const QString value = head.mid(head.size() / 2);

    const QString got = Module_IO::Get_Tag_Value(text, name, QStringLiteral("d"));
    bool passed_over = false, passed_over_plain = false;
    if (Module_IO::Get_Whole_Tag_Value(text, name, QStringLiteral("d"), &passed_over) !=
            Whole_Value_Plain(text, name, QStringLiteral("d"), passed_over_plain) ||
        passed_over != passed_over_plain)
        __builtin_trap();
    const QString set = Module_IO::Set_Tag_Value(text, name, value, size % 2 == 0);
    // An element set with a value free of its own tags must read back as that value
    // when it was not present before.
    if (!text.contains(QLatin1Char('<') + name + QLatin1Char('>')) &&
        !name.contains(QLatin1Char('<')) && !name.contains(QLatin1Char('>')) &&
        !value.contains(QLatin1Char('<')) && !value.isEmpty() && !name.isEmpty()) {
        if (Module_IO::Get_Tag_Value(set, name, QString()) != value &&
            !text.contains(QLatin1Char('<'))) {
            __builtin_trap();
        }
    }
    (void)got;
    (void)Module_IO::Remove_Tag(set, name);
    (void)Module_IO::Remove_Empty_Tags(text);
    // Whatever the text holds, its seal holds, sealing again changes nothing, and the bytes
    // seal as the text does.
    const QString sealed = Module_Fun::Seal_Hash(text);
    if (!Module_Fun::Verify_Seal(sealed, QString()) || Module_Fun::Seal_Hash(sealed) != sealed)
        __builtin_trap();
    const QByteArray sealed_bytes = Module_Fun::Seal_Hash_Bytes(Module_IO::To_File_Bytes(text));
    if (sealed_bytes != Module_IO::To_File_Bytes(sealed) ||
        !Module_Fun::Verify_Seal_Bytes(sealed_bytes, {}))
        __builtin_trap();
    (void)Module_Base64::Base64_Decode(text);
    // Stored text reads back as the text without its outer spaces.
    QString trimmed = text;
    while (trimmed.startsWith(QLatin1Char(' '))) trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
    if (Module_Base64::Base64_Decode(Module_Base64::Base64_Encode(text, false)) != trimmed)
        __builtin_trap();
    (void)Module_Fun::Decode_Char_Codes(text);
    return 0;
}
