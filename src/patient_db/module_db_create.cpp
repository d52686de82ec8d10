#include "patient_db/module_db_create.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/plain_value.h"
#include "patient_db/record_values.h"
#include "web_client/module_call_server.h"

namespace Module_DB {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QByteArrayView Item_Separator = "<db_item_seperator>";

QString Without_Line_Breaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString Info_Path(const QString& db_id) {
    return DB_Root() + db_id + QStringLiteral("/info.kv1");
}

// A fresh id for a new database whose folder does not exist yet; "" (and the message
// shown) when there is none.
QString Fresh_DB_ID(const QString& description) {
    const QString id = Module_Fun::New_IN(description);
    if (id.isEmpty()) {
        Failed_DB_Info(QStringLiteral("no free database id"));
        return {};
    }
    if (!Module_Fun::Is_Plain_Name(id) || QFileInfo::exists(DB_Root() + id)) {
        Failed_DB_Info(QStringLiteral("the database folder could not be written"));
        return {};
    }
    return id;
}

QString Create_DB(const QString& type, const QString& description, const QString& name,
                  const QString& user_pin, const QString& related_type = QString(),
                  const QString& related_to = QString(), const QString& related_db_id = QString(),
                  const QString& related_code = QString()) {
    const QString id = Fresh_DB_ID(description);
    if (id.isEmpty()) return {};
    const QString info = New_DB_Info_Text(name, type, id, user_pin, related_type, related_to,
                                          related_db_id, related_code);
    // A local database's info file is written here even offline (its upload then waits);
    // a cloud or related one only once the service has taken it.
    const QString folder = DB_Root() + id;
    if (!QDir().mkpath(folder + QStringLiteral("/att"))) {
        Failed_DB_Info(QStringLiteral("the database folder could not be written"));
        return {};
    }
    if (!Store_DB_Info(id, info)) {
        (void)QDir(folder).removeRecursively();
        return {};
    }
    return id;
}

void Show_Error(const QString& text) {
    const Patient_DB_State& st = DB_State();
    if (st.Show_MSG)
        st.Show_MSG(Module_LNG::Translate(QStringLiteral("An unexpected error occurred,")),
                    Module_LNG::Translate(text), 2, 0);
}

// The values an import stamps every patient file with: the new database and the user.
struct Import_Stamps {
    QByteArray Values[4];
    Import_Stamps(const QString& db_id, const QString& db_name) {
        const App_State& st = State();
        const QString texts[] = {db_id, Plain_Text(db_name), Plain_Text(st.User.PIN),
                                 Plain_Text(st.User.Name)};
        for (int i = 0; i < 4; ++i) Values[i] = Module_IO::To_File_Bytes(texts[i]);
    }
};

// The bytes of the patient file stamped, sealed again and ended by CR LF, as written; a
// removed profile keeps its prefix in front of the sealed file.
QByteArray Restamp(QByteArray file, const Import_Stamps& stamps) {
    static const char* const names[] = {"db_in", "db_name", "user_in", "user_name"};
    for (int i = 0; i < 4; ++i)
        file = Module_IO::Set_Tag_Value_Bytes(std::move(file), names[i], stamps.Values[i]);
    QByteArray prefix;
    const QByteArrayView end_of_mark = "</removed_profile_info>";
    if (file.startsWith("removed")) {
        const qsizetype at = file.indexOf(end_of_mark);
        if (at >= 0) {
            prefix = file.left(at + end_of_mark.size());
            file.remove(0, prefix.size());
        }
    }
    QByteArray sealed = Module_Fun::Seal_Hash_Bytes(std::move(file));
    if (!prefix.isEmpty()) sealed.prepend(prefix);
    return std::move(sealed.append("\r\n"));
}

// Restamp in one pass for a file as nearly every one is: no removal mark, no CR or LF, each
// stamped element once and closed right after a value of no "<" or ">", and its seal once,
// whole and right after an element, if at all; and of a usual size. Then stamping changes
// those values alone, and what the reader takes from the file (its kind, its PIN) stays as
// it was. False for any other file.
bool Restamp_Plain(QByteArrayView file, const Patient_File_Facts& facts,
                   const Import_Stamps& stamps, QByteArray& out) {
    // A huge one is stamped in place instead: the container and one copy of it are enough.
    constexpr qsizetype Largest = 1 << 22;
    if (file.size() > Largest || facts.Removed || facts.Breaks || file.endsWith("\r\n"))
        return false;
    static const QByteArrayView names[] = {"db_in", "db_name", "user_in", "user_name", "hash"};
    constexpr int Hash = 4;
    struct Found {
        qsizetype Open = -1, Value = -1, Close = -1;  // "<name>", its value, "</name>"
    } found[5];
    const char* data = file.data();
    const qsizetype size = file.size();
    for (const char* lt = static_cast<const char*>(std::memchr(data, '<', size_t(size))); lt;
         lt = static_cast<const char*>(std::memchr(lt + 1, '<', size_t(data + size - lt - 1)))) {
        const qsizetype at = lt - data;
        if (at + 1 >= size) break;
        const char c = lt[1];
        if (c != 'd' && c != 'u' && c != 'h') continue;
        for (int k = 0; k < 5; ++k) {
            const QByteArrayView name = names[k];
            const qsizetype value = at + 2 + name.size();
            if (name[0] != c || value > size || lt[1 + name.size()] != '>' ||
                std::memcmp(lt + 1, name.data(), size_t(name.size())) != 0)
                continue;
            if (found[k].Open >= 0) return false;  // a second one
            const void* next = std::memchr(data + value, '<', size_t(size - value));
            if (!next) return false;
            const qsizetype close = static_cast<const char*>(next) - data;
            if (!file.sliced(close).startsWith("</") || !file.sliced(close + 2).startsWith(name) ||
                close + 2 + name.size() >= size || data[close + 2 + name.size()] != '>' ||
                std::memchr(data + value, '>', size_t(close - value)))
                return false;
            found[k] = {at, value, close};
        }
    }
    for (int k = 0; k < Hash; ++k)
        if (found[k].Open < 0) return false;  // the stamp would be added at the end
    // What stood on either side of the old seal may join into a "<hash>" once it goes
    // ("<ha" and "sh>"), which the seal drops; never after an element's ">".
    const qsizetype seal = found[Hash].Open;
    if (seal > 0 && data[seal - 1] != '>') return false;
    int order[5] = {0, 1, 2, 3, 4};
    std::sort(order, order + 5, [&found](int a, int b) { return found[a].Open < found[b].Open; });
    out.clear();
    out.reserve(size + 64 + [&stamps] {
        qsizetype n = 0;
        for (const QByteArray& v : stamps.Values) n += v.size();
        return n;
    }());
    qsizetype at = 0;
    for (const int k : order) {
        const Found& f = found[k];
        if (f.Open < 0) continue;  // no seal
        if (k == Hash) {
            out.append(file.sliced(at, f.Open - at));  // the old seal goes
        } else {
            out.append(file.sliced(at, f.Value - at));
            out.append(stamps.Values[k]);
        }
        at = k == Hash ? f.Close + 7 : f.Close;
    }
    out.append(file.sliced(at));
    Module_Fun::Seal_Digest digest;
    digest.Add(out);
    out.append("<hash>").append(digest.Hex()).append("</hash>\r\n");
    return true;
}

// The container, built as it is written: the head, one item per patient file, the tail
// and the seal over everything before it, the bytes going out in large pieces.
class Container_Writer {
  public:
    // Sink takes each piece; false ends the writing.
    explicit Container_Writer(std::function<bool(QByteArrayView)> sink) : Sink(std::move(sink)) {}

