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

// Removes every element of the name, whatever its value; false when one is not whole (no
// closing tag, or a tag inside its value).
bool Remove_Every(QString& text, const QString& name) {
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at)) {
        const qsizetype end = text.indexOf(close, at + open.size());
        if (end < 0) return false;
        // The mark holds elements of its own: only the seal's value is flat.
        const QStringView value =
            QStringView(text).sliced(at + open.size(), end - at - open.size());
        if (value.contains(open)) return false;
        if (name == QLatin1String("hash") && value.contains(QLatin1Char('<'))) return false;
        text.remove(at, end + close.size() - at);
    }
    return !text.contains(close);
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
    // A profile removed again after an earlier removal carries a mark per removal: every
    // one goes, or the file stays removed.
    QString text = marked;
    // The seal drops line breaks: gone first, they cannot join pieces into a stray element.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    while (text.startsWith(Mark)) text.remove(0, Mark.size());
    // Every mark element goes, and every seal element, not only copies of the first: a
    // stray seal left in the text would be taken for the seal and the new one not match.
    // One that is not whole leaves no telling where the file starts or ends.
    if (!Remove_Every(text, QStringLiteral("removed_profile_info")) ||
        !Remove_Every(text, QStringLiteral("hash")))
        return {};
    while (text.startsWith(Mark)) text.remove(0, Mark.size());
    // A file cut short has lost its end mark (and its seal): sealed again, it would pass
    // for a whole one.
    if (!Module_DB::Has_End_Mark(text)) return {};
    return Module_Fun::Seal_Hash(text);
}

bool Is_Open_DB(int db_index) {
    const QString id = Module_DB::DB_Pin_By_Index(db_index);
    return !id.isEmpty() && id == Module_DB::Current_DB().DB_Pin;
}

QString Failure_Text(Recover_Result result) {
    switch (result) {
        case Recover_Result::Unreadable:
            return QStringLiteral("Cann't recover this profile!");
        case Recover_Result::Damaged:
            return QStringLiteral(
                "This removed profile is damaged or incomplete, so it was not recovered.");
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
    const QString marked = Module_IO::Read_File(path, true, true);
    if (!Module_Fun::Is_Digits(pin) || !marked.startsWith(Mark)) return Recover_Result::Unreadable;
    const QString text = Unmarked_Text(marked);
    // The patient the reader would take from it, or the file would be refused at opening.
    if (text.isEmpty() || Module_DB::Patient_File_PIN(text) != pin) return Recover_Result::Damaged;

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
            // A database whose id was refused has none to queue the file under.
            if (db_id.isEmpty() ||
                !Append_Line(QStringLiteral("server/to_upload.kv1"),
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
