#include "core/module_io.h"
#include "core/module_io_values.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/module_dates.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"

namespace Module_IO {

QString From_File_Bytes(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

QByteArray To_File_Bytes(const QString& text) {
    return text.toUtf8();
}

namespace {

QString Text_Of(const QByteArray& bytes, bool remove_cr, bool trim_final_line_break) {
    QString text = From_File_Bytes(bytes);
    if (trim_final_line_break && text.endsWith(QLatin1String("\r\n"))) text.chop(2);
    if (remove_cr) {
        text.remove(QLatin1Char('\r'));
        for (int i = 0; i < 2 && text.endsWith(QLatin1Char('\n')); ++i) text.chop(1);
    }
    return text;
}

}  // namespace

QString Read_File(const QString& path, bool remove_cr, bool trim_final_line_break) {
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return {};
    f.close();
    return Text_Of(bytes, remove_cr, trim_final_line_break);
}

std::optional<QString> Read_File_Inside(const QString& path, const QString& folder, bool remove_cr,
                                        bool trim_final_line_break) {
    const QFileInfo named(path);
    if (path.isEmpty() || named.isSymLink()) return std::nullopt;
    const QString real = named.canonicalFilePath();
    const QString inside = QDir(folder).canonicalPath();
    if (real.isEmpty() || inside.isEmpty() || !real.startsWith(Module_Fun::Add_Backslash(inside)))
        return std::nullopt;
    // Opened without following a link and without waiting on a pipe or device, then checked
    // again on what was opened: a name swapped meanwhile gives nothing.
    const int fd =
        ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st = {};
    QFile f;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return Text_Of(bytes, remove_cr, trim_final_line_break);
}

namespace {

bool Write_All(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

// Writes to a temporary file beside the target and renames it over the target, so readers
// see the old file or the new one, whole. The temporary file has one fixed name per target:
// a write that was killed leaves at most that one file, and the next write takes it over.
// A lock on it keeps two writers of the same file apart.
Atomic_File::Atomic_File(const QString& path) {
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink() && !link.symLinkTarget().isEmpty()) target = link.symLinkTarget();
    const QFileInfo info(target);
    if (path.isEmpty() || info.isDir()) return;
    Target = QFile::encodeName(target);
    Temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".tmp"));
    const auto open_temp = [this] {
        return ::open(Temp.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = open_temp();
        // A killed write may have left its temporary file read-only; it holds nothing of use.
        if (fd < 0 && errno == EACCES && ::unlink(Temp.constData()) == 0) fd = open_temp();
        if (fd < 0) return;
        struct stat held = {};
        struct stat named = {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0) {
            ::close(fd);
            return;
        }
        // The writer before us may have renamed this very file over its target already.
        if (::stat(Temp.constData(), &named) != 0 || named.st_ino != held.st_ino ||
            named.st_dev != held.st_dev) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            ::unlink(Temp.constData());
            ::close(fd);
            return;
        }
        Fd = fd;
        return;
    }
}

Atomic_File::~Atomic_File() {
    Drop();
}

void Atomic_File::Drop() {
    if (Fd < 0) return;
    ::unlink(Temp.constData());
    ::close(Fd);
    Fd = -1;
}

bool Atomic_File::Write(QByteArrayView bytes) {
    if (Fd < 0) return false;
    if (!Write_All(Fd, bytes)) Drop();
    return Fd >= 0;
}

bool Atomic_File::Commit() {
    if (Fd < 0) return false;
    bool ok = ::fsync(Fd) == 0;
    struct stat old = {};
    if (ok && ::stat(Target.constData(), &old) == 0)
        ok = ::fchmod(Fd, old.st_mode & 07777) == 0;  // the file keeps its permissions
    ok = ok && ::rename(Temp.constData(), Target.constData()) == 0;
    if (!ok) {
        Drop();
        return false;
    }
    ::close(Fd);
    Fd = -1;
    return true;
}

bool Write_File_Bytes(const QString& path, const QByteArray& bytes) {
    Atomic_File file(path);
    return file.Write(bytes) && file.Commit();
}

namespace {

// Puts the bytes under the name only when no file has it: written whole to a temporary file
// first, then linked in by a call that fails when the name exists.
bool Write_Exclusive(const QString& path, const QByteArray& bytes, bool& name_taken) {
    name_taken = false;
    const QFileInfo info(path);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                        info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = Write_All(fd, bytes) && ::fsync(fd) == 0 && ::fchmod(fd, 0644) == 0;
    ::close(fd);
    const QByteArray target = QFile::encodeName(path);
    if (ok) {
        int done =
            ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that kind of rename: a hard link fails the same way.
            done = ::link(temp.constData(), target.constData());
        }
        name_taken = done != 0 && errno == EEXIST;
        ok = done == 0;
    }
    ::unlink(temp.constData());  // gone after the rename; the spare name after a link
    return ok;
}

}  // namespace

