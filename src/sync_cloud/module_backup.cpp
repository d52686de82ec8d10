#include "sync_cloud/module_backup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <optional>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "core/module_lng.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"
#include "platform/settings_store.h"
#include "web_client/module_call_server.h"

using Module_LNG::Translate;

namespace Module_Backup {

namespace {

const QString Store = QStringLiteral("Vostrika2");
const QString Upload_Value = QStringLiteral("backup_upload");
const QString Write_Failed = QStringLiteral("error cann't write on hard disk");
// The containers the service has not taken yet, oldest first: written offline, refused, or
// cut off mid-upload (stopped, timed out, the program closed). The next upload sends them.
const QString Waiting_Value = QStringLiteral("backup_waiting");
const QString Saved_Waiting =
    QStringLiteral("Saved in the backup folder. The upload waits for an internet connection.");
const QString Offline_No_Folder = QStringLiteral(
    "No internet connection, and the backup folder was not found: nothing was saved.");
// The transfer tool printed nothing: it could not reach the service, or the transfer ended
// before the service answered.
const QString Transfer_Failed = QStringLiteral(
    "The upload did not reach the server (no connection, or the transfer was cut off). The "
    "backup is kept and sent again at the next upload.");

// The file into the folder under its own name, whole or not at all, in pieces.
bool Copy_Into(const QString& file, const QString& folder, QString& copy) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return false;
    const QString target = Module_Fun::Add_Backslash(folder) + file.section(QLatin1Char('/'), -1);
    Module_IO::Atomic_File out(target);
    QByteArray piece;
    while (out.Ok()) {
        piece = source.read(qint64(1) << 20);
        if (source.error() != QFileDevice::NoError) return false;
        if (piece.isEmpty()) break;
        if (!out.Write(piece)) return false;
    }
    if (!out.Commit()) return false;
    copy = target;
    return true;
}

// The service took the backup only when the tool printed "0" and nothing else.
bool Is_Accepted(const QString& output) {
    return output == QLatin1String("0");
}

void Record_Upload() {
    (void)Settings_Store::Save_Setting(Store, Store, Upload_Value,
                                       Record_Values::Date_Time_Text(Record_Values::Now()));
}

// The names of the containers in files/upload/ that wait for their upload.
QStringList Waiting_Names() {
    QStringList names;
    const QString stored = Settings_Store::Get_Setting(Store, Store, Waiting_Value);
    for (const QString& name : stored.split(QLatin1Char('*'), Qt::SkipEmptyParts))
        if (QFileInfo(name).fileName() == name) names << name;  // a plain name only
    return names;
}

bool Store_Waiting_Names(const QStringList& names) {
    if (!names.isEmpty())
        return Settings_Store::Save_Setting(Store, Store, Waiting_Value,
                                            names.join(QLatin1Char('*')));
    Settings_Store::Delete_Setting(Store, Store, Waiting_Value);
    return true;
}

// ---- The record of files/upload/ ----

const QString Record_Name = QStringLiteral("files/backup_record.kv1");
const QString Record_Not_Written = QStringLiteral(
    "The list of uploaded backups could not be saved: this backup is kept in files/upload.");

QString Record_Path() {
    return State().Data_Root + Record_Name;
}

bool Is_Container_Name(const QString& name) {
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("db_[0-9A-Za-z_-]+\\.kv1")));
    return shape.match(name).hasMatch();
}