    bool Head(const QString& info_text) {
        const Practice_Settings& s = State().Settings;
        // Every CR and LF goes, the Base64 lines' own included.
        return Put(Module_IO::To_File_Bytes(
            Without_Line_Breaks(QStringLiteral("<file_type>vostrika_db_export</file_type>") +
                                QStringLiteral("<file_version>1</file_version>") +
                                Tag_Element(QStringLiteral("export_date"),
                                            Record_Values::Date_Time_Text(Record_Values::Now())) +
                                Tag_Element(QStringLiteral("export_vostid"), Plain_Text(s.vostid)) +
                                Tag_Element(QStringLiteral("export_email"), Plain_Text(s.email)) +
                                Tag_Element(QStringLiteral("db_info_file"),
                                            Module_Base64::Base64_Encode(info_text, false)) +
                                QStringLiteral("<db_data>"))));
    }
    // One patient file's bytes as Read_File gives its text, in stored-text form (its bytes
    // and one space, in Base64); an empty file is an empty item.
    bool Item(QByteArray file) {
        if (!Put("<db_item_seperator>")) return false;
        if (file.isEmpty()) return true;
        file.append(' ');
        return Put(file.toBase64());
    }
    // The tail and the seal: the digest of all before it followed by its length number.
    bool Finish() {
        if (!Put("</db_data><end_of_file>")) return false;
        Buffer += "<hash>" + Digest.Hex() + "</hash>\r\n";
        return Flush();
    }

