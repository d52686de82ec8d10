#include <curl/curl.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/app_state.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace Module_Call_Server {

namespace {

void Ensure_Curl_Global() {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
}

// A time-out of 0 or less would wait for ever; the default stands in for it.
int Positive_Or(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// What the callbacks of one transfer share: the body read so far and when the peer
// last moved a byte.
struct Transfer {
    QByteArray Body;
    QElapsedTimer Idle;
    bool Connected = false;
};

size_t On_Body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->Body.append(data, qsizetype(size * count));
    t->Idle.restart();
    return size * count;
}

size_t On_Header(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->Idle.restart();
    return size * count;
}

int On_Connected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->Connected = true;
    t->Idle.restart();
    return CURL_PREREQFUNC_OK;
}

// Our own loop over the multi interface: short polls, so a peer that stops sending is
// caught close to the configured time-out, and the interface can run between polls.
bool Run_Transfer(CURL* easy, Transfer& t, qint64 body_size, bool do_events, int send_ms,
                  int receive_ms) {
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, On_Connected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
    CURLM* multi = curl_multi_init();
    if (!multi) return false;
    curl_multi_add_handle(multi, easy);

    CURLcode result = CURLE_OPERATION_TIMEDOUT;
    curl_off_t last_sent = -1;
    t.Idle.start();
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        bool done = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0) break;

        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent != last_sent) {
            last_sent = sent;
            t.Idle.restart();
        }
        if (t.Connected) {
            const int limit = sent < body_size ? send_ms : receive_ms;
            if (t.Idle.elapsed() > limit) break;  // a time-out is a failure
        }
        curl_multi_poll(multi, nullptr, 0, do_events ? 10 : 50, nullptr);
        if (do_events) QCoreApplication::processEvents();
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result == CURLE_OK;
}

bool Run_Transfer(CURL* easy, Transfer& t, qint64 body_size, bool do_events) {
    const Practice_Settings& s = State().Settings;
    return Run_Transfer(easy, t, body_size, do_events, Positive_Or(s.http_send, 30000),
                        Positive_Or(s.http_receive, 30000));
}

CURL* New_Handle(const QByteArray& url) {
    Ensure_Curl_Global();
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     long(Positive_Or(State().Settings.http_connect, 60000)));
    return easy;
}

// A header value never carries a line break, whatever the settings file holds.
QByteArray Header_Value(const QString& text) {
    QByteArray out = text.toUtf8();
    out.removeIf([](char c) { return uchar(c) < 0x20 || c == 0x7f; });
    return out;
}

}  // namespace

QString Form_Encode(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return QString::fromLatin1(out);
}

QString Server_Address() {
    QString base = State().Settings.server_url;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

QString Service_Address() {
    return Server_Address() + QStringLiteral("ServerFunctions/2_post/");
}

QString Post_Request(const QString& query, QString& status, bool do_events) {
    const Practice_Settings& s = State().Settings;
    const qsizetype mark = query.indexOf(QLatin1Char('?'));
    const QString page = mark < 0 ? query : query.left(mark);
    QString body = mark < 0 ? QString() : query.mid(mark + 1);
    if (!s.time_zone.isEmpty()) {
        body += (mark < 0 ? QStringLiteral("timezone=") : QStringLiteral("&timezone=")) +
                Form_Encode(s.time_zone);
    }
    const QByteArray body_bytes = body.toUtf8();

    CURL* easy = New_Handle((Service_Address() + page).toUtf8());
    if (!easy) return {};
    Transfer t;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Expect:");
    const QByteArray agent = Header_Value(QStringLiteral("vostrika.") + s.vostid);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_bytes.constData());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_bytes.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, On_Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, On_Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);

    const bool ok = Run_Transfer(easy, t, body_bytes.size(), do_events);
    long code = 0;
    if (ok) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    if (!ok || code == 0) return {};
    status = QString::number(code);
    return QString::fromUtf8(t.Body);
}

QString Post_Form_To(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
                     QString& status, int timeout_ms) {
    CURL* easy = New_Handle(url.toUtf8());
    if (!easy) return {};
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(timeout_ms));
    Transfer t;
    curl_slist* list = nullptr;
    for (const QByteArray& h : headers) list = curl_slist_append(list, h.constData());
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, On_Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, On_Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    const bool ok = Run_Transfer(easy, t, body.size(), false, timeout_ms, timeout_ms);
    long code = 0;
    if (ok) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(easy);
    curl_slist_free_all(list);
    if (!ok || code == 0) return {};
    status = QString::number(code);
    return QString::fromUtf8(t.Body);
}

}  // namespace Module_Call_Server

namespace Module_Check {

bool Is_Internet_Connected() {
    CURL* easy = Module_Call_Server::New_Handle(Web_State().Probe_Address.toUtf8());
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    Module_Call_Server::Transfer t;
    const bool ok = Module_Call_Server::Run_Transfer(easy, t, 0, false);
    curl_easy_cleanup(easy);
    return ok;
}

}  // namespace Module_Check
