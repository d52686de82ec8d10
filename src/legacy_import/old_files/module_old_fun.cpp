/*
 * Reads the coded text files of the older generation and takes lines, fields, numbers, dates and
 * paths out of them. Old_Read_File turns bytes into characters through the code page tables and
 * then digit groups into text, which the line and field helpers split. Old_Resolve_In and
 * Old_Folder match names whatever their case, both in the order Name_Less sets. Failure shows as
 * an empty result, except that Old_Decode_Codes hands back text it cannot decode.
 */
#include "legacy_import/old_files/module_old_fun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "patient_db/record_values.h"

namespace Module_Old_Fun {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Codes 128 to 159 of Windows-1252 (160 to 255 are Latin-1); the five codes Windows leaves
// unassigned keep the control character of the same number, as Windows itself reads them.
constexpr char16_t High_1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Codes 128 to 255 of Windows-1256.
constexpr char16_t High_1256[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039,
    0x0152, 0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633,
    0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Takes off one CR LF at most, so an empty line before it survives, and a lone LF stays.
void Chop_Line_Break(QString& text) {
    if (text.endsWith(CRLF)) text.chop(2);
}

// Name order ignoring case; names equal but for case in plain order.
bool Name_Less(const QString& a, const QString& b) {
    // The tie-break keeps "A.t" and "a.t" from comparing equal, so the sort has one possible
    // result and the binary search in Old_Folder::File can find the exact spelling.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The names of the folder's entries of one kind, in name order ignoring case.
QStringList Sorted_Entries(const QDir& dir, QDir::Filters filters) {
    QStringList names = dir.entryList(filters | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), Name_Less);
    return names;
}

// The entry of the folder named so ignoring case: the exact name when it exists, else the
// first in name order; "" when none.
QString Find_Entry(const QString& folder, const QString& name) {
    // A hit saves listing the folder. On a file system that ignores case, other spellings hit too,
    // and the name comes back as asked for, not as stored.
    if (QFileInfo::exists(folder + name)) return name;
    const QDir dir(folder);
    if (!dir.exists()) return {};
    // Hidden entries count here, unlike in an Old_Folder listing, so a path through a hidden
    // folder still resolves.
    for (const QString& entry : Sorted_Entries(dir, QDir::Files | QDir::Dirs | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}

}  // namespace

// The code indexes the tables unchecked, so callers must keep it within 0 to 255. Code 200 reads
// High_1256[72], while in Windows-1252 it stays 200, as in Latin-1.
QChar Code_Char(int code, Code_Page page) {
    if (code < 128) return QChar(char16_t(code));
    if (page == Code_Page::Windows_1256) return QChar(High_1256[code - 128]);
    return code < 160 ? QChar(High_1252[code - 128]) : QChar(char16_t(code));
}

QString Bytes_To_Text(const QByteArray& bytes, Code_Page page) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // Where char is signed, a byte of 200 would arrive as -56 without the cast, pass the test for
    // codes below 128 and become a wrong character.
    for (const char b : bytes) *out++ = Code_Char(static_cast<unsigned char>(b), page);
    return text;
}

QString Old_Decode_Codes(const QString& text, Code_Page page) {
    const qsizetype n = text.size();
    // Rounded up so that a short last group has its place: the 8 digits "07210597" make (8 + 2) /
    // 3 = 3 characters, from 72, 105 and 97, which read "Hia".
    QString out((n + 2) / 3, Qt::Uninitialized);
    QChar* at = out.data();
    for (qsizetype i = 0; i < n; i += 3) {
        int code = 0;
        for (qsizetype j = i; j < std::min(i + 3, n); ++j) {
            const char16_t c = text[j].unicode();
            // One character that is no digit marks the whole text as plain. Plain text of digits
            // alone cannot be told from codes ("120" becomes "x"), so only fields known to be
            // coded may be decoded.
            if (c < u'0' || c > u'9') return text;
            code = code * 10 + (c - u'0');
        }
        if (code > 255) return text;
        *at++ = Code_Char(code, page);
    }
    return out;
}

QString Old_Read_File(const QString& path, bool decode, Code_Page page) {
    if (path.isEmpty()) return {};
    QFile file(path);
    // A missing, unreadable or empty file gives the same "", so the result does not tell them
    // apart.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    file.close();
    QString text = Bytes_To_Text(bytes, page);
    // This has to come before decoding, since a raw CR LF is no digit and would make
    // Old_Decode_Codes return everything undecoded. The second call removes a break that was
    // itself coded, as "013010". Without decoding, both calls work on the same text and can remove
    // two breaks.
    Chop_Line_Break(text);
    if (decode) text = Old_Decode_Codes(text, page);
    Chop_Line_Break(text);
    return text;
}

QString Old_Read_Field(const QString& path, int line, const QString& text, Code_Page page) {
    // A text that is passed in wins and the path is not touched, so a caller wanting several lines
    // can read the file once.
    return Old_Line_At(text.isEmpty() ? Old_Read_File(path, true, page) : text, line);
}

QString Old_Text_Around(const QString& text, const QString& delimiter, bool before) {
    // An empty delimiter would be found at position 0, so it is treated as absent.
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
    if (at < 0) return {};
    return before ? text.left(at) : text.mid(at + 1);
}

QStringList Old_Lines(const QString& text) {
    // Splitting an empty text would give one empty line; the special case keeps this in step with
    // Old_Line_Count, which returns 0.
    return text.isEmpty() ? QStringList() : text.split(CRLF);
}

int Old_Line_Count(const QString& text) {
    return text.isEmpty() ? 0 : int(text.count(CRLF)) + 1;
}

QString Old_Line_At(const QString& text, int line) {
    return line < 0 ? QString() : Old_Lines(text).value(line);
}

QString Old_Field_At(const QString& text, const QString& delimiter, int piece) {
    if (piece < 0) return {};
    return text.split(delimiter).value(piece);
}

QString Old_Proc_Name_Of(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

QString Old_Proc_Teeth_Of(const QString& text) {
    // Only the first dot parts the two, so "a.11.12" has the name "a" and the teeth "11.12".
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : text.mid(dot + 1);
}

QString Old_After_Last_Equal(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1Char('='));
    return at < 0 ? QString() : text.mid(at + 1);
}

bool Old_Is_Number(const QString& text) {
    // The second test admits a decimal comma: "2,5" is tried again as "2.5".
    return Record_Values::Is_Number(text) || Record_Values::Is_Number(Old_Number_Text(text));
}

QString Old_Number_Text(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString Old_YMD(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QString whole = Record_Values::Date_To_YMD(t);
    if (!whole.isEmpty()) return whole;
    // A time with "AM" or "PM" after the date, as the older generation wrote it.
    const qsizetype gap = t.indexOf(QLatin1Char(' '));
    // What follows the first space must be a time, or the text is no date. "5/3/2024 10:30:00 PM"
    // splits at position 8, and only "5/3/2024" goes on to be converted.
    if (gap < 0 || Record_Values::Time_To_HMS(t.mid(gap + 1)).isEmpty()) return {};
    return Record_Values::Date_To_YMD(t.left(gap));
}

QString Old_HMS(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // Tried first as a whole: a text the record's own date reader accepts gives its time, or
    // midnight when it has none.
    if (!Record_Values::Date_To_YMD(t).isEmpty()) {
        const QString time = Record_Values::Time_To_HMS(t);
        return time.isEmpty() ? QStringLiteral("00:00:00") : time;
    }
    const qsizetype gap = t.indexOf(QLatin1Char(' '));
    // The rest is taken as the time only when a date stands before the space, so "10:30 PM" is not
    // cut down to "PM" but read whole below.
    if (gap >= 0 && !Record_Values::Date_To_YMD(t.left(gap)).isEmpty())
        return Record_Values::Time_To_HMS(t.mid(gap + 1));
    return Record_Values::Time_To_HMS(t);
}

QString Old_Resolve(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tested after the separators are turned, so "\a\b" passes as "/a/b", while a drive path such
    // as "C:\a" gives "".
    if (!p.startsWith(QLatin1Char('/'))) return {};
    return Old_Resolve_In(QStringLiteral("/"), p.mid(1));
}

QString Old_Resolve_In(const QString& folder, const QString& relative) {
    if (folder.isEmpty()) return {};
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString at = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Refused because such a part would move the path to a folder other than the one named so
        // far.
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
        // Each part is looked up inside the folder found so far, so the next lookup already uses
        // the spelling from the step before.
        const QString entry = Find_Entry(at, part);
        if (entry.isEmpty()) return {};
        at += entry;
        if (i + 1 < parts.size()) at += QLatin1Char('/');
    }
    // The ending of the request decides: with a closing slash, or nothing to add, the result must
    // be a folder. Otherwise the last part may be a file or a folder and comes back without a
    // slash.
    if (rel.isEmpty() || rel.endsWith(QLatin1Char('/'))) {
        if (!QFileInfo(at).isDir()) return {};
        if (!at.endsWith(QLatin1Char('/'))) at += QLatin1Char('/');
    }
    return at;
}

Old_Folder::Old_Folder(const QString& path) {
    const QDir dir(path);
    // Folder stays empty here, and File then returns "" for each name.
    if (path.isEmpty() || !dir.exists()) return;
    Folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    File_Names = Sorted_Entries(dir, QDir::Files);
    Folder_Names = Sorted_Entries(dir, QDir::Dirs);
    By_Lower.reserve(File_Names.size());
    // From the last name to the first, so the first of each name stays.
    for (auto it = File_Names.crbegin(); it != File_Names.crend(); ++it)
        By_Lower.insert(it->toLower(), *it);
}

// Answers from the listing made at construction, so later changes on disk go unnoticed. By_Lower
// is smaller than File_Names only when names differ just in case. With "A.t" and "a.t" it holds
// "A.t" alone, and asking for "a.t" then needs the search of the sorted list.
QString Old_Folder::File(const QString& name) const {
    if (Folder.isEmpty() || name.isEmpty()) return {};
    const QString found = By_Lower.value(name.toLower());
    if (found.isEmpty()) return {};
    // Two names that differ only in case: the exact one first.
    if (found != name && By_Lower.size() != File_Names.size() &&
        std::binary_search(File_Names.cbegin(), File_Names.cend(), name, Name_Less))
        return Folder + name;
    return Folder + found;
}

}  // namespace Module_Old_Fun
