/*
 * Runs a small HTTP server on a local port in its own thread and plays the web service from state
 * held in memory. A request first passes Cut_Body, which may break its connection, and then Serve,
 * which logs it and picks a scripted reply, a page function or a 404. The page functions read and
 * change one Service_State, which tests reach through Snapshot and Edit. One mutex guards that
 * state, the request log and the scripts, and one condition variable wakes the requests kept
 * waiting.
 */
#include "web_service_double.h"

#include <httplib.h>

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Record takes this prefix off a path to get the page name, so the keys of Pages and the names
// tests pass are relative to it.
const QString Service_Folder = QStringLiteral("/ServerFunctions/2_post/");
const QString Library_Files_Folder = QStringLiteral("library/files/");

// -1 marks a character that is no hex digit; Form_Decode tests for it before it does arithmetic
// with the value.
int Hex_Value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded decoding, done here so the double sees exactly what
// came over the wire.
QString Form_Decode(const std::string& text) {
    // The bytes are gathered first and read as UTF-8 at the end, because one character may span
    // several escapes: %C3%A4 gives two bytes but one letter.
    QByteArray out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The plus is tested on the raw text, so a literal plus sent as %2B stays a plus:
        // "a%2Bb+c" becomes "a+b c".
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && Hex_Value(text[i + 1]) >= 0 &&
                   Hex_Value(text[i + 2]) >= 0) {
            // For %2B this is 2 * 16 + 11 = 43, the plus sign. A percent sign without two hex
            // digits after it falls to the last branch and is kept as it came.
            out += char(Hex_Value(text[i + 1]) * 16 + Hex_Value(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

// Splits at the separators before decoding, so an escaped & or = stays inside its value. Order and
// repeated keys are kept: "a=1&b" gives a with 1 and b with an empty value.
Pairs Parse_Pairs(const std::string& text) {
    Pairs pairs;
    // Without this, an empty text would go through the loop once and give one pair with an empty
    // key.
    if (text.empty()) return pairs;
    size_t start = 0;
    // The bound includes the end of the text, so a trailing & gives a last pair with an empty key,
    // just as it was sent.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        // Only the first = divides key and value; later ones belong to the value, as in the
        // padding of Base64 text.
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            pairs.append({Form_Decode(item), QString()});
        else
            pairs.append({Form_Decode(item.substr(0, eq)), Form_Decode(item.substr(eq + 1))});
        start = end + 1;
    }
    return pairs;
}

// The first of several equal keys wins. An absent key and an empty value both return an empty
// string, so a caller that must tell them apart passes found.
QString First_Value(const Pairs& pairs, const QString& key, bool* found = nullptr) {
    for (const auto& p : pairs) {
        if (p.first == key) {
            if (found) *found = true;
            return p.second;
        }
    }
    if (found) *found = false;
    return {};
}

QStringList Keys_Of(const Pairs& pairs) {
    QStringList keys;
    for (const auto& p : pairs) keys += p.first;
    return keys;
}

// The stored-text form and its URL-safe variant, read back.
QString Decode_Stored(const QString& stored) {
    return Module_Base64::Base64_Decode(stored);
}
// Here the minus stands for the padding sign =, unlike the common URL-safe Base64, where it stands
// for the plus. Qt's own URL-safe decoding would therefore not read this form.
QString Decode_Url_Safe(const QString& stored) {
    QString s = stored;
    s.replace(QLatin1Char('.'), QLatin1Char('+'));
    s.replace(QLatin1Char('_'), QLatin1Char('/'));
    s.replace(QLatin1Char('-'), QLatin1Char('='));
    return Module_Base64::Base64_Decode(s);
}
QString Encode_Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// The text of an uploaded file as the program wrote it: its one final CR LF dropped.
QString File_Text(const QByteArray& bytes) {
    QString text = Module_IO::From_File_Bytes(bytes);
    // At most one line end goes, so a text that itself ended in a line break before the final one
    // keeps that break.
    if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
    return text;
}

// The port of a socket's own end (mine) or its peer's; -1 when it is no IPv4 socket.
int Port_Of(int fd, bool mine) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    auto* any = reinterpret_cast<sockaddr*>(&a);
    // The family is checked as well as the result, because the call also succeeds for other kinds
    // of socket, whose address does not fit the IPv4 layout.
    if ((mine ? getsockname(fd, any, &size) : getpeername(fd, any, &size)) != 0 ||
        a.sin_family != AF_INET)
        return -1;
    // The port is stored in network byte order and has to be turned into the host's order before
    // it is compared.
    return ntohs(a.sin_port);
}

// Reads up to half of the body still on the wire of the connection from the client's port
// to ours, then shuts the connection in both directions. httplib owns and closes the socket.
void Cut_Connection(int port, int client_port, size_t body_size) {
    // Walks the process's own open descriptors under /proc, since the handler's request gives the
    // client's port but no socket. QDir::System is needed because QDir leaves sockets out of a
    // listing otherwise.
    for (const QString& entry :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = entry.toInt(&number);
        // Both ports must match in this order. A client in the same process holds the other end of
        // the connection, with the two ports the other way round, and that one must not be taken.
        if (!number || Port_Of(fd, true) != port || Port_Of(fd, false) != client_port) continue;
        char piece[4096];
        size_t read = 0;
        pollfd wait{fd, POLLIN, 0};
        // Stops at half of the announced size, or when nothing arrives for 500 ms. For 10000 bytes
        // the limit is 5000: a first read of at most 4096, then at most the rest. With a size of 0
        // or 1 nothing is read.
        while (read < body_size / 2 && poll(&wait, 1, 500) == 1) {
            const ssize_t got = recv(fd, piece, std::min(sizeof piece, body_size / 2 - read), 0);
            if (got <= 0) break;
            read += size_t(got);
        }
        // Shutting down leaves the descriptor open, so its number cannot be reused for something
        // else before httplib closes it.
        shutdown(fd, SHUT_RDWR);
        return;
    }
}

// The format contains no comma, semicolon or #, so the time can stand as one field in the replies
// that use those as separators.
QString Now_Text() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

}  // namespace

// The form goes before the query. A key that the form holds with an empty value still wins,
// because found decides and not the text. Multipart uploads have no Form, so their keys are read
// from the query.
QString Web_Service_Double::Request::Value(const QString& key) const {
    bool found = false;
    const QString v = First_Value(Form, key, &found);
    return found ? v : First_Value(Query, key);
}

