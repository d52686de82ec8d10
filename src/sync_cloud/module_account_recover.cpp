#include "sync_cloud/module_account_recover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "web_client/module_call_server.h"

namespace Module_Account_Recover {

namespace {

namespace fs = std::filesystem;

const QString Write_Failed = QStringLiteral(
    "error: the recovered data could not be written on the hard disk, no file "
    "was changed");
const QString CRLF = QStringLiteral("\r\n");
const QString Unreadable = QStringLiteral("error: the server sent data that cannot be read");
const QString All_Damaged =
    QStringLiteral("error: every patient file the server sent was damaged, no file was changed");

bool Is_Error(const QString& text) {
    return text.startsWith(QLatin1String("error:"));
}

fs::path Native(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// One file moved into the data root, and what to do to take it out again.
struct Moved {
    QString Target;
    QString Backup;  // the replaced file's copy; "" when the target was new
};

void Roll_Back(const std::vector<Moved>& moved, const QStringList& made) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        std::error_code ec;
        if (it->Backup.isEmpty())
            fs::remove(Native(it->Target), ec);
        else
            fs::rename(Native(it->Backup), Native(it->Target), ec);
    }
    for (qsizetype i = made.size() - 1; i >= 0; --i) (void)QDir().rmdir(made[i]);
}

// Makes the target's missing folders (the data root itself must exist), each one noted.
bool Make_Folders(const QString& root, const QString& folder, QStringList& made) {
    QStringList missing;
    for (QString d = folder; d.size() > root.size() && !QFileInfo::exists(d);
         d = QFileInfo(d).path())
        missing.prepend(d);
    for (const QString& d : missing) {
        if (!QDir().mkdir(d)) return false;
        made += d;
    }
    return QFileInfo(folder).isDir();
}

// A copy of the file that the move will replace: a second name for it where the file
// system allows one, a copy otherwise.
bool Keep_Copy(const QString& file, const QString& copy) {
    if (!QDir().mkpath(QFileInfo(copy).path())) return false;
    std::error_code ec;
    fs::create_hard_link(Native(file), Native(copy), ec);
    return !ec || QFile::copy(file, copy);
}

QString Folder_Of(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

QString Without_Trailing_CRLF(const QString& text) {
    return text.endsWith(QLatin1String("\r\n")) ? text.chopped(2) : text;
}

// One patient text's file: DB/<db_in>/<pin>.kv1, resealed; no path when it is damaged or
// names no place of its own.
Planned_File Patient_File(const QString& text) {
    // Every patient file ends in its end marker: a text cut short (or with more after its
    // seal) is no patient file, and resealed it would pass for a whole one.
    if (!Module_DB::Has_End_Mark(text)) return {};
    // The PIN the patient opens under: a file of two PINs has none.
    const QString pin = Module_DB::Patient_File_PIN(text);
    const QString db = Module_IO::Get_Tag_Value(text, QStringLiteral("db_in"), QString());
    // A PIN names the file: only digits, as a database import takes them, so no patient
    // can replace the database's info.kv1 or another file beside it.
    if (!Module_Fun::Is_Digits(pin) || !Is_Safe_Name(db)) return {};
    return {QStringLiteral("DB/") + db + QLatin1Char('/') + pin + QStringLiteral(".kv1"),
            Module_Fun::Seal_Hash(text)};
}

// Patient_File of every text, in their order. A seal costs more than writing its file, so
// a large practice's are made on the machine's processors side by side; each text is read
// and each result written by one thread only.
std::vector<Planned_File> Patient_Files(const QStringList& texts) {
    const qsizetype count = texts.size();
    std::vector<Planned_File> out(static_cast<size_t>(count));
    constexpr qsizetype Batch = 64;
    std::atomic<qsizetype> next{0};
    const auto run = [&texts, &out, &next, count] {
        for (qsizetype from = next.fetch_add(Batch); from < count; from = next.fetch_add(Batch))
            for (qsizetype i = from; i < std::min(count, from + Batch); ++i)
                out[size_t(i)] = Patient_File(texts[i]);
    };
    std::vector<std::thread> helpers;
    const unsigned lanes = std::min(std::thread::hardware_concurrency(), 8u);
    if (count > Batch) {
        try {
            for (unsigned k = 1; k < lanes; ++k) helpers.emplace_back(run);
        } catch (const std::system_error&) {
            // Fewer helpers: the work is shared among those that started.
        }
    }
    run();
    for (std::thread& h : helpers) h.join();
    return out;
}

// The rule every request follows: a status other than 200, an empty body or a body that
// begins with "error:" ends the recovery with that text.
bool Ask(const QString& answer, QString& failure) {
    if (!Is_Error(answer)) return true;
    failure = answer;
    return false;
}

}  // namespace

QList<Listed_Item> Parse_Listing(const QString& listing) {
    QList<Listed_Item> items;
    for (const QString& item : listing.split(QLatin1Char('#'))) {
        if (item.isEmpty()) continue;
        const QStringList fields = item.split(QLatin1Char(';'));
        if (fields.size() < 2) continue;
        items.append({fields[0], fields[1]});
    }
    return items;
}

bool Is_Safe_Name(const QString& name) {
    return Module_Fun::Is_Plain_Name(name) && !name.contains(QLatin1Char(':')) &&
           !name.contains(QChar(0));
}

QList<Planned_File> Plan_Files(const Recovered_Data& data, QStringList* left_out) {
    QList<Planned_File> files;
    // Where each path stands in the list, so a practice of many patients is planned in one
    // pass.
    QHash<QString, qsizetype> at;
    const auto put = [&files, &at](const QString& path, const QString& text) {
        const auto found = at.constFind(path);
        if (found != at.cend()) {
            files[*found].Text = text;
            return;
        }
        at.insert(path, files.size());
        files.append({path, text});
    };
    put(QStringLiteral("IN.KV1"), data.IN_Text);
    for (const Recovered_Item& item : data.Items) {
        if (item.Kind == QLatin1String("info")) {
            put(QStringLiteral("Info.KV1"), Module_Fun::Seal_Hash(item.Text));
        } else if (item.Kind == QLatin1String("db") && Is_Safe_Name(item.Id)) {
            put(QStringLiteral("DB/") + item.Id + QStringLiteral("/info.kv1"),
                Module_Fun::Seal_Hash(item.Text));
        } else if (item.Kind == QLatin1String("user") && Is_Safe_Name(item.Id)) {
            // A profile is sealed with the account identifier: it stays as it came.
            put(QStringLiteral("users/") + item.Id + QStringLiteral("/user_info.kv1"),
                Without_Trailing_CRLF(item.Text));
        }
    }
    const std::vector<Planned_File> patients = Patient_Files(data.Patients);
    for (size_t i = 0; i < patients.size(); ++i) {
        if (!patients[i].Path.isEmpty())
            put(patients[i].Path, patients[i].Text);
        else if (left_out)
            *left_out << data.Patient_PINs.value(qsizetype(i));
    }
    return files;
}

QString Write_Files(const QList<Planned_File>& files) {
    const QString root = State().Data_Root;
    if (root.isEmpty() || !QFileInfo(root).isDir()) return Write_Failed;
    const QString tmp = root + QStringLiteral("tmp/");
    if (!QDir().mkpath(tmp)) return Write_Failed;
    QTemporaryDir stage(tmp + QStringLiteral("recover_XXXXXX"));
    if (!stage.isValid()) return Write_Failed;
    const QString fresh = stage.path() + QStringLiteral("/new/");
    const QString kept = stage.path() + QStringLiteral("/old/");
    // Each folder is made (and looked at) once, however many files go into it.
    QSet<QString> staged;
    for (const Planned_File& f : files) {
        const QString path = fresh + f.Path;
        const QString folder = Folder_Of(path);
        if (!staged.contains(folder)) {
            if (!QDir().mkpath(folder)) return Write_Failed;
            staged.insert(folder);
        }
        if (!Module_IO::Write_Stage_File(path, Module_IO::To_File_Bytes(f.Text + CRLF)))
            return Write_Failed;
    }
    if (!Module_IO::Sync_Stage(stage.path())) return Write_Failed;

    std::vector<Moved> moved;
    QStringList made;
    QSet<QString> ready, created;  // folders there for the move; those it made
    for (const Planned_File& f : files) {
        const QString target = root + f.Path;
        const QString folder = Folder_Of(target);
        Moved m{target, QString()};
        bool ok = true;
        if (!ready.contains(folder)) {
            const qsizetype before = made.size();
            ok = Make_Folders(root, folder, made);
            for (qsizetype i = before; i < made.size(); ++i) created.insert(made[i]);
            ready.insert(folder);
        }
        // A folder made just now holds only files moved in by this run, each path once.
        if (ok && !created.contains(folder) && QFileInfo::exists(target)) {
            m.Backup = kept + f.Path;
            ok = QFileInfo(target).isFile() && Keep_Copy(target, m.Backup);
        }
        std::error_code ec;
        if (ok) fs::rename(Native(fresh + f.Path), Native(target), ec);
        if (!ok || ec) {
            Roll_Back(moved, made);
            return Write_Failed;
        }
        moved.push_back(m);
    }
    return {};
}

Recover_Timing& Timing() {
    return State().Slot<Recover_Timing>();
}

QString Recover_Email(const QString& email, const QString& auth, const Progress& progress) {
    const auto status = [&progress](const QString& text, double pause, bool step = true) {
        if (progress.Status) progress.Status(text, step);
        if (pause > 0 && progress.Pause) progress.Pause(pause);
    };
    namespace Server = Module_Call_Server;
    QString failure;

    status(QStringLiteral("Check internet connection"), 0.6);
    if (!Module_Check::Is_Internet_Connected()) return QStringLiteral("No internet connection");

    status(QStringLiteral("Search for data on the server"), 1);
    const QString listing = Server::Recover_Request(QStringLiteral("ListAllInfo.php"), email, auth);
    if (!Ask(listing, failure)) return failure;
    if (listing == QLatin1String("empty")) return QStringLiteral("error: no data found");

    status(QStringLiteral("Requesting data from the server"), 0.5);
    Recovered_Data data;
    for (const Listed_Item& item : Parse_Listing(listing)) {
        const QString reply =
            Server::Recover_Request(QStringLiteral("Get_Info_Item.php"), email, auth, item.Id);
        if (!Ask(reply, failure)) return failure;
        const QString text = Module_Base64::Base64_Decode(reply.trimmed());
        // An info item that cannot be read counts as missing below; any other would be
        // written as an empty file.
        if (text.isEmpty() && item.Kind != QLatin1String("info")) return Unreadable;
        data.Items.append({item.Id, item.Kind, text});
        if (progress.Pause) progress.Pause(0.6);
    }

    const QString in = Server::Recover_Request(QStringLiteral("Get_IN.php"), email, auth);
    if (!Ask(in, failure)) return failure;
    data.IN_Text = in == QLatin1String("empty") ? QString() : in;

    const Recovered_Item* info = nullptr;
    bool has_db = false;
    for (const Recovered_Item& item : data.Items) {
        if (item.Kind == QLatin1String("info")) info = &item;
        if (item.Kind == QLatin1String("db")) has_db = true;
    }
    if (!info || info->Text.isEmpty()) return QStringLiteral("error: no info file found");
    if (!has_db) return QStringLiteral("error: no database found");

    status(QStringLiteral("Look for patients profiles"), 1);
    const QString list =
        Server::Recover_Request(QStringLiteral("List_All_Patients.php"), email, auth);
    if (!Ask(list, failure)) return failure;

    status(QStringLiteral("Import patients data"), 0.6);
    const QStringList pins =
        list == QLatin1String("empty") ? QStringList() : list.split(QLatin1Char('#'));
    const QString last = QString::number(pins.size() - 1);
    for (qsizetype i = 0; i < pins.size(); ++i) {
        // Shown as it comes: one whole text with its figures put in.
        status(Module_LNG::Translate(QStringLiteral("Import patients data %1/%2")).arg(i).arg(last),
               0, false);
        if (pins[i].isEmpty()) continue;
        const QString reply =
            Server::Recover_Request(QStringLiteral("Get_Patient_Item.php"), email, auth, pins[i]);
        if (!Ask(reply, failure)) return failure;
        // A reply that is not whole is left out when the files are planned; the others
        // are recovered all the same.
        data.Patients += Module_Base64::Base64_Decode(reply.trimmed());
        data.Patient_PINs += pins[i];
        if (progress.Pause) progress.Pause(0.4);
    }
    // Every patient left out (cut short, no PIN or two, no database of its own...): the
    // installation is left as it was, to try again.
    QStringList left_out;
    const QList<Planned_File> files = Plan_Files(data, &left_out);
    if (!data.Patients.isEmpty() && left_out.size() == data.Patients.size()) return All_Damaged;

    status(QStringLiteral("Writing data"), 0.6);
    const QString written = Write_Files(files);
    if (written.isEmpty() && !left_out.isEmpty() && progress.Left_Out) progress.Left_Out(left_out);
    return written;
}

QString Left_Out_Text(const QStringList& pins) {
    return Module_LNG::Translate(
               QStringLiteral("Patient files that came damaged from the server, so they were not "
                              "recovered: %1 (PIN %2)."))
        .arg(pins.size())
        .arg(pins.join(QStringLiteral(", ")));
}

}  // namespace Module_Account_Recover
