#include "core/module_base64.h"

#include <QImage>
#include "core/module_io.h"

namespace Module_Base64 {

namespace {
constexpr int Line_Length = 72;

// Strict decoding with white space skipped; false when the text is not Base64.
bool Decode_Strict(const QString& base64, QByteArray* out) {
    QByteArray compact(base64.size(), Qt::Uninitialized);
    char* to = compact.data();
    qsizetype n = 0;
    for (const QChar c : base64) {
        const char16_t u = c.unicode();
        if (u > 127) {
            if (c.isSpace()) continue;
            return false;
        }
        if (u == ' ' || (u >= '\t' && u <= '\r')) continue;  // the white space of ASCII
        to[n++] = char(u);
    }
    compact.truncate(n);
    if (compact.isEmpty()) {
        out->clear();
        return true;
    }
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return false;
    *out = *result;
    return true;
}
}  // namespace

QByteArray String_To_UTF8(const QString& text) {
    return text.toUtf8();
}

QString Bytes_To_Base64(const QByteArray& bytes) {
    const QByteArray flat = bytes.toBase64();
    QString out;
    out.reserve(flat.size() + flat.size() / Line_Length);
    for (int i = 0; i < flat.size(); i += Line_Length) {
        if (i > 0) out += QLatin1Char('\n');
        out += QString::fromLatin1(flat.mid(i, Line_Length));
    }
    return out;
}

QString Base64_To_ANSI(const QString& base64) {
    QByteArray bytes;
    if (!Decode_Strict(base64, &bytes)) return {};
    return QString::fromLatin1(bytes);
}

QString UTF8_To_String(const QByteArray& bytes, int count) {
    if (count <= 0 || bytes.isEmpty()) return {};
    return QString::fromUtf8(bytes.left(count));
}

QString UTF8_Decode(const QString& one_char_per_byte) {
    const QByteArray bytes = one_char_per_byte.toLatin1();
    return UTF8_To_String(bytes, int(bytes.size()) - 1);
}

QString Base64_Encode(const QString& text, bool url_safe) {
    if (text.isEmpty()) return {};
    QString out = Bytes_To_Base64(String_To_UTF8(text + QLatin1Char(' ')));
    if (url_safe) {
        out.replace(QLatin1Char('+'), QLatin1Char('.'));
        out.replace(QLatin1Char('/'), QLatin1Char('_'));
        out.replace(QLatin1Char('='), QLatin1Char('-'));
        out.remove(QLatin1Char('\n'));
    }
    return out;
}

namespace {

// A stored text's decoded bytes without the blanks around them.
QByteArrayView Without_Blanks(QByteArrayView bytes) {
    qsizetype a = 0, b = bytes.size();
    while (a < b && bytes[a] == ' ') ++a;
    while (b > a && bytes[b - 1] == ' ') --b;
    return bytes.sliced(a, b - a);
}

// The text of decoded stored bytes: every byte is read, and the appended blank goes with
// the trimming, so a code made without it (as the web service may send one) reads as the
// same text. Only spaces are trimmed; other white space is part of the text.
QString Stored_Text(QByteArrayView bytes) {
    return QString::fromUtf8(Without_Blanks(bytes));
}

}  // namespace

QString Base64_Decode(const QString& stored) {
    if (stored.isEmpty()) return {};
    QByteArray bytes;
    if (!Decode_Strict(stored, &bytes)) return {};
    return Stored_Text(bytes);
}

QString Base64_Decode_Bytes(QByteArrayView stored) {
    for (const char c : stored) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!alphabet) return Base64_Decode(QString::fromLatin1(stored));
    }
    if (stored.isEmpty()) return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(stored.data(), stored.size()),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    return Stored_Text(decoded.decoded);
}

QByteArray Base64_Decode_To_Bytes(QByteArrayView stored) {
    if (stored.isEmpty()) return {};
    // Nearly always Base64 alone: decoded where it lies. Anything else (white space, a
    // character of no Base64) makes that fail and is read as a text is.
    QByteArray bytes;
    auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(stored.data(), stored.size()),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (decoded)
        bytes = std::move(decoded.decoded);
    else if (!Decode_Strict(Module_IO::From_File_Bytes(stored), &bytes))
        return {};
    // Stored_Text's trimming, then the bytes of its text.
    const QByteArrayView kept = Without_Blanks(bytes);
    const qsizetype from = kept.data() - bytes.constData(), size = kept.size();
    bytes.truncate(from + size);
    bytes.remove(0, from);
    Module_IO::To_Text_Bytes(bytes);
    return bytes;
}

QByteArray Base64_To_Bytes(const QString& base64) {
    QByteArray bytes;
    if (!Decode_Strict(base64, &bytes)) return {};
    return bytes;
}

QImage Bytes_To_Picture(const QByteArray& bytes) {
    return QImage::fromData(bytes);
}

}  // namespace Module_Base64