bool Web_Service_Double::Request::Has(const QString& key) const {
    bool in_form = false, in_query = false;
    First_Value(Form, key, &in_form);
    First_Value(Query, key, &in_query);
    return in_form || in_query;
}

QStringList Web_Service_Double::Request::Form_Keys() const {
    return Keys_Of(Form);
}

QStringList Web_Service_Double::Request::Query_Keys() const {
    return Keys_Of(Query);
}

// Mutex guards S, Log, the scripted replies, the counters and the flags. Port, Base and Pages are
// filled before the server thread starts and do not change afterwards, so they are read without
// it.
struct Web_Service_Double::Impl {
    struct Reply {
        int Status = 200;
        QByteArray Body;
    };
    using Handler = Reply (Impl::*)(const Request&);

    // Tasks of this server call back into the object, so the destructor has to stop it and join
    // Thread before the members go.
    httplib::Server Server;
    std::thread Thread;
    int Port = 0;
    QString Base;

    mutable std::mutex Mutex;
    // Shared by requests held back, requests left unanswered and a test in Wait_Held. They wait
    // for different conditions, so changes are announced with notify_all; waking just one could
    // reach the wrong waiter.
    std::condition_variable Wake;
    bool Stopping = false;
    bool Never_Answer = false;
    // The service's data. Its Counter is raised for server marks, links and renewed passwords
    // alike, so no two of these get the same number unless a test sets it back.
    Service_State S;
    QList<Request> Log;
    // Page name to the reply that each request to it gets until the reply is replaced or cleared.
    std::map<QString, Reply> Forced;
    struct Nth_Reply {
        int Left = 0;  // requests to the page still to pass before this one
        Reply Answer;
    };
    // A page may have several of these waiting at once, each with its own countdown.
    std::map<QString, QList<Nth_Reply>> Forced_Nth;
    std::map<QString, int> Hold_Left;  // page -> requests still to pass before the held one
    std::map<QString, int> Cut_Left;   // page -> requests still to pass before the cut one
    int Held = 0;                      // answers held back now
    // Looked up by the exact page name as Record builds it, including upper and lower case.
    std::map<QString, Handler> Pages;

    Impl();
    ~Impl();
    void Serve(const httplib::Request& req, httplib::Response& res);
    // Before the body is read: true when this request is the one to cut (and it was cut).
    bool Cut_Body(const httplib::Request& req);
    static Request Record(const httplib::Request& req);

    // Refusals go out through this too, so they carry status 200 and are told by their "error:"
    // text, not by the HTTP status.
    static Reply Text(const QString& text) { return {200, text.toUtf8()}; }
    // The account keys every account-bound page checks; the refusal when they are wrong.
    std::optional<Reply> Refuse_Account(const Request& r, const QString& password) const;
    std::optional<Reply> Refuse_Recovery(const Request& r) const;
    // The pointer leads into the list, so it holds only until the list is next changed.
    Patient_File* Find_Patient(QList<Patient_File>& list, const QString& db, const QString& pin);
    Reply Store_Patient(const Request& r, QList<Patient_File>& list);
    void Store_Info(const QString& type, const QString& text);
    QString New_Link(const QString& kind, const QString& target, const QString& lifetime,
                     const QString& title);
    int Waiting_Index(const QString& id) const;
    QString Waiting_List_Text() const;

    // One function per page.
    Reply Send_Auth_Code(const Request& r);
    Reply Send_Email_Auth_Code(const Request& r);
    Reply Send_Auth_Code_Recovery(const Request& r);
    Reply Upload_User_Info(const Request& r);
    Reply Remove_Col(const Request& r);
    Reply Change_Upload_PW(const Request& r);
    Reply Set_Login_PW(const Request& r);
    Reply Set_Time_Zone(const Request& r);
    Reply Upload_Info_Curl(const Request& r);
    Reply Upload_Patient_Info(const Request& r);
    Reply Upload_Patient_Info_Related(const Request& r);
    Reply Upload_Att(const Request& r);
    Reply Waiting_Get_List(const Request& r);
    Reply Waiting_Move_Up(const Request& r);
    Reply Waiting_Move_Down(const Request& r);
    Reply Waiting_Remove(const Request& r);
    Reply Waiting_Remove_All(const Request& r);
    Reply Waiting_Edit_Note(const Request& r);
    Reply Waiting_Set_Msg(const Request& r);
    Reply Waiting_Set_PW(const Request& r);
    Reply Waiting_Get_PW(const Request& r);
    Reply Set_Patient_Note(const Request& r);
    Reply Clear_Server_Note_All(const Request& r);
    Reply Clear_Server_Note(const Request& r);
    Reply Backup_List_DBR(const Request& r);
    Reply Backup_Upload_DBR(const Request& r);
    Reply Get_Cloud_List(const Request& r);
    Reply Send_Error_Report(const Request& r);
    Reply Sync_Get_All_Local_PIN(const Request& r);
    Reply Sync_Remove_PIN(const Request& r);
    Reply Att_Check_Exist(const Request& r);
    Reply Att_Prepare_Link(const Request& r);
    Reply Library_Get_List(const Request& r);
    Reply Library_Get_B64(const Request& r);
    Reply Cloud_Storage_List_All(const Request& r);
    Reply Cloud_Storage_Remove_All(const Request& r);
    Reply Cloud_Storage_Create_Link(const Request& r);
    Reply Cloud_Storage_Create_Download_Link(const Request& r);
    Reply Cloud_Storage_Remove_Item(const Request& r);
    Reply Recover_List_All_Info(const Request& r);
    Reply Recover_Get_Info_Item(const Request& r);
    Reply Recover_Get_IN(const Request& r);
    Reply Recover_List_All_Patients(const Request& r);
    Reply Recover_Get_Patient_Item(const Request& r);
};