  private:
    bool Put(QByteArrayView bytes) {
        Digest.Add(bytes);
        Buffer += bytes;
        return Buffer.size() < Piece || Flush();
    }
    bool Flush() {
        const bool ok = Sink(Buffer);
        Buffer.clear();
        return ok;
    }

    static constexpr qsizetype Piece = 1 << 20;
    std::function<bool(QByteArrayView)> Sink;
    Module_Fun::Seal_Digest Digest;
    QByteArray Buffer;
};

// A patient file the container takes from disk: the PIN it stands for, whether the record
// has one stored (a new patient not yet saved has none), and whether it is a slot of the
// table (which keeps its item, empty when the file is not taken).
struct Container_Entry {
    QString PIN;
    QString Path;
    bool Stored = true;
    bool Slot = false;
    File_Digest Read;  // of the bytes the record was read from or last wrote
};

// A patient file of the folder, by its name.
Container_Entry Folder_Entry(const QString& folder, const QString& name) {
    Container_Entry e;
    e.PIN = name.chopped(4);
    e.Path = folder + name;
    return e;
}

// Writes the container of the info text and the files to the path, whole or not at all;
// progress(i, n) runs before entry i.
Container_Outcome Write_Container_File(const QString& path, const QString& info_text,
                                       const QList<Container_Entry>& entries,
                                       const std::function<void(int, int)>& progress) {
    Container_Outcome out;
    Module_IO::Atomic_File file(path);
    Container_Writer writer([&file](QByteArrayView piece) { return file.Write(piece); });
    bool ok = file.Ok() && writer.Head(info_text);
    const int count = int(entries.size());
    for (int i = 0; ok && i < count; ++i) {
        if (progress) progress(i, count);
        const Container_Entry& e = entries[i];
        bool read = false;
        QByteArray bytes = e.Path.isEmpty() ? QByteArray() : Read_Stored_Bytes(e.Path, &read);
        // A stored patient whose file is gone or unreadable is named, not claimed.
        if (e.Stored && !read) out.Unreadable << e.PIN;
        // A file the reader refuses for its PIN stays out, as it stays out of the table: a
        // restore, which names each file by its PIN, would write it over that patient's.
        // Bytes the record came from passed that check when they were read.
        if (read && !(e.Slot && File_Digest::Of(bytes) == e.Read) &&
            !Fits_Its_Name(e.Path, bytes)) {
            out.Refused << QFileInfo(e.Path).fileName();
            if (!e.Slot) continue;
            bytes.clear();
        }
        ok = writer.Item(std::move(bytes));
    }
    out.Written = ok && writer.Finish() && file.Commit();
    return out;
}

// An export that was written but is not whole says so, and one of files the table did not
// load says how many; true when written.
bool Report_Export(const Container_Outcome& out) {
    if (!out.Written) {
        Show_Error(QStringLiteral("The export file could not be written."));
        return false;
    }
    const QString missing = out.Not_Whole_Text();
    const QString note = out.Left_Out_Note();
    const Patient_DB_State& st = DB_State();
    if (!st.Show_MSG) return true;
    using Module_LNG::Translate;
    if (!missing.isEmpty())
        (void)st.Show_MSG(Translate(QStringLiteral("Warning,")),
                          Translate(QStringLiteral(
                              "The export was written, but it does not hold the whole database.")) +
                              CRLF + missing + (note.isEmpty() ? QString() : CRLF + note),
                          2, 0);
    else if (!note.isEmpty())
        (void)st.Show_MSG(Translate(QStringLiteral("Not every patient was loaded,")), note, 2, 0);
    return true;
}

}  // namespace

