#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace Module_Call_Server {

namespace {

const QString No_Internet = QStringLiteral("No internet connection");
// The waiting-room group's own empty-body text, without the colon.
const QString Empty_Older = QStringLiteral("error empty response");

// The list calls authenticate with the waiting-room password.
Query Room(const QString& page) {
    const Practice_Settings& s = State().Settings;
    Query q(QStringLiteral("waiting/") + page);
    q.Add(QStringLiteral("vostid"), s.vostid).Add(QStringLiteral("pw"), s.w_pw);
    return q;
}

QString Room_Call(const Query& query) {
    if (!Module_Check::Is_Internet_Connected()) {
        Show_Warning_Box(No_Internet);
        return QStringLiteral("-1");
    }
    return Standard_Answer(Send(query), Empty_Older);
}

// Get_List and Remove_All replace the waiting-list file, so only their well-formed replies
// may reach it: the list (Base64, empty for an empty room), or "0" / nothing for a room
// emptied.
QString Room_File_Call(const Query& query, bool keep_list) {
    if (!Module_Check::Is_Internet_Connected()) {
        Show_Warning_Box(No_Internet);
        return QStringLiteral("-1");
    }
    const Reply r = Send(query);
    if (r.Status != QLatin1String("200")) return QStringLiteral("error: ") + r.Status;
    if (r.Body.startsWith(QLatin1String("error"))) return r.Body;
    const bool expected = keep_list ? Is_Base64_Text(r.Body, false)
                                    : (r.Body.isEmpty() || r.Body == QLatin1String("0"));
    if (!expected) return Error_Unexpected;
    const QString path = State().Data_Root + QStringLiteral("server/waiting.kv1");
    if (!Module_IO::Write_File(path, keep_list ? r.Body : QString(), false))
        return QStringLiteral("error cann't write on hard disk");
    return QStringLiteral("0");
}

// The two password calls authenticate with the upload password and trim the reply.
QString Room_Password_Call(const Query& query) {
    if (!Module_Check::Is_Internet_Connected()) return {};
    Reply r = Send(query);
    r.Body = r.Body.trimmed();
    return Standard_Answer(r);
}

}  // namespace

QString Waiting_Get_List() {
    return Room_File_Call(Room(QStringLiteral("waiting_get_list.php")), true);
}

QString Waiting_Move_Up(const QString& id) {
    return Room_Call(Room(QStringLiteral("waiting_move_up.php")).Add(QStringLiteral("id"), id));
}

QString Waiting_Move_Down(const QString& id) {
    return Room_Call(Room(QStringLiteral("waiting_move_down.php")).Add(QStringLiteral("id"), id));
}

QString Waiting_Remove(const QString& id) {
    return Room_Call(Room(QStringLiteral("waiting_remove.php")).Add(QStringLiteral("id"), id));
}

QString Waiting_Remove_All() {
    return Room_File_Call(Room(QStringLiteral("waiting_remove_all.php")), false);
}

QString Waiting_Edit_Note(const QString& id, const QString& note) {
    return Room_Call(Room(QStringLiteral("waiting_edit_note.php"))
                         .Add(QStringLiteral("id"), id)
                         .Add(QStringLiteral("note"), Module_Base64::Base64_Encode(note, true)));
}

QString Waiting_Set_Msg(const QString& message) {
    if (!Module_Check::Is_Internet_Connected()) return Module_LNG::Translate(No_Internet);
    return Standard_Answer(
        Send(Room(QStringLiteral("waiting_set_msg.php"))
                 .Add(QStringLiteral("w_msg"), Module_Base64::Base64_Encode(message, true))),
        Module_LNG::Translate(Empty_Older));
}

QString Waiting_Set_PW(const QString& new_pw) {
    return Room_Password_Call(Query(QStringLiteral("waiting/waiting_set_pw.php"))
                                  .Account()
                                  .Add(QStringLiteral("w_pw"), new_pw));
}

QString Waiting_Get_PW() {
    return Room_Password_Call(Query(QStringLiteral("waiting/waiting_get_pw.php")).Account());
}

}  // namespace Module_Call_Server
