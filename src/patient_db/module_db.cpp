#include "patient_db/module_db.h"

#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_cmd.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_DB {

namespace {

const QString Full_Access = QStringLiteral("1111111111111111111");

QStringList DB_Listing() {
    return QDir(DB_Root()).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString Info_Of(const QString& entry) {
    return Module_IO::Read_File(DB_Root() + entry + QStringLiteral("/info.kv1"), true, true);
}

QString Info_Value(const QString& info, const char* name) {
    return Module_IO::Get_Tag_Value(info, QString::fromLatin1(name), QString());
}

// One element of the info file of the entry at the index; "" past the end.
QString Element_By_Index(int index, const char* name) {
    const QStringList entries = DB_Listing();
    if (index < 0 || index >= entries.size()) return {};
    return Info_Value(Info_Of(entries[index]), name);
}

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

// Marks the table as being rebuilt for as long as it lives.
class Loading_Mark {
  public:
    Loading_Mark() : Was(DB_State().Loading) { DB_State().Loading = true; }
    ~Loading_Mark() { DB_State().Loading = Was; }
    Loading_Mark(const Loading_Mark&) = delete;
    Loading_Mark& operator=(const Loading_Mark&) = delete;

  private:
    bool Was;
};

// A folder held open while its files are read, so that each file is opened by its name
// alone (no walk of the whole path per file). Without it, the whole path is opened.
class Folder_Reader {
  public:
    explicit Folder_Reader(const QString& folder)
        : Folder(folder),
          Fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder_Reader() {
        if (Fd >= 0) ::close(Fd);
    }
    Folder_Reader(const Folder_Reader&) = delete;
    Folder_Reader& operator=(const Folder_Reader&) = delete;

    // The plain files of the folder (and links to them), hidden ones too, in name order, as
    // QDir lists them: one pass over the folder, a file's kind asked only where the listing
    // does not give it.
    QStringList Files() const {
        QStringList out;
        const int fd = Fd < 0 ? -1 : ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            if (fd >= 0) ::close(fd);
            return out;
        }
        // The names are gathered in one buffer and, when all are ASCII (the order of their
        // bytes is then that of the texts), sorted there: texts made one by one lie all over
        // a heap that a table of patients has just left, and sorting them waits on memory.
        std::string all;
        std::vector<std::pair<size_t, size_t>> at;  // where each name starts, and its length
        bool ascii = true;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            bool file = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat st = {};
                file = ::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (!file) continue;
            const size_t size = std::strlen(name);
            for (size_t i = 0; i < size && ascii; ++i)
                ascii = static_cast<unsigned char>(name[i]) < 128;
            at.emplace_back(all.size(), size);
            all.append(name, size);
        }
        ::closedir(dir);
        // Sorted by their first eight bytes as one number (a shorter name padded with the
        // least byte), the rest compared only where those agree.
        struct Name {
            quint64 Head;
            std::string_view Text;
        };
        std::vector<Name> names;
        names.reserve(at.size());
        for (const auto& [from, size] : at) {
            quint64 head = 0;
            for (size_t i = 0; i < 8; ++i)
                head = head << 8 | (i < size ? static_cast<unsigned char>(all[from + i]) : 0u);
            names.push_back({head, std::string_view(all.data() + from, size)});
        }
        if (ascii)
            std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
                return a.Head != b.Head ? a.Head < b.Head : a.Text < b.Text;
            });
        out.reserve(qsizetype(names.size()));
        for (const Name& n : names)
            out << (ascii ? QString::fromLatin1(n.Text.data(), qsizetype(n.Text.size()))
                          : QFile::decodeName(QByteArray(n.Text.data(), qsizetype(n.Text.size()))));
        if (!ascii) std::sort(out.begin(), out.end());
        return out;
    }

    // The whole file in few system calls: its size, then one read of a byte more than
    // that; a read that ends at that size has reached the end. The buffer bytes holds is
    // used again when it is large enough.
    bool Read(const QString& name, QByteArray& bytes) const {
        const int fd = Open(name);
        if (fd < 0) return false;
        struct stat st = {};
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        const qsizetype expected = qsizetype(st.st_size);
        QByteArray out = std::move(bytes);
        qsizetype done = 0;
        if (ok) {
            if (out.isDetached() && out.capacity() > expected) {
                out.resize(expected + 1);
            } else {
                out = QByteArray();
                out.reserve((expected + 1 + 1023) / 1024 * 1024 - 64);
                out.resize(expected + 1);
            }
        }
        while (ok) {
            if (done == out.size()) out.resize(2 * out.size());  // it grew meanwhile
            const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
            if (n > 0) {
                done += n;
                if (done == expected) break;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                ok = false;
            }
        }
        ::close(fd);
        if (!ok) return false;
        out.resize(done);
        bytes = std::move(out);
        return true;
    }

  private:
    int Open(const QString& name) const {
        if (Fd < 0)
            return ::open(QFile::encodeName(Folder + name).constData(), O_RDONLY | O_CLOEXEC);
        // Patient file names are short and plain ASCII: spelled on the stack.
        char ascii[64];
        if (name.size() < qsizetype(sizeof ascii)) {
            qsizetype i = 0;
            for (; i < name.size() && name[i].unicode() > 0 && name[i].unicode() < 128; ++i)
                ascii[i] = char(name[i].unicode());
            if (i == name.size()) {
                ascii[i] = 0;
                return ::openat(Fd, ascii, O_RDONLY | O_CLOEXEC);
            }
        }
        return ::openat(Fd, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    }

    QString Folder;
    int Fd;
};

