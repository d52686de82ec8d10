#include "core/module_in.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_set>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_io.h"

namespace Module_Fun {

namespace {

// What identifies one state of IN.KV1 on disk: another writer's append, a rewrite, a
// replacement or a change of its permissions all change at least one of these.
struct File_Stamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified = {};
    timespec Changed = {};

    bool operator==(const File_Stamp& o) const {
        return Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
               Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

bool Stamp_Of(const QByteArray& native_path, File_Stamp& out) {
    struct stat st = {};
    if (::stat(native_path.constData(), &st) != 0) return false;
    out.Device = st.st_dev;
    out.Inode = st.st_ino;
    out.Size = st.st_size;
    out.Modified = st.st_mtim;
    out.Changed = st.st_ctim;
    return true;
}

// IN.KV1 as this process last read or wrote it, with the counters its text makes taken,
// so that an allocation reads the file again only when someone else changed it.
struct IN_List {
    bool Valid = false;  // Text is the file as Stamp describes it
    QString Path;
    File_Stamp Stamp;
    // After our own append only the file's size is known, not its times: the next call
    // takes them from its look at the file, if device, inode and size are as expected.
    bool Times_Unknown = false;
    QString Text;
    qint64 Line_Count = 0;  // CR LF pairs in Text
    bool Has_Header = false;
    // The taken counters from Taken_Low up for Prefix. Searches only climb while the copy
    // stands, so the counters below the first search's start are left out.
    bool Taken_Built = false;
    QString Prefix;
    qint64 Taken_Low = 0;
    std::unordered_set<qint64> Taken;
};

// The lock file of the list, kept open between numbers.
struct Lock_File {
    QByteArray Path;
    int Fd = -1;
    Lock_File() = default;
    Lock_File(const Lock_File&) = delete;
    Lock_File& operator=(const Lock_File&) = delete;
    ~Lock_File() { Close(); }
    void Close() {
        if (Fd >= 0) ::close(Fd);
        Fd = -1;
    }
};

struct IN_State {
    QString Last_IN_Counter;
    QString Last_Error;
    Class_My_List Used_ID_List;
    Class_My_List Used_ID_List_2;
    IN_List List;
    Lock_File Lock;
    // This data root's range, once read or made.
    QString Range_Root;
    qint64 Range = -1;
};

qint64 Count_CRLF(QStringView text) {
    qint64 count = 0;
    const char16_t* c = text.utf16();
    // Branch-free so the compiler can vectorise it.
    for (qsizetype i = 1; i < text.size(); ++i) count += (c[i] == u'\n') & (c[i - 1] == u'\r');
    return count;
}

// Adds the counters n >= max(low, 0) for which prefix + n occurs in the text at a position
// from `from` on: wherever the prefix occurs, every leading part of the digit run after it.
void Mark_Taken(const QString& text, qsizetype from, const QString& prefix, qint64 low,
                std::unordered_set<qint64>& taken) {
    const char16_t* c = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* p = reinterpret_cast<const char16_t*>(prefix.utf16());
    const qsizetype n = text.size(), m = prefix.size();
    const auto is_digit = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };
    for (qsizetype at = from; at + m <= n; ++at) {
        qsizetype k = 0;
        while (k < m && c[at + k] == p[k]) ++k;
        if (k < m) continue;
        qsizetype i = at + m;
        if (i == n || !is_digit(c[i])) continue;
        if (c[i] == u'0') {
            if (low <= 0) taken.insert(0);  // "01" is no counter's text
            continue;
        }
        qint64 value = 0;
        for (int digits = 0; i < n && is_digit(c[i]) && digits < 18; ++i, ++digits) {
            value = value * 10 + (c[i] - u'0');
            if (value >= low) taken.insert(value);
        }
    }
}

void Build_Taken(IN_List& list, const QString& prefix, qint64 low) {
    list.Taken.clear();
    list.Taken.reserve(size_t(list.Line_Count) * 2 + 16);
    Mark_Taken(list.Text, 0, prefix, low, list.Taken);
    list.Prefix = prefix;
    list.Taken_Low = low;
    list.Taken_Built = true;
}

// Reads IN.KV1 afresh; false when it cannot be read. The copy is kept for later calls
// only when the file stood still while it was read.
bool Read_List(const QString& path, const QByteArray& native_path, IN_List& list) {
    list = IN_List();
    File_Stamp before;
    const bool stamped = Stamp_Of(native_path, before);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    f.close();
    File_Stamp after;
    list.Path = path;
    list.Text = Module_IO::From_File_Bytes(bytes);
    list.Line_Count = Count_CRLF(list.Text);
    list.Has_Header = Module_IO::Get_Tag_Value(list.Text, QStringLiteral("file_type"), QString()) ==
                      QLatin1String("vostrika_in_list");
    list.Valid = stamped && Stamp_Of(native_path, after) && before == after &&
                 after.Size == off_t(bytes.size());
    list.Stamp = after;
    return true;
}

// Our own line went on the end of the file; the copy follows it. Should anyone else have
// written meanwhile, the next call finds another size and reads the file again.
void Follow_Append(IN_List& list, const QString& line, const QString& prefix) {
    if (!list.Valid) return;
    const qsizetype old_size = list.Text.size();
    const QString added = line + QStringLiteral("\r\n");
    list.Text += added;
    list.Stamp.Size += Module_IO::To_File_Bytes(added).size();
    list.Times_Unknown = true;
    list.Line_Count += Count_CRLF(QStringView(list.Text).mid(std::max<qsizetype>(0, old_size - 1)));
    // A number can only run on from the last line of the old text, unless the prefix
    // itself spans lines.
    const qsizetype from = old_size == 0 || prefix.contains(QLatin1Char('\n'))
                               ? 0
                               : list.Text.lastIndexOf(QLatin1Char('\n'), old_size - 1) + 1;
    if (list.Taken_Built) Mark_Taken(list.Text, from, prefix, list.Taken_Low, list.Taken);
}

// Whether the file is still as the copy has it.
bool Still_As_Copied(IN_List& list, const File_Stamp& now) {
    if (!list.Times_Unknown) return now == list.Stamp;
    if (now.Device != list.Stamp.Device || now.Inode != list.Stamp.Inode ||
        now.Size != list.Stamp.Size)
        return false;
    list.Stamp = now;
    list.Times_Unknown = false;
    return true;
}

// The first counter from low to high whose IN occurs nowhere in the text and is not in use
// elsewhere.
std::optional<qint64> First_Free_Counter(const IN_List& list, const QString& prefix, qint64 low,
                                         qint64 high, const In_Use& in_use_elsewhere) {
    for (qint64 n = low; n <= high; ++n) {
        if (list.Taken.count(n) > 0) continue;
        if (in_use_elsewhere && in_use_elsewhere(prefix + QString::number(n))) continue;
        return n;
    }
    return std::nullopt;
}

// Where a range file was made: the machine and the data root's folder. A data root copied
// to another machine or folder (the usual way to set up a second desk) is another place, so
// the copy takes a range of its own instead of handing out the same numbers.
QString Place_Of(const QString& data_root) {
    QByteArray machine;
    for (const char* id : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(id));
        if (f.open(QIODevice::ReadOnly)) machine = f.readAll().trimmed();
        if (!machine.isEmpty()) break;
    }
    const QString folder = QDir(data_root).canonicalPath();
    // Only a digest is kept: the machine's id is not to be spread about.
    return QString::fromLatin1(
        QCryptographicHash::hash(machine + '|' + QFile::encodeName(folder), QCryptographicHash::Md5)
            .toHex());
}

// The range IN_Range.KV1 holds for this place; -1 when it holds none.
qint64 Stored_Range(const QString& data_root, const QString& place) {
    const QString text =
        Module_IO::Read_File(data_root + QStringLiteral("IN_Range.KV1"), true, true);
    bool ok = false;
    const qint64 range =
        Module_IO::Get_Tag_Value(text, QStringLiteral("range"), QString()).toLongLong(&ok);
    if (Module_IO::Get_Tag_Value(text, QStringLiteral("file_type"), QString()) !=
            QLatin1String("vostrika_in_range") ||
        !ok || range < IN_Range_First || range > IN_Range_Last ||
        Module_IO::Get_Tag_Value(text, QStringLiteral("place"), QString()) != place)
        return -1;
    return range;
}

bool Store_Range(IN_State& in, const QString& data_root, const QString& place, qint64 range) {
    if (!Module_IO::Write_File(data_root + QStringLiteral("IN_Range.KV1"),
                               QStringLiteral("<file_type>vostrika_in_range</file_type><range>") +
                                   QString::number(range) + QStringLiteral("</range><place>") +
                                   place + QStringLiteral("</place>"),
                               false))
        return false;
    in.Range_Root = data_root;
    in.Range = range;
    return true;
}

// This data root's range, read from IN_Range.KV1 or, when the file is missing, damaged or
// made for another place, drawn at random and stored. Called under the list's lock, so
// two programs on one data root never draw two ranges. -1 when it cannot be stored.
qint64 Range_Of(IN_State& in, const QString& data_root) {
    if (in.Range >= 0 && in.Range_Root == data_root) return in.Range;
    const QString place = Place_Of(data_root);
    qint64 range = Stored_Range(data_root, place);
    if (range >= 0) {
        in.Range_Root = data_root;
        in.Range = range;
        return range;
    }
    range = QRandomGenerator::system()->bounded(IN_Range_First, IN_Range_Last + 1);
    return Store_Range(in, data_root, place, range) ? range : -1;
}

// Held while IN.KV1 is read and a number appended, by every program on the data root: two
// programs taking numbers at once would otherwise both find the same one free. A lock of
// the file IN.KV1.lock beside it, which the system lets go when its holder ends, however it
// ends: a program that was killed leaves no lock behind. The file stays open between
// numbers (opening it is most of the lock's cost); one that lost its name meanwhile is
// opened again, so that every program locks the one file of that name.
class List_Lock {
  public:
    List_Lock(Lock_File& file, const QString& list_path)
        : File(file), Path(QFile::encodeName(list_path + QStringLiteral(".lock"))) {}
    ~List_Lock() {
        if (Held) (void)::flock(File.Fd, LOCK_UN);
    }
    List_Lock(const List_Lock&) = delete;
    List_Lock& operator=(const List_Lock&) = delete;

