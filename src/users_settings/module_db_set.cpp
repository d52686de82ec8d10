#include "users_settings/module_db_set.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/module_files.h"
#include "users_settings/module_users.h"
#include "web_client/module_call_server.h"

namespace Module_DB_Set {

namespace {

const QString Full = QStringLiteral("1111111111111111111");

QString Info_Path(const QString& db_id) {
    return Module_DB::DB_Root() + db_id + QStringLiteral("/info.kv1");
}

QString Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

// The entries "<prefix><key>value</prefix<key>>" in file order: each key with the value of
// its first occurrence.
std::vector<std::pair<QString, QString>> Entries(const QString& text, const QString& prefix) {
    std::vector<std::pair<QString, QString>> out;
    const QStringList pieces = text.split(QLatin1Char('<') + prefix);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString key = Module_Fun::Get_Text_Between(
            QLatin1Char('<') + pieces[i], QStringLiteral("<"), QStringLiteral(">"), QString());
        out.emplace_back(key, Module_IO::Get_Tag_Value(text, prefix + key, QString()));
    }
    return out;
}

bool Has_Angle(const QString& value) {
    return value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('>'));
}

QString Queue_Time() {
    const Patient_DB_State& st = Module_DB::DB_State();
    return Module_DB::Queue_Time(st.Now ? st.Now() : QDateTime::currentDateTime());
}

bool Is_Open(const QString& db_id) {
    return !db_id.isEmpty() && Module_DB::Current_DB().DB_Pin == db_id;
}

// The PINs of the database's patients, in table or loader order; false when they cannot
// all be known (a folder or file that cannot be read, a table being loaded).
bool Local_PINs(const QString& db_id, QStringList& pins) {
    pins.clear();
    if (Is_Open(db_id)) {
        if (Module_DB::Is_Loading()) return false;
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* record = Module_Profile::Patient(i);
            if (!record) return false;
            const QString pin = record->Patient_PIN.Get().trimmed();
            if (!pin.isEmpty()) pins << pin;
        }
        return true;
    }
    const QString folder = Module_DB::DB_Root() + db_id + QLatin1Char('/');
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
    for (const QString& name : Module_DB::Patient_File_Names(folder)) {
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly)) return false;
        // Removed profiles are not loaded, so they are no patients of the database.
        if (file.read(7) == "removed") continue;
        pins << name.chopped(4);
    }
    return true;
}

}  // namespace

// ---- The picker ----

Picker_Row DB_Picker_Row(int index, const QString& user_pin) {
    Picker_Row row;
    row.Name = Module_DB::DB_Name_By_Index(index);
    const QString access = Module_DB::DB_Access_By_Index(index, user_pin);
    if (access == QLatin1String("full")) {
        row.Access_Text = QStringLiteral("Full access");
        row.Access_Colour = Qt::black;
    } else if (access == QLatin1String("part")) {
        row.Access_Text = QStringLiteral("Partial access");
        row.Access_Colour = Qt::blue;
    } else if (access == QLatin1String("none")) {
        row.Access_Text = QStringLiteral("Access is forbidden");
        row.Access_Colour = Qt::red;
    }
    static const struct {
        const char* type;
        const char* icon;
        const char* tip;
    } kinds[] = {{"local", "computer.png", "Local database"},
                 {"related", "network_db.png", "Related database"},
                 {"flash", "usb.png", "Removable database"},
                 {"cloud", "cloud_db.png", "Cloud database"}};
    const QString type = Module_DB::DB_Type_By_Index(index);
    for (const auto& k : kinds) {
        if (type != QLatin1String(k.type)) continue;
        row.Icon_File = QString::fromLatin1(k.icon);
        row.Tip = QString::fromLatin1(k.tip);
    }
    return row;
}

// ---- One database's properties ----