Web_Service_Double::Impl::Impl() {
    // The keys must equal what the program requests once the service folder is removed. The page
    // Backup_Upload_DBR.php lies outside that folder, so its key has the whole path without the
    // leading slash.
    Pages = {
        {QStringLiteral("SendAuthCode.php"), &Impl::Send_Auth_Code},
        {QStringLiteral("SendEmailAuthCode.php"), &Impl::Send_Email_Auth_Code},
        {QStringLiteral("SendAuthCodeRecovery.php"), &Impl::Send_Auth_Code_Recovery},
        {QStringLiteral("UploadUserInfo.php"), &Impl::Upload_User_Info},
        {QStringLiteral("Remove_Col.php"), &Impl::Remove_Col},
        {QStringLiteral("Change_Upload_PW.php"), &Impl::Change_Upload_PW},
        {QStringLiteral("Set_Login_PW.php"), &Impl::Set_Login_PW},
        {QStringLiteral("Set_timeZone.php"), &Impl::Set_Time_Zone},
        {QStringLiteral("UploadInfoCurl.php"), &Impl::Upload_Info_Curl},
        {QStringLiteral("UploadPatientInfo.php"), &Impl::Upload_Patient_Info},
        {QStringLiteral("UploadPatientInfo_Related.php"), &Impl::Upload_Patient_Info_Related},
        {QStringLiteral("Upload_Att.php"), &Impl::Upload_Att},
        {QStringLiteral("waiting/waiting_get_list.php"), &Impl::Waiting_Get_List},
        {QStringLiteral("waiting/waiting_move_up.php"), &Impl::Waiting_Move_Up},
        {QStringLiteral("waiting/waiting_move_down.php"), &Impl::Waiting_Move_Down},
        {QStringLiteral("waiting/waiting_remove.php"), &Impl::Waiting_Remove},
        {QStringLiteral("waiting/waiting_remove_all.php"), &Impl::Waiting_Remove_All},
        {QStringLiteral("waiting/waiting_edit_note.php"), &Impl::Waiting_Edit_Note},
        {QStringLiteral("waiting/waiting_set_msg.php"), &Impl::Waiting_Set_Msg},
        {QStringLiteral("waiting/waiting_set_pw.php"), &Impl::Waiting_Set_PW},
        {QStringLiteral("waiting/waiting_get_pw.php"), &Impl::Waiting_Get_PW},
        {QStringLiteral("Set_Patient_Note.php"), &Impl::Set_Patient_Note},
        {QStringLiteral("ClearServerNoteAll.php"), &Impl::Clear_Server_Note_All},
        {QStringLiteral("ClearServerNote.php"), &Impl::Clear_Server_Note},
        {QStringLiteral("Backup_List_DBR.php"), &Impl::Backup_List_DBR},
        {QStringLiteral("ServerFunctions/2/Backup_Upload_DBR.php"), &Impl::Backup_Upload_DBR},
        {QStringLiteral("Get_Cloud_List.php.php"), &Impl::Get_Cloud_List},
        {QStringLiteral("send_error_report.php"), &Impl::Send_Error_Report},
        {QStringLiteral("sync_get_all_local_pin.php"), &Impl::Sync_Get_All_Local_PIN},
        {QStringLiteral("sync_remove_pin.php"), &Impl::Sync_Remove_PIN},
        {QStringLiteral("att_check_exist.php"), &Impl::Att_Check_Exist},
        {QStringLiteral("att_prepare_link.php"), &Impl::Att_Prepare_Link},
        {QStringLiteral("library_get_list.php"), &Impl::Library_Get_List},
        {QStringLiteral("library_get_b64.php"), &Impl::Library_Get_B64},
        {QStringLiteral("cloud_storage_list_all.php"), &Impl::Cloud_Storage_List_All},
        {QStringLiteral("cloud_storage_remove_all.php"), &Impl::Cloud_Storage_Remove_All},
        {QStringLiteral("cloud_storage_create_link.php"), &Impl::Cloud_Storage_Create_Link},
        {QStringLiteral("cloud_storage_create_download_link.php"),
         &Impl::Cloud_Storage_Create_Download_Link},
        {QStringLiteral("cloud_storage_remove_item.php"), &Impl::Cloud_Storage_Remove_Item},
        {QStringLiteral("recover/ListAllInfo.php"), &Impl::Recover_List_All_Info},
        {QStringLiteral("recover/Get_Info_Item.php"), &Impl::Recover_Get_Info_Item},
        {QStringLiteral("recover/Get_IN.php"), &Impl::Recover_Get_IN},
        {QStringLiteral("recover/List_All_Patients.php"), &Impl::Recover_List_All_Patients},
        {QStringLiteral("recover/Get_Patient_Item.php"), &Impl::Recover_Get_Patient_Item},
    };

    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        Serve(req, res);
    };
    // One catch-all for both methods lets unknown pages reach Serve as well, so they are logged
    // before they get their 404.
    Server.Post(".*", serve);
    Server.Get(".*", serve);
    // httplib calls this before it reads the body and before it picks a handler, which is why a
    // connection can be cut in the middle of an upload. Handled ends the request here, so Serve
    // does not see it.
    Server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        return Cut_Body(req) ? httplib::Server::HandlerResponse::Handled
                             : httplib::Server::HandlerResponse::Unhandled;
    });
    // The system picks a free port, so several doubles can run side by side. Binding before the
    // thread starts makes the port known for Base.
    Port = Server.bind_to_any_port("127.0.0.1");
    Base = QStringLiteral("http://127.0.0.1:%1/").arg(Port);
    // Listening blocks, so it gets its own thread. The constructor then waits until the server
    // runs, so a test can send requests as soon as it has the object.
    Thread = std::thread([this] { Server.listen_after_bind(); });
    while (!Server.is_running()) std::this_thread::yield();
}

// Order matters: the waiting requests are let go first, then the server is stopped, then the
// thread is joined. httplib finishes its running handlers before listening returns, so one still
// waiting on Wake would block the join.
Web_Service_Double::Impl::~Impl() {
    {
        // The flag is set under the lock so that a request just about to wait cannot test it too
        // early and miss the wake-up.
        std::lock_guard<std::mutex> lock(Mutex);
        Stopping = true;
    }
    Wake.notify_all();
    Server.stop();
    if (Thread.joinable()) Thread.join();
}

