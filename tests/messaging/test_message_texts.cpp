// The message texts without sending: the click-to-chat link, the SMS form and its reply,
// the e-mail body and headers, the two user settings and the code table.
#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include "core/message_codecs.h"
#include "core/module_base64.h"
#include "messaging/code_table.h"
#include "messaging/module_messages.h"
#include "temp_data_root.h"

using namespace Module_Messages;

// The link keeps blanks and Arabic letters as they are and encodes "%", "<", ">", "&", "#" and a
// CR LF pair. The recipient is reduced to digits, so "+963 (944) 12-34" becomes 9639441234.
TEST(Chat_Link, EncodesMeaningfulCharactersOnceAndKeepsTheRest) {
    EXPECT_EQ(
        Chat_Link(QStringLiteral("https://wa.me/"), QStringLiteral("+963 (944) 12-34"),
                  QStringLiteral("50% <off> & more\r\nسلام #1")),
        QStringLiteral("https://wa.me/9639441234/?text=50%25 %3Coff%3E %26 more%0D%0Aسلام %231"));
    // A lone line feed stays; "%" already encoded is not encoded twice over.
    EXPECT_EQ(Chat_Encode(QStringLiteral("a\nb%25")), QStringLiteral("a\nb%2525"));
    // There are no digits in the name, so nothing is left of it; an empty recipient means there is
    // no number to write to.
    EXPECT_EQ(Chat_Recipient(QStringLiteral("Dr. Ali")), QString());
}

TEST(Bulk_SMS, BodyEncodesEachValueInOrder) {
    // The password contains "&" and "=", the two signs that part the pairs of the form. Unencoded
    // it would be read as a password "p" and a second key "w".
    const QByteArray body = Bulk_SMS_Body(QStringLiteral("clinic user"), QStringLiteral("p&w=1"),
                                          QStringLiteral("موعدك غدا"), QStringLiteral("963944"));
    // The expected message is built with Qt's percent encoding and blanks turned into "+", so the
    // Arabic bytes need not be written out here.
    EXPECT_EQ(body,
              QByteArray("&username=clinic+user&password=p%26w%3D1&message=") +
                  QStringLiteral("موعدك غدا").toUtf8().toPercentEncoding().replace("%20", "+") +
                  "&msisdn=963944");
    // value() gives an empty entry when the list is too short, so a missing header fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(Bulk_SMS_Headers(12).value(3), QByteArray("Content-Length: 12"));
}

TEST(Bulk_SMS, AddressMustBeHttpOrHttps) {
    const QString def = QStringLiteral("https://sms.example/eapi/submission/send_sms/2/2.0");
    // No address in the settings means the default one.
    EXPECT_EQ(Bulk_SMS_Address(QString(), def), def);
    // The scheme is recognised in capitals too, and the address keeps its spelling; just the
    // blanks round it go.
    EXPECT_EQ(Bulk_SMS_Address(QStringLiteral(" HTTP://10.0.0.1/x "), def),
              QStringLiteral("HTTP://10.0.0.1/x"));
    // A wrong scheme gives an empty address and not the default, so the caller can tell a bad
    // setting from a missing one.
    EXPECT_EQ(Bulk_SMS_Address(QStringLiteral("file:///etc/passwd"), def), QString());
    EXPECT_EQ(Bulk_SMS_Address(QStringLiteral("ftp://h/"), def), QString());
}