    bool Take(QString& error) {
        const QString not_locked = QStringLiteral(
            "The list of unique numbers (IN.KV1) could not be locked; no number was taken.");
        if (File.Path != Path) File.Close();
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (File.Fd < 0) {
                File.Fd = ::open(Path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
                File.Path = Path;
                if (File.Fd < 0) break;
            }
            if (::flock(File.Fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat st = {};
                if (::fstat(File.Fd, &st) == 0 && st.st_nlink > 0) {
                    Held = true;
                    return true;
                }
                File.Close();  // removed or replaced since it was opened
                continue;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (waited.elapsed() >= IN_Lock_Wait_Ms) {
                error = QStringLiteral(
                    "The list of unique numbers (IN.KV1) is in use by another program; no "
                    "number was taken. Try again.");
                return false;
            }
            QThread::msleep(2);
        }
        File.Close();
        error = not_locked;
        return false;
    }

  private:
    Lock_File& File;
    QByteArray Path;
    bool Held = false;
};

QString Fail(IN_State& in, const QString& error) {
    in.Last_Error = error;
    return {};
}

}  // namespace

QString New_IN(const QString& description, const In_Use& in_use_elsewhere) {
    App_State& st = State();
    IN_State& in = st.Slot<IN_State>();
    in.Last_Error.clear();
    const QString list_path = st.Data_Root + QStringLiteral("IN.KV1");
    const QString info_path = st.Data_Root + QStringLiteral("IN_Info.KV1");
    const QString list_header = QStringLiteral("<file_type>vostrika_in_list</file_type>");
    const QString info_header = QStringLiteral("<file_type>vostrika_in_info</file_type>");
    const QString not_written = QStringLiteral(
        "The list of unique numbers (IN.KV1) could not be written; no number was "
        "taken.");

    List_Lock lock(in.Lock, list_path);
    QString error;
    if (!lock.Take(error)) return Fail(in, error);

    const qint64 range = Range_Of(in, st.Data_Root);
    if (range < 0) return Fail(in, not_written);

    // Under the lock the copy stands only when the file is still as this process left it.
    IN_List& list = in.List;
    const QByteArray native_path = QFile::encodeName(list_path);
    File_Stamp now;
    const bool stamped = Stamp_Of(native_path, now);
    if (!list.Valid || list.Path != list_path || !stamped || !Still_As_Copied(list, now)) {
        if (!stamped && errno == ENOENT && !Module_IO::Write_File(list_path, list_header, true))
            return Fail(in, not_written);
        if (!QFile::exists(info_path)) (void)Module_IO::Write_File(info_path, info_header, true);
        if (!Read_List(list_path, native_path, list)) {
            list = IN_List();
            // never renumber over a list we cannot see
            return Fail(in, QStringLiteral("The list of unique numbers (IN.KV1) could not be "
                                           "read; no number was taken."));
        }
    }

    // A list without its header gets one.
    if (!list.Has_Header) {
        (void)Module_IO::Write_File(list_path, list_header + QStringLiteral("\r\n") + list.Text,
                                    false);
        list.Valid = false;
    }

    // This data root's numbers come from its own range, one after the other: another desk
    // of the practice, with a range of its own, never takes the same ones.
    const qint64 low = range * IN_Range_Size;
    const qint64 high = low + IN_Range_Size - 1;
    bool ok = false;
    qint64 start = in.Last_IN_Counter.toLongLong(&ok) + 1;
    if (!ok || start <= low || start > high) start = low + 1;

    const QString prefix = st.Settings.vostid + QLatin1Char('0');
    if (!list.Taken_Built || list.Prefix != prefix || low < list.Taken_Low)
        Build_Taken(list, prefix, low);
    const std::optional<qint64> n = First_Free_Counter(list, prefix, start, high, in_use_elsewhere);
    if (!n)
        return Fail(in, QStringLiteral("No free unique number is left in the list (IN.KV1); no "
                                       "number was taken."));
    const QString candidate = prefix + QString::number(*n);
    // A number that is not on the list could be given out again: it is not handed out.
    if (!Module_IO::Write_File(list_path, candidate, true)) {
        list.Valid = false;
        return Fail(in, not_written);
    }
    Follow_Append(list, candidate, prefix);
    in.Last_IN_Counter = QString::number(*n);
    (void)Module_IO::Write_File(info_path, candidate + QLatin1Char(' ') + description, true);
    return candidate;
}

qint64 IN_Range() {
    App_State& st = State();
    IN_State& in = st.Slot<IN_State>();
    List_Lock lock(in.Lock, st.Data_Root + QStringLiteral("IN.KV1"));
    QString error;
    if (!lock.Take(error)) return -1;
    return Range_Of(in, st.Data_Root);
}

QString Last_New_IN_Error() {
    return State().Slot<IN_State>().Last_Error;
}

bool Use_IN_Range(qint64 range) {
    if (range < IN_Range_First || range > IN_Range_Last) return false;
    App_State& st = State();
    IN_State& in = st.Slot<IN_State>();
    List_Lock lock(in.Lock, st.Data_Root + QStringLiteral("IN.KV1"));
    QString error;
    if (!lock.Take(error)) return false;
    const QString place = Place_Of(st.Data_Root);
    if (Stored_Range(st.Data_Root, place) >= 0) return false;
    return Store_Range(in, st.Data_Root, place, range);
}

bool Append_Issued(const QStringList& ins, const QStringList& info_lines) {
    if (ins.isEmpty()) return true;
    const QString root = State().Data_Root;
    const QString list_path = root + QStringLiteral("IN.KV1");
    List_Lock lock(State().Slot<IN_State>().Lock, list_path);
    QString error;
    return lock.Take(error) &&
           Module_IO::Write_File(list_path, ins.join(QStringLiteral("\r\n")), true) &&
           Module_IO::Write_File(root + QStringLiteral("IN_Info.KV1"),
                                 info_lines.join(QStringLiteral("\r\n")), true);
}

void Register_Used_ID(const QString& identifier) {
    IN_State& in = State().Slot<IN_State>();
    // A search of the list would always find what was just appended: no scan is needed.
    if (in.Used_ID_List.AddItem(identifier)) (void)in.Used_ID_List_2.AddItem(identifier);
}

}  // namespace Module_Fun