// An id the record can hold as it is: a plain name free of its separators and of markup.
bool Is_Record_Id(const QString& id) {
    if (!Module_Fun::Is_Plain_Name(id) || Module_IO::Holds_Markup(id)) return false;
    for (const QChar c : id)
        if (c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('*') ||
            c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool Is_Day(const QString& day) {
    return day.size() == 10 && QDate::fromString(day, QStringLiteral("yyyy/MM/dd"))
                                       .toString(QStringLiteral("yyyy/MM/dd")) == day;
}

Backup_Record Read_Record() {
    return Parse_Backup_Record(Module_IO::Read_File(Record_Path(), true, true));
}

bool Write_Record(const Backup_Record& record) {
    return Module_IO::Write_File(Record_Path(), Backup_Record_Text(record), false);
}

QString Upload_Folder() {
    return State().Data_Root + QStringLiteral("files/upload/");
}

// What Took_Container does; false when the record could not be written.
bool Record_Taken(const QString& name) {
    Record_Upload();
    if (!Is_Container_Name(name)) return true;
    const QString folder = Upload_Folder();
    // A container of ours: a file of files/upload/ itself, never a link.
    const auto own = [&folder](const QString& n) {
        const QFileInfo f(folder + n);
        return f.isFile() && !f.isSymLink();
    };
    Backup_Record record = Read_Record();
    QStringList taken = record.Taken;
    taken.removeAll(name);
    taken << name;
    // The one taken last stays (the record keeps them in the order taken; a file's time
    // may lie ahead); the others the service holds already.
    QString last;
    for (auto n = taken.crbegin(); n != taken.crend() && last.isEmpty(); ++n)
        if (own(*n)) last = *n;
    const QStringList waiting = Waiting_Names();
    QStringList kept;
    for (const QString& n : taken) {
        if (!own(n)) continue;  // gone already
        if (n == last || waiting.contains(n) || !QFile::remove(folder + n)) kept << n;
    }
    record.Taken = kept;
    // Removed first, so a full disk has room for the record; a record not written lists
    // only what is gone or taken, and leaves this container as one not taken yet.
    return Write_Record(record);
}

// ---- Uploads, one at a time, while the program goes on ----

struct Upload_Queue {
    struct Item {
        QString Name;
        bool Waited = false;  // one that waited from before: skipped when it is gone
        // What the tool printed, and false when the record of a taken container could not
        // be written.
        std::function<void(const QString& output, bool recorded)> Done;
    };
    std::deque<Item> Items;
    QString Current;  // the name being sent, "" for none
    QPointer<QObject> Running;
    ~Upload_Queue() { delete Running.data(); }  // the tool ends with the state
};

Upload_Queue& Queue() {
    return State().Slot<Upload_Queue>();
}

void Forget_Waiting(const QString& name) {
    QStringList names = Waiting_Names();
    if (names.removeAll(name) > 0) (void)Store_Waiting_Names(names);
}

void Send_Next() {
    Upload_Queue& q = Queue();
    q.Current.clear();
    while (!q.Items.empty()) {
        Upload_Queue::Item item = std::move(q.Items.front());
        q.Items.pop_front();
        const QString path = Upload_Folder() + item.Name;
        // One that waited and is no longer there is forgotten.
        if (item.Waited && !QFileInfo::exists(path)) {
            Forget_Waiting(item.Name);
            continue;
        }
        q.Current = item.Name;
        q.Running = Module_Call_Server::Start_Backup_Upload_DBR(
            path, [item = std::move(item)](const QString& output) {
                bool recorded = true;
                if (Is_Accepted(output)) {
                    Forget_Waiting(item.Name);
                    recorded = Record_Taken(item.Name);
                }
                // Refused or cut off, it still waits and goes with the next upload.
                if (item.Done) item.Done(output, recorded);
                Send_Next();
            });
        return;
    }
}

// The containers that wait go first, then this one; done gets what the tool printed for it.
void Send_Container(const QString& name,
                    std::function<void(const QString& output, bool recorded)> done) {
    Upload_Queue& q = Queue();
    const auto queued = [&q](const QString& n) {
        if (q.Current == n) return true;
        for (const Upload_Queue::Item& i : q.Items)
            if (i.Name == n) return true;
        return false;
    };
    for (const QString& waiting : Waiting_Names())
        if (waiting != name && !queued(waiting)) q.Items.push_back({waiting, true, nullptr});
    q.Items.push_back({name, false, std::move(done)});
    if (q.Current.isEmpty()) Send_Next();
}

// A status of one English text.
Status_Text Status_Of(const QString& english) {
    return [english] { return Translate(english); };
}

// "Reading Info (p)" for slot i of n: the share read, 100 * i / n rounded half to even.
Status_Text Reading_Text(int slot, int count) {
    const double share = count > 0 ? 100.0 * slot / count : 0.0;
    // nearbyint rounds halves to even in the default rounding mode.
    const qint64 percent = qint64(std::nearbyint(share));
    return [percent] {
        return Translate(QStringLiteral("Reading Info")) + QStringLiteral(" (") +
               QString::number(percent) + QLatin1Char(')');
    };
}

// The text with each note that is not empty after it, a blank between.
QString With_Notes(QString text, std::initializer_list<QString> notes) {
    for (const QString& note : notes)
        if (!note.isEmpty()) text += QLatin1Char(' ') + note;
    return text;
}

}  // namespace

QString Last_Upload() {
    return Settings_Store::Get_Setting(Store, Store, Upload_Value);
}

QString Upload_Date_Text() {
    QString when = Last_Upload();
    if (when.isEmpty()) when = Translate(QStringLiteral("Unavailable"));
    return Translate(QStringLiteral("Last successful backup upload in:")) + QLatin1Char(' ') + when;
}

Backup_Outcome Backup_Now(const Backup_Hooks& hooks) {
    return Backup_Now(hooks, State().Settings.backup_local_path);
}

namespace {

// The procedure up to its upload: the last status shown unless Send is set (online, the
// container written, its upload next).
struct Written_Backup {
    Backup_Outcome Out;
    bool Send = false;
    // What the container holds against the table, for the statuses that tell it.
    Module_DB::Container_Outcome Made;
};

Written_Backup Write_Backup(const Backup_Hooks& hooks, const QString& folder) {
    Written_Backup w;
    Backup_Outcome& out = w.Out;
    const auto status = [&hooks, &out](const Status_Text& text) {
        out.Last_Status = text;
        if (hooks.Status) hooks.Status(text());
    };
    const auto pause = [&hooks](double seconds) {
        if (hooks.Pause) hooks.Pause(seconds);
    };
    const auto busy = [&hooks](bool on) {
        if (hooks.Busy) hooks.Busy(on);
    };
    busy(true);
    status(Status_Of(QStringLiteral("Check internet connection...")));
    pause(0.3);
    // Offline, a backup folder still gets its copy; the upload waits for the next online run.
    const bool online = Module_Check::Is_Internet_Connected();
    if (!online && (folder.isEmpty() || !Module_Fun::Folder_Exists(folder))) {
        status(Status_Of(folder.isEmpty() ? QStringLiteral("No internet connection")
                                          : Offline_No_Folder));
        busy(false);
        return w;
    }
    status(Status_Of(QStringLiteral("Preparing...")));
    pause(0.7);
    const QString in = Module_Fun::New_IN(QStringLiteral("curl temporary backup database file"));
    const QString path = Upload_Folder() + QStringLiteral("db_") + in + QStringLiteral(".kv1");
    const auto failed = [&] {
        busy(false);
        status(Status_Of(Write_Failed));
        return w;
    };
    if (in.isEmpty()) return failed();
    // The patient files as they are stored now, read as the container is written.
    w.Made = Module_DB::Write_Open_DB_Container(
        path, [&status](int slot, int count) { status(Reading_Text(slot, count)); });
    const Module_DB::Container_Outcome& made = w.Made;
    status(Status_Of(QStringLiteral("Writing data...")));
    pause(0.7);
    if (!made.Written) return failed();
    out.Not_Whole = made.Not_Whole_Text();
    out.Container = path;
    if (!folder.isEmpty() && Module_Fun::Folder_Exists(folder) &&
        !Copy_Into(path, folder, out.Local_Copy)) {
        // Offline nothing would ever send it: no container is left behind.
        if (!online && QFile::remove(path)) out.Container.clear();
        return failed();
    }
    // It waits until the service has taken it, so an upload that never ends is sent again.
    const bool listed = Store_Waiting_Names(Waiting_Names() << QFileInfo(path).fileName());
    if (!online) {
        if (!listed) return failed();
        out.Waiting = true;
        busy(false);
        status([made] {
            return With_Notes(Translate(Saved_Waiting),
                              {made.Not_Whole_Text(), made.Left_Out_Note()});
        });
        return w;
    }
    status(Status_Of(QStringLiteral("Uploading...")));
    w.Send = true;
    return w;
}

// The last status of an upload that has ended: the tool's output as it came (none put in
// words), or what the backup holds and whether the record of it could be written.
Status_Text Upload_Status(const Backup_Outcome& out, const Module_DB::Container_Outcome& made,
                          bool recorded) {
    if (!out.Uploaded) {
        if (out.Output.isEmpty()) return Status_Of(Transfer_Failed);
        return [output = out.Output] { return output; };
    }
    return [made, recorded] {
        const QString not_whole = made.Not_Whole_Text();
        const QString text = Translate(
            not_whole.isEmpty()
                ? QStringLiteral("Done.")
                : QStringLiteral("Uploaded, but this backup does not hold the whole database:"));
        return With_Notes(text, {not_whole, made.Left_Out_Note(),
                                 recorded ? QString() : Translate(Record_Not_Written)});
    };
}

// The written container into the queue; uploaded gets the outcome, its last status in it.
void Upload_Written(const Written_Backup& w,
                    std::function<void(const Backup_Outcome& outcome)> uploaded) {
    Send_Container(QFileInfo(w.Out.Container).fileName(),
                   [w, uploaded = std::move(uploaded)](const QString& output, bool recorded) {
                       Backup_Outcome out = w.Out;
                       out.Sending = false;
                       out.Output = output;
                       out.Uploaded = Is_Accepted(output);
                       out.Last_Status = Upload_Status(out, w.Made, recorded);
                       if (uploaded) uploaded(out);
                   });
}

}  // namespace

Backup_Outcome Backup_Now(const Backup_Hooks& hooks, const QString& Local_Folder) {
    Written_Backup w = Write_Backup(hooks, Local_Folder);
    if (!w.Send) return w.Out;
    if (hooks.Pause) hooks.Pause(0.3);
    // The upload handles window events while it runs, as the window's tool always did.
    std::optional<Backup_Outcome> ended;
    Upload_Written(w, [&ended](const Backup_Outcome& out) { ended = out; });
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (hooks.Busy) hooks.Busy(false);
    if (hooks.Status) hooks.Status(ended->Last_Status());
    return *ended;
}

Backup_Outcome Backup_In_Background(
    const Backup_Hooks& hooks, const QString& Local_Folder,
    std::function<void(const Backup_Outcome& outcome, const QString& status)> uploaded) {
    Written_Backup w = Write_Backup(hooks, Local_Folder);
    if (!w.Send) return w.Out;
    w.Out.Sending = true;
    Upload_Written(w, [uploaded = std::move(uploaded)](const Backup_Outcome& out) {
        if (uploaded) uploaded(out, out.Last_Status());
    });
    if (hooks.Busy) hooks.Busy(false);
    return w.Out;
}

// ---- The record ----

Backup_Record Parse_Backup_Record(const QString& text) {
    Backup_Record r;
    const auto field = [&text](const char* name) {
        return Module_IO::Get_Tag_Value(text, QString::fromLatin1(name), QString());
    };
    for (const QString& name : field("taken").split(QLatin1Char('*'), Qt::SkipEmptyParts))
        if (Is_Container_Name(name) && !r.Taken.contains(name)) r.Taken << name;
    QStringList ids;
    for (const QString& item : field("load_days").split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(';'));
        if (f.size() != 2 || !Is_Record_Id(f[0]) || !Is_Day(f[1]) || ids.contains(f[0])) continue;
        ids << f[0];
        r.Load_Days.push_back({f[0], f[1]});
    }
    return r;
}

