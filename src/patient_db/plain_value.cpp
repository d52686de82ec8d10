#include "patient_db/plain_value.h"

#include <initializer_list>

#include "core/module_io.h"

QString Plain_Text(const QString& text, const char* separators) {
    // Which ASCII characters go, as a bit mask looked up per character.
    quint64 drop[2] = {0, 0};
    const auto add = [&drop](unsigned char c) {
        if (c < 128) drop[c >> 6] |= quint64(1) << (c & 63);
    };
    for (const char c : {'<', '>', '\r', '\n'}) add(static_cast<unsigned char>(c));
    for (const char* c = separators; *c; ++c) add(static_cast<unsigned char>(*c));
    const auto dropped = [&drop](char16_t u) { return u < 128 && (drop[u >> 6] >> (u & 63)) & 1; };
    // Nearly every value is clean already: it is then shared, not copied.
    qsizetype first = 0;
    while (first < text.size() && !dropped(text[first].unicode())) ++first;
    if (first == text.size()) return text;
    QString out = text.left(first);
    out.reserve(text.size());
    for (qsizetype i = first + 1; i < text.size(); ++i)
        if (!dropped(text[i].unicode())) out += text[i];
    return out;
}

QString Tag_Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

File_Text::File_Text(const QString& text) : Utf8(Module_IO::To_File_Bytes(text)) {}

File_Text& File_Text::operator=(const QString& text) {
    Utf8 = Module_IO::To_File_Bytes(text);
    return *this;
}

File_Text File_Text::From_Bytes(const QByteArray& utf8) {
    File_Text t;
    t.Utf8 = utf8;
    return t;
}

QString File_Text::Get() const {
    return Module_IO::From_File_Bytes(Utf8);
}