void Failed_DB_Info(const QString& answer) {
    // One whole text, the answer (the service's or the reason) put in.
    Module_Fun::Show_Plain_Message(
        Module_LNG::Translate(QStringLiteral("failed to write db info\r\n%1"))
            .arg(Module_LNG::Translate(answer)));
}

// ---- Creation ----

QString New_DB_Info_Text(const QString& DB_Name, const QString& DB_Type, const QString& DB_ID,
                         const QString& User_PIN, const QString& Related_Type,
                         const QString& Related_To, const QString& Related_DB_Id,
                         const QString& Related_Code) {
    const QStringList elements = {
        Tag_Element(QStringLiteral("file_type"), QStringLiteral("vostrika_db_info")),
        Tag_Element(QStringLiteral("file_version"), QStringLiteral("1")),
        Tag_Element(QStringLiteral("name"), Plain_Text(DB_Name)),
        Tag_Element(QStringLiteral("type"), Plain_Text(DB_Type)),
        Tag_Element(QStringLiteral("pin"), Plain_Text(DB_ID)),
        Tag_Element(QStringLiteral("owner"), Plain_Text(State().Settings.vostid)),
        Tag_Element(QStringLiteral("per_") + Plain_Text(User_PIN),
                    QStringLiteral("1111111111111111111")),
        Tag_Element(QStringLiteral("related_type"), Plain_Text(Related_Type)),
        Tag_Element(QStringLiteral("related_to"), Plain_Text(Related_To)),
        Tag_Element(QStringLiteral("related_db_id"), Plain_Text(Related_DB_Id)),
        Tag_Element(QStringLiteral("related_code"), Plain_Text(Related_Code)),
    };
    return Module_Fun::Seal_Hash(Module_IO::Remove_Empty_Tags(elements.join(CRLF)));
}

bool Make_DB_Folder(const QString& DB_ID, const QString& Info_Text) {
    if (!Module_Fun::Is_Plain_Name(DB_ID)) return false;
    const QString folder = DB_Root() + DB_ID;
    if (!QDir().mkpath(folder + QStringLiteral("/att"))) return false;
    return Module_IO::Write_File(Info_Path(DB_ID), Info_Text, false);
}

QString Create_Local_DB(const QString& DB_Name, const QString& User_PIN) {
    return Create_DB(QStringLiteral("local"), QStringLiteral("local database id"), DB_Name,
                     User_PIN);
}

QString Create_Cloud_DB(const QString& DB_Name, const QString& User_PIN) {
    return Create_DB(QStringLiteral("cloud"), QStringLiteral("cloud database id"), DB_Name,
                     User_PIN);
}

QString Create_Related_DB(const QString& DB_Name, const QString& User_PIN,
                          const QString& Related_Type, const QString& Related_To,
                          const QString& Related_DB_Id, const QString& Related_Code) {
    return Create_DB(QStringLiteral("related"), QStringLiteral("related database id"), DB_Name,
                     User_PIN, Related_Type, Related_To, Related_DB_Id, Related_Code);
}

