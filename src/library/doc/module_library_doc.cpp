/*
 * Opens a container from its end backwards and serves page texts and images out of it. Doc_Open
 * reads the trailer, then the directory, checks the range of each entry, and fills five parallel
 * tables indexed by page. Texts are loaded at once, while images and thumbnails are kept only as
 * offset and length, so Doc_Page_Image needs the file to stay open. The state in Doc() is shared
 * by the whole program: opening another container replaces it, and results for the earlier one are
 * gone.
 */
#include "library/doc/module_library_doc.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"

namespace Module_Library_Doc {

namespace {

const QString Not_Supported = QStringLiteral("File type not supported");
const QString Cant_Read = QStringLiteral("Cann't read the file");
constexpr qint64 Trailer_Size = 13;
// The trailer and the two bytes after it.
constexpr qint64 End_Size = Trailer_Size + 2;

bool Is_Blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A whole number >= 0 written in decimal digits, blanks allowed around it. Values past the
// range of qint64 saturate, so they still fail every comparison with a file size.
std::optional<qint64> Whole_Number(const QString& text) {
    int a = 0, b = int(text.size());
    while (a < b && Is_Blank(text[a])) ++a;
    while (b > a && Is_Blank(text[b - 1])) --b;
    // Empty or all-blank text is no number, which callers must tell apart from 0.
    if (a == b) return std::nullopt;
    qint64 value = 0;
    for (int i = a; i < b; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int digit = c.unicode() - '0';
        // Tests before multiplying, so value * 10 + digit cannot overflow. Once saturated, the
        // value stays at the maximum, while a later character that is no digit still rejects the
        // text.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            value = std::numeric_limits<qint64>::max();
        else
            value = value * 10 + digit;
    }
    return value;
}

// A whole number with an optional sign, for the information entry's counts.
std::optional<qint64> Signed_Number(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-'))) {
        const auto v = Whole_Number(t.mid(1));
        if (!v) return std::nullopt;
        // Whole_Number gives at most the qint64 maximum, so the negation cannot overflow.
        return -*v;
    }
    return Whole_Number(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t);
}

// All or nothing: a range outside the file, a failed seek or a short read gives empty bytes. The
// length is compared with what remains after the offset, because offset + length could overflow.
QByteArray Read_At(QFile& file, qint64 offset, qint64 length) {
    if (offset < 0 || length <= 0 || offset > file.size() || length > file.size() - offset)
        return {};
    if (!file.seek(offset)) return {};
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) return {};
    return bytes;
}

// Keeps the numbers beside their original text: the numbers serve the range check and the reads
// during opening, the text goes into the page tables.
struct Entry {
    QString Name, Offset_Text, Length_Text;
    qint64 Offset = 0, Length = 0;
};

// The directory's entries, each checked against the file size; nullopt when one is not
// well formed.
std::optional<std::vector<Entry>> Parse_Directory(const QString& directory, qint64 file_size) {
    std::vector<Entry> entries;
    // Splitting "" would give one item with a single field and fail the test below, so an empty
    // directory is accepted here as having no entries.
    if (directory.isEmpty()) return entries;
    for (const QString& item : directory.split(QLatin1Char(':'))) {
        const QStringList fields = item.split(QLatin1Char('"'));
        if (fields.size() < 3) return std::nullopt;
        const auto offset = Whole_Number(fields[1]);
        const auto length = Whole_Number(fields[2]);
        // The offset is tested first, so the subtraction cannot go negative. With a file of 1000
        // bytes, offset 900 and length 100 pass, length 101 does not. One bad entry rejects the
        // whole directory.
        if (!offset || !length || *offset > file_size || *length > file_size - *offset)
            return std::nullopt;
        entries.push_back({fields[0], fields[1], fields[2], *offset, *length});
    }
    return entries;
}