QString Write_New_File(const QString& path, const QString& text) {
    if (path.isEmpty()) return {};
    const QByteArray bytes = To_File_Bytes(text + QStringLiteral("\r\n"));
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1
                                 ? path
                                 : stem + QLatin1Char('_') + QString::number(n) +
                                       (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        bool taken = false;
        if (Write_Exclusive(name, bytes, taken)) return name;
        if (!taken) return {};
    }
    return {};
}

bool Write_Stage_File(const QString& path, QByteArrayView bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += n;
    }
    return ::close(fd) == 0 && ok;
}

bool Sync_Stage(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool Write_File(const QString& path, const QString& text, bool append) {
    if (path.isEmpty()) return false;
    const QByteArray bytes = To_File_Bytes(text + QStringLiteral("\r\n"));
    if (!append) return Write_File_Bytes(path, bytes);
    QFile f(path);
    // Unbuffered: the whole text goes out in one write, so a reader never sees half a line.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

QString Get_Tag_Value(const QString& text, const QString& name, const QString& default_value) {
    return Module_Fun::Get_Text_Between(text, QLatin1Char('<') + name + QLatin1Char('>'),
                                        QStringLiteral("</") + name + QLatin1Char('>'),
                                        default_value);
}

bool Holds_Markup(QStringView value) {
    return !Markup_In(value).isEmpty();
}

QString Markup_In(QStringView value) {
    for (const QChar c : value)
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) return QString(c);
    return {};
}

bool Holds_Line_Break(QStringView value) {
    return std::any_of(value.begin(), value.end(), Module_Fun::Is_Line_Break);
}

QString Get_Whole_Tag_Value(const QString& text, const QString& name, const QString& default_value,
                            bool* passed_over) {
    if (passed_over) *passed_over = false;
    const QString opening = QLatin1Char('<') + name + QLatin1Char('>');
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    qsizetype start = text.indexOf(opening);
    if (start < 0) return default_value;
    bool crossed = false;
    // The closing tag and the first "</" after a value start only move forward from one
    // occurrence to the next: each is searched again only once the start has passed it, so
    // a file of many openings and one far closing tag is read in one pass, not once per
    // opening.
    qsizetype end = -1, first_close = -1;
    while (start >= 0) {
        const qsizetype value_start = start + opening.size();
        if (end < value_start) end = text.indexOf(closing, value_start);
        if (end < 0) break;
        if (first_close < value_start)
            first_close = text.indexOf(QStringLiteral("</"), value_start);
        if (first_close == end) return text.mid(value_start, end - value_start);
        crossed = true;
        start = text.indexOf(opening, value_start);
    }
    if (passed_over) *passed_over = crossed;
    return crossed ? default_value : QString();
}

QString Get_Tag_Value_From_File(const QString& path, const QString& name,
                                const QString& default_value) {
    return Get_Tag_Value(Read_File(path, true, true), name, default_value);
}

namespace {
QString Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}
}  // namespace

QString Set_Tag_Value(const QString& text, const QString& name, const QString& value,
                      bool skip_empty) {
    QString out = text;
    if (value.isEmpty() && skip_empty) {
        out.remove(Element(name, QString()));
        return out;
    }
    const QString opening = QLatin1Char('<') + name + QLatin1Char('>');
    if (!text.contains(opening)) return text + Element(name, value);
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    const int start = text.indexOf(opening) + opening.size();
    if (text.indexOf(closing, start) < 0) return text;
    const QString current = Get_Tag_Value(text, name, QString());
    out.replace(Element(name, current), Element(name, value));
    return out;
}

QString Remove_Tag(const QString& text, const QString& name) {
    QString out = text;
    out.remove(Element(name, Get_Tag_Value(text, name, QString())));
    return out;
}

QString Remove_Empty_Tags(const QString& text) {
    QString out = text;
    const QStringList pieces = text.split(QStringLiteral("</"));
    for (int i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const int gt = piece.indexOf(QLatin1Char('>'));
        if (gt < 0) continue;  // a stray "</" closes nothing
        const QString name = piece.left(gt);
        out.remove(Element(name, QString()));
        out.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    }
    return out;
}

