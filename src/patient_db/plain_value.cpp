#include "patient_db/plain_value.h"

#include <QHash>
#include <cstring>
#include <initializer_list>

#include "core/module_io.h"

namespace {

// Plain_Text for separators that are not all below 64.
QString Plain_Text_Slow(const QString& text, const char* separators) {
    const auto dropped = [separators](char16_t u) {
        return u == u'<' || u == u'>' || u == u'\r' || u == u'\n' ||
               (u > 0 && u < 128 && std::strchr(separators, char(u)) != nullptr);
    };
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!dropped(c.unicode())) out += c;
    return out.size() == text.size() ? text : out;
}

}  // namespace

QString Plain_Text(const QString& text, const char* separators) {
    if (text.isEmpty()) return text;
    // Every character that goes is below 64 ("<", ">", CR, LF, ";", "#"): one bit mask.
    quint64 drop = 0;
    for (const char c : {'<', '>', '\r', '\n'}) drop |= quint64(1) << c;
    for (const char* c = separators; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u >= 64) return Plain_Text_Slow(text, separators);
        drop |= quint64(1) << u;
    }
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    const auto dropped = [drop](QChar c) {
        const char16_t u = c.unicode();
        return u < 64 && ((drop >> u) & 1) != 0;
    };
    // Nearly every value is clean already: it is then shared, not copied.
    qsizetype first = 0;
    while (first < size && !dropped(data[first])) ++first;
    if (first == size) return text;
    QString out = text.left(first);
    out.reserve(size);
    for (qsizetype i = first + 1; i < size; ++i)
        if (!dropped(data[i])) out += data[i];
    return out;
}

QString Tag_Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

File_Digest::File_Digest(const QString& text) : File_Digest(Of(Module_IO::To_File_Bytes(text))) {}

File_Digest& File_Digest::operator=(const QString& text) {
    return *this = Of(Module_IO::To_File_Bytes(text));
}

File_Digest File_Digest::Of(QByteArrayView utf8) {
    // A fixed seed: the same bytes give the same value for the whole run (and the fast
    // hash of the processor is taken only with a seed).
    constexpr size_t Seed = size_t(0x9e3779b97f4a7c15ull);
    File_Digest d;
    d.Size = utf8.size();
    d.Hash = quint64(qHashBits(utf8.data(), size_t(utf8.size()), Seed));
    return d;
}
