// Sending for real: the bulk-SMS form to the web-service double, e-mail to a local
// aiosmtpd over STARTTLS with a certificate checked against our CA file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/app_state.h"
#include "messaging/message_send.h"
#include "messaging/messaging_state.h"
#include "python_mail_reader.h"
#include "smtp_double.h"
#include "temp_data_root.h"
#include "url_handler.h"
#include "web_service_double.h"

using namespace Module_Messages;

namespace {

// Written without a leading slash because it is appended to Base_Url(), which ends in one. The
// same string names the page when a reply is set.
const QString Sms_Page = QStringLiteral("eapi/submission/send_sms/2/2.0");

// Points the bulk-SMS settings at the local double. The settings live in shared state and some
// tests change them, so the constructor sets them afresh for each test.
class Send_Test : public ::testing::Test {
  protected:
    Send_Test() {
        Current_User& u = State().User;
        u.Bulk_SMS_UN = QStringLiteral("clinic");
        u.Bulk_SMS_PW = QStringLiteral("s3cret pw");
        u.Bulk_SMS_Server = Service.Base_Url() + Sms_Page;
        // Short enough for the test without an answer to end quickly, while a local reply comes
        // well within it.
        Msg_State().SMS_Timeout_Ms = 1500;
    }
    Temp_Data_Root Root;
    Web_Service_Double Service;
};

}  // namespace