QString Backup_Record_Text(const Backup_Record& record) {
    QStringList days;
    for (const auto& [id, day] : record.Load_Days) days << id + QLatin1Char(';') + day;
    return QStringLiteral(
               "<file_type>backup_record</file_type>\r\n<file_version>1</file_version>"
               "\r\n<taken>") +
           record.Taken.join(QLatin1Char('*')) + QStringLiteral("</taken>\r\n<load_days>") +
           days.join(QLatin1Char('#')) + QStringLiteral("</load_days>");
}

QString Took_Container(const QString& name) {
    return Record_Taken(name) ? QString() : Translate(Record_Not_Written);
}

Load_Backup Claim_Load_Backup(const QString& db_id) {
    if (!Is_Record_Id(db_id)) return Load_Backup::Not_Recorded;
    const QString today = Record_Values::Now().toString(QStringLiteral("yyyy/MM/dd"));
    Backup_Record record = Read_Record();
    auto at = std::find_if(record.Load_Days.begin(), record.Load_Days.end(),
                           [&db_id](const auto& entry) { return entry.first == db_id; });
    if (at != record.Load_Days.end() && at->second == today) return Load_Backup::Done_Today;
    if (at != record.Load_Days.end())
        at->second = today;
    else
        record.Load_Days.push_back({db_id, today});
    return Write_Record(record) ? Load_Backup::Due : Load_Backup::Not_Recorded;
}

