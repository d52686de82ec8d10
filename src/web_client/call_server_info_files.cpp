#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"

namespace Module_Call_Server {

namespace {

// The files whose upload waits, one path under the data root a line, oldest first.
QString Waiting_List_Path() {
    return State().Data_Root + QStringLiteral("upload_waiting.kv1");
}

// The kind of a path that may wait ("user" or "db"); "" for any other path, which is then
// neither stored nor sent.
QString Kind_Of(const QString& relative_path) {
    const QStringList parts = relative_path.split(QLatin1Char('/'));
    if (parts.size() != 3 || !Module_Fun::Is_Plain_Name(parts[1])) return {};
    if (parts[0] == QLatin1String("users") && parts[2] == QLatin1String("user_info.kv1"))
        return QStringLiteral("user");
    if (parts[0] == QLatin1String("DB") && parts[2] == QLatin1String("info.kv1"))
        return QStringLiteral("db");
    return {};
}

QStringList Waiting_List() {
    return Parse_Waiting_List(Module_IO::Read_File(Waiting_List_Path(), true, true));
}

bool Store_Waiting_List(const QStringList& paths) {
    const QString file = Waiting_List_Path();
    if (paths.isEmpty()) return !QFileInfo::exists(file) || QFile::remove(file);
    return Module_IO::Write_File(file, Waiting_List_Text(paths), false);
}

// The service reached: a reply came whole (a status); no reply, a time-out or a transfer cut
// short leaves the status empty.
bool Reached(const Reply& reply) {
    return !reply.Status.isEmpty();
}

}  // namespace

QString Waiting_Info_Kind(const QString& relative_path) {
    return Kind_Of(relative_path);
}

bool Is_Sealed_Info(const QString& kind, const QString& text) {
    const QString type = Module_IO::Get_Tag_Value(text, QStringLiteral("file_type"), QString());
    // Sealed as their readers check them: a profile with the account, a database info file
    // without.
    if (kind == QLatin1String("user"))
        return type == QLatin1String("user_info") &&
               Module_Fun::Verify_Seal(text, State().Settings.vostid);
    if (kind == QLatin1String("db"))
        return type == QLatin1String("vostrika_db_info") &&
               Module_Fun::Verify_Seal(text, QString());
    return false;
}

QStringList Parse_Waiting_List(const QString& text) {
    QStringList paths;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString path = line.trimmed();
        if (!Kind_Of(path).isEmpty() && !paths.contains(path)) paths << path;
    }
    return paths;
}

QString Waiting_List_Text(const QStringList& paths) {
    return paths.join(QStringLiteral("\r\n"));
}

QString Info_Waiting_Text() {
    return QStringLiteral("The copy on the server waits for an internet connection.");
}

bool Info_File_Waits(const QString& relative_path) {
    return Waiting_List().contains(relative_path);
}

Info_Store_Result Store_Info_File(const QString& kind, const QString& relative_path,
                                  const QString& text, bool may_wait) {
    Info_Store_Result out;
    if (kind.isEmpty() || Kind_Of(relative_path) != kind || text.isEmpty()) return out;
    const QString path = State().Data_Root + relative_path;
    if (!may_wait) {
        out.Answer = Upload_User_Info(kind, text);
        if (out.Answer != QLatin1String("0")) {
            out.How = Info_Stored::Refused;
            return out;
        }
        if (!Module_IO::Write_File(path, text, false)) return out;
        out.How = Info_Stored::Uploaded;
        Send_Waiting_Info();
        return out;
    }

    if (Module_Check::Is_Internet_Connected()) {
        const Reply reply = Send_User_Info(kind, text);
        if (Reached(reply)) {
            out.Answer = User_Info_Answer(reply);
            if (out.Answer != QLatin1String("0")) {
                out.How = Info_Stored::Refused;
                return out;
            }
            if (!Module_IO::Write_File(path, text, false)) return out;
            out.How = Info_Stored::Uploaded;
            // What waited of this file is older than what the service now holds.
            QStringList waiting = Waiting_List();
            if (waiting.removeAll(relative_path) > 0) (void)Store_Waiting_List(waiting);
            Send_Waiting_Info();
            return out;
        }
    }

    // Not reached: the file is kept here and waits. The list first, so no file is written
    // that would never be sent; a file that cannot be written takes its new line back.
    const QStringList before = Waiting_List();
    const bool listed = before.contains(relative_path);
    if (!listed && !Store_Waiting_List(QStringList(before) << relative_path)) return out;
    if (!Module_IO::Write_File(path, text, false)) {
        if (!listed) (void)Store_Waiting_List(before);
        return out;
    }
    out.How = Info_Stored::Waiting;
    return out;
}

void Send_Waiting_Info() {
    const QStringList waiting = Waiting_List();
    if (waiting.isEmpty() || !Module_Check::Is_Internet_Connected()) return;
    QStringList done;
    for (const QString& relative_path : waiting) {
        // Only what is stored now is sent, and only when it is what its line was made for: a
        // sealed file of that kind, this data root's own. A file removed meanwhile, a link, a
        // folder or device, or any other text waits no more.
        const QString kind = Kind_Of(relative_path);
        const std::optional<QString> text = Module_IO::Read_File_Inside(
            State().Data_Root + relative_path, State().Data_Root, true, true);
        if (!text || !Is_Sealed_Info(kind, *text)) {
            done << relative_path;
            continue;
        }
        const Reply reply = Send_User_Info(kind, *text);
        if (!Reached(reply)) break;  // the service went away: the rest waits too
        if (User_Info_Answer(reply) == QLatin1String("0")) done << relative_path;
    }
    if (done.isEmpty()) return;
    // Read again: only what was sent (or vanished) leaves the list.
    QStringList left = Waiting_List();
    for (const QString& p : done) left.removeAll(p);
    (void)Store_Waiting_List(left);
}

}  // namespace Module_Call_Server