// A reply is a code, a text and more, parted by "|". Success needs the code 0 together with
// "in_progress" in any case. Two rows contain that word without the code and must count as
// failures, one of them returning its own text.
TEST(Bulk_SMS, ReplyTable) {
    const struct {
        const char* reply;
        const char* result;  // "0" success, "" any failure text
    } cases[] = {
        {"0|IN_PROGRESS|1234567", "0"},
        {"0|in_progress|1", "0"},
        {"23|invalid credentials|", "invalid credentials"},
        {"<html>error: the message was not in_progress</html>", ""},
        {"22|internal fatal error: in_progress expected",
         "internal fatal error: in_progress expected"},
        {"garbage", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString r = Bulk_SMS_Result(QString::fromUtf8(c.reply));
        // With an empty expected result the wording is open, but the text must be neither "0",
        // which means success, nor empty.
        if (QByteArray(c.result).isEmpty()) {
            EXPECT_NE(r, QStringLiteral("0")) << c.reply;
            EXPECT_FALSE(r.isEmpty()) << c.reply;
        } else {
            EXPECT_EQ(r, QString::fromUtf8(c.result)) << c.reply;
        }
    }
}

TEST(Email, BodyIsEscapedAndLineBreaksBecomeBr) {
    // The sender fills both %title% and %from%. Placeholders are matched by exact case, so %Msg%
    // at the end stays as it is.
    const QString html = QStringLiteral("<title>%title%</title><h2>%from%,</h2><p>%msg%</p>%Msg%");
    EXPECT_EQ(
        Email_Html(html, QStringLiteral("a<b> & \"c\"\r\nline 2"), QStringLiteral("Dr <x@y.z>")),
        QStringLiteral("<title>Dr &lt;x@y.z&gt;</title><h2>Dr &lt;x@y.z&gt;,</h2>"
                       "<p>a&lt;b&gt; &amp; &quot;c&quot;<br>line 2</p>%Msg%"));
}

TEST(Email, RecipientsAndHeaders) {
    // Commas and semicolons both part the addresses, blanks round them are dropped, and the empty
    // entry between ";;" is left out.
    EXPECT_EQ(Split_Recipients(QStringLiteral(" a@x.y, b@x.y;;c@x.y ")),
              (QStringList{"a@x.y", "b@x.y", "c@x.y"}));
    EXPECT_TRUE(Check_Headers(QStringLiteral("a@x.y"), QStringLiteral("me"), QStringLiteral("Hi"))
                    .isEmpty());
    // Here and in the two checks below a single field holds the break, as CR LF, a lone LF and a
    // lone CR, so each field is shown to be tested for itself.
    EXPECT_FALSE(
        Check_Headers(QStringLiteral("a@x.y\r\nBcc: e@v.il"), QString(), QString()).isEmpty());
    EXPECT_FALSE(Check_Headers(QString(), QStringLiteral("me\n"), QString()).isEmpty());
    EXPECT_FALSE(Check_Headers(QString(), QString(), QStringLiteral("Hi\rthere")).isEmpty());
}

TEST(Email, PortRange) {
    // 0 stands for "not a valid port". The whole text must be a number, so "25x" is not read as
    // 25, and 65536 is the first value past the range.
    for (const char* bad : {"", "0", "70000", "-25", "abc", "65536", "25x"})
        EXPECT_EQ(Smtp_Port(QString::fromLatin1(bad)), 0) << bad;
    EXPECT_EQ(Smtp_Port(QStringLiteral("587")), 587);
    EXPECT_EQ(Smtp_Port(QStringLiteral("40000")), 40000);  // above signed 16-bit
}

TEST(Email, TemplateFileMissingGarbageOrShipped) {
    Temp_Data_Root root;
    // A missing file gives an empty template and not an error.
    EXPECT_EQ(Read_Email_Template(root.Path(), QStringLiteral("none")), QString());
    // The length is given because the bytes are not plain text: 2 bytes, the 12 of the tag and 3
    // more make 17. The opening tag has no closing one and what follows is not Base64.
    root.Put(QStringLiteral("email_template/bad"), QByteArray("\xff\xfe<email_body>!!!", 17));
    EXPECT_EQ(Read_Email_Template(root.Path(), QStringLiteral("bad")), QString());
    // A well-formed template placed one folder above the others. The empty result below then comes
    // from the "../" in the code, not from bad content.
    root.Put(QStringLiteral("secret"),
             "<email_body>" + Module_Base64::Base64_Encode(QStringLiteral("x"), false).toLatin1() +
                 "</email_body>");
    EXPECT_EQ(Read_Email_Template(root.Path(), QStringLiteral("../secret")), QString());

    QFile shipped(QStringLiteral(VOSTRIKA_SOURCE_DIR
                                 "/data/email_template/standard_vostrika_email_template"));
    // Asserted because the checks further down need the real file; an empty one would fail them
    // for the wrong reason.
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    root.Put(QStringLiteral("email_template/standard_vostrika_email_template"), shipped.readAll());
    const QString html =
        Read_Email_Template(root.Path(), QStringLiteral("standard_vostrika_email_template"));
    // The placeholders must still be there after reading, since Email_Html fills them in later for
    // each message.
    EXPECT_TRUE(html.contains(QLatin1String("<title>%title%</title>")));
    EXPECT_TRUE(html.contains(QLatin1String("%from%,")));
    EXPECT_TRUE(html.contains(QLatin1String("<p>%msg%</p>")));
    // A code with a line break names no template: the body is empty.
    for (const char* code : {"standard_vostrika_email_template\n", "standard_vostrika\r\nx"})
        EXPECT_EQ(Read_Email_Template(root.Path(), QString::fromLatin1(code)), QString()) << code;
}

TEST(Email, MimeMessageHeaders) {
    // The date is given in UTC, which fixes the "+0000" in the header whatever the time zone of
    // the machine.
    const QByteArray m =
        Mime_Message({QStringLiteral("Clinic"), QStringLiteral("c@x.y")}, {"a@x.y", "b@x.y"},
                     QStringLiteral("Your visit"), QStringLiteral("<p>hi</p>"),
                     QDateTime(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC));
    EXPECT_TRUE(m.startsWith("Date: Wed, 16 Dec 2026 09:05:00 +0000\r\n")) << m.constData();
    EXPECT_TRUE(m.contains("From: Clinic <c@x.y>\r\n"));
    EXPECT_TRUE(m.contains("To: a@x.y, b@x.y\r\n"));
    EXPECT_TRUE(m.contains("Subject: Your visit\r\n"));
    // Compares just the end of the header that stands before MIME-Version: it closes with the
    // sender's domain, and the part in front of that is left open.
    EXPECT_TRUE(m.contains("@x.y>\r\nMIME-Version: 1.0\r\n"));
    EXPECT_TRUE(m.contains("\r\n\r\n" + QByteArray("<p>hi</p>").toBase64() + "\r\n"));
}

TEST(Settings_Values, TemplatesRoundTrip) {
    // The first text contains "#", ";" and a line break. The first two also part items and fields
    // in the stored value, so they survive because the text is encoded. Two entries share a title,
    // which shows that titles are not used as keys.
    const std::vector<Message_Template> in = {
        {QStringLiteral(" Reminder "), QStringLiteral("Dear %PatientFirstName%,\r\n#1; ok")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("empty"), QStringLiteral("same title twice")}};
    const QString value = Encode_Templates(in);
    // The second item has an empty text but keeps its ";", so it still reads as a title and a
    // text.
    EXPECT_TRUE(value.split(QLatin1Char('#')).value(1).endsWith(QLatin1Char(';')));
    const auto out = Decode_Templates(value);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].Title, QStringLiteral("Reminder"));  // stored text trims
    EXPECT_EQ(out[0].Text, QStringLiteral("Dear %PatientFirstName%,\r\n#1; ok"));
    EXPECT_EQ(out[1].Text, QString());
    EXPECT_EQ(out[2].Text, QStringLiteral("same title twice"));
    // No templates give an empty string, the same value as a setting that was never filled in.
    EXPECT_EQ(Encode_Templates({}), QString());
    // Garbage, short items and items whose title reads empty are dropped, nothing crashes.
    EXPECT_TRUE(Decode_Templates(QStringLiteral("#;#%%%;x#;")).empty());
}

