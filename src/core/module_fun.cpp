#include "core/module_fun.h"

#include <QCryptographicHash>

#include "core/module_hash.h"
#include "core/module_io.h"

namespace Module_Fun {

QString Get_Text_Between(const QString& text, const QString& start_marker,
                         const QString& end_marker, const QString& default_value) {
    const int start = text.indexOf(start_marker);
    if (start < 0) return default_value;
    const int value_start = start + start_marker.size();
    const int end = text.indexOf(end_marker, value_start);
    if (end < 0) return {};
    return text.mid(value_start, end - value_start);
}

bool Remove_Text_From_File(const QString& path, const QString& text) {
    QString content = Module_IO::Read_File(path, true, true);
    if (!text.isEmpty()) content.remove(text);
    return Module_IO::Write_File(path, content, false);
}

QString Seal_Hash(const QString& text) {
    QString out = Module_IO::Remove_Tag(text, QStringLiteral("hash"));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    // Hash_Text with an empty salt, the text turned into bytes once (files of megabytes are
    // sealed in bulk by a recovery or an import).
    QByteArray bytes = Module_IO::To_File_Bytes(out);
    bytes += QByteArray::number(Module_Hash::Length_Number_Of_Size(bytes.size()));
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    bytes.clear();
    out.reserve(out.size() + 13 + digest.size());
    out += QStringLiteral("<hash>");
    out += QLatin1StringView(digest);
    out += QStringLiteral("</hash>");
    return out;
}

bool Verify_Seal(const QString& text, const QString& suffix, bool* empty_seal) {
    // As read from a file with CRs removed, so a CR anywhere never breaks a seal.
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QString stored = Module_IO::Get_Tag_Value(plain, QStringLiteral("hash"), QString());
    if (empty_seal) *empty_seal = stored.isEmpty();
    if (stored.isEmpty()) return false;
    const QString rest = Module_IO::Remove_Tag(plain, QStringLiteral("hash"));
    return Module_Hash::Hash_Text(rest + suffix, QString()) == stored;
}

QString Encode_Char_Codes(const QString& text) {
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar c : text) {
        const int code = c.unicode() < 256 ? c.unicode() : '?';
        out += QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
    }
    return out;
}

QString Decode_Char_Codes(const QString& codes) {
    QString out;
    for (int i = 0; i < codes.size(); i += 3) {
        bool ok = false;
        const int code = codes.mid(i, 3).toInt(&ok);
        if (!ok || code < 0 || code > 255) return codes;
        out += QChar(code);
    }
    return out;
}

}  // namespace Module_Fun
