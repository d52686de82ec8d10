#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

// The one road to the vendor's web service: the form-encoded POST, the multipart uploads
// through the transfer tool, and one wrapper per endpoint. Every wrapper probes the
// connection first and answers with a text its callers test: "error: ..." texts (the
// waiting-room group: "error ..."), "0" for done, or the service's own reply.
namespace Module_Call_Server {

// ---- The request ----

// Posts the text after the first "?" of the query (plus "&timezone=" and the practice's
// zone) to the service folder followed by the page before it. On an answer, status gets
// the HTTP status ("200", "404", ...) and the body is returned; when no answer came (no
// server, a time-out) status keeps what the caller gave and the result is "". Connect
// and receive time-outs come from the practice settings. With do_events the interface
// keeps handling its events while the request runs.
QString Post_Request(const QString& query, QString& status, bool do_events = false);

// A form POST of the body to any http or https address with the caller's header lines
// ("Name: value"), in order. Like Post_Request: the answer's body with status set, or ""
// when none came; timeout_ms bounds the connect and every silence of the peer.
QString Post_Form_To(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
                     QString& status, int timeout_ms);

// application/x-www-form-urlencoded form of a value (UTF-8, space as "+").
QString Form_Encode(const QString& value);

// ---- Account, user and settings ----

bool Send_Auth_Code();
bool Send_Email_Auth_Code(const QString& email, const QString& pin);
bool Send_Auth_Code_Recovery(const QString& email);
// type "user" or "db"; "0" when the service stored the text.
QString Upload_User_Info(const QString& type, const QString& text);
// ---- Profiles and database info files the service keeps a copy of ----

enum class Info_Stored {
    Uploaded,     // the service took it, and the file is written here
    Waiting,      // the service could not be reached: written here, its upload waits
    Refused,      // the service answered without taking it (or, where it must, was not
                  // reached): nothing written
    Not_Written,  // the file could not be written here; nothing of it waits
};
struct Info_Store_Result {
    Info_Stored How = Info_Stored::Not_Written;
    // The service's answer when it refused, as Upload_User_Info gives it.
    QString Answer;
};
// Stores the sealed text as the file at relative_path under the data root
// ("users/<PIN>/user_info.kv1" kind "user", "DB/<id>/info.kv1" kind "db") and on the
// service. Uploaded first and written only on the service's "0"; with may_wait, a service
// that cannot be reached (offline, no answer, a reply cut short) leaves the file written here
// and its upload waiting, without the "No internet connection" box. Without may_wait an
// unreached service refuses as Upload_User_Info does. A waiting file is sent as it is stored
// when its turn comes, so a newer save replaces the older one that waited.
Info_Store_Result Store_Info_File(const QString& kind, const QString& relative_path,
                                  const QString& text, bool may_wait);
// Sends every waiting file as it is stored now, once the service can be reached; a file no
// longer there is forgotten, one the service takes waits no more. Only a regular file inside
// the data root (no link) holding a sealed text of its line's kind is sent; any other is
// taken off the list unsent. Silent.
void Send_Waiting_Info();
// True when the text is what a waiting line of the kind may send: a sealed profile
// ("user", sealed with the account) or database info file ("db").
bool Is_Sealed_Info(const QString& kind, const QString& text);
// True when the upload of the file (path as for Store_Info_File) waits.
bool Info_File_Waits(const QString& relative_path);
// "The copy on the server waits for an internet connection." (English).
QString Info_Waiting_Text();
// The list of waiting files (upload_waiting.kv1 in the data root): one path a line. Lines
// that name no profile or database info file are dropped, a path named twice is kept once.
QStringList Parse_Waiting_List(const QString& text);
QString Waiting_List_Text(const QStringList& paths);
// "user" or "db" for the paths that may wait, else "".
QString Waiting_Info_Kind(const QString& relative_path);

// "0" when removed, "-1" offline, otherwise a failure text.
QString Remove_Col(const QString& pin);
// How a renewal of the upload password ended.
enum class Key_Renewal {
    Renewed,       // a new key, written into the settings file
    Kept,          // a new key the file could not take: kept for the next start (said)
    Not_Kept,      // a new key the file could not take, nor this computer keep (said)
    Still_Kept,    // not asked: the file cannot be written, a key kept earlier waits for it
    Not_Storable,  // not asked: the settings file cannot be written now
    Not_Reached,   // not asked: no internet connection
    Refused,       // the service gave no new key
};
// True when a new upload password was received and the settings file saved. A key kept for
// this data root and account is written first, while the file still holds the key it
// replaced. When the file cannot take a new key, the "Error," box says whether it is kept.
bool Change_Upload_PW(Key_Renewal* how = nullptr);
// The "Error," box of a new key kept for the next start.
void Show_Key_Still_Kept();
QString Set_Login_PW(const QString& l_pw);
QString Set_Time_Zone(const QString& zone);

// ---- Transfer-tool uploads ----

// kind "info", "user" or "db"; the service's reply ("0" when stored) or a failure text.
QString Upload_Info_Curl(const QString& kind, const QString& text);
// The two change marks after "ok," ("server,local"), or "-1" on any failure.
QString Upload_Patient_Info(const QString& text, bool show_messages);
QString Upload_Patient_Info_Related(const QString& text, bool show_messages);
// The attachment file where it lies, under its name on the service; "0" when stored.
QString Upload_Att(const QString& path, const QString& att_in);
// A whole-database backup file to the service's backup page (ServerFunctions/2/, not the
// upload folder). What the tool printed, "0" when stored; "" when it could not run or the
// transfer failed. No probe of its own: the backup makes one before it writes the file.
QString Backup_Upload_DBR(const QString& path);
// The same upload without waiting: done gets what the tool printed ("" when it could not
// run), from the event loop. Deleting the returned object ends the upload untold.
QPointer<QObject> Start_Backup_Upload_DBR(const QString& path,
                                          std::function<void(const QString& output)> done);

// ---- Waiting room ----

// "0" with server/waiting.kv1 written.
QString Waiting_Get_List();
QString Waiting_Move_Up(const QString& id);
QString Waiting_Move_Down(const QString& id);
QString Waiting_Remove(const QString& id);
// "0" with server/waiting.kv1 emptied.
QString Waiting_Remove_All();
QString Waiting_Edit_Note(const QString& id, const QString& note);
QString Waiting_Set_Msg(const QString& message);
QString Waiting_Set_PW(const QString& new_pw);
QString Waiting_Get_PW();

// ---- Patient notes, databases, backups, error reports ----

QString Set_Patient_Note(const QString& db_id, const QString& related_vostid,
                         const QString& related_db_in, const QString& pin, const QString& note,
                         const QString& kind);
// An empty db_id stands for the open database; db_id then receives its id.
QString Clear_Server_Note_All(QString& db_id);
QString Clear_Server_Note(const QString& pin);
QString Backup_List_DBR();
QString Get_Cloud_List(const QString& db_id);
// Reads the account from Info.KV1 itself (it runs before the settings are loaded).
QString Send_Error_Report(const QString& report);
QString Sync_Get_All_Local_PIN(const QString& db_id);
// The PINs to drop on the service; "0" when done.
QString Sync_Remove_PIN(const QStringList& pins);
// Uploads Info.KV1, every user profile and database info file, and queues the patient
// files of the local and cloud databases for the companion agent.
void Upload_All_To_Server();
// Its two halves. The uploads' answers are not acted upon.
void Upload_All_Info_Files();
// Per local or cloud database folder, one line per patient file: "p#", the database id,
// "#", the PIN, "#", the seconds since midnight and the file's position in that folder's
// list. False when a line could not be appended.
bool Queue_All_Patient_Files();
// The PINs of the folder's patient files: names ending in ".kv1" (any case) whose name
// before it is digits only, in name order.
QStringList Patient_File_PINs(const QString& folder);

// ---- Sharing, library and cloud storage ----

// "yes" or "no".
QString Att_Check_Exist(const QString& att_in);
QString Att_Prepare_Link(const QString& att_in, const QString& lifetime);
QString Library_Get_List();
QString Library_Get_B64(const QString& fn);
QString Cloud_Storage_List_All();
QString Cloud_Storage_Remove_All();
QString Cloud_Storage_Create_Link(const QString& lifetime, const QString& title);
QString Cloud_Storage_Create_Download_Link(const QString& file_key, const QString& lifetime);
QString Cloud_Storage_Remove_Item(const QString& file_key);

// ---- Account data recovery ----

// One request of an account recovery, the page under "recover/": the e-mail in the URL-safe
// stored-text form, the authentication code, and the pin of an item request. No connection
// probe. "error: " and the status, "error: empty response", or the body as it came.
QString Recover_Request(const QString& page, const QString& email, const QString& auth);
QString Recover_Request(const QString& page, const QString& email, const QString& auth,
                        const QString& pin);

}  // namespace Module_Call_Server

namespace Module_Check {
// True when a connection to the probe address can be made (time-out: http_connect).
bool Is_Internet_Connected();
}  // namespace Module_Check