bool Set_DB_User_Permission(const QString& DB_ID, const QString& User_PIN,
                            const QString& Permission) {
    if (!Module_Fun::Is_Plain_Name(DB_ID)) return false;
    QString text = Module_IO::Read_File(Info_Path(DB_ID), true, true);
    if (text.isEmpty()) return false;
    text = Module_IO::Set_Tag_Value(text, QStringLiteral("per_") + Plain_Text(User_PIN),
                                    Plain_Text(Permission), false);
    return Store_DB_Info(DB_ID, Module_Fun::Seal_Hash(text));
}

QString DB_Info_Path(const QString& DB_ID) {
    return QStringLiteral("DB/") + DB_ID + QStringLiteral("/info.kv1");
}

bool DB_Info_Lives_Here(const QString& Type) {
    return Type == QLatin1String("local") || Type == QLatin1String("flash");
}

QString Store_DB_Info_Answer(const QString& DB_ID, const QString& Info_Text) {
    using Module_Call_Server::Info_Stored;
    const QString not_written = QStringLiteral("the information file could not be written");
    if (!Module_Fun::Is_Plain_Name(DB_ID)) return not_written;
    const bool here =
        DB_Info_Lives_Here(Module_IO::Get_Tag_Value(Info_Text, QStringLiteral("type"), QString()));
    const Module_Call_Server::Info_Store_Result stored = Module_Call_Server::Store_Info_File(
        QStringLiteral("db"), DB_Info_Path(DB_ID), Info_Text, here);
    if (stored.How == Info_Stored::Uploaded || stored.How == Info_Stored::Waiting)
        return QStringLiteral("0");
    return stored.How == Info_Stored::Refused ? stored.Answer : not_written;
}

bool Store_DB_Info(const QString& DB_ID, const QString& Info_Text) {
    const QString answer = Store_DB_Info_Answer(DB_ID, Info_Text);
    if (answer == QLatin1String("0")) return true;
    Failed_DB_Info(answer);
    return false;
}

bool DB_Info_Upload_Waits(const QString& DB_ID) {
    return Module_Call_Server::Info_File_Waits(DB_Info_Path(DB_ID));
}

QString DB_Code(const QString& First, const QString& Second) {
    return Module_Hash::Hash_Text(Module_Hash::Hash_Text(First + Second, QString()), QString())
        .left(8);
}

// ---- The whole-database container ----

namespace {

// The translated text with how many names there are for "%1" and the names for "%2".
QString Counted(const QString& text, const QStringList& names) {
    return Module_LNG::Translate(text).arg(names.size()).arg(names.join(QStringLiteral(", ")));
}

}  // namespace

QString Container_Outcome::Not_Whole_Text() const {
    if (Unreadable.isEmpty()) return {};
    return Counted(QStringLiteral("Patient files that could not be read, so they are not in it: "
                                  "%1 (PIN %2)."),
                   Unreadable);
}

QString Container_Outcome::Left_Out_Note() const {
    using Module_LNG::Translate;
    QStringList parts;
    if (Left_Out > 0)
        parts << Translate(QStringLiteral("Patient files of this database that were not "
                                          "loaded, and are in it all the same: %1."))
                     .arg(Left_Out);
    if (!Refused.isEmpty())
        parts << Counted(QStringLiteral("Damaged patient files that the database does not load, "
                                        "so they are not in it: %1 (%2)."),
                         Refused);
    if (!Case_Copies.isEmpty())
        parts << Counted(QStringLiteral("Second files of patients that the database does not "
                                        "load, so they are not in it: %1 (%2)."),
                         Case_Copies);
    return parts.join(QLatin1Char(' '));
}