// Turns httplib's request into the form tests read. It touches no member of the object, so it runs
// without the lock, and Cut_Body can use it before a body is there.
Web_Service_Double::Request Web_Service_Double::Impl::Record(const httplib::Request& req) {
    Request r;
    r.Method = QString::fromStdString(req.method);
    r.Path = QString::fromStdString(req.path);
    // "/ServerFunctions/2_post/waiting/waiting_remove.php" gives "waiting/waiting_remove.php". A
    // path outside the folder loses just its leading slash, so "/" gives an empty page name.
    r.Page = r.Path.startsWith(Service_Folder) ? r.Path.mid(Service_Folder.size()) : r.Path.mid(1);
    const size_t mark = req.target.find('?');
    // The query is parsed from the raw target, not taken from httplib's parsed parameters, so
    // order, repeated keys and odd escapes show as sent.
    if (mark != std::string::npos) r.Query = Parse_Pairs(req.target.substr(mark + 1));
    // Header names are case-insensitive in HTTP, so they are stored in lower case and must be
    // looked up that way.
    for (const auto& h : req.headers)
        r.Headers.insert(QString::fromStdString(h.first).toLower(),
                         QString::fromStdString(h.second));
    if (req.is_multipart_form_data()) {
        // httplib keeps the parts in a map by field name, so the first entry of Files is the first
        // by name, not necessarily the first sent. Plain text fields of such a request land here
        // too, not in Form.
        for (const auto& f : req.files) {
            r.Files.append(
                {QString::fromStdString(f.second.name), QString::fromStdString(f.second.filename),
                 QByteArray(f.second.content.data(), qsizetype(f.second.content.size()))});
        }
    } else {
        r.Body = QByteArray(req.body.data(), qsizetype(req.body.size()));
        // Tests just the start of the header, so a type followed by a charset still counts as a
        // form.
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            r.Form = Parse_Pairs(req.body);
    }
    return r;
}

// Counts a request to the page and cuts the one whose turn it is. The logged entry has path, query
// and headers, but no body, form or files, because they have not been read yet.
bool Web_Service_Double::Impl::Cut_Body(const httplib::Request& req) {
    Request r = Record(req);
    {
        std::lock_guard<std::mutex> lock(Mutex);
        auto cut = Cut_Left.find(r.Page);
        // The countdown is tested before it is lowered. For the second request it starts at 1: the
        // first request sees 1 and passes, the next sees 0 and is cut.
        if (cut == Cut_Left.end() || cut->second-- != 0) return false;
        // A cut happens once; later requests to the page are served again.
        Cut_Left.erase(cut);
        r.Cut = true;
        Log.append(r);
    }
    // Done after the lock is released, because reading from the connection may wait and would hold
    // up the other requests and the test. A missing length header counts as 0, so the connection
    // is shut at once.
    Cut_Connection(Port, req.remote_port,
                   QByteArray::fromStdString(req.get_header_value("Content-Length")).toULongLong());
    return true;
}

// Runs on httplib's worker threads. The lock is held while a page function runs, so those
// functions use S freely and one at a time, but must not call a public method that locks, such as
// Snapshot.
void Web_Service_Double::Impl::Serve(const httplib::Request& req, httplib::Response& res) {
    const Request r = Record(req);
    std::unique_lock<std::mutex> lock(Mutex);
    // Logged before any wait, so a test can see a request that gets no answer yet. A cut request
    // is logged in Cut_Body and does not come here.
    Log.append(r);
    if (Never_Answer) {
        // Waiting gives up the mutex, so the test can still read the log or switch the answers on
        // again. The request then goes on and is answered normally.
        Wake.wait(lock, [this] { return Stopping || !Never_Answer; });
        if (Stopping) return;
    }
    Reply reply;
    std::optional<Reply> nth;
    if (auto waiting = Forced_Nth.find(r.Page); waiting != Forced_Nth.end()) {
        // Goes from the back so that removing an entry does not shift those still to visit. Every
        // entry counts this request, including when another one already supplied the reply; if two
        // fall due together, the one set first wins and both are used up.
        for (qsizetype i = waiting->second.size() - 1; i >= 0; --i) {
            Nth_Reply& one = waiting->second[i];
            // With replies set for requests 1 and 3, the counts are 0 and 2. The first request
            // uses one and lowers the other to 1, the second lowers it to 0, and the third gets
            // it.
            if (one.Left-- == 0) {
                nth = one.Answer;
                waiting->second.removeAt(i);
            }
        }
    }
    // A reply for a numbered request goes before the standing one, and both go before the page
    // function. A scripted reply thus leaves the service's state as it was.
    if (nth) {
        reply = *nth;
    } else if (auto forced = Forced.find(r.Page); forced != Forced.end()) {
        reply = forced->second;
    } else if (auto page = Pages.find(r.Page); page != Pages.end()) {
        reply = (this->*(page->second))(r);
    } else if (r.Path == QLatin1String("/")) {
        // The plain base address answers too, which is what the connection probe of
        // Use_Service_Account is aimed at.
        reply = Text(QStringLiteral("ok"));
    } else if (r.Page.startsWith(Library_Files_Folder) &&
               S.Library_Documents.contains(r.Page.mid(Library_Files_Folder.size()))) {
        // The document's key is the page name after "library/files/". These are the raw bytes of
        // Library_Documents, a different store from the Library_Files that Library_Get_B64 reads.
        reply = {200, S.Library_Documents.value(r.Page.mid(Library_Files_Folder.size()))};
    } else {
        reply = {404, "not found"};
    }
    // By now the page function has run, so a held request has already changed the state; just its
    // answer waits. The hold is used up once it takes effect.
    if (auto hold = Hold_Left.find(r.Page); hold != Hold_Left.end() && hold->second-- == 0) {
        Hold_Left.erase(hold);
        ++Held;
        // Tells Wait_Held that an answer is now being held.
        Wake.notify_all();
        Wake.wait(lock, [this] { return Stopping || Held == 0; });
        if (Stopping) return;
    }
    // The response is filled after the waits, from a reply copied out earlier, so later changes to
    // the scripts or the state do not alter it.
    res.status = reply.Status;
    res.set_content(reply.Body.toStdString(), "text/html; charset=utf-8");
}

// ---- Checks and shared steps ----

std::optional<Web_Service_Double::Impl::Reply> Web_Service_Double::Impl::Refuse_Account(
    const Request& r, const QString& password) const {
    // The test for an empty stored id matters when a test clears it: a request without an id would
    // otherwise match.
    if (r.Value(QStringLiteral("vostid")) != S.Vostid || S.Vostid.isEmpty())
        return Text(QStringLiteral("error: unknown account"));
    // The caller chooses the password: most waiting-room pages pass W_PW, the other account pages
    // Upload_PW.
    if (r.Value(QStringLiteral("pw")) != password)
        return Text(QStringLiteral("error: wrong password"));
    return std::nullopt;
}

