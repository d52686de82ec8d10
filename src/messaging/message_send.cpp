/*
 * Hands one finished message to the outside: a chat link opened by the system, a form posted to
 * the bulk-SMS service, or a mail sent over SMTP with libcurl. The three senders take the
 * logged-in user's settings from State().User and the addresses and time limits from Msg_State(),
 * and leave the building of texts to the functions of module_messages. The SMS and mail senders
 * check their settings first and return a failure text before anything goes over the network. For
 * mail the complete message is built in memory, and curl then draws it piece by piece through a
 * read callback.
 */
#include "messaging/message_send.h"

#include <curl/curl.h>

#include <QUrl>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "messaging/messaging_state.h"
#include "messaging/module_messages.h"
#include "ui_common/module_support.h"
#include "web_client/module_call_server.h"

namespace Module_Messages {

namespace {

// The message curl is sending and how many of its bytes have gone; Done stays between 0 and
// Data.size().
struct Upload {
    QByteArray Data;
    qsizetype Done = 0;
};

// Copies the next piece into curl's buffer. With a buffer of 16384 bytes, a message of 20000 goes
// out as 16384, then 3616, then 0, and curl takes the 0 as the end of the mail.
size_t On_Read(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, size_t(u->Data.size() - u->Done));
    memcpy(buffer, u->Data.constData() + u->Done, n);
    u->Done += qsizetype(n);
    return n;
}

// Claims the whole block as handled: a smaller count would make curl stop the transfer with a
// write error.
size_t On_Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

}  // namespace

bool Send_Via_Whatsapp(const QString& recipient, const QString& text) {
    return Module_Fun::Open_Web_Link(
        QUrl(Chat_Link(Msg_State().Chat_Base, recipient, text), QUrl::TolerantMode));
}

QString Send_Via_Bulk(const QString& number, const QString& text) {
    const Current_User& u = State().User;
    const Messaging_State& m = Msg_State();
    const QString address = Bulk_SMS_Address(u.Bulk_SMS_Server, m.Bulk_SMS_Default);
    // The address is also empty when it is neither http nor https, so a mistyped one ends here
    // too.
    if (u.Bulk_SMS_UN.isEmpty() || u.Bulk_SMS_PW.isEmpty() || address.isEmpty())
        return Settings_Required(QStringLiteral("SMS"));
    const QByteArray body = Bulk_SMS_Body(u.Bulk_SMS_UN, u.Bulk_SMS_PW, text, number);
    QString status;
    const QString reply = Module_Call_Server::Post_Form_To(address, Bulk_SMS_Headers(body.size()),
                                                           body, status, m.SMS_Timeout_Ms);
    // An empty status means that no HTTP answer came; only with one is the reply text worth
    // reading.
    if (status.isEmpty()) return Bulk_SMS_No_Answer();
    return Bulk_SMS_Result(reply);
}

QString Send_Via_Email(const QString& address, const QString& text) {
    const Current_User& u = State().User;
    const Messaging_State& m = Msg_State();
    if (u.Email_UN.isEmpty() || u.Email_Server.isEmpty() || u.Email_PW.isEmpty() ||
        u.Email_Port.isEmpty())
        return Settings_Required(QStringLiteral("email"));
    const int port = Smtp_Port(u.Email_Port);
    if (port == 0) return QStringLiteral("The SMTP port must be a number from 1 to 65535.");
    // Runs on the raw texts, before Split_Recipients trims the parts and would drop a line break
    // at their ends.
    if (const QString bad = Check_Headers(address, u.Email_From, u.Email_Subject); !bad.isEmpty())
        return bad;
    Sender from;
    if (const QString bad = Parse_Sender(u.Email_From, u.Email_UN, from); !bad.isEmpty())
        return bad;
    const QStringList to = Split_Recipients(address);
    if (to.isEmpty()) return QStringLiteral("No recipient address was given.");
    for (const QString& one : to)
        if (one.contains(QLatin1Char(' ')) || one.contains(QLatin1Char('<')) ||
            one.contains(QLatin1Char('>')))
            return Module_LNG::Translate(QStringLiteral("This is not an e-mail address:")) +
                   QLatin1Char(' ') + one;

    const QString html = Email_Html(Read_Email_Template(State().Data_Root, u.Email_Template_Code),
                                    text, u.Email_From);
    Upload upload{Mime_Message(from, to, u.Email_Subject, html, QDateTime::currentDateTime())};

    // Port 465 speaks TLS from the first byte; any other must switch to TLS with STARTTLS.
    const QString scheme = port == 465 ? QStringLiteral("smtps://") : QStringLiteral("smtp://");
    // A "/" or "@" in the host would shift the borders between user, host and path in the URL
    // built below.
    const QString host = u.Email_Server.trimmed();
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@')))
        return Settings_Required(QStringLiteral("email"));
    const QByteArray url = (scheme + host + QLatin1Char(':') + QString::number(port)).toUtf8();

    // A static local is initialised once, even when several threads get here together.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
    CURL* easy = curl_easy_init();
    if (!easy) return QStringLiteral("The e-mail could not be prepared.");
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray user = u.Email_UN.toUtf8();
    const QByteArray password = u.Email_PW.toUtf8();
    const QByteArray envelope = ('<' + from.Address + '>').toUtf8();
    const QByteArray ca = m.CA_File.toLocal8Bit();
    curl_slist* rcpt = nullptr;
    // curl_slist_append copies the text, so the temporary byte array may go at once.
    for (const QString& one : to) rcpt = curl_slist_append(rcpt, one.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    // The transfer fails when the server offers no TLS, so name and password are not sent in the
    // clear.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // With 2 the certificate must also carry the name of the host.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, envelope.constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m.SMTP_Connect_Ms));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(m.SMTP_Total_Ms));
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, On_Read);
    curl_easy_setopt(easy, CURLOPT_READDATA, &upload);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.Data.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, On_Discard);
    const CURLcode result = curl_easy_perform(easy);
    // curl uses the recipient list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(easy);
    if (result == CURLE_OK) return QStringLiteral("0");
    // curl does not fill the error buffer for every failure; the general text of the code stands
    // in then.
    const QString detail = QString::fromUtf8(error).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : detail;
}

}  // namespace Module_Messages