qsizetype Find_Tag(QByteArrayView text, QByteArrayView tag, qsizetype from) {
    // A tag's "<" is looked for alone: in a container it is seldom met (none in Base64).
    const char* data = text.data();
    const qsizetype last = text.size() - tag.size();
    while (from <= last) {
        const void* lt = std::memchr(data + from, '<', size_t(last - from + 1));
        if (!lt) return -1;
        const qsizetype at = static_cast<const char*>(lt) - data;
        if (std::memcmp(data + at, tag.data(), size_t(tag.size())) == 0) return at;
        from = at + 1;
    }
    return -1;
}

QByteArrayView Tag_Value_View(QByteArrayView text, QByteArrayView name) {
    const QByteArray opening = '<' + name.toByteArray() + '>';
    const qsizetype start = Find_Tag(text, opening);
    if (start < 0) return {};
    const qsizetype value = start + opening.size();
    const qsizetype end = Find_Tag(text, "</" + name.toByteArray() + '>', value);
    if (end < 0) return QByteArrayView("", 0);
    return text.sliced(value, end - value);
}

QByteArray Set_Tag_Value_Bytes(QByteArray text, QByteArrayView name, QByteArrayView value) {
    const QByteArray opening = '<' + name.toByteArray() + '>';
    const QByteArray closing = "</" + name.toByteArray() + '>';
    const qsizetype start = Find_Tag(text, opening);
    const QByteArray element = opening + value.toByteArray() + closing;
    if (start < 0) return std::move(text.append(element));
    const qsizetype end = Find_Tag(text, closing, start + opening.size());
    if (end < 0) return text;
    // Every copy of the first element is replaced, as QString::replace does, in place: a
    // file of hundreds of megabytes is never copied.
    const QByteArray current = text.sliced(start, end + closing.size() - start);
    if (current == element) return text;
    const qsizetype old_size = current.size(), new_size = element.size();
    if (new_size <= old_size) {  // shorter: moved forwards as they are met
        char* data = text.data();
        qsizetype to = start, at = start;
        for (qsizetype found = start; found >= 0; found = Find_Tag(text, current, at)) {
            std::memmove(data + to, data + at, size_t(found - at));
            to += found - at;
            std::memcpy(data + to, element.constData(), size_t(new_size));
            to += new_size;
            at = found + old_size;
        }
        std::memmove(data + to, data + at, size_t(text.size() - at));
        text.truncate(to + text.size() - at);
        return text;
    }
    // Longer: the text grows once, and the pieces move backwards into their places.
    std::vector<qsizetype> found;
    for (qsizetype at = start; at >= 0; at = Find_Tag(text, current, at + old_size))
        found.push_back(at);
    const qsizetype size = text.size();
    text.resize(size + qsizetype(found.size()) * (new_size - old_size));
    char* data = text.data();
    qsizetype from_end = size, to_end = text.size();
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const qsizetype tail = from_end - (*it + old_size);
        std::memmove(data + to_end - tail, data + *it + old_size, size_t(tail));
        to_end -= tail + new_size;
        std::memcpy(data + to_end, element.constData(), size_t(new_size));
        from_end = *it;
    }
    return text;
}

void To_Text_Bytes(QByteArray& bytes) {
    if (QByteArrayView(bytes).isValidUtf8()) {
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        return;
    }
    // In pieces, so a large text never stands in UTF-16 whole; each piece ends before an
    // ASCII byte, which ends whatever sequence was open, so the pieces read as the whole.
    constexpr qsizetype Piece = 1 << 20;
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype to = qMin(bytes.size(), from + Piece);
        while (to < bytes.size() && to > from && static_cast<unsigned char>(bytes[to]) >= 0x80)
            --to;
        if (to == from) {
            to = qMin(bytes.size(), from + Piece);
            while (to < bytes.size() && static_cast<unsigned char>(bytes[to]) >= 0x80) ++to;
        }
        // Only the first piece can start with a byte-order mark, which goes as in the whole.
        out += To_File_Bytes(From_File_Bytes(QByteArrayView(bytes).sliced(from, to - from)));
        from = to;
    }
    bytes = std::move(out);
}

int Set_Tag_Value_In_File(const QString& path, const QString& name, const QString& value,
                          bool skip_empty) {
    QString text = Read_File(path, true, true);
    text = Remove_Tag(text, QStringLiteral("hash"));
    text = Set_Tag_Value(text, name, value, skip_empty);
    text += Element(QStringLiteral("hash"), Module_Hash::Hash_Text(text, QString()));
    if (!Write_File(path, text, false)) return 1;
    return Module_Fun::File_Exists(path) ? 0 : 1;
}

}  // namespace Module_IO