void Reset(Library_Doc_State& d, const QString& path) {
    // Destroying the QFile closes it, so every reset also releases the container unless the caller
    // has moved the file out before, as Fail does.
    d.File.reset();
    d.Doc_Page_Text.Clear();
    d.Doc_Page_Offset.Clear();
    d.Doc_Page_Length.Clear();
    d.Doc_Thmb_Offset.Clear();
    d.Doc_Thmb_Length.Clear();
    d.Doc_Path = path;
    d.Doc_Directory.clear();
    d.Doc_Title.clear();
    d.Doc_ID.clear();
    d.Doc_Page_Count = QStringLiteral("0");
    d.Doc_Page_Thmb = QStringLiteral("0");
}

// A failed open: the state as reset, the file left open under its path.
QString Fail(Library_Doc_State& d, const QString& message) {
    std::unique_ptr<QFile> file = std::move(d.File);
    Reset(d, d.Doc_Path);
    d.File = std::move(file);
    return message;
}

// The offset or length text of a table slot as a number; a blank slot reads as 0.
qint64 Slot_Number(const QString& text) {
    // A page without an image thus has length 0, for which Read_At returns empty bytes.
    return Whole_Number(text).value_or(0);
}

}  // namespace

// Defined here, where QFile is a complete type; the header only declares it, and destroying the
// unique_ptr needs the full class.
Library_Doc_State::Library_Doc_State() = default;
Library_Doc_State::~Library_Doc_State() = default;

Library_Doc_State& Doc() {
    return State().Slot<Library_Doc_State>();
}

int Page_Index(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && Is_Blank(text[i])) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    const auto digits = [&] {
        const int from = i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
        return i - from;
    };
    int count = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        count += digits();
    }
    if (count == 0) return 0;
    // The exponent joins the number only when digits follow it, so "3e" and "3e+" are both read as
    // 3.
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
        if (digits() > 0) end = i;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double, such as "1e999", ends here, before the conversion to int.
    if (!ok || !std::isfinite(value)) return -1;
    // Halves go to the even neighbour, as the list's index rounding does.
    const double rounded = std::nearbyint(value);
    if (rounded < 0 || rounded >= Class_My_List::Max_Items) return -1;
    return int(rounded);
}

QString Doc_Read_Tail(const QString& path, qint64 n) {
    QFile file(path);
    if (n < 0 || !file.open(QIODevice::ReadOnly)) return {};
    const qint64 start = file.size() - n - 2;
    if (start < 0) return {};
    // Latin-1 maps each byte to one character, so no byte is lost or merged.
    return QString::fromLatin1(Read_At(file, start, n));
}

QByteArray Doc_Read_Bytes(qint64 offset, qint64 length) {
    Library_Doc_State& d = Doc();
    if (!d.File) return {};
    return Read_At(*d.File, offset, length);
}