std::optional<Web_Service_Double::Impl::Reply> Web_Service_Double::Impl::Refuse_Recovery(
    const Request& r) const {
    // Recovery works without account id or password. The address comes in the URL-safe stored form
    // and is compared without regard to case, while the code must match exactly.
    const QString email = Decode_Url_Safe(r.Value(QStringLiteral("email")));
    if (email.compare(S.Email, Qt::CaseInsensitive) != 0 ||
        r.Value(QStringLiteral("auth")) != S.Auth_Code)
        return Text(QStringLiteral("error: wrong email or authentication code"));
    return std::nullopt;
}

Web_Service_Double::Patient_File* Web_Service_Double::Impl::Find_Patient(QList<Patient_File>& list,
                                                                         const QString& db,
                                                                         const QString& pin) {
    // A null db means any database, and the first entry with the pin is returned. An empty db that
    // is not null matches just entries whose database is empty.
    for (Patient_File& p : list)
        if (p.PIN == pin && (db.isNull() || p.DB_In == db)) return &p;
    return nullptr;
}

// Shared by both patient uploads; list decides where the file lands. A patient is known by
// database and pin, both read from tags in the file, so a repeated upload replaces the text
// instead of adding an entry.
Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Store_Patient(const Request& r,
                                                                        QList<Patient_File>& list) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    if (r.Files.isEmpty() || r.Files[0].Field != QLatin1String("file"))
        return Text(QStringLiteral("error: no file"));
    const QString text = File_Text(r.Files[0].Bytes);
    const QString pin = Module_IO::Get_Tag_Value(text, QStringLiteral("pin"), QString());
    const QString db = Module_IO::Get_Tag_Value(text, QStringLiteral("db_in"), QString());
    if (pin.isEmpty()) return Text(QStringLiteral("error: no pin"));
    Patient_File* p = Find_Patient(list, db, pin);
    if (!p) {
        // The text and the marks are filled in below, for new and known patients alike. The
        // pointer is taken after the append, as appending may move the list's storage.
        list.append({db, pin, QString(), QString(), QString()});
        p = &list.last();
    }
    p->Text = text;
    // Each upload raises the counter, so the same patient gets a new mark every time. With the
    // counter at 6 the reply starts with "ok,7," and ends with the time.
    p->Server_Mark = QString::number(++S.Counter);
    p->Local_Mark = Now_Text();
    return Text(QStringLiteral("ok,") + p->Server_Mark + QLatin1Char(',') + p->Local_Mark);
}

// A type other than info or user is stored as a database, so callers must refuse unknown types
// first, as both do. Users and databases are keyed by the pin tag in their text.
void Web_Service_Double::Impl::Store_Info(const QString& type, const QString& text) {
    const QString pin = Module_IO::Get_Tag_Value(text, QStringLiteral("pin"), QString());
    if (type == QLatin1String("info"))
        S.Info_File = text;
    else if (type == QLatin1String("user"))
        S.Users[pin] = text;
    else
        S.Databases[pin] = text;
}

QString Web_Service_Double::Impl::New_Link(const QString& kind, const QString& target,
                                           const QString& lifetime, const QString& title) {
    // The counter gives each link its own address: the kind followed by a number, such as
    // download/4. Base already ends in a slash.
    const QString url = Base + kind + QStringLiteral("/") + QString::number(++S.Counter);
    S.Links.append({kind, target, lifetime, title, url});
    return url;
}

// Callers must check for -1 before they use the position. If ids repeat, the first entry is meant.
int Web_Service_Double::Impl::Waiting_Index(const QString& id) const {
    for (int i = 0; i < S.Waiting.size(); ++i)
        if (S.Waiting[i].Id == id) return i;
    return -1;
}

QString Web_Service_Double::Impl::Waiting_List_Text() const {
    QStringList entries;
    for (const Waiting_Entry& e : S.Waiting) {
        // The note is encoded, so a $ or # in it cannot be taken for a separator. The other four
        // fields go in as they are and must not contain either sign.
        entries += QStringList{e.Id, e.Kind, e.Data, e.Since, Encode_Stored(e.Note)}.join('$');
    }
    // The room's message travels as one more entry with id 0 and kind msg, and with three fields
    // instead of five. It makes the list non-empty even when nobody waits.
    if (!S.Waiting_Message.isEmpty())
        entries += QStringLiteral("0$msg$") + Encode_Stored(S.Waiting_Message);
    return entries.join('#');
}