DB_Settings Load_DB_Settings(int index) {
    DB_Settings db;
    db.ID = Module_DB::DB_Folder_By_Index(index);
    const QString text = Module_Fun::Is_Plain_Name(db.ID)
                             ? Module_IO::Read_File(Info_Path(db.ID), true, true)
                             : QString();
    if (text.isEmpty()) {
        db.Problem =
            QStringLiteral("The information file of this database is missing or cannot be read.");
        return db;
    }
    const auto value = [&text](const char* name) {
        return Module_IO::Get_Tag_Value(text, QString::fromLatin1(name), QString());
    };
    db.Name = value("name");
    db.Type = value("type");
    db.Pin = Module_Fun::DB_Info_Pin(text);
    db.Owner = value("owner");
    db.Related_Type = value("related_type");
    db.Related_To = value("related_to");
    db.Related_DB_ID = value("related_db_id");
    db.Related_Code = value("related_code");
    for (const auto& [pin, per] : Entries(text, QStringLiteral("per_")))
        db.Users.push_back({pin, per});
    for (const auto& [id, v] : Entries(text, QStringLiteral("ac_"))) db.Remote.push_back({id, v});
    if (db.Pin != db.ID)
        db.Problem =
            QStringLiteral("The information file of this database names another database.");
    bool empty_seal = false;
    if (!Module_Fun::Verify_Seal(text, QString(), &empty_seal))
        db.Seal_Problem =
            empty_seal ? QStringLiteral("empty db hash") : QStringLiteral("error db hash");
    return db;
}

QString Access_Word(const QString& per) {
    if (per.isEmpty()) return QStringLiteral("access is forbidden");
    return per == Full ? QStringLiteral("full access") : QStringLiteral("partial access");
}

QString User_Row_Text(const User_Entry& user) {
    QString name = Module_Users::User_Name(user.PIN);
    if (name.isEmpty()) name = Module_LNG::Translate(QStringLiteral("Unknown user"));
    return name + QStringLiteral(" (") + Module_LNG::Translate(Access_Word(user.Per)) +
           QLatin1Char(')');
}

QString Info_Text(const DB_Settings& db, const QString& type) {
    QString text = QStringLiteral("<file_type>vostrika_db_info</file_type>") +
                   QStringLiteral("<file_version>1</file_version>") +
                   Element(QStringLiteral("name"), db.Name) +
                   Element(QStringLiteral("type"), type) + Element(QStringLiteral("pin"), db.Pin) +
                   Element(QStringLiteral("owner"), db.Owner);
    for (const User_Entry& u : db.Users) text += Element(QStringLiteral("per_") + u.PIN, u.Per);
    if (type == QLatin1String("related")) {
        text += Element(QStringLiteral("related_type"), db.Related_Type) +
                Element(QStringLiteral("related_to"), db.Related_To) +
                Element(QStringLiteral("related_db_id"), db.Related_DB_ID) +
                Element(QStringLiteral("related_code"), db.Related_Code);
    } else {
        for (const Remote_Entry& r : db.Remote)
            text += Element(QStringLiteral("ac_") + r.DB_IN, r.Value);
    }
    return Module_Fun::Seal_Hash(text);
}

QString Check_Name(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("The name of the database cannot be empty.");
    if (Has_Angle(name)) return QStringLiteral("The name cannot contain the characters < and >.");
    return {};
}

QString Check_Link_Field(const QString& value) {
    return Has_Angle(value)
               ? QStringLiteral("The remote access fields cannot contain the characters < and >.")
               : QString();
}

bool Is_Remote_ID(const QString& id) {
    return Module_Fun::Is_Digits(id);
}

QString Save_Info(const QString& db_id, const QString& text) {
    return Module_DB::Store_DB_Info_Answer(db_id, text);
}

// ---- Export, removal, synchronisation ----