TEST_F(Send_Test, SmsRequestCarriesHeadersAndEncodedPairs) {
    // The reply has to be in place before the call, as Send_Via_Bulk returns only when the
    // exchange is over.
    Service.Set_Reply(Sms_Page, 200, "0|IN_PROGRESS|998877");
    EXPECT_EQ(Send_Via_Bulk(QStringLiteral("963944000111"), QStringLiteral("موعدك غدا الساعة 5")),
              QStringLiteral("0"));
    const auto r = Service.Last();
    EXPECT_EQ(r.Method, QStringLiteral("POST"));
    EXPECT_EQ(r.Path, QStringLiteral("/eapi/submission/send_sms/2/2.0"));
    EXPECT_EQ(r.Headers.value(QStringLiteral("user-agent")),
              QStringLiteral("BulkSMS.Excel.Sample"));
    EXPECT_EQ(r.Headers.value(QStringLiteral("content-type")),
              QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_EQ(r.Headers.value(QStringLiteral("accept")), QStringLiteral("*/*"));
    // Compared with the body that arrived, so the header must count encoded bytes and not
    // characters of the message.
    EXPECT_EQ(r.Headers.value(QStringLiteral("content-length")), QString::number(r.Body.size()));
    EXPECT_EQ(r.Headers.value(QStringLiteral("connection")), QStringLiteral("close"));
    // The form begins with "&", which is why the first key in the list below is empty. The blank
    // in the password arrives as "+".
    EXPECT_TRUE(r.Body.startsWith("&username=clinic&password=s3cret+pw&message="));
    // The "+" is the last blank of the message, before its 5; the number follows as the final
    // pair.
    EXPECT_TRUE(r.Body.contains("+5&msisdn=963944000111"));
    EXPECT_EQ(r.Form_Keys(), (QStringList{"", "username", "password", "message", "msisdn"}));
    EXPECT_EQ(r.Value(QStringLiteral("message")), QStringLiteral("موعدك غدا الساعة 5"));
}

// Runs replies through the real request, so the HTTP status counts as well as the text. The last
// row has "in_progress" in an error page with status 500, and that must not pass as success.
TEST_F(Send_Test, SmsReplyTable) {
    const struct {
        int status;
        const char* body;
        const char* result;  // "" for a failure text
    } cases[] = {
        {200, "0|in_Progress|1", "0"},
        {200, "23|invalid credentials|", "invalid credentials"},
        {200, "%%garbage%%", ""},
        {500, "<html>error page: not in_progress</html>", ""},
    };
    for (const auto& c : cases) {
        Service.Set_Reply(Sms_Page, c.status, c.body);
        const QString r = Send_Via_Bulk(QStringLiteral("1"), QStringLiteral("x"));
        // Tests the first character: an empty expected result is a zero byte and stands for a
        // failure whose wording is open. Such a failure must still return some text, since an
        // empty one would tell the user nothing.
        if (*c.result) {
            EXPECT_EQ(r, QString::fromUtf8(c.result)) << c.body;
        } else {
            EXPECT_NE(r, QStringLiteral("0")) << c.body;
            EXPECT_FALSE(r.isEmpty());
        }
        // Holds for each row: the password must not turn up in a text that is shown to the user.
        EXPECT_FALSE(r.contains(QLatin1String("s3cret")));
    }
}

TEST_F(Send_Test, SmsNoAnswerFailsWithinItsTimeOut) {
    Service.Set_Never_Answer(true);
    QElapsedTimer clock;
    clock.start();
    const QString r = Send_Via_Bulk(QStringLiteral("1"), QStringLiteral("x"));
    EXPECT_NE(r, QStringLiteral("0"));
    // The limit set in the fixture is 1.5 seconds; the wide margin keeps a slow machine from
    // failing the test.
    EXPECT_LT(clock.elapsed(), 10000);
    Service.Set_Never_Answer(false);
}

TEST_F(Send_Test, SmsSettingsMissingOrNotHttp) {
    // Compared again at the end: an unchanged count shows that both calls were refused before any
    // request went out.
    const int before = Service.Count();
    State().User.Bulk_SMS_Server = QStringLiteral("file:///etc/passwd");
    EXPECT_TRUE(Send_Via_Bulk(QStringLiteral("1"), QStringLiteral("x"))
                    .startsWith(QLatin1String("Settings entry required,")));
    // Puts the address right again, so that the second refusal can come from the missing password
    // alone.
    State().User.Bulk_SMS_Server = Service.Base_Url() + Sms_Page;
    State().User.Bulk_SMS_PW.clear();
    EXPECT_TRUE(Send_Via_Bulk(QStringLiteral("1"), QStringLiteral("x"))
                    .startsWith(QLatin1String("Settings entry required,")));
    EXPECT_EQ(Service.Count(), before);
}

TEST(Chat, LinkGoesToTheUrlHandler) {
    Test_Url_Handler handler(false);
    Send_Via_Whatsapp(QStringLiteral("+963 944"), QStringLiteral("a & b"));
    ASSERT_EQ(handler.Opened.size(), 1);
    // The number keeps its digits and loses "+" and the blank. In the text, blanks become %20 and
    // "&" becomes %26; a bare "&" would end the text parameter there.
    EXPECT_EQ(handler.Opened[0].toString(QUrl::FullyEncoded),
              Msg_State().Chat_Base + QStringLiteral("963944/?text=a%20%26%20b"));
}

namespace {

// Sets up a complete, working mail account against the local server. A test then changes the one
// setting it is about.
class Mail_Test : public ::testing::Test {
  protected:
    // The server accepts this name and password; Email_UN and Email_PW below repeat them and must
    // stay the same.
    Mail_Test() : Smtp(QStringLiteral("doc@clinic.test"), QStringLiteral("mail pw")) {
        Current_User& u = State().User;
        u.Email_Server = QStringLiteral("127.0.0.1");
        u.Email_Port = QString::number(Smtp.Port());
        u.Email_UN = QStringLiteral("doc@clinic.test");
        u.Email_PW = QStringLiteral("mail pw");
        // A name without an address, with characters that mean something both in a mail header and
        // in HTML, so one value tests the address taken from the user name and the escaping.
        u.Email_From = QStringLiteral("Dr <Smile> & Co");
        u.Email_Subject = QStringLiteral("Your visit");
        u.Email_Template_Code = QStringLiteral("standard_vostrika_email_template");
        // The server's certificate is checked against this file, so the connection is accepted
        // with it and refused once a test clears it.
        Msg_State().CA_File = Smtp.CA_File();
        Msg_State().SMTP_Connect_Ms = 5000;
        Msg_State().SMTP_Total_Ms = 15000;
        QFile shipped(QStringLiteral(VOSTRIKA_SOURCE_DIR
                                     "/data/email_template/standard_vostrika_email_template"));
        // The template is copied to where sending looks for it under the data root. If the file
        // cannot be opened nothing is copied, and the checks on the HTML show it.
        if (shipped.open(QIODevice::ReadOnly))
            Root.Put(QStringLiteral("email_template/standard_vostrika_email_template"),
                     shipped.readAll());
    }
    Temp_Data_Root Root;
    Smtp_Double Smtp;
};

// The first blank line ends the headers and the rest is the Base64 body. fromBase64 skips the line
// breaks in it, so they need no removing first.
QByteArray Html_Of(const QByteArray& message) {
    const qsizetype start = message.indexOf("\r\n\r\n");
    return QByteArray::fromBase64(message.mid(start + 4));
}

}  // namespace

TEST_F(Mail_Test, MessageArrivesWithTemplateAndEscapedText) {
    ASSERT_TRUE(Smtp.Started());
    EXPECT_EQ(Send_Via_Email(QStringLiteral("pat@x.test; other@x.test"),
                             QStringLiteral("Bring <x> & y\r\nSee you")),
              QStringLiteral("0"));
    const auto got = Smtp.Messages();
    // Two recipients share one message, so the server must have received one and not two.
    ASSERT_EQ(got.size(), 1);
    const QByteArray& m = got[0];
    // A name alone is sent from the SMTP user's address, as one display name.
    const QJsonArray read = Python_Read_Mails({m});
    ASSERT_EQ(read.size(), 1);
    const QJsonObject r = read[0].toObject();
    EXPECT_EQ(r[QStringLiteral("senders")].toInt(), 1);
    EXPECT_EQ(r[QStringLiteral("name")].toString(), QStringLiteral("Dr <Smile> & Co"));
    EXPECT_EQ(r[QStringLiteral("address")].toString(), QStringLiteral("doc@clinic.test"));
    EXPECT_EQ(r[QStringLiteral("subject")].toString(), QStringLiteral("Your visit"));
    EXPECT_TRUE(m.contains("To: pat@x.test, other@x.test\r\n"));
    const QByteArray html = Html_Of(m);
    EXPECT_TRUE(html.contains("<title>Dr &lt;Smile&gt; &amp; Co</title>")) << html.constData();
    EXPECT_TRUE(html.contains("Dr &lt;Smile&gt; &amp; Co,"));
    // The CR and LF together give a single <br>. The user's own brackets are escaped while this
    // tag is not, so escaping has to come before line breaks are replaced.
    EXPECT_TRUE(html.contains("<p>Bring &lt;x&gt; &amp; y<br>See you</p>"));
}

// Each step spoils one setting and puts it right before the next, so that a failure has one cause.
// No step may deliver anything, which the last line checks for the whole test.
TEST_F(Mail_Test, FailuresAreReported) {
    ASSERT_TRUE(Smtp.Started());
    Current_User& u = State().User;
    u.Email_PW = QStringLiteral("wrong");
    QString r = Send_Via_Email(QStringLiteral("pat@x.test"), QStringLiteral("x"));
    EXPECT_NE(r, QStringLiteral("0"));
    // The rejected password must not be repeated in the error text.
    EXPECT_FALSE(r.contains(QLatin1String("wrong")));
    u.Email_PW = QStringLiteral("mail pw");

    u.Email_Port = QStringLiteral("70000");
    r = Send_Via_Email(QStringLiteral("pat@x.test"), QStringLiteral("x"));
    // The text names the highest valid port, so the user can see what is wrong with 70000.
    EXPECT_TRUE(r.contains(QLatin1String("65535"))) << r.toStdString();
    u.Email_Port = QString::number(Smtp.Port());

    r = Send_Via_Email(QStringLiteral("pat@x.test\r\nBcc: e@v.il"), QStringLiteral("x"));
    EXPECT_NE(r, QStringLiteral("0"));
    // A sender with a line break, or with no address to send from, is refused.
    for (const char* from : {"Clinic\r\nBcc: e@v.il", "Clinic <c@x.test>\nBcc: e@v.il"}) {
        u.Email_From = QString::fromLatin1(from);
        r = Send_Via_Email(QStringLiteral("pat@x.test"), QStringLiteral("x"));
        EXPECT_TRUE(r.startsWith(QLatin1String("A line break is not allowed"))) << from;
    }
    u.Email_From = QStringLiteral("Clinic");
    // Now neither the sender nor the user name contains an address. Once the user name is
    // restored, the plain "Clinic" is a usable sender again.
    u.Email_UN = QStringLiteral("clinic-user");
    r = Send_Via_Email(QStringLiteral("pat@x.test"), QStringLiteral("x"));
    EXPECT_TRUE(r.startsWith(QLatin1String("The sender has no usable e-mail address:")))
        << r.toStdString();
    u.Email_UN = QStringLiteral("doc@clinic.test");

    // A server we do not trust is refused.
    Msg_State().CA_File.clear();
    r = Send_Via_Email(QStringLiteral("pat@x.test"), QStringLiteral("x"));
    EXPECT_NE(r, QStringLiteral("0"));
    EXPECT_TRUE(Smtp.Messages().isEmpty());
}

TEST(Mail, SilentServerEndsAtTheOverallLimit) {
    Temp_Data_Root root;
    // A listening socket nobody reads: the kernel accepts the connection, nobody greets.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname below tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    // getsockname reads this as the size of the buffer and writes the real length back, so it must
    // be set before the call.
    socklen_t len = sizeof a;
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
    Current_User& u = State().User;
    u.Email_Server = QStringLiteral("127.0.0.1");
    // The port is stored in network byte order and has to be turned round before it is written as
    // a number.
    u.Email_Port = QString::number(ntohs(a.sin_port));
    u.Email_UN = QStringLiteral("a");
    u.Email_PW = QStringLiteral("b");
    Msg_State().SMTP_Total_Ms = 800;
    QElapsedTimer clock;
    clock.start();
    EXPECT_NE(Send_Via_Email(QStringLiteral("p@x.test"), QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_LT(clock.elapsed(), 5000);
    // Closed after the send has returned; closing it earlier would end the connection instead of
    // leaving it silent.
    close(silent);
}