Backup_Outcome Backup_At_Load(
    const Backup_Hooks& hooks,
    std::function<void(const Backup_Outcome& outcome, const QString& status)> uploaded) {
    switch (Claim_Load_Backup(Module_DB::Current_DB().DB_Pin)) {
        case Load_Backup::Done_Today:
            return {};
        case Load_Backup::Not_Recorded: {
            Backup_Outcome out;
            out.Last_Status = Status_Of(Write_Failed);
            if (hooks.Status) hooks.Status(out.Last_Status());
            return out;
        }
        case Load_Backup::Due:
            break;
    }
    return Backup_In_Background(hooks, State().Settings.backup_local_path, std::move(uploaded));
}

QList<Listed_Backup> Parse_List(const QString& reply) {
    QList<Listed_Backup> items;
    for (const QString& item : reply.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(';'));
        Listed_Backup b;
        b.File_Name = f.value(0);
        b.Date = f.value(1);
        bool ok = false;
        const qint64 size = f.value(2).trimmed().toLongLong(&ok);
        b.Size = ok ? size : 0;
        items << b;
    }
    return items;
}

QString Entry_Text(const Listed_Backup& backup) {
    return Translate(QStringLiteral("A backup copy was created on")) + QLatin1Char(' ') +
           backup.Date + QStringLiteral(" (") + Module_Fun::Format_File_Size(backup.Size) +
           QLatin1Char(')');
}

List_View View_Of(const QString& reply) {
    List_View v;
    v.Picture = QStringLiteral("alert");
    if (reply.startsWith(QLatin1String("error:"))) {
        v.Text = reply;  // the client's and the service's error texts as they came
    } else if (reply.startsWith(QLatin1String("empty"))) {
        v.Text = Translate(QStringLiteral("There are no backup files on the server at the moment"));
    } else {
        v.Items = Parse_List(reply);
        if (v.Items.isEmpty()) v.Text = Translate(QStringLiteral("No file found!"));
    }
    if (!v.Items.isEmpty()) v.Picture.clear();
    return v;
}

}  // namespace Module_Backup
