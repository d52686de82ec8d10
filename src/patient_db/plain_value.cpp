#include "patient_db/plain_value.h"

#include <cstring>
#include <initializer_list>

#include "core/module_io.h"

QString Plain_Text(const QString& text, const char* separators) {
    // Every character that goes is below 64 ("<", ">", CR, LF, ";", "#"): one bit mask.
    quint64 drop = 0;
    for (const char c : {'<', '>', '\r', '\n'}) drop |= quint64(1) << c;
    bool high = false;  // a separator above 63: looked for one by one
    for (const char* c = separators; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u < 64)
            drop |= quint64(1) << u;
        else
            high = true;
    }
    const auto dropped = [&](char16_t u) {
        if (u < 64) return ((drop >> u) & 1) != 0;
        return high && u < 128 && std::strchr(separators, char(u)) != nullptr;
    };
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