TEST(Settings_Values, AutoMessagesRoundTrip) {
    Auto_Messages a;
    // The empty default is not kept letter for letter: reading and writing it back puts "0" in the
    // switch field.
    EXPECT_EQ(Encode_Auto(Decode_Auto(QStringLiteral(";;;;;"))), QStringLiteral("0;;;;;"));
    a.Enabled = true;
    // The second text is empty on purpose; its field must be kept, or the three after it would
    // move up a place.
    a.Texts = {QStringLiteral("new"), QString(), QStringLiteral("app %VisitNextAppointment%"),
               QStringLiteral("remind"), QStringLiteral("paid %VisitPay%")};
    const Auto_Messages b = Decode_Auto(Encode_Auto(a));
    EXPECT_TRUE(b.Enabled);
    EXPECT_EQ(b.Texts, a.Texts);
    // The switch is compared as a whole with "1", so "1x" is off like the rest.
    for (const char* off : {"", "0", "yes", "1x"})
        EXPECT_FALSE(Decode_Auto(QString::fromLatin1(off) + QStringLiteral(";;;;;")).Enabled)
            << off;
    // Short and undecodable values read as empty texts.
    const Auto_Messages c = Decode_Auto(QStringLiteral("1;@@@"));
    EXPECT_TRUE(c.Enabled);
    // The fields that are missing read as empty. What "@@@" turns into is left open, as long as
    // the text holds no separator.
    for (const QString& t : c.Texts) EXPECT_TRUE(t.isEmpty() || !t.contains(QLatin1Char(';')));
}

TEST(Codes, TableHasTheOfferedCodes) {
    const auto& t = Code_Table();
    // Asserted first because the checks below read the first, the twentieth and the last entry;
    // they also fix the order in which the codes are offered.
    ASSERT_EQ(t.size(), 39u);
    EXPECT_EQ(t.front().Code, QStringLiteral("%UserName%"));
    EXPECT_EQ(t[19].Code, QStringLiteral("%LocalCurrency%"));
    EXPECT_EQ(t.back().Code, QStringLiteral("%UniqueID%"));
    // This code must not be offered for choosing, so each row is compared with it.
    for (const auto& r : t) EXPECT_NE(r.Code, QStringLiteral("%VisitNextAppointmentDays%"));
}
