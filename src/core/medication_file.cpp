#include "core/medication_file.h"

#include "core/module_io.h"

namespace Module_Med_File {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

QString Block_Name(int n) {
    return QStringLiteral("num_") + QString::number(n);
}

// The names this codec reads itself; every other top-level element is kept whole.
bool Is_Read_Here(const QString& name) {
    static const QStringList fixed = {QStringLiteral("file_type"),
                                      QStringLiteral("file_version"),
                                      QStringLiteral("name"),
                                      QStringLiteral("type"),
                                      QStringLiteral("dose"),
                                      QStringLiteral("contra_health"),
                                      QStringLiteral("contra_age_less"),
                                      QStringLiteral("contra_age_more")};
    if (fixed.contains(name)) return true;
    for (int n = 0; n < Max_Ranges; ++n)
        if (name == Block_Name(n)) return true;
    return false;
}

// The top-level elements not read here, in file order. A tag without its closing tag ends
// the scan: what follows it cannot be told apart from its value.
QStringList Other_Elements(const QString& text) {
    QStringList out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) break;
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')) ||
            name.contains(QLatin1Char('<'))) {
            pos = open + 1;
            continue;
        }
        const QString end_tag = QStringLiteral("</") + name + QLatin1Char('>');
        const qsizetype end = text.indexOf(end_tag, close + 1);
        if (end < 0) break;
        const qsizetype after = end + end_tag.size();
        if (!Is_Read_Here(name)) out << text.mid(open, after - open);
        pos = after;
    }
    return out;
}

}  // namespace

Check Parse(const QString& text, Med_File& out) {
    out = Med_File();
    const auto get = [](const QString& from, const QString& name) {
        return Module_IO::Get_Tag_Value(from, name, QString());
    };
    if (get(text, QStringLiteral("file_type")) != QLatin1String("medication"))
        return Check::Not_Medication;
    if (get(text, QStringLiteral("file_version")) != QLatin1String("1"))
        return Check::Wrong_Version;
    out.Name = get(text, QStringLiteral("name"));
    out.Type = get(text, QStringLiteral("type"));
    out.Dose = get(text, QStringLiteral("dose"));
    out.Contra_Health = get(text, QStringLiteral("contra_health"));
    out.Contra_Age_Less = get(text, QStringLiteral("contra_age_less"));
    out.Contra_Age_More = get(text, QStringLiteral("contra_age_more"));
    for (int n = 0; n < Max_Ranges; ++n) {
        const QString block = get(text, Block_Name(n));
        if (block.isEmpty()) continue;
        out.Ranges.push_back({get(block, QStringLiteral("kg_min")),
                              get(block, QStringLiteral("kg_max")),
                              get(block, QStringLiteral("usage"))});
    }
    out.Other_Elements = Other_Elements(text);
    return Check::Ok;
}

QString Text(const Med_File& file) {
    QString text = QStringList{Element(QStringLiteral("file_type"), QStringLiteral("medication")),
                               Element(QStringLiteral("file_version"), QStringLiteral("1")),
                               Element(QStringLiteral("name"), file.Name),
                               Element(QStringLiteral("type"), file.Type),
                               Element(QStringLiteral("dose"), file.Dose),
                               Element(QStringLiteral("contra_health"), file.Contra_Health),
                               Element(QStringLiteral("contra_age_less"), file.Contra_Age_Less),
                               Element(QStringLiteral("contra_age_more"), file.Contra_Age_More)}
                       .join(CRLF);
    for (size_t k = 0; k < file.Ranges.size(); ++k) {
        const Med_File_Range& r = file.Ranges[k];
        const QString block = Block_Name(int(k));
        text += CRLF + CRLF + QLatin1Char('<') + block + QLatin1Char('>') + CRLF +
                Element(QStringLiteral("kg_min"), r.Kg_Min) + CRLF +
                Element(QStringLiteral("kg_max"), r.Kg_Max) + CRLF +
                Element(QStringLiteral("usage"), r.Usage) + CRLF + QStringLiteral("</") + block +
                QLatin1Char('>');
    }
    for (const QString& other : file.Other_Elements) text += CRLF + other;
    return text;
}

}  // namespace Module_Med_File