// ---- Account, user and settings ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Send_Auth_Code(const Request& r) {
    // Asks for no password, just the account id. The mail is merely noted in Auth_Mails, and the
    // code a test has set stays the same.
    if (r.Value(QStringLiteral("vostid")) != S.Vostid)
        return Text(QStringLiteral("error: unknown account"));
    S.Auth_Mails += S.Email;
    return Text(QStringLiteral("email: ") + S.Email);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Send_Email_Auth_Code(const Request& r) {
    if (r.Value(QStringLiteral("vostid")) != S.Vostid)
        return Text(QStringLiteral("error: unknown account"));
    // This address comes as plain text and is the one the request names, not the account's own,
    // which stays unchanged.
    const QString email = r.Value(QStringLiteral("email"));
    if (!email.contains(QLatin1Char('@'))) return Text(QStringLiteral("error: invalid email"));
    S.Auth_Mails += email;
    return Text(QStringLiteral("email: ") + email);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Send_Auth_Code_Recovery(
    const Request& r) {
    const QString email = Decode_Url_Safe(r.Value(QStringLiteral("email")));
    if (email.isEmpty() || email.compare(S.Email, Qt::CaseInsensitive) != 0)
        return Text(QStringLiteral("error: email not found"));
    // Notes the address as the account has it, not as the request spelled it, since the comparison
    // ignores case.
    S.Auth_Mails += S.Email;
    return Text(QStringLiteral("email: ") + S.Email);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Upload_User_Info(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString type = r.Value(QStringLiteral("type"));
    // The text comes inside a form field in the URL-safe stored form, whereas Upload_Info_Curl
    // gets it as a file. The type info is not accepted here.
    const QString text = Decode_Url_Safe(r.Value(QStringLiteral("data")));
    if (type != QLatin1String("user") && type != QLatin1String("db"))
        return Text(QStringLiteral("error: unknown type"));
    if (text.isEmpty()) return Text(QStringLiteral("error: no data"));
    Store_Info(type, text);
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Remove_Col(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    // The number removed tells whether the user existed, so a second removal of the same pin is an
    // error.
    if (S.Users.remove(r.Value(QStringLiteral("pin"))) == 0)
        return Text(QStringLiteral("error: user not found"));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Change_Upload_PW(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    // Takes effect at once: the next request must bring the new password, and the old one is
    // refused. With the counter at 4 the new one ends in 5.
    S.Upload_PW = QStringLiteral("renewed-") + QString::number(++S.Counter);
    return Text(QStringLiteral("pw:") + S.Upload_PW);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Set_Login_PW(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    // Stored for tests to read back; no page here checks it.
    S.Login_PW = r.Value(QStringLiteral("l_pw"));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Set_Time_Zone(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString zone = r.Value(QStringLiteral("newtimezone"));
    // Any text that is not empty is taken; its spelling as a time zone is not checked.
    if (zone.isEmpty()) return Text(QStringLiteral("error: no time zone"));
    S.Time_Zone = zone;
    return Text(QStringLiteral("0"));
}

// ---- Transfer-tool uploads ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Upload_Info_Curl(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString type = r.Value(QStringLiteral("type"));
    if (type != QLatin1String("info") && type != QLatin1String("user") &&
        type != QLatin1String("db"))
        return Text(QStringLiteral("error: unknown type"));
    if (r.Files.isEmpty()) return Text(QStringLiteral("error: no file"));
    // Takes the first file whatever its field is called, while the patient and backup uploads
    // insist on the field name "file".
    Store_Info(type, File_Text(r.Files[0].Bytes));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Upload_Patient_Info(const Request& r) {
    return Store_Patient(r, S.Patients);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Upload_Patient_Info_Related(
    const Request& r) {
    // Related patients have a list of their own, so the cloud, sync and recovery pages, which read
    // Patients, do not show them.
    return Store_Patient(r, S.Related_Patients);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Upload_Att(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString att_in = r.Value(QStringLiteral("att_in"));
    if (att_in.isEmpty()) return Text(QStringLiteral("error: no name"));
    if (r.Files.isEmpty()) return Text(QStringLiteral("error: no file"));
    // The bytes are kept unchanged, and a second upload under the same name replaces the first.
    S.Attachments[att_in] = r.Files[0].Bytes;
    return Text(QStringLiteral("0"));
}

// ---- Waiting room ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Get_List(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    const QString list = Waiting_List_Text();
    // An empty room answers with an empty body; a list comes in the stored form (the text
    // and one blank), which the program's decoding takes off again.
    return Text(list.isEmpty() ? QString() : Encode_Stored(list));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Move_Up(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    const int i = Waiting_Index(r.Value(QStringLiteral("id")));
    if (i < 0) return Text(QStringLiteral("error: entry not found"));
    // The top entry stays where it is and the answer is still success; just an unknown id is an
    // error.
    if (i > 0) S.Waiting.swapItemsAt(i, i - 1);
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Move_Down(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    const int i = Waiting_Index(r.Value(QStringLiteral("id")));
    if (i < 0) return Text(QStringLiteral("error: entry not found"));
    // With three entries, the one at position 2 has no neighbour below and stays, again with a
    // success answer.
    if (i + 1 < S.Waiting.size()) S.Waiting.swapItemsAt(i, i + 1);
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Remove(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    const int i = Waiting_Index(r.Value(QStringLiteral("id")));
    if (i < 0) return Text(QStringLiteral("error: entry not found"));
    S.Waiting.removeAt(i);
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Remove_All(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    // The room's message is kept, so the next list still carries it.
    S.Waiting.clear();
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Edit_Note(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    const int i = Waiting_Index(r.Value(QStringLiteral("id")));
    if (i < 0) return Text(QStringLiteral("error: entry not found"));
    // Stored decoded; Waiting_List_Text encodes it again for the list.
    S.Waiting[i].Note = Decode_Url_Safe(r.Value(QStringLiteral("note")));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Set_Msg(const Request& r) {
    if (auto refused = Refuse_Account(r, S.W_PW)) return *refused;
    // An empty text takes the message out of the list, because Waiting_List_Text leaves an empty
    // one out.
    S.Waiting_Message = Decode_Url_Safe(r.Value(QStringLiteral("w_msg")));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Set_PW(const Request& r) {
    // Setting and reading the waiting-room password needs the upload password, not the
    // waiting-room one. A new value counts for the very next waiting-room request.
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    S.W_PW = r.Value(QStringLiteral("w_pw"));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Waiting_Get_PW(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    return Text(S.W_PW);
}

// ---- Patient notes, databases, backups, error reports ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Set_Patient_Note(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString pin = r.Value(QStringLiteral("pin"));
    if (pin.isEmpty()) return Text(QStringLiteral("error: no pin"));
    // Notes pile up: a second one for the same pin is added, not replaced. The text is stored as
    // sent, without the decoding that waiting-room notes get.
    S.Notes.append({r.Value(QStringLiteral("db_in")), r.Value(QStringLiteral("related_vostid")),
                    r.Value(QStringLiteral("related_db_in")), pin,
                    r.Value(QStringLiteral("note"))});
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Clear_Server_Note_All(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString db = r.Value(QStringLiteral("db"));
    if (db.isEmpty()) return Text(QStringLiteral("error: no database"));
    // A note goes if the database is its own or its related one. An empty name is refused above,
    // since it would match notes that have one of the two fields empty.
    S.Notes.removeIf([&](const Note& n) { return n.Related_DB_In == db || n.DB_In == db; });
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Clear_Server_Note(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString pin = r.Value(QStringLiteral("pin"));
    // Removes the pin's notes in all databases and answers success even if there were none.
    S.Notes.removeIf([&](const Note& n) { return n.PIN == pin; });
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Backup_List_DBR(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    if (S.Backups.isEmpty()) return Text(QStringLiteral("empty"));
    QStringList rows;
    // A row is name, date and size. A Listed_Size of 0 or more is shown instead of the real byte
    // count, so a test can make the two differ. The name is not encoded and must not contain ; or
    // #.
    for (const Backup& b : S.Backups)
        rows += b.Name + QLatin1Char(';') + b.Date + QLatin1Char(';') +
                QString::number(b.Listed_Size >= 0 ? b.Listed_Size : qint64(b.Bytes.size()));
    return Text(rows.join('#'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Backup_Upload_DBR(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    if (r.Files.isEmpty() || r.Files[0].Field != QLatin1String("file"))
        return Text(QStringLiteral("error: no file"));
    // Uploading the same file name again adds a second backup rather than replacing the first.
    S.Backups.append({r.Files[0].File_Name, Now_Text(), r.Files[0].Bytes});
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Get_Cloud_List(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString db = r.Value(QStringLiteral("dbin"));
    QStringList pins;
    for (const Patient_File& p : S.Patients)
        if (p.DB_In == db) pins += p.PIN;
    // Joined with semicolons and with a word for no patients, unlike Sync_Get_All_Local_PIN, which
    // gives the same pins with # and a bare semicolon for none.
    return Text(pins.isEmpty() ? QStringLiteral("empty") : pins.join(';'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Send_Error_Report(const Request& r) {
    // A report needs the account id but no password.
    if (r.Value(QStringLiteral("vostid")) != S.Vostid)
        return Text(QStringLiteral("error: unknown account"));
    S.Error_Reports += Decode_Url_Safe(r.Value(QStringLiteral("msg")));
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Sync_Get_All_Local_PIN(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString db = r.Value(QStringLiteral("db_in"));
    QStringList pins;
    // Patients 11 and 12 give "11#12;", and a database without patients gives just ";".
    for (const Patient_File& p : S.Patients)
        if (p.DB_In == db) pins += p.PIN;
    // The second list is the service's own; the program does not read it.
    return Text(pins.join('#') + QLatin1Char(';'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Sync_Remove_PIN(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString list = r.Value(QStringLiteral("pin"));
    QStringList pins;
    // The pins come quoted and separated by commas: '11','12' gives 11 and 12.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The length test catches a lone quote, which both starts and ends with a quote. One bad
        // item refuses the whole list before anything is removed.
        if (item.size() < 2 || !item.startsWith('\'') || !item.endsWith('\''))
            return Text(QStringLiteral("error: invalid pin list"));
        pins += item.mid(1, item.size() - 2);
    }
    // The database is not compared, so a pin is removed from all of them. Pins that are not there
    // are passed over, and the answer is still success.
    S.Patients.removeIf([&](const Patient_File& p) { return pins.contains(p.PIN); });
    return Text(QStringLiteral("0"));
}

// ---- Sharing, library and cloud storage ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Att_Check_Exist(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    return Text(S.Attachments.contains(r.Value(QStringLiteral("att_in"))) ? QStringLiteral("yes")
                                                                          : QStringLiteral("no"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Att_Prepare_Link(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString att_in = r.Value(QStringLiteral("att_in"));
    if (!S.Attachments.contains(att_in)) return Text(QStringLiteral("error: file not found"));
    // The lifetime is recorded with the link for tests to check; nothing here lets a link run out.
    return Text(New_Link(QStringLiteral("att"), att_in, r.Value(QStringLiteral("att_sec")), {}));
}

// The library pages ask for no account.
Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Library_Get_List(const Request&) {
    return Text(S.Library_Catalogue);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Library_Get_B64(const Request& r) {
    const auto it = S.Library_Files.constFind(r.Value(QStringLiteral("fn")));
    if (it == S.Library_Files.constEnd()) return Text(QStringLiteral("error: file not found"));
    // This is plain Base64 of the bytes, made by Qt and not by the program's own stored-text
    // encoding.
    return Text(QString::fromLatin1(it->toBase64()));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Cloud_Storage_List_All(const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    if (S.Cloud.isEmpty()) return Text(QStringLiteral("empty"));
    QStringList rows;
    for (const Cloud_Item& c : S.Cloud) {
        // All fields but the size are encoded, so separators inside a title or file name do not
        // break the row.
        rows += QStringList{Encode_Stored(c.Key), Encode_Stored(c.File_Name),
                            QString::number(c.Size), Encode_Stored(c.Date), Encode_Stored(c.Title)}
                    .join(';');
    }
    return Text(rows.join('#'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Cloud_Storage_Remove_All(
    const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    S.Cloud.clear();
    return Text(QStringLiteral("0"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Cloud_Storage_Create_Link(
    const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString lifetime = r.Value(QStringLiteral("time"));
    if (lifetime.isEmpty()) return Text(QStringLiteral("error: no lifetime"));
    // An upload link has no target yet, so that field stays empty. The title comes in the ordinary
    // stored form, not the URL-safe one.
    return Text(New_Link(QStringLiteral("upload"), {}, lifetime,
                         Decode_Stored(r.Value(QStringLiteral("title")))));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Cloud_Storage_Create_Download_Link(
    const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString key = r.Value(QStringLiteral("fn"));
    // The key must come decoded, although the list page sends it encoded.
    const bool known = std::any_of(S.Cloud.begin(), S.Cloud.end(),
                                   [&](const Cloud_Item& c) { return c.Key == key; });
    if (!known) return Text(QStringLiteral("error: file not found"));
    return Text(New_Link(QStringLiteral("download"), key, r.Value(QStringLiteral("tme")), {}));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Cloud_Storage_Remove_Item(
    const Request& r) {
    if (auto refused = Refuse_Account(r, S.Upload_PW)) return *refused;
    const QString key = r.Value(QStringLiteral("file"));
    if (S.Cloud.removeIf([&](const Cloud_Item& c) { return c.Key == key; }) == 0)
        return Text(QStringLiteral("error: file not found"));
    return Text(QStringLiteral("0"));
}

// ---- Account data recovery ----

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Recover_List_All_Info(const Request& r) {
    if (auto refused = Refuse_Recovery(r)) return *refused;
    QStringList items;
    // The info file has no pin, so the word info serves as its id as well as its type. Every row
    // is id;type: this one first, then databases, then users.
    if (!S.Info_File.isEmpty()) items += QStringLiteral("info;info");
    for (auto it = S.Databases.cbegin(); it != S.Databases.cend(); ++it)
        items += it.key() + QStringLiteral(";db");
    for (auto it = S.Users.cbegin(); it != S.Users.cend(); ++it)
        items += it.key() + QStringLiteral(";user");
    return Text(items.isEmpty() ? QStringLiteral("empty") : items.join('#'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Recover_Get_Info_Item(const Request& r) {
    if (auto refused = Refuse_Recovery(r)) return *refused;
    const QString id = r.Value(QStringLiteral("pin"));
    // The word info is looked for first, then a database, then a user, so a pin that names both a
    // database and a user gives the database.
    if (id == QLatin1String("info") && !S.Info_File.isEmpty())
        return Text(Encode_Stored(S.Info_File));
    if (S.Databases.contains(id)) return Text(Encode_Stored(S.Databases.value(id)));
    if (S.Users.contains(id)) return Text(Encode_Stored(S.Users.value(id)));
    return Text(QStringLiteral("error: item not found"));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Recover_Get_IN(const Request& r) {
    if (auto refused = Refuse_Recovery(r)) return *refused;
    // Sent as it is, while the other recovered items go out in the stored form.
    return Text(S.IN_File.isEmpty() ? QStringLiteral("empty") : S.IN_File);
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Recover_List_All_Patients(
    const Request& r) {
    if (auto refused = Refuse_Recovery(r)) return *refused;
    QStringList pins;
    // Covers all databases, so a pin that exists in two of them is listed twice.
    for (const Patient_File& p : S.Patients) pins += p.PIN;
    return Text(pins.isEmpty() ? QStringLiteral("empty") : pins.join('#'));
}

Web_Service_Double::Impl::Reply Web_Service_Double::Impl::Recover_Get_Patient_Item(
    const Request& r) {
    if (auto refused = Refuse_Recovery(r)) return *refused;
    // The null database makes the search go by pin alone, so the first patient with that pin is
    // sent.
    const Patient_File* p = Find_Patient(S.Patients, QString(), r.Value(QStringLiteral("pin")));
    if (!p) return Text(QStringLiteral("error: patient not found"));
    return Text(Encode_Stored(p->Text));
}

// ---- The class ----

Web_Service_Double::Web_Service_Double() : D(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is a complete type, because the unique pointer needs that to delete
// it.
Web_Service_Double::~Web_Service_Double() = default;

int Web_Service_Double::Port() const {
    return D->Port;
}

QString Web_Service_Double::Base_Url() const {
    return D->Base;
}

void Web_Service_Double::Use_As_Server() const {
    State().Settings.server_url = D->Base;
}

// Gives a copy, so later requests do not show in it and changing it does not touch the service;
// Edit is for that.
Web_Service_Double::Service_State Web_Service_Double::Snapshot() const {
    std::lock_guard<std::mutex> lock(D->Mutex);
    return D->S;
}

// The change runs with the lock held, so it must not call a method that locks as well, such as
// Snapshot or Requests; that would block for good.
void Web_Service_Double::Edit(const std::function<void(Service_State&)>& change) {
    std::lock_guard<std::mutex> lock(D->Mutex);
    change(D->S);
}

QList<Web_Service_Double::Request> Web_Service_Double::Requests() const {
    std::lock_guard<std::mutex> lock(D->Mutex);
    return D->Log;
}

QList<Web_Service_Double::Request> Web_Service_Double::Requests_To(const QString& page) const {
    std::lock_guard<std::mutex> lock(D->Mutex);
    QList<Request> out;
    for (const Request& r : D->Log)
        if (r.Page == page) out.append(r);
    return out;
}

// Gives an empty request when nothing is logged, so a test that must tell the two apart checks
// Count.
Web_Service_Double::Request Web_Service_Double::Last() const {
    std::lock_guard<std::mutex> lock(D->Mutex);
    return D->Log.isEmpty() ? Request() : D->Log.last();
}

int Web_Service_Double::Count() const {
    std::lock_guard<std::mutex> lock(D->Mutex);
    return int(D->Log.size());
}

// Clears just the log. Countdowns for numbered replies, holds and cuts go on from where they
// stand.
void Web_Service_Double::Clear_Requests() {
    std::lock_guard<std::mutex> lock(D->Mutex);
    D->Log.clear();
}

// Holds for every later request to the page until Clear_Replies; setting it again replaces it.
void Web_Service_Double::Set_Reply(const QString& page, int status, const QByteArray& body) {
    std::lock_guard<std::mutex> lock(D->Mutex);
    D->Forced[page] = {status, body};
}

void Web_Service_Double::Set_Reply_On(const QString& page, int n, int status,
                                      const QByteArray& body) {
    std::lock_guard<std::mutex> lock(D->Mutex);
    // n counts from this call and starts at 1, so 1 means the next request and is stored as 0
    // still to pass. Cut requests do not count.
    D->Forced_Nth[page].append({n - 1, {status, body}});
}

// Drops both kinds of scripted reply, but leaves holds and cuts in place.
void Web_Service_Double::Clear_Replies() {
    std::lock_guard<std::mutex> lock(D->Mutex);
    D->Forced.clear();
    D->Forced_Nth.clear();
}

void Web_Service_Double::Hold_Reply_On(const QString& page, int n) {
    std::lock_guard<std::mutex> lock(D->Mutex);
    // A page has one hold at a time; setting another replaces the count.
    D->Hold_Left[page] = n - 1;
}

// Returns as soon as an answer is held, or false after ms. The hold is then still in force until
// Release_Held.
bool Web_Service_Double::Wait_Held(int ms) {
    std::unique_lock<std::mutex> lock(D->Mutex);
    return D->Wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return D->Held > 0; });
}

void Web_Service_Double::Release_Held() {
    {
        std::lock_guard<std::mutex> lock(D->Mutex);
        D->Held = 0;
        // Holds that no request has reached yet are dropped too, so they cannot catch a later one.
        D->Hold_Left.clear();
    }
    D->Wake.notify_all();
}

// Switching it off wakes the requests already waiting, and they are then answered. Requests that
// come in while it is on are still logged.
void Web_Service_Double::Set_Never_Answer(bool on) {
    {
        std::lock_guard<std::mutex> lock(D->Mutex);
        D->Never_Answer = on;
    }
    D->Wake.notify_all();
}

void Web_Service_Double::Cut_Body_On(const QString& page, int n) {
    std::lock_guard<std::mutex> lock(D->Mutex);
    // Like a hold, there is one per page, counted from this call, and it is used up when it
    // strikes.
    D->Cut_Left[page] = n - 1;
}