Container_Outcome Write_Open_DB_Container(const QString& Path,
                                          const std::function<void(int, int)>& progress) {
    const Patient_DB_State& st = DB_State();
    QList<Container_Entry> entries;
    QString info;
    // The table's files are listed first: events may change the table while the container
    // is built.
    if (!st.Current.DB_Pin.isEmpty()) {  // none open: the empty container
        info = st.Current.DB_Info_Text;
        entries.reserve(qsizetype(st.Patient_Array.size() + st.Left_Out.size()));
        for (const auto& record : st.Patient_Array) {
            Container_Entry e;
            e.Slot = true;
            if (record) {
                e.PIN = record->Patient_PIN;
                e.Stored = !record->File_Data.isEmpty();
                e.Read = record->File_Data;
                e.Path = record->Patient_FN;
                if (e.Path.isEmpty() && e.Stored)
                    e.Path = st.Current.DB_Folder + e.PIN.trimmed() + QStringLiteral(".kv1");
            } else {
                e.Stored = false;  // a slot that holds no record: an empty item
            }
            entries << e;
        }
        // The files the table could not take are the database's all the same: restoring the
        // container must lose nobody. One that reached the table meanwhile is there already.
        QSet<QString> listed;
        if (!st.Left_Out.isEmpty())
            for (const Container_Entry& e : entries) listed.insert(e.Path);
        for (const QString& name : st.Left_Out) {
            const QString path = st.Current.DB_Folder + name;
            if (!listed.contains(path)) entries << Folder_Entry(st.Current.DB_Folder, name);
        }
    }
    // The files the table refused for their PIN, and the second files of a patient, are out
    // already; they are named too.
    const QString& folder = st.Current.DB_Folder;
    const auto in_folder = [&](const QSet<QString>& paths) {
        QStringList names;
        for (const QString& path : paths)
            if (!st.Current.DB_Pin.isEmpty() && path.startsWith(folder) &&
                !QStringView(path).sliced(folder.size()).contains(QLatin1Char('/')))
                names << path.mid(folder.size());
        return names;
    };
    const QStringList refused = in_folder(st.Wrong_PIN_Files);
    QStringList case_copies = in_folder(st.Case_Copy_Files);
    Container_Outcome out = Write_Container_File(Path, info, entries, progress);
    out.Left_Out = int(st.Left_Out.size());
    for (const QString& name : refused)
        if (!out.Refused.contains(name)) out.Refused << name;
    out.Refused.sort();
    case_copies.sort();
    out.Case_Copies = case_copies;
    return out;
}

