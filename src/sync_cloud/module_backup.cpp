#include "sync_cloud/module_backup.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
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
// The containers written while offline, oldest first, that the next online run sends.
const QString Waiting_Value = QStringLiteral("backup_waiting");
const QString Saved_Waiting =
    QStringLiteral("Saved in the backup folder. The upload waits for an internet connection.");
const QString Offline_No_Folder = QStringLiteral(
    "No internet connection, and the backup folder was not found: nothing was saved.");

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

QString Upload_Folder() {
    return State().Data_Root + QStringLiteral("files/upload/");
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

// Sends every container that waits; one the service takes records the upload time and stops
// waiting, one it refuses waits for the next run, one no longer there is forgotten.
void Upload_Waiting() {
    const QStringList names = Waiting_Names();
    if (names.isEmpty()) return;
    QStringList left;
    for (const QString& name : names) {
        const QString path = Upload_Folder() + name;
        if (!QFileInfo::exists(path)) continue;
        if (Is_Accepted(Module_Call_Server::Backup_Upload_DBR(path)))
            Record_Upload();
        else
            left << name;
    }
    (void)Store_Waiting_Names(left);
}

// "Reading Info (p)" for slot i of n: the share read, 100 * i / n rounded half to even.
QString Reading_Text(int slot, int count) {
    const double share = count > 0 ? 100.0 * slot / count : 0.0;
    // nearbyint rounds halves to even in the default rounding mode.
    return Translate(QStringLiteral("Reading Info")) + QStringLiteral(" (") +
           QString::number(qint64(std::nearbyint(share))) + QLatin1Char(')');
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

Backup_Outcome Backup_Now(const Backup_Hooks& hooks, const QString& Local_Folder) {
    const auto status = [&hooks](const QString& text) {
        if (hooks.Status) hooks.Status(text);
    };
    const auto pause = [&hooks](double seconds) {
        if (hooks.Pause) hooks.Pause(seconds);
    };
    const auto busy = [&hooks](bool on) {
        if (hooks.Busy) hooks.Busy(on);
    };
    Backup_Outcome out;
    busy(true);
    status(Translate(QStringLiteral("Check internet connection...")));
    pause(0.3);
    // Offline, a backup folder still gets its copy; the upload waits for the next online run.
    const bool online = Module_Check::Is_Internet_Connected();
    const QString& folder = Local_Folder;
    if (!online && (folder.isEmpty() || !Module_Fun::Folder_Exists(folder))) {
        status(Translate(folder.isEmpty() ? QStringLiteral("No internet connection")
                                          : Offline_No_Folder));
        busy(false);
        return out;
    }
    status(Translate(QStringLiteral("Preparing...")));
    pause(0.7);
    const App_State& st = State();
    const QString in = Module_Fun::New_IN(QStringLiteral("curl temporary backup database file"));
    const QString path =
        st.Data_Root + QStringLiteral("files/upload/db_") + in + QStringLiteral(".kv1");
    const auto failed = [&] {
        busy(false);
        status(Translate(Write_Failed));
        return out;
    };
    if (in.isEmpty()) return failed();
    // The patient files as they are stored now, read as the container is written.
    const Module_DB::Container_Outcome made = Module_DB::Write_Open_DB_Container(
        path, [&status](int slot, int count) { status(Reading_Text(slot, count)); });
    status(Translate(QStringLiteral("Writing data...")));
    pause(0.7);
    if (!made.Written) return failed();
    out.Not_Whole = made.Not_Whole_Text();
    // What a status that reports the backup adds: the patients it lacks, and how many of
    // the patients it holds the table did not load.
    const QString left_out = made.Left_Out_Note();
    const auto with_notes = [&out, &left_out](QString text) {
        for (const QString& note : {out.Not_Whole, left_out})
            if (!note.isEmpty()) text += QLatin1Char(' ') + note;
        return text;
    };
    out.Container = path;
    if (!folder.isEmpty() && Module_Fun::Folder_Exists(folder) &&
        !Copy_Into(path, folder, out.Local_Copy)) {
        // Offline nothing would ever send it: no container is left behind.
        if (!online && QFile::remove(path)) out.Container.clear();
        return failed();
    }
    if (!online) {
        if (!Store_Waiting_Names(Waiting_Names() << QFileInfo(path).fileName())) return failed();
        out.Waiting = true;
        busy(false);
        status(with_notes(Translate(Saved_Waiting)));
        return out;
    }

    status(Translate(QStringLiteral("Uploading...")));
    pause(0.3);
    Upload_Waiting();
    out.Output = Module_Call_Server::Backup_Upload_DBR(path);
    busy(false);
    if (!Is_Accepted(out.Output)) {
        status(out.Output);
        return out;
    }
    out.Uploaded = true;
    Record_Upload();
    status(with_notes(out.Not_Whole.isEmpty()
                          ? Translate(QStringLiteral("Done."))
                          : Translate(QStringLiteral(
                                "Uploaded, but this backup does not hold the whole database:"))));
    return out;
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
