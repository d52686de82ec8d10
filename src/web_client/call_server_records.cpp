#include <QDir>
#include <QTime>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace Module_Call_Server {

namespace {

bool Is_PIN_Char(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// A PIN as the program makes them: letters, digits and "_", nothing that could change
// what the service does with a quoted list.
bool Is_Plain_PIN(const QString& pin) {
    return !pin.isEmpty() && std::all_of(pin.begin(), pin.end(), Is_PIN_Char);
}

QStringList Entries(const QString& folder, QDir::Filters filters) {
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

QString Set_Patient_Note(const QString& db_id, const QString& related_vostid,
                         const QString& related_db_in, const QString& pin, const QString& note,
                         const QString& kind) {
    const QString value = kind == QLatin1String("text")
                              ? QStringLiteral("text$") + Module_Base64::Base64_Encode(note, true)
                              : QString();
    return Standard_Call(Query(QStringLiteral("Set_Patient_Note.php"))
                             .Account()
                             .Add(QStringLiteral("db_in"), db_id)
                             .Add(QStringLiteral("related_vostid"), related_vostid)
                             .Add(QStringLiteral("related_db_in"), related_db_in)
                             .Add(QStringLiteral("pin"), pin)
                             .Add(QStringLiteral("note"), value));
}

QString Clear_Server_Note_All(QString& db_id) {
    if (!Module_Check::Is_Internet_Connected()) return Error_No_Internet;
    if (db_id.isEmpty()) {
        const Web_Client_State& st = Web_State();
        if (st.Open_DB_Id) db_id = st.Open_DB_Id();
    }
    return Standard_Answer(Send(Query(QStringLiteral("ClearServerNoteAll.php"))
                                    .Account()
                                    .Add(QStringLiteral("db"), db_id)));
}

QString Clear_Server_Note(const QString& pin) {
    return Standard_Call(
        Query(QStringLiteral("ClearServerNote.php")).Account().Add(QStringLiteral("pin"), pin));
}

QString Backup_List_DBR() {
    return Standard_Call(Query(QStringLiteral("Backup_List_DBR.php")).Account());
}

QString Get_Cloud_List(const QString& db_id) {
    // The doubled ".php" is the page's real name on the service.
    return Standard_Call(Query(QStringLiteral("Get_Cloud_List.php.php"))
                             .Account()
                             .Add(QStringLiteral("dbin"), db_id));
}

QString Send_Error_Report(const QString& report) {
    if (!Module_Check::Is_Internet_Connected()) return Error_No_Internet;
    App_State& st = State();
    const QString info =
        Module_IO::Read_File(st.Data_Root + QStringLiteral("Info.KV1"), true, true);
    if (info.isEmpty()) return QStringLiteral("error: no data");
    // Read as the settings are read: an identifier of more than digits is damaged, so none.
    const QString vostid = Module_IO::Get_Tag_Value(info, QStringLiteral("vostid"), QString());
    st.Settings.vostid = Module_Fun::Is_Account_Identifier(vostid) ? vostid : QString();
    if (st.Settings.vostid.isEmpty()) return QStringLiteral("error: no id");
    return Standard_Answer(
        Send(Query(QStringLiteral("send_error_report.php"))
                 .Add(QStringLiteral("vostid"), st.Settings.vostid)
                 .Add(QStringLiteral("msg"), Module_Base64::Base64_Encode(report, true))));
}

QString Sync_Get_All_Local_PIN(const QString& db_id) {
    const QString answer = Standard_Call(Query(QStringLiteral("sync_get_all_local_pin.php"))
                                             .Account()
                                             .Add(QStringLiteral("db_in"), db_id));
    if (Is_Error(answer)) return answer;
    // The caller drops from the service every listed PIN it does not hold: only a
    // real PIN list may drive that.
    const bool pin_list = std::all_of(answer.begin(), answer.end(), [](QChar c) {
        return Is_PIN_Char(c) || c == QLatin1Char('#') || c == QLatin1Char(';') || c.isSpace();
    });
    return pin_list ? answer : Error_Unexpected;
}

QString Sync_Remove_PIN(const QStringList& pins) {
    QStringList quoted;
    for (const QString& pin : pins) {
        if (!Is_Plain_PIN(pin)) return QStringLiteral("error: invalid pin");
        quoted += QLatin1Char('\'') + pin + QLatin1Char('\'');
    }
    return Standard_Call(Query(QStringLiteral("sync_remove_pin.php"))
                             .Account()
                             .Add(QStringLiteral("pin"), quoted.join(QLatin1Char(','))));
}

void Upload_All_Info_Files() {
    const QString root = State().Data_Root;
    (void)Upload_Info_Curl(QStringLiteral("info"),
                           Module_IO::Read_File(root + QStringLiteral("Info.KV1"), true, true));
    const QString users = root + QStringLiteral("users/");
    for (const QString& pin : Entries(users, QDir::AllEntries)) {
        (void)Upload_Info_Curl(
            QStringLiteral("user"),
            Module_IO::Read_File(users + pin + QStringLiteral("/user_info.kv1"), true, true));
    }
    const QString dbs = root + QStringLiteral("DB/");
    for (const QString& folder : Entries(dbs, QDir::Dirs)) {
        (void)Upload_Info_Curl(
            QStringLiteral("db"),
            Module_IO::Read_File(dbs + folder + QStringLiteral("/info.kv1"), true, true));
    }
}

bool Queue_All_Patient_Files() {
    const QString dbs = State().Data_Root + QStringLiteral("DB/");
    const QString queue = State().Data_Root + QStringLiteral("server/to_upload.kv1");
    bool all = true;
    for (const QString& folder : Entries(dbs, QDir::Dirs)) {
        const QString info =
            Module_IO::Read_File(dbs + folder + QStringLiteral("/info.kv1"), true, true);
        const QString type = Module_IO::Get_Tag_Value(info, QStringLiteral("type"), QString());
        if (type != QLatin1String("local") && type != QLatin1String("cloud")) continue;
        const QString db_id = Module_Fun::DB_Info_Pin(info);
        if (db_id.isEmpty()) {  // no id a queue line could name
            all = false;
            continue;
        }
        const QStringList pins = Patient_File_PINs(dbs + folder);
        const QString seconds = Module_Fun::Queue_Seconds(QTime::currentTime());
        for (int k = 0; k < pins.size(); ++k) {
            if (!Module_IO::Write_File(queue,
                                       QStringLiteral("p#") + db_id + QLatin1Char('#') + pins[k] +
                                           QLatin1Char('#') + seconds + QString::number(k),
                                       true))
                all = false;
        }
    }
    return all;
}

QStringList Patient_File_PINs(const QString& folder) {
    QStringList pins;
    for (const QString& name : Entries(folder, QDir::Files)) {
        if (!name.endsWith(QLatin1String(".kv1"), Qt::CaseInsensitive)) continue;
        const QString pin = name.left(name.size() - 4);
        if (Module_Fun::Is_Digits(pin)) pins += pin;
    }
    return pins;
}

void Upload_All_To_Server() {
    Upload_All_Info_Files();
    (void)Queue_All_Patient_Files();
}

}  // namespace Module_Call_Server
