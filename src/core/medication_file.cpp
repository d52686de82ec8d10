#include "core/medication_file.h"

#include "core/module_io.h"
#include "core/module_io_values.h"

#include <QHash>
#include <QList>
#include <algorithm>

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

// n for the name of range block n that is read ("num_0" to "num_20"), else -1.
int Range_Index(QStringView name) {
    if (!name.startsWith(QLatin1String("num_")) || name.size() < 5 || name.size() > 6) return -1;
    const QStringView digits = name.mid(4);
    if (digits.size() > 1 && digits[0] == QLatin1Char('0')) return -1;
    int n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n < Max_Ranges ? n : -1;
}

struct Element_At {
    QStringView Name, Value, Whole;
};

// The elements of a text one after another, as the writer lays them out: an element's value
// runs to the first closing tag of its name after it. Text between elements, stray closing
// tags and an opening tag without its closing tag are passed over. The closing tags are
// listed first, so a text of many unclosed tags is still read in one pass.
template <typename Visit>
void For_Each_Element(QStringView text, Visit&& visit) {
    QHash<QStringView, QList<qsizetype>> closings;
    for (qsizetype at = text.indexOf(QLatin1String("</")); at >= 0;
         at = text.indexOf(QLatin1String("</"), at + 2)) {
        const qsizetype gt = text.indexOf(QLatin1Char('>'), at + 2);
        if (gt < 0) break;
        closings[text.mid(at + 2, gt - at - 2)].append(at);
    }
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0) return;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) return;
        const QStringView name = text.mid(open + 1, close - open - 1);
        pos = open + 1;
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('<')))
            continue;
        const auto found = closings.constFind(name);
        if (found == closings.cend()) continue;
        const auto end_at = std::upper_bound(found->cbegin(), found->cend(), close);
        if (end_at == found->cend()) continue;
        const qsizetype end = *end_at;
        const qsizetype after = end + name.size() + 3;
        visit(Element_At{name, text.mid(close + 1, end - close - 1), text.mid(open, after - open)});
        pos = after;
    }
}

bool Is_Block_Part(QStringView name) {
    return name == QLatin1String("kg_min") || name == QLatin1String("kg_max") ||
           name == QLatin1String("usage");
}

// A range block holds its three flat elements and nothing else but line breaks and blanks;
// the first of each name counts. False for anything else.
bool Read_Block(QStringView block, Med_File_Range& out) {
    bool seen[3] = {false, false, false};
    QString* fields[3] = {&out.Kg_Min, &out.Kg_Max, &out.Usage};
    bool ok = true;
    QString rest;
    qsizetype pos = 0;
    For_Each_Element(block, [&](const Element_At& e) {
        const qsizetype at = e.Whole.data() - block.data();
        rest += block.mid(pos, at - pos);
        pos = at + e.Whole.size();
        if (!Is_Block_Part(e.Name) || Module_IO::Holds_Markup(e.Value)) {
            ok = false;
            return;
        }
        const int k = e.Name == QLatin1String("kg_min")   ? 0
                      : e.Name == QLatin1String("kg_max") ? 1
                                                          : 2;
        if (seen[k]) return;
        seen[k] = true;
        *fields[k] = e.Value.toString();
    });
    rest += block.mid(pos);
    for (QChar c : rest)
        if (!c.isSpace()) return false;
    // The kilograms are rows "min;max;usage" in the editor.
    return ok && !out.Kg_Min.contains(QLatin1Char(';')) && !out.Kg_Max.contains(QLatin1Char(';'));
}

// A block's value as written back: its three elements or flat text.
bool Is_Keepable(QStringView value) {
    if (!Module_IO::Holds_Markup(value)) return true;
    Med_File_Range unused;
    return Read_Block(value, unused);
}

}  // namespace

Check Parse(const QString& text, Med_File& out) {
    out = Med_File();
    // Only the elements of the file itself are read, each first one of its name, never one
    // nested in another's value: what Text writes back then reads as it was taken. A value
    // the file cannot hold (markup in a flat value, a block holding anything but its three
    // elements) is left out and named in Left_Out.
    QString fixed[8];
    bool seen[8] = {};
    static const char* const names[8] = {
        "file_type",     "file_version",    "name",           "type", "dose",
        "contra_health", "contra_age_less", "contra_age_more"};
    std::vector<std::pair<int, Med_File_Range>> blocks;
    bool block_seen[Max_Ranges] = {};
    bool contra_med_seen = false;
    const auto left_out = [&out](QStringView name) {
        const QString n = name.toString();
        if (!out.Left_Out.contains(n)) out.Left_Out << n;
    };
    For_Each_Element(text, [&](const Element_At& e) {
        const int range = Range_Index(e.Name);
        if (range >= 0) {
            if (block_seen[range]) return;
            block_seen[range] = true;
            if (e.Value.isEmpty()) return;  // an empty block is no range
            Med_File_Range r;
            if (Read_Block(e.Value, r))
                blocks.emplace_back(range, r);
            else
                left_out(e.Name);
            return;
        }
        for (int k = 0; k < 8; ++k) {
            if (e.Name != QLatin1String(names[k])) continue;
            if (seen[k]) return;
            seen[k] = true;
            const QString value = e.Value.toString();
            if (Module_IO::Holds_Markup(value))
                left_out(e.Name);
            else
                fixed[k] = value;
            return;
        }
        if (!Is_Keepable(e.Value)) {
            left_out(e.Name);
            return;
        }
        if (e.Name == QLatin1String("contra_med") && !contra_med_seen) {
            contra_med_seen = true;
            if (!Module_IO::Holds_Markup(e.Value)) out.Contra_Med = e.Value.toString();
        }
        out.Other_Elements << e.Whole.toString();
    });
    if (fixed[0] != QLatin1String("medication")) {
        out = Med_File();
        return Check::Not_Medication;
    }
    if (fixed[1] != QLatin1String("1")) {
        out = Med_File();
        return Check::Wrong_Version;
    }
    out.Name = fixed[2];
    out.Type = fixed[3];
    out.Dose = fixed[4];
    out.Contra_Health = fixed[5];
    out.Contra_Age_Less = fixed[6];
    out.Contra_Age_More = fixed[7];
    std::sort(blocks.begin(), blocks.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& b : blocks) out.Ranges.push_back(std::move(b.second));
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