QString Export_Path(const QString& path) {
    return path.endsWith(QLatin1String(".qb1"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".qb1");
}

int Export(const QString& db_id, const QString& path) {
    bool written = false;
    if (Is_Open(db_id)) {
        if (Module_DB::Is_Loading()) return Export_Busy;
        written = Module_DB::Export_Loaded_DB(db_id, path, true);
    } else {
        written = Module_DB::Export_DB(db_id, path);
    }
    return written ? Export_Written : Export_Failed;
}

bool Same_Files(const QString& source, const QString& target) {
    const QDir from(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile original(path);
        QFile copy(target + QLatin1Char('/') + from.relativeFilePath(path));
        if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly)) return false;
        if (original.size() != copy.size() || original.readAll() != copy.readAll()) return false;
    }
    // A folder that could not be listed would look empty.
    const QFileInfo info(source);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString Remove_DB(const QString& db_id) {
    if (!Module_Fun::Is_Plain_Name(db_id)) return QStringLiteral("The database was not found.");
    const QString source = Module_DB::DB_Root() + db_id;
    if (!QFileInfo(source).isDir()) return QStringLiteral("The database was not found.");
    if (Is_Open(db_id) && Module_DB::Is_Loading())
        return QStringLiteral("The database is being loaded. Try again later.");
    const QString in = Module_Fun::New_IN(QStringLiteral("sub id for removed database"));
    if (in.isEmpty()) return QStringLiteral("No unique number could be taken for the copy.");
    const QString target =
        State().Data_Root + QStringLiteral("db_recover/db_") + db_id + QLatin1Char('_') + in;
    Module_Files::Copy_Folder(source, target);
    if (!QFileInfo(target).isDir() || !Same_Files(source, target))
        return QStringLiteral("The copy of the database could not be made, so it was not removed.");
    const bool was_open = Is_Open(db_id);
    const int deleted = Module_Files::Delete_Folder(source);
    if (was_open) {
        Module_DB::Clear_DB();
        const auto& refresh = Module_DB::DB_State().Refresh_Main_Window;
        if (refresh) refresh();
    }
    if (deleted != 0)
        return Module_LNG::Translate(QStringLiteral(
                   "Some files of the database could not be deleted; a copy is kept in")) +
               QLatin1Char(' ') + target;
    return {};
}

Sync_Result Sync_DB(const QString& db_id) {
    Sync_Result result;
    const QString answer = Module_Call_Server::Sync_Get_All_Local_PIN(db_id);
    if (answer.startsWith(QLatin1String("error:"))) {
        result.Error = answer;
        return result;
    }
    const QStringList server =
        answer.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('#'), Qt::SkipEmptyParts);

    QStringList local;
    if (!Local_PINs(db_id, local)) {
        result.Error = QStringLiteral("The patient files of this database could not all be read.");
        return result;
    }
    for (const QString& pin : server)
        if (!local.contains(pin.trimmed())) result.Removed << pin;
    const QString removed = Module_Call_Server::Sync_Remove_PIN(result.Removed);
    if (removed != QLatin1String("0")) {
        result.Error = removed;
        return result;
    }

    const QString queue = State().Data_Root + QStringLiteral("server/to_upload.kv1");
    (void)QDir().mkpath(QFileInfo(queue).absolutePath());
    for (const QString& pin : local) {
        if (server.contains(pin, Qt::CaseInsensitive)) continue;
        const QString line =
            QStringLiteral("p#") + db_id + QLatin1Char('#') + pin + QLatin1Char('#') + Queue_Time();
        if (!Module_IO::Write_File(queue, line, true)) {
            result.Error = QStringLiteral("The upload queue could not be written.");
            return result;
        }
        ++result.Queued;
    }
    return result;
}

// ---- Permission strings ----

QString Per_Start(const QString& per) {
    return per.isEmpty() ? QString(19, QLatin1Char('0')) : per;
}

QChar Per_Flip(QChar c) {
    if (c == QLatin1Char('0')) return QLatin1Char('1');
    if (c == QLatin1Char('1')) return QLatin1Char('0');
    return c;
}

}  // namespace Module_DB_Set
