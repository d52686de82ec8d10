#include "core/module_fun.h"

#include <QCryptographicHash>
#include <cstring>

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

Seal_Digest::Seal_Digest() : Md5(QCryptographicHash::Md5) {}

Seal_Digest::~Seal_Digest() = default;

void Seal_Digest::Add(QByteArrayView piece) {
    Md5.addData(piece);
    Size += piece.size();
}

QByteArray Seal_Digest::Hex() {
    Md5.addData(QByteArray::number(Module_Hash::Length_Number_Of_Size(Size)));
    return Md5.result().toHex();
}

namespace {

// The element the seal rule removes, every copy of it: the first "hash" element, or
// "<hash></hash>" when there is none; and where it first stands (-1: nowhere).
struct Seal_Element {
    QByteArray Element;
    QByteArrayView Value;  // null: no "hash" element
    qsizetype First = -1;
    explicit Seal_Element(QByteArrayView text) {
        const qsizetype open = Module_IO::Find_Tag(text, "<hash>");
        if (open >= 0) {
            const qsizetype close = Module_IO::Find_Tag(text, "</hash>", open + 6);
            Value = close < 0 ? QByteArrayView("", 0) : text.sliced(open + 6, close - open - 6);
        }
        Element = "<hash>" + Value.toByteArray() + "</hash>";
        // No copy stands before the first "<hash>"; a whole element there is the first.
        if (open >= 0) First = !Value.isEmpty() ? open : Module_IO::Find_Tag(text, Element, open);
    }
};

// What a seal follows holds no "<hash>": a reader takes the first one for the seal, so one
// before it (never closed, or a second element of another value) would fail the seal
// whatever it holds. Each such opening goes, and so does one that their going joins anew
// ("<ha<hash>sh>"); all else stays. True when any went.
bool Drop_Hash_Openings(QByteArray& text) {
    static constexpr QByteArrayView opening = "<hash>";
    const qsizetype first = Module_IO::Find_Tag(text, opening);
    if (first < 0) return false;
    // Moved forwards to the next ">", the only byte that can close an opening.
    char* data = text.data();
    const qsizetype size = text.size();
    qsizetype to = first;
    for (qsizetype from = first + opening.size(); from < size;) {
        const void* gt = std::memchr(data + from, '>', size_t(size - from));
        const qsizetype end = gt ? static_cast<const char*>(gt) - data + 1 : size;
        std::memmove(data + to, data + from, size_t(end - from));
        to += end - from;
        from = end;
        if (to >= opening.size() &&
            std::memcmp(data + to - opening.size(), opening.data(), size_t(opening.size())) == 0)
            to -= opening.size();
    }
    text.truncate(to);
    return true;
}

}  // namespace

QString Seal_Hash(const QString& text) {
    QString out = Module_IO::Remove_Tag(text, QStringLiteral("hash"));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    // The text turned into bytes once (files of megabytes are sealed in bulk by a recovery
    // or an import).
    QByteArray bytes = Module_IO::To_File_Bytes(out);
    if (Drop_Hash_Openings(bytes)) out = Module_IO::From_File_Bytes(bytes);
    Seal_Digest digest;
    digest.Add(bytes);
    const QByteArray hex = digest.Hex();
    out.reserve(out.size() + 13 + hex.size());
    out += QStringLiteral("<hash>");
    out += QLatin1StringView(hex);
    out += QStringLiteral("</hash>");
    return out;
}

QByteArray Seal_Hash_Bytes(QByteArray text) {
    const Seal_Element seal(text);
    // In place: the copies of the element and every CR and LF go.
    const bool breaks = text.contains('\r') || text.contains('\n');
    char* to = text.data();
    const char* data = to;
    qsizetype at = 0;
    const auto keep = [&](qsizetype end) {
        if (!breaks) {
            std::memmove(to, data + at, size_t(end - at));
            to += end - at;
            at = end;
        }
        for (; at < end; ++at)
            if (data[at] != '\r' && data[at] != '\n') *to++ = data[at];
    };
    for (qsizetype found = seal.First; found >= 0;
         found = Module_IO::Find_Tag(text, seal.Element, at)) {
        keep(found);
        at = found + seal.Element.size();
    }
    keep(text.size());
    text.truncate(to - text.constData());
    Drop_Hash_Openings(text);
    Seal_Digest digest;
    digest.Add(text);
    return std::move(text.append("<hash>").append(digest.Hex()).append("</hash>"));
}

bool Verify_Seal(const QString& text, const QString& suffix, bool* empty_seal) {
    return Verify_Seal_Bytes(Module_IO::To_File_Bytes(text), Module_IO::To_File_Bytes(suffix),
                             empty_seal);
}

bool Verify_Seal_Bytes(QByteArrayView text, QByteArrayView suffix, bool* empty_seal) {
    // As read from a file with CRs removed, so a CR anywhere never breaks a seal.
    QByteArray plain;
    if (text.contains('\r')) {
        plain = text.toByteArray();
        plain.replace('\r', QByteArrayView());
        text = plain;
    }
    const Seal_Element seal(text);
    if (empty_seal) *empty_seal = seal.Value.isEmpty();
    // A digest is 32 digits: no other value can match, whatever the rest holds.
    if (seal.Value.size() != 32) return false;
    // The digest of the text without every copy of the element, read where it lies.
    Seal_Digest digest;
    qsizetype at = 0;
    for (qsizetype found = seal.First; found >= 0;
         found = Module_IO::Find_Tag(text, seal.Element, at)) {
        digest.Add(text.sliced(at, found - at));
        at = found + seal.Element.size();
    }
    digest.Add(text.sliced(at));
    digest.Add(suffix);
    return digest.Hex() == seal.Value;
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
