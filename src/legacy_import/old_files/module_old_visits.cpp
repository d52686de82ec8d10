#include "legacy_import/old_files/module_old_visits.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/patient_db_state.h"

namespace Module_Old_Visits {

namespace {

using namespace Module_Old_Fun;

const QString CRLF = QStringLiteral("\r\n");

QString Field(const QString& line, int index) {
    return line.split(QLatin1Char('#')).value(index);
}

// The laboratory part of a working line split at "=".
QStringList Lab_Pieces(const QString& working_line) {
    return Old_Text_Around(working_line, QStringLiteral("#"), false).split(QLatin1Char('='));
}

// Piece N of the laboratory part when a "=" follows it.
QString Lab_Piece(const QString& working_line, int n) {
    // The piece must be closed by a "=": in "a=b" piece 0 is "a", while piece 1 gives "" because
    // nothing ends it.
    const QStringList pieces = Lab_Pieces(working_line);
    return pieces.size() > n + 1 ? pieces[n] : QString();
}

// The working lines of the procedure lines among the lines of a visit file.
QStringList Working_Lines(const QStringList& lines) {
    QStringList working;
    for (int i = 5; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        working << Module_LNG::Translate(Old_Proc_Name_Of(lines[i])) + Old_Proc_Teeth_Of(lines[i]);
    }
    return working;
}

// A digit string's number order: fewer significant digits first, then the digits.
bool Number_Less(const QString& a, const QString& b) {
    // Comparing as text avoids any limit on the number's length. "007" becomes "7" and sorts
    // before "10" because it is shorter; the last digit is never stripped, so "000" stays "0".
    QString x = a, y = b;
    while (x.size() > 1 && x.startsWith(QLatin1Char('0'))) x.remove(0, 1);
    while (y.size() > 1 && y.startsWith(QLatin1Char('0'))) y.remove(0, 1);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

}  // namespace

QStringList Old_Visit_Files(const Old_Folder& folder) {
    static const QRegularExpression name(QStringLiteral("^visit(\\d+)\\.kv0$"),
                                         QRegularExpression::CaseInsensitiveOption);
    struct Numbered {
        QString Number, File;
    };
    std::vector<Numbered> found;
    for (const QString& f : folder.Files()) {
        const QRegularExpressionMatch m = name.match(f);
        if (m.hasMatch()) found.push_back({m.captured(1), f});
    }
    // Names with equal numbers, such as visit1.kv0 and visit01.kv0, keep the order in which the
    // folder lists them.
    std::stable_sort(found.begin(), found.end(), [](const Numbered& a, const Numbered& b) {
        return Number_Less(a.Number, b.Number);
    });
    QStringList files;
    for (const Numbered& n : found) files << folder.Path() + n.File;
    return files;
}

QString Old_Presc_Show_Text(const QString& presc, Code_Page page) {
    QString shown;
    for (const QString& entry : presc.split(QLatin1Char('$'))) {
        const QStringList fields = entry.split(QLatin1Char('#'));
        // An entry without "#" has no field 1 and is skipped; "1#A$x$2#B" is joined from the names
        // of the first and third entries only.
        if (fields.size() < 2) continue;
        const QString name = Old_Decode_Codes(fields[1], page);
        if (!shown.isEmpty()) shown += QStringLiteral(" + ");
        shown += name;
    }
    return shown;
}

Old_Visit Read_Old_Visit(const QString& visit_text, Code_Page page, const QString& lab_folder) {
    const QStringList lines = Old_Lines(visit_text);
    const QString line0 = lines.value(0);
    const QStringList f0 = line0.split(QLatin1Char('#'));
    // Captures the page so that the many coded fields below need only a line and a field index; a
    // missing field is decoded from "".
    const auto coded = [&](const QString& line, int index) {
        return Old_Decode_Codes(Field(line, index), page);
    };
    Old_Visit v;
    const QString when = f0.value(0);
    v.Date = Old_YMD(when);
    v.Time = Old_HMS(when);
    // A line without "#" ends the visit when it starts.
    v.Time_To = Old_HMS(f0.size() == 1 ? when : f0.value(1));
    v.create_VostID = coded(line0, 2);
    v.create_VostID_Name = coded(line0, 3);
    v.create_UN = coded(line0, 4);
    v.create_UIN = coded(line0, 5);
    // The stamp is itself coded, so it has to be decoded before Old_YMD can read it as a date.
    v.create_Date = Old_YMD(coded(line0, 6));
    v.Last_change_VostID = coded(line0, 7);
    v.Last_change_VostID_Name = coded(line0, 8);
    v.Last_change_UN = coded(line0, 9);
    v.Last_change_UIN = coded(line0, 10);
    v.Last_change_Date = Old_YMD(coded(line0, 11));
    v.Lock_changes =
        coded(line0, 12) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");

    const QString line1 = lines.value(1);
    v.Pay = Field(line1, 0);
    // A payment of exactly "0" is stored as empty, the same as no payment.
    if (v.Pay == QLatin1String("0")) v.Pay.clear();
    v.Pay_Note = coded(line1, 1);
    v.Pay_Methode = coded(line1, 2);

    const QString line2 = lines.value(2);
    v.Note = coded(line2, 0);
    v.Presc = coded(line2, 1);
    v.Complain = coded(line2, 2);
    // Works on the prescription just decoded, so it must follow the assignment of Presc. The names
    // inside it are coded a second time, which is why the page is passed on.
    v.Presc_Show = Old_Presc_Show_Text(v.Presc, page);

    const QString line3 = lines.value(3);
    const QString before_dash = Old_Text_Around(line3, QStringLiteral("-"), true);
    // Without text before a "-" the whole line is tried as the date, but the time is taken from
    // the part before the "-" alone.
    v.Next = Old_YMD(before_dash.isEmpty() ? line3 : before_dash);
    v.Next_Time = Old_HMS(before_dash);
    const QString period = Old_Field_At(line3, QStringLiteral("-"), 1);
    // A period that is missing or not a number becomes "0", so the column is never left empty by
    // this test.
    v.Next_Period = Old_Is_Number(period) ? Old_Number_Text(period) : QStringLiteral("0");
    v.Next_Note = Old_Decode_Codes(lines.value(4), page);

    for (const QString& w : Working_Lines(lines))
        v.Procs.push_back(Old_Proc_Of(w, page, lab_folder));
    return v;
}

QString Old_Visit_Proc_Lines(const QString& visit_text) {
    return Working_Lines(Old_Lines(visit_text)).join(CRLF);
}

Old_Proc Old_Proc_Of(const QString& working_line, Code_Page page, const QString& lab_folder) {
    const QString& w = working_line;
    Old_Proc p;
    // The teeth run from the first "." to the laboratory part.
    const qsizetype dot = w.indexOf(QLatin1Char('.'));
    const qsizetype hash = w.indexOf(QLatin1Char('#'));
    // A "." behind the "#" belongs to the laboratory part and starts no teeth. In "Crown..12#x"
    // the dot is at 5 and the hash at 9, so three characters, ".12", are taken, and the extra
    // leading "." is removed below to leave "12".
    if (dot >= 0 && (hash < 0 || hash > dot))
        p.Teeth = w.mid(dot + 1, hash < 0 ? -1 : hash - dot - 1);
    if (p.Teeth == QLatin1String("."))
        p.Teeth.clear();
    else if (p.Teeth.startsWith(QLatin1Char('.')))
        p.Teeth.remove(0, 1);
    // The working line carries the translated name, so it is mapped back before it is stored;
    // Lab_Proc below keeps the name as the working line has it.
    p.Name = Module_LNG::Translate_Back(Old_Proc_Name_Of(w));
    // Old_Lab_Send returns the text as written and only uses Old_YMD as a test, so the conversion
    // to a stored date happens here.
    p.Lab_Send = Old_YMD(Old_Lab_Send(w));
    p.Lab_Recieve = Old_YMD(Old_Lab_Recieve(w));
    p.Lab_IsDone = QString::number(Old_Lab_Is_Done(w));
    p.Lab_Folder = Old_Lab_Folder(w);
    p.Lab_Name = Old_Lab_Name(w, page, lab_folder);
    p.Lab_Proc = Old_Lab_Proc(w);
    p.Lab_Note = Old_Decode_Codes(Old_After_Last_Equal(w), page);
    return p;
}

QString Old_Lab_Send(const QString& working_line) {
    const QStringList pieces = Lab_Pieces(working_line);
    const QString sent = pieces.size() > 1 ? pieces[0] : QString();
    // The date is returned unconverted, and only when Old_YMD can read it; other text gives "".
    return Old_YMD(sent).isEmpty() ? QString() : sent;
}

QString Old_Lab_Recieve(const QString& working_line) {
    const QString received = Lab_Piece(working_line, 1);
    return Old_YMD(received).isEmpty() ? QString() : received;
}

QString Old_Lab_Folder(const QString& working_line) {
    const QString folder = Lab_Piece(working_line, 2);
    return Module_Fun::Is_Plain_Name(folder) ? folder : QString();
}

int Old_Lab_Is_Done(const QString& working_line) {
    const qsizetype at = working_line.lastIndexOf(QLatin1Char('='));
    // Looks at the single character before the last "=": "s=r=lab=1=note" gives 1. The test at > 0
    // covers both a line without "=" and one that starts with it, where there is no character
    // before.
    return at > 0 && working_line[at - 1] == QLatin1Char('1') ? 1 : 0;
}

QString Old_Lab_Name(const QString& working_line, Code_Page page, const QString& lab_folder) {
    const QString folder = Old_Lab_Folder(working_line);
    // The folder name is "" when it is not a plain name, so no path is built from it; an empty
    // laboratory folder likewise reads nothing.
    if (folder.isEmpty() || lab_folder.isEmpty()) return {};
    return Old_Read_File(Old_Resolve_In(lab_folder, folder + QStringLiteral("/LabName.KV0")), true,
                         page);
}

QString Old_Lab_Proc(const QString& working_line) {
    return Old_Text_Around(working_line, QStringLiteral("."), true);
}

}  // namespace Module_Old_Visits
