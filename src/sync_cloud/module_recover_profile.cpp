#include "sync_cloud/module_recover_profile.h"

#include <QStringList>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"
#include "web_client/module_call_server.h"

namespace Module_Recover_Profile {

namespace {

using Module_LNG::Translate;

const QString Mark = QStringLiteral("removed");
const QString CRLF = QStringLiteral("\r\n");

QString Value(const QString& text, const char* name, const char* missing) {
    const QString value = Module_IO::Get_Tag_Value(text, QString::fromLatin1(name), QString());
    return value.isEmpty() ? Translate(QString::fromLatin1(missing)) : value;
}

QString DB_Folder(int db_index) {
    const QString folder = Module_DB::DB_Folder_By_Index(db_index);
    return folder.isEmpty() ? QString() : Module_DB::DB_Root() + folder + QLatin1Char('/');
}

bool Append_Line(const QString& relative, const QString& line) {
    return Module_IO::Write_File(State().Data_Root + relative, line, true);
}

}  // namespace

QList<Removed_Profile> Find_Removed_Profiles(int db_index) {
    QList<Removed_Profile> found;
    const QString folder = DB_Folder(db_index);
    if (folder.isEmpty()) return found;
    for (const QString& name : Module_DB::Patient_File_Names(folder)) {
        const QString path = folder + name;
        const QString text = Module_IO::Read_File(path, true, true);
        if (!text.startsWith(Mark)) continue;
        Removed_Profile p;
        p.Path = path;
        p.Name = Module_Base64::Base64_Decode(
            Module_IO::Get_Tag_Value(text, QStringLiteral("complete_name"), QString()));
        if (p.Name.isEmpty()) p.Name = Translate(QStringLiteral("[Name not available]"));
        p.Vostid = Value(text, "removed_profile_vostid", "[Vost_id not available]");
        p.Email = Value(text, "removed_profile_email", "[Email not available]");
        p.User_Name = Value(text, "removed_profile_user_name", "[User name not available]");
        p.Date = Value(text, "removed_profile_date", "[Date not available]");
        found << p;
    }
    return found;
}

QString Row_Text(const Removed_Profile& p) {
    return p.Name + QStringLiteral(", ") + Translate(QStringLiteral("deleted on")) +
           QLatin1Char(' ') + p.Date;
}

QString Details_Text(const Removed_Profile& p) {
    return p.Name + CRLF + Translate(QStringLiteral("Removed on:")) + QLatin1Char(' ') + p.Date +
           QStringLiteral(" (") + Module_Fun::Relative_Date_Text(p.Date, false) + QLatin1Char(')') +
           CRLF + Translate(QStringLiteral("Deleted by:")) + QLatin1Char(' ') + p.User_Name +
           QStringLiteral(", ") + p.Vostid + QStringLiteral(", ") + p.Email;
}

QString Unmarked_Text(const QString& marked) {
    if (!marked.startsWith(Mark)) return {};
    const QString text =
        Module_IO::Remove_Tag(marked, QStringLiteral("removed_profile_info")).mid(Mark.size());
    return text.isEmpty() ? QString() : Module_Fun::Seal_Hash(text);
}

bool Is_Open_DB(int db_index) {
    const QString id = Module_DB::DB_Pin_By_Index(db_index);
    return !id.isEmpty() && id == Module_DB::Current_DB().DB_Pin;
}

QString Failure_Text(Recover_Result result) {
    switch (result) {
        case Recover_Result::Unreadable:
            return QStringLiteral("Cann't recover this profile!");
        case Recover_Result::Not_Supported:
            return QStringLiteral("Recovering profiles is not supported for this database.");
        case Recover_Result::Write_Failed:
            return Module_DB::Save_Failure_Text(Module_DB::Save_Result::Write_Failed);
        default:
            return {};
    }
}

Recover_Result Recover_Profile(int db_index, const QString& path) {
    const QString kind = Module_DB::DB_Type_By_Index(db_index);
    const QString db_id = Module_DB::DB_Pin_By_Index(db_index);
    const QString folder = DB_Folder(db_index);
    // The partner of a related database is the one its own info file names.
    const QString partner = folder.isEmpty() ? QString()
                                             : Module_IO::Get_Tag_Value_From_File(
                                                   folder + QStringLiteral("info.kv1"),
                                                   QStringLiteral("related_type"), QString());
    const bool cloud = kind == QLatin1String("cloud");
    const bool related_cloud =
        kind == QLatin1String("related") && partner == QLatin1String("cloud");
    if (kind != QLatin1String("local") && !cloud && !related_cloud)
        return Recover_Result::Not_Supported;

    // Only a file of this database's folder whose own patient is the one it is named by.
    const QString name = path.mid(folder.size());
    if (folder.isEmpty() || !path.startsWith(folder) || name.contains(QLatin1Char('/')) ||
        !name.endsWith(QLatin1String(".kv1"), Qt::CaseInsensitive))
        return Recover_Result::Unreadable;
    const QString pin = name.left(name.size() - 4);
    const QString text = Unmarked_Text(Module_IO::Read_File(path, true, true));
    if (!Module_DB::Is_Digits(pin) || text.isEmpty() ||
        Module_IO::Get_Tag_Value(text, QStringLiteral("pin"), QString()) != pin)
        return Recover_Result::Unreadable;

    QStringList missing;
    {
        // Server changes wait while the file is replaced (an upload runs window events).
        const Module_DB::Saving_Mark saving;
        if (cloud || related_cloud) {
            const QString answer =
                cloud ? Module_Call_Server::Upload_Patient_Info(text, false)
                      : Module_Call_Server::Upload_Patient_Info_Related(text, false);
            if (answer == QLatin1String("-1")) {
                Module_Fun::Show_Plain_Message(QStringLiteral("cann't write to the server"));
                return Recover_Result::Upload_Failed;
            }
        }
        if (!Module_IO::Write_File(path, text, false)) return Recover_Result::Write_Failed;
        if (kind == QLatin1String("local")) {
            const QDateTime now = Record_Values::Now();
            if (!Append_Line(QStringLiteral("server/to_upload.kv1"),
                             QStringLiteral("p#") + db_id + QLatin1Char('#') + pin +
                                 QLatin1Char('#') + Module_DB::Queue_Time(now)))
                missing << QStringLiteral("Saved, but the upload list could not be written.");
            if (!Append_Line(QStringLiteral("files/change_log.kv1"),
                             QStringLiteral("profile_recover#") + pin + QLatin1Char('#') +
                                 Record_Values::Date_Time_Text(now) + QLatin1Char('#')))
                missing << QStringLiteral("Saved, but the change log could not be written.");
        }
    }
    // Asks the companion agent to look at the server at once.
    (void)Module_IO::Write_File(State().Data_Root + QStringLiteral("server/Last_Check.KV1"),
                                QStringLiteral("0"), false);
    const auto& box = Module_DB::DB_State().Show_MSG;
    if (!missing.isEmpty() && box) {
        QStringList lines;
        for (const QString& line : std::as_const(missing)) lines << Translate(line);
        (void)box(Translate(QStringLiteral("Warning,")), lines.join(CRLF), 2, 0);
    }
    return Recover_Result::Recovered;
}

}  // namespace Module_Recover_Profile