QString DB_Export_Text(const QString& Info_Text, const QStringList& Patient_Files) {
    QByteArray bytes;
    Container_Writer writer([&bytes](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    (void)writer.Head(Info_Text);
    for (const QString& file : Patient_Files) (void)writer.Item(Module_IO::To_File_Bytes(file));
    (void)writer.Finish();
    bytes.chop(2);  // the line end
    return Module_IO::From_File_Bytes(bytes);
}

bool Export_DB(const QString& DB_ID, const QString& Path) {
    const QString folder = DB_Folder_By_Pin(DB_ID);
    if (folder.isEmpty()) {
        Show_Error(QStringLiteral("For some reason the system could not read the database."));
        return false;
    }
    if (!Has_DB_Permission(folder, State().User.PIN)) {
        Module_Fun::Show_Plain_Message(QStringLiteral("need permission"));
        return false;
    }
    const QString dir = DB_Root() + folder + QLatin1Char('/');
    QList<Container_Entry> entries;
    QStringList left_out;
    QStringList case_copies;  // refused as opening refuses them
    QStringList names = Patient_File_Names(dir, &left_out, &case_copies);
    names += left_out;  // beyond what a table takes, but the database's all the same
    for (const QString& name : names) entries << Folder_Entry(dir, name);
    Container_Outcome out = Write_Container_File(
        Path, Module_IO::Read_File(dir + QStringLiteral("info.kv1"), true, true), entries, {});
    out.Left_Out = int(left_out.size());
    out.Refused.sort();
    out.Case_Copies = case_copies;
    out.Case_Copies.sort();
    return Report_Export(out);
}

bool Export_Loaded_DB(const QString& DB_ID, const QString& Path, bool Do_Events) {
    const Patient_DB_State& st = DB_State();
    if (DB_ID.isEmpty() || DB_ID != st.Current.DB_Pin || st.Loading) return false;
    const std::function<void()> events = Do_Events ? st.Do_Events : std::function<void()>();
    return Report_Export(Write_Open_DB_Container(Path, [&events](int, int) {
        if (events) events();
    }));
}

namespace {

// Items left out for their PIN: how many, and their PINs once each, in their order.
struct Left_Out_PINs {
    int Count = 0;
    QStringList PINs;
    QSet<QString> Seen;
    void Add(const QString& pin) {
        ++Count;
        if (Seen.contains(pin)) return;
        Seen.insert(pin);
        PINs << pin;
    }
    // The translated text with the count for "%1" and the PINs for "%2".
    QString Line(const QString& text) const {
        return Module_LNG::Translate(text).arg(Count).arg(PINs.join(QStringLiteral(", ")));
    }
};

// What an import left out of the new database, said once it is made.
struct Import_Left_Out {
    int Damaged = 0;          // items of no PIN or two, or not Base64
    QStringList Other_Kind;   // items that are no patient file: their number and kind
    Left_Out_PINs Again;      // items whose PIN an earlier item held
    Left_Out_PINs Unstamped;  // items that would not open once stamped for the new database

    void Other(int item, const QByteArray& kind) {
        Other_Kind << Module_LNG::Translate(QStringLiteral("item %1: %2"))
                          .arg(item)
                          .arg(Module_IO::From_File_Bytes(kind));
    }
    void Tell() const {
        using Module_LNG::Translate;
        QStringList lines;
        if (Damaged > 0)
            lines << Translate(QStringLiteral("Damaged patient files that were not imported: %1."))
                         .arg(Damaged);
        if (!Other_Kind.isEmpty())
            lines << Counted(QStringLiteral("Items that are not patient files, so they were not "
                                            "imported: %1 (%2)."),
                             Other_Kind);
        if (Again.Count > 0)
            lines << Again.Line(
                QStringLiteral("Patient files of a PIN an earlier one holds, so they were not "
                               "imported (the first one was kept): %1 (PIN %2)."));
        if (Unstamped.Count > 0)
            lines << Unstamped.Line(
                QStringLiteral("Patient files that would not open once stamped for the new "
                               "database, so they were not imported: %1 (PIN %2)."));
        const auto& box = DB_State().Show_MSG;
        if (lines.isEmpty() || !box) return;
        (void)box(Translate(QStringLiteral("Warning,")), lines.join(CRLF), 2, 0);
    }
};

}  // namespace

int Import_DB(const QString& Path, const std::function<void(int, int)>& progress) {
    // The container's text as its bytes, read once and worked on where they lie.
    QByteArray text = Read_Stored_Bytes(Path);
    Module_IO::To_Text_Bytes(text);
    if (text.isEmpty()) return Import_Unreadable;
    using Module_IO::Tag_Value_View;
    if (Tag_Value_View(text, "file_type") != "vostrika_db_export") return Import_Wrong_Type;
    if (Tag_Value_View(text, "file_version") != "1") return Import_Wrong_Version;
    bool no_seal = false;
    const bool sealed = Module_Fun::Verify_Seal_Bytes(text, {}, &no_seal);
    if (no_seal) return Import_No_Seal;
    if (!sealed) return Import_Bad_Seal;

    const QString info = Module_Base64::Base64_Decode(
        Module_IO::From_File_Bytes(Tag_Value_View(text, "db_info_file")));
    const QString name = Module_IO::Get_Tag_Value(info, QStringLiteral("name"), QString());
    const QString id = Fresh_DB_ID(QStringLiteral("local database id"));
    if (id.isEmpty()) return Import_Not_Created;

    // The database is made on a stage under tmp/ and synced once, then moved into DB/ whole:
    // until then it is not listed, so a run stopped anywhere leaves no database that lacks
    // patients, and the next run makes one of its own.
    const QString tmp = State().Data_Root + QStringLiteral("tmp/");
    if (!QDir().mkpath(tmp)) return Import_Write_Error;
    QTemporaryDir stage(tmp + QStringLiteral("import_XXXXXX"));
    const QString staged = stage.path() + QLatin1Char('/') + id + QLatin1Char('/');
    if (!stage.isValid() || !QDir().mkpath(staged + QStringLiteral("att")))
        return Import_Write_Error;

    // The items: what follows each separator in db_data, each separator found once.
    const QByteArrayView data = Tag_Value_View(text, "db_data");
    const QByteArrayView separator = Item_Separator;
    std::vector<qsizetype> starts;
    for (qsizetype at = Module_IO::Find_Tag(data, separator); at >= 0;
         at = Module_IO::Find_Tag(data, separator, at + separator.size()))
        starts.push_back(at + separator.size());
    const int count = int(starts.size());
    const Import_Stamps stamps(id, name);
    Import_Left_Out left_out;
    QSet<QString> taken;
    for (int i = 0; i < count; ++i) {
        if (progress) progress(i, count);
        const qsizetype end =
            i + 1 < count ? starts[size_t(i) + 1] - separator.size() : data.size();
        const QByteArrayView item = data.sliced(starts[size_t(i)], end - starts[size_t(i)]);
        if (item.isEmpty()) continue;  // a slot that held no record
        QByteArray file = Module_Base64::Base64_Decode_To_Bytes(item);
        if (file.isEmpty()) {
            ++left_out.Damaged;
            continue;
        }
        // Only a patient file stands for a patient: a profile or an info file holding a PIN
        // would take the place of that patient's own item.
        const Patient_File_Facts facts = Patient_File_Facts_Of_Bytes(file);
        if (!facts.Patient()) {
            left_out.Other(i + 1, facts.Kind);
            continue;
        }
        // The PIN the file opens under names it: only digits, so no item can reach outside
        // the folder, and one of no PIN or two is damaged.
        const QString& pin = facts.PIN;
        if (!Module_Fun::Is_Digits(pin)) {
            ++left_out.Damaged;
            continue;
        }
        // A second item of a PIN would replace the first: the first stays.
        if (taken.contains(pin)) {
            left_out.Again.Add(pin);
            continue;
        }
        // The stamps replace whole elements: a file holding its PIN or its kind inside one
        // would lose them, and opening would refuse what was written.
        QByteArray stamped;
        const bool plain = Restamp_Plain(file, facts, stamps, stamped);
        Q_ASSERT(!plain || (stamped == Restamp(file, stamps) &&
                            Patient_File_Facts_Of_Bytes(stamped).Opens_As(pin, id)));
        if (!plain) {
            stamped = Restamp(std::move(file), stamps);
            if (!Patient_File_Facts_Of_Bytes(stamped).Opens_As(pin, id)) {
                left_out.Unstamped.Add(pin);
                continue;
            }
        }
        taken.insert(pin);
        if (!Module_IO::Write_Stage_File(staged + pin + QStringLiteral(".kv1"), stamped))
            return Import_Write_Error;
    }
    if (progress) progress(count, count);
    if (!Module_IO::Sync_Stage(stage.path())) return Import_Write_Error;
    const QString folder = DB_Root() + id;
    if (!QDir().mkpath(DB_Root()) || !QDir().rename(QDir::cleanPath(staged), folder))
        return Import_Write_Error;
    if (!Store_DB_Info(id, New_DB_Info_Text(name, QStringLiteral("local"), id, State().User.PIN))) {
        (void)QDir(folder).removeRecursively();
        return Import_Not_Created;
    }
    left_out.Tell();
    return Import_Done;
}

}  // namespace Module_DB