// Reads the files of the list on a thread of its own, a few files ahead of the table, and
// does there the work that needs no table (Patient_Bytes_Ahead): the loading then waits on
// the disk and the seal digests only while the first files come in. Reading and checking a
// file takes about as long as loading it, so one thread keeps the loading busy; the thread
// hands the files over in full batches, so that each side is woken at most once a batch
// (a second thread, or a batch handed over early while the loading waits, cost more
// processor time than the waiting they save). On a machine of one processor, or when no
// thread can be had, each file is read when asked for.
class Files_Ahead {
  public:
    struct File {
        bool Read = false;
        QByteArray Original;  // the bytes as read, when they are to be copied
        Patient_File_Ahead Ahead;
    };

    Files_Ahead(const Folder_Reader& reader, const QStringList& names, bool keep_original)
        : Reader(reader), Names(names), Keep_Original(keep_original) {
        if (names.size() < 2 || QThread::idealThreadCount() < 2) return;
        try {
            Worker = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }
    ~Files_Ahead() {
        {
            const std::lock_guard lock(Mutex);
            Stop = true;
        }
        Reader_Wake.notify_one();
        if (Worker.joinable()) Worker.join();
    }
    Files_Ahead(const Files_Ahead&) = delete;
    Files_Ahead& operator=(const Files_Ahead&) = delete;

    // The next file of the list.
    File Next() {
        const qsizetype i = Taken++;
        if (!Worker.joinable()) return Get(i, Returned);  // no thread could be had, or none asked
        if (Next_Taken == Taking.size()) Take_Batch();
        return std::move(Taking[Next_Taken++]);
    }

    // A file's buffer the loading is done with, to read another file into.
    void Give_Back(QByteArray buffer) {
        if (buffer.isDetached() && buffer.capacity() <= Buffer_Bytes && Returned.size() < Buffers)
            Returned.push_back(std::move(buffer));
    }

  private:
    // A batch holds this many files or bytes (one file always); the thread has at most
    // this many batches and bytes handed over and not yet taken (one batch always).
    static constexpr size_t Batch_Files = 32;
    static constexpr qsizetype Batch_Bytes = 4 << 20;
    static constexpr size_t Most_Batches = 2;
    static constexpr qsizetype Most_Bytes = 24 << 20;
    // Buffers of files read are used again, up to this many of at most this size.
    static constexpr size_t Buffers = 4 * Batch_Files;
    static constexpr qsizetype Buffer_Bytes = 256 << 10;

    struct Batch {
        std::vector<File> Files;
        qsizetype Bytes = 0;
    };

    static qsizetype Size_Of(const File& f) { return f.Ahead.Bytes.size() + f.Original.size(); }

    File Get(qsizetype i, std::vector<QByteArray>& spare) const {
        File f;
        QByteArray bytes;
        if (!spare.empty()) {
            bytes = std::move(spare.back());
            spare.pop_back();
        }
        f.Read = Reader.Read(Names[i], bytes);
        if (Keep_Original) f.Original = bytes;
        f.Ahead = Patient_Bytes_Ahead(std::move(bytes));
        return f;
    }

    void Take_Batch() {
        std::unique_lock lock(Mutex);
        while (Ready.empty()) {
            Loader_Waits = true;
            Loader_Wake.wait(lock);
        }
        Loader_Waits = false;
        Batch batch = std::move(Ready.front());
        Ready.pop_front();
        Ready_Bytes -= batch.Bytes;
        // The buffers done with go to the thread, which has the lock next.
        for (QByteArray& b : Returned)
            if (Spare.size() < Buffers) Spare.push_back(std::move(b));
        Returned.clear();
        const bool wake = Reader_Waits;
        lock.unlock();
        if (wake) Reader_Wake.notify_one();
        Taking = std::move(batch.Files);
        Next_Taken = 0;
    }

    void Run() {
        Batch batch;
        std::vector<QByteArray> spare;  // the thread's own buffers to read into
        for (qsizetype i = 0; i < Names.size(); ++i) {
            batch.Files.push_back(Get(i, spare));
            batch.Bytes += Size_Of(batch.Files.back());
            const bool last = i + 1 == Names.size();
            if (!last && batch.Files.size() < Batch_Files && batch.Bytes < Batch_Bytes) continue;
            std::unique_lock lock(Mutex);
            while (!Stop && !Ready.empty() &&
                   (Ready.size() >= Most_Batches || Ready_Bytes >= Most_Bytes)) {
                Reader_Waits = true;
                Reader_Wake.wait(lock);
            }
            Reader_Waits = false;
            if (Stop) return;
            Ready_Bytes += batch.Bytes;
            Ready.push_back(std::exchange(batch, {}));
            if (spare.empty()) std::swap(spare, Spare);
            const bool wake = Loader_Waits;
            lock.unlock();
            if (wake) Loader_Wake.notify_one();
        }
    }

    const Folder_Reader& Reader;
    const QStringList Names;
    const bool Keep_Original;
    // The loading's own: how many files it took, the batch it takes them from, and the
    // buffers it is done with.
    qsizetype Taken = 0;
    std::vector<File> Taking;
    size_t Next_Taken = 0;
    std::vector<QByteArray> Returned;
    // Under the mutex: the batches handed over, the buffers handed back, and who waits
    // for whom.
    std::mutex Mutex;
    std::deque<Batch> Ready;
    std::vector<QByteArray> Spare;
    qsizetype Ready_Bytes = 0;
    bool Reader_Waits = false, Loader_Waits = false, Stop = false;
    std::condition_variable Reader_Wake, Loader_Wake;
    std::thread Worker;
};

// The plain files of a folder in name order.
QStringList Files_Of(const QString& folder) {
    return Folder_Reader(folder).Files();
}

// A name of a patient file left out for another file of its PIN, and the name kept as
// that patient's file.
struct Case_Copy {
    QString Name;
    QString Kept;
};

// The patient files among the names (in name order), at most as many as the table holds;
// the further ones go to left_out. Names of one PIN that differ only in the case of ".kv1"
// hold one patient: the name the program writes, else the first, is the patient's file and
// the others go to case_copies, out of the table and of every container.
Class_My_List Kept_Names(const QStringList& files, QStringList* left_out = nullptr,
                         QList<Case_Copy>* case_copies = nullptr) {
    Class_My_List names;
    if (left_out) left_out->clear();
    if (case_copies) case_copies->clear();
    // The digits of a patient file's name ("" for any other name), and whether the name
    // is the one the program writes.
    const auto pin_of = [](const QString& name) {
        if (name.size() <= 4 || !name.endsWith(QLatin1String(".kv1"), Qt::CaseInsensitive))
            return QStringView();
        const QStringView digits = QStringView(name).chopped(4);
        for (const QChar c : digits)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QStringView();
        return digits;
    };
    const auto own_name = [](const QString& name) { return name.endsWith(QLatin1String(".kv1")); };
    // The PINs whose own name is there, and the first name of those met only under another
    // case: looked at only when some name of a patient file is in another case.
    QSet<QStringView> own;
    QHash<QStringView, QString> met;
    bool other_case = false;
    for (const QString& name : files) {
        if (own_name(name) || pin_of(name).isEmpty()) continue;
        other_case = true;
        break;
    }
    if (other_case)
        for (const QString& name : files)
            if (own_name(name) && !pin_of(name).isEmpty()) own.insert(pin_of(name));
    for (const QString& name : files) {
        const QStringView pin = pin_of(name);
        if (pin.isEmpty()) continue;
        if (other_case && !own_name(name)) {
            const bool has_own = own.contains(pin);
            if (has_own || met.contains(pin)) {
                if (case_copies)
                    *case_copies << Case_Copy{
                        name, has_own ? pin.toString() + QStringLiteral(".kv1") : met.value(pin)};
                continue;
            }
            met.insert(pin, name);
        }
        if (!names.AddItem(name) && left_out) *left_out << name;  // the table holds no more
    }
    return names;
}

// Each case copy of the folder's listing is named once, with the file kept as that
// patient's, while the database is open; its containers name it too.
void Refuse_Case_Copies(const QString& folder, const QList<Case_Copy>& copies) {
    for (const Case_Copy& copy : copies) {
        const QString path = folder + copy.Name;
        if (DB_State().Case_Copy_Files.contains(path)) continue;
        DB_State().Case_Copy_Files.insert(path);
        Module_Fun::Show_Plain_Message(
            Module_LNG::Translate(
                QStringLiteral("A second file of a patient was not loaded: %1 (the "
                               "patient's file is %2)."))
                .arg(copy.Name, copy.Kept));
    }
}

QStringList Items_Of(const Class_My_List& names) {
    QStringList out;
    out.reserve(names.ListCount());
    for (int i = 0; i < names.ListCount(); ++i) out << names.List(i);
    return out;
}

// Says how many patient files the table could not take, once it is loaded.
void Tell_Left_Out() {
    const Patient_DB_State& st = DB_State();
    if (st.Left_Out.isEmpty() || !st.Show_MSG) return;
    (void)st.Show_MSG(Module_LNG::Translate(QStringLiteral("Not every patient was loaded,")),
                      Left_Out_Text(int(st.Left_Out.size())), 2, 0);
}

// Loads the patient files of the list, read from the folder, into new slots; the
// progress bar moves every ten slots. Removed profiles get no slot. With copy_to, every
// file read is also written there.
void Load_Names(const Folder_Reader& reader, const QString& folder, const QStringList& files,
                const Class_My_List& names, const QString& copy_to = QString()) {
    Patient_DB_State& st = DB_State();
    // The reader looks for a server note beside each patient file among these.
    QSet<QString> notes;
    for (const QString& name : files)
        if (name.endsWith(QLatin1String("_server_note.kv1"))) notes.insert(name);
    const int total = names.ListCount();
    const QStringList list = Items_Of(names);
    Files_Ahead ahead(reader, list, !copy_to.isEmpty());
    int counter = 0;
    st.Patient_Array.Reserve(size_t(total));
    // The old records are emptied and filled again, oldest first, rather than freed and
    // made anew.
    st.Patient_Array.Reuse(std::move(st.Retired));
    for (int i = 0; i < total; ++i) {
        Files_Ahead::File file = ahead.Next();
        if (file.Read && !copy_to.isEmpty())
            (void)Module_IO::Write_File_Bytes(copy_to + list[i], file.Original);
        if (file.Ahead.Removed) continue;
        const int slot = Module_Profile::Add_Patient_Slot();
        (void)Read_Patient_Ahead(slot, folder + list[i], QString(), file.Ahead, &notes);
        ahead.Give_Back(std::move(file.Ahead.Bytes));
        ++counter;
        if (counter % 10 == 0) {
            if (st.Label_Splash_PRG) st.Label_Splash_PRG(counter, total);
            Call(st.Do_Events);
        }
    }
    if (st.Label_Splash_PRG) st.Label_Splash_PRG(-1, total);
    st.Value_Cache.reset();  // the records keep what they share
    st.Patient_Array.Drop_Spares();
}

// Clear_DB but for the table: the values of the open database emptied, the removable
// drive's serial and local copy kept.
void Clear_Current_Values() {
    DB_State().Value_Cache.reset();
    DB_State().Left_Out.clear();
    DB_State().Wrong_PIN_Files.clear();
    DB_State().Case_Copy_Files.clear();
    Current_Database& db = Current_DB();
    const QString sn = db.DB_Flash_SN;
    const QString copy = db.DB_Local_Copy_Folder;
    db = Current_Database();
    db.DB_Flash_SN = sn;
    db.DB_Local_Copy_Folder = copy;
}

// Frees the old records not used again when it goes out of scope.
class Retired_Freed {
  public:
    Retired_Freed() = default;
    ~Retired_Freed() {
        DB_State().Retired.clear();
        DB_State().Patient_Array.Drop_Spares();
    }
    Retired_Freed(const Retired_Freed&) = delete;
    Retired_Freed& operator=(const Retired_Freed&) = delete;
};

}  // namespace