QString Doc_Open(const QString& path) {
    Library_Doc_State& d = Doc();
    // Closes the container open before, even if the new one then cannot be read.
    Reset(d, path);
    auto file = std::make_unique<QFile>(path);
    // The file is handed to the state only once it is open; on this failure File stays null and
    // later reads give nothing.
    if (!file->open(QIODevice::ReadOnly)) return Cant_Read;
    d.File = std::move(file);
    QFile& f = *d.File;
    const qint64 size = f.size();
    if (size < End_Size) return Fail(d, Cant_Read);

    const QString trailer = QString::fromLatin1(Read_At(f, size - End_Size, Trailer_Size));
    if (trailer.size() != Trailer_Size) return Fail(d, Cant_Read);
    if (trailer.right(3) != QLatin1String("zqv")) return Fail(d, Not_Supported);
    // For 1000 bytes and a directory of 120, the trailer starts at 985 and the directory at 865.
    // Limiting the length to size - End_Size keeps that start from going below 0.
    const auto dir_length = Whole_Number(trailer.left(10));
    if (!dir_length || *dir_length > size - End_Size) return Fail(d, Cant_Read);
    const qint64 dir_start = size - End_Size - *dir_length;
    const QString directory = QString::fromLatin1(Read_At(f, dir_start, *dir_length));
    // Read_At returns nothing on failure, so a size difference is the sign of a failed read; a
    // directory of length 0 passes.
    if (directory.size() != *dir_length) return Fail(d, Cant_Read);
    const auto entries = Parse_Directory(directory, size);
    if (!entries) return Fail(d, Cant_Read);

    // Information entries first; a later one overwrites what an earlier one set.
    QString title, id, count_text, thmb_text;
    for (const Entry& e : *entries) {
        if (e.Name != QLatin1String("info")) continue;
        const QString info = Module_IO::From_File_Bytes(Read_At(f, e.Offset, e.Length));
        title = Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(info, "title", QString()));
        id = Module_IO::Get_Tag_Value(info, "id", QString());
        count_text = Module_IO::Get_Tag_Value(info, "page_count", QString());
        thmb_text = Module_IO::Get_Tag_Value(info, "page_thmb", QString());
    }
    const qint64 count = Signed_Number(count_text).value_or(0);
    // Checked before the state is filled, so a huge count cannot make the loop below add slots
    // without bound.
    if (count > Class_My_List::Max_Items) return Fail(d, Cant_Read);
    qint64 thmb = Signed_Number(thmb_text).value_or(0);
    // The thumbnail page must lie in 0 to count - 1; with 5 pages, 4 is kept and 5 becomes 0.
    if (thmb < 0 || count <= thmb) thmb = 0;

    d.Doc_Directory = directory;
    d.Doc_Title = title;
    d.Doc_ID = id;
    d.Doc_Page_Count = QString::number(count);
    d.Doc_Page_Thmb = QString::number(thmb);
    // Gives all five tables one blank slot per page before the entries are stored, so a page with
    // no entry reads as blank. A count of 0 or less adds none.
    for (qint64 page = 0; page < count; ++page) {
        for (Class_My_List* table : {&d.Doc_Page_Text, &d.Doc_Page_Offset, &d.Doc_Page_Length,
                                     &d.Doc_Thmb_Offset, &d.Doc_Thmb_Length})
            (void)table->AddItem(QString());
    }

    // Entries may come in any order; when two name the same page, the later one wins.
    for (const Entry& e : *entries) {
        const QString& name = e.Name;
        if (name.startsWith(QLatin1String("txt_"))) {
            const int page = Page_Index(name.mid(4));
            if (page >= 0)
                d.Doc_Page_Text.Set_List(
                    page, Module_IO::From_File_Bytes(Read_At(f, e.Offset, e.Length)));
        }
        const bool thumbnail = name.startsWith(QLatin1String("thmb_"));
        if (name.endsWith(QLatin1String(".jpg")) && !thumbnail) {
            const int page = Page_Index(name.chopped(4));
            if (page >= 0) {
                d.Doc_Page_Offset.Set_List(page, e.Offset_Text);
                d.Doc_Page_Length.Set_List(page, e.Length_Text);
            }
        }
        if (thumbnail) {
            const int page =
                Page_Index(name.size() >= 9 ? name.mid(5, name.size() - 9) : QString());
            if (page >= 0) {
                d.Doc_Thmb_Offset.Set_List(page, e.Offset_Text);
                d.Doc_Thmb_Length.Set_List(page, e.Length_Text);
            }
        }
    }
    return {};
}

void Doc_Close() {
    Reset(Doc(), QString());
}

QByteArray Doc_Page_Image(int page) {
    const Library_Doc_State& d = Doc();
    return Doc_Read_Bytes(Slot_Number(d.Doc_Page_Offset.List(page)),
                          Slot_Number(d.Doc_Page_Length.List(page)));
}

bool Doc_Save_Page_Image(int page, const QString& target) {
    // Decoding comes before the target is touched, so a page without a usable picture leaves an
    // existing file as it was.
    const QImage picture = Module_Base64::Bytes_To_Picture(Doc_Page_Image(page));
    if (picture.isNull()) return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!picture.save(&file, "JPG", 95)) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in the target's place only on commit, so a
    // failed write does not damage the old file.
    return file.commit();
}

}  // namespace Module_Library_Doc