// ---- Catalogue ----

int DB_Count() {
    return int(DB_Listing().size());
}

QString DB_Folder_By_Index(int index) {
    const QStringList entries = DB_Listing();
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

QString DB_Name_By_Index(int index) {
    return Element_By_Index(index, "name");
}

QString DB_Type_By_Index(int index) {
    return Element_By_Index(index, "type");
}

QString DB_Pin_By_Index(int index) {
    const QStringList entries = DB_Listing();
    if (index < 0 || index >= entries.size()) return {};
    return Module_Fun::DB_Info_Pin(Info_Of(entries[index]));
}

QString DB_Access_By_Index(int index, const QString& user_pin) {
    if (user_pin == QLatin1String("0")) return QStringLiteral("full");
    const QStringList entries = DB_Listing();
    if (index < 0 || index >= entries.size()) return {};
    const QString per =
        Module_IO::Get_Tag_Value(Info_Of(entries[index]), QStringLiteral("per_") + user_pin, {});
    if (per.isEmpty()) return QStringLiteral("none");
    return per == Full_Access ? QStringLiteral("full") : QStringLiteral("part");
}

QString DB_Index_By_Pin(const QString& db_pin) {
    const QStringList entries = DB_Listing();
    for (int i = 0; i < entries.size(); ++i) {
        const QString pin = Module_Fun::DB_Info_Pin(Info_Of(entries[i]));
        if (!pin.isEmpty() && pin == db_pin) return QString::number(i);
    }
    return QStringLiteral("-1");
}

QString DB_Folder_By_Pin(const QString& db_pin) {
    QString found;
    for (const QString& entry : DB_Listing())
        if (Module_Fun::DB_Info_Pin(Info_Of(entry)) == db_pin) found = entry;
    return found;
}

QString DB_Name_By_Pin(const QString& db_pin) {
    for (const QString& entry : DB_Listing()) {
        const QString info = Info_Of(entry);
        const QString pin = Module_Fun::DB_Info_Pin(info);
        if (!pin.isEmpty() && pin == db_pin) return Info_Value(info, "name");
    }
    return {};
}

// ---- Opening ----

QStringList Patient_File_Names(const QString& folder, QStringList* left_out,
                               QStringList* case_copies) {
    QList<Case_Copy> copies;
    const QStringList names = Items_Of(Kept_Names(Files_Of(folder), left_out, &copies));
    if (case_copies) {
        case_copies->clear();
        for (const Case_Copy& copy : std::as_const(copies)) *case_copies << copy.Name;
    }
    return names;
}

int Load_DB_Patients(const QString& folder) {
    const Loading_Mark mark;
    const Folder_Reader reader(folder);
    const QStringList files = reader.Files();
    QList<Case_Copy> copies;
    const Class_My_List names = Kept_Names(files, &DB_State().Left_Out, &copies);
    Refuse_Case_Copies(folder, copies);
    Module_Profile::Erase_Patient_Array();
    Load_Names(reader, folder, files, names);
    return 0;
}

int Load_Flash_DB_Patients(const QString& folder) {
    const int check = Check_Flash_Device(true);
    if (check != 0) return check;
    const Loading_Mark mark;
    const QString copy_to = Current_DB().DB_Local_Copy_Folder;
    QDir().mkpath(copy_to);
    const Folder_Reader reader(folder);
    const QStringList files = reader.Files();
    QList<Case_Copy> copies;
    const Class_My_List names = Kept_Names(files, &DB_State().Left_Out, &copies);
    Refuse_Case_Copies(folder, copies);
    Module_Profile::Erase_Patient_Array();
    // Every file is kept locally; only patient files get a slot (a server note beside
    // them would be an empty row). The patient files are copied as they are read.
    QSet<QString> patient_files;
    for (int i = 0; i < names.ListCount(); ++i) patient_files.insert(names.List(i));
    for (const QString& name : files) {
        if (name == QLatin1String("info.kv1") || patient_files.contains(name)) continue;
        QByteArray bytes;
        if (reader.Read(name, bytes)) (void)Module_IO::Write_File_Bytes(copy_to + name, bytes);
    }
    Load_Names(reader, folder, files, names, copy_to);
    return 0;
}

void Clear_DB() {
    Module_Profile::Erase_Patient_Array();
    DB_State().Retired.clear();
    Clear_Current_Values();
}

bool Is_Loading() {
    return DB_State().Loading;
}

int Patients_Left_Out() {
    return int(DB_State().Left_Out.size());
}

QString Left_Out_Text(int count) {
    if (count <= 0) return {};
    return Module_LNG::Translate(
               QStringLiteral("Patient files of this database that were not loaded: %1. The "
                              "patient list takes at most %2 patients; the others are not shown "
                              "or searched, but a backup or export of this database still "
                              "holds them."))
        .arg(count)
        .arg(Class_My_List::Max_Items);
}

void Raise_DB_Notifications() {
    Patient_DB_State& st = DB_State();
    if (st.Loading) return;
    Call(st.Noti_Analyse_DB);
    Call(st.Noti_Add_Server_Notes);
}

int Open_DB(const QString& DB_ID, bool Reload, bool Notify) {
    (void)Reload;
    Patient_DB_State& st = DB_State();
    if (st.Loading) return DB_Busy_Loading;
    if (Is_Saving()) {
        Run_After_Save([DB_ID, Reload, Notify, reopening = st.Reopening] {
            bool& mark = DB_State().Reopening;
            const bool was = std::exchange(mark, reopening);
            (void)Open_DB(DB_ID, Reload, Notify);
            DB_State().Reopening = was;
        });
        return DB_Busy_Saving;
    }
    // A database without an id (none, or one refused) has nothing to queue its files under.
    const QString folder = DB_ID.isEmpty() ? QString() : DB_Folder_By_Pin(DB_ID);
    if (folder.isEmpty()) return DB_Not_Found;
    const QString user = State().User.PIN;
    if (!Has_DB_Permission(folder, user)) return DB_No_Permission;
    const QString info = Info_Of(folder);
    if (Info_Value(info, "file_type") != QLatin1String("vostrika_db_info")) return DB_Not_Info_File;
    if (Info_Value(info, "file_version") != QLatin1String("1")) {
        Module_Fun::Show_Plain_Message(QStringLiteral("error db version"));
        return DB_Wrong_Version;
    }
    if (user != QLatin1String("0")) {
        bool empty_seal = false;
        const bool sealed = Module_Fun::Verify_Seal(info, QString(), &empty_seal);
        if (empty_seal)
            Module_Fun::Show_Plain_Message(QStringLiteral("empty db hash"));
        else if (!sealed)
            Module_Fun::Show_Plain_Message(QStringLiteral("error db hash"));
    }

    int result = DB_Opened;
    {
        const Loading_Mark mark;
        Call(st.Show_Loading_DB_Start);
        // The old records leave the table now, as Clear_DB has it, but are freed as the
        // new ones come in.
        st.Retired = st.Patient_Array.Take_All();
        const Retired_Freed freed;
        Clear_Current_Values();
        Current_Database& db = st.Current;
        db.DB_Info_Text = info;
        db.DB_Name = Info_Value(info, "name");
        db.DB_Pin = Module_Fun::DB_Info_Pin(info);
        db.DB_Type = Info_Value(info, "type");
        db.DB_Related_Type = Info_Value(info, "related_type");
        db.DB_Related_To = Info_Value(info, "related_to");
        db.DB_Related_DB_Id = Info_Value(info, "related_db_id");
        if (st.Set_DB_Permissions)
            st.Set_DB_Permissions(
                Module_IO::Get_Tag_Value(info, QStringLiteral("per_") + user, {}));
        Module_Fun::Register_Used_ID(db.DB_Pin);

        const QString type = db.DB_Type;
        if (type == QLatin1String("local") || type == QLatin1String("cloud") ||
            type == QLatin1String("related")) {
            db.DB_Folder = DB_Root() + folder + QLatin1Char('/');
            result = Load_DB_Patients(db.DB_Folder);
        } else if (type == QLatin1String("flash")) {
            db.DB_Local_Copy_Folder = DB_Root() + folder + QLatin1Char('/');
            db.DB_Flash_Path = Info_Value(info, "flash_path");
            db.DB_Flash_SN = Info_Value(info, "flash_sn");
            const QString root = db.DB_Flash_Path.endsWith(QLatin1Char('/'))
                                     ? db.DB_Flash_Path
                                     : db.DB_Flash_Path + QLatin1Char('/');
            db.DB_Folder = root + QStringLiteral("Vostrika2/DB/") + folder + QLatin1Char('/');
            // The drive first: a missing drive is "not ready", not a wrong password.
            const int check = Check_Flash_Device(true);
            if (check != 0) {
                result = check == 3 ? DB_Device_Not_Ready : DB_Device_Refused;
            } else if (Module_Hash::Hash_Text(Info_Value(info, "flash_pw"), QString()) !=
                       Module_IO::Get_Tag_Value_From_File(db.DB_Folder + QStringLiteral("info.kv1"),
                                                          QStringLiteral("flash_pw"), QString())) {
                Module_Fun::Show_Plain_Message(QStringLiteral("Invalid permission"));
                result = DB_Drive_Password;
            } else {
                const int loaded = Load_Flash_DB_Patients(db.DB_Folder);
                result = loaded == 3 ? DB_Device_Not_Ready : loaded;
            }
        }
    }
    Tell_Left_Out();
    if (Notify) {
        Raise_DB_Notifications();
        Call(st.Refresh_Main_Window);
    }
    Call(st.Show_Loading_DB_End);
    if (Notify && result == DB_Opened) Call(st.DB_Loaded);
    return result;
}

}  // namespace Module_DB
