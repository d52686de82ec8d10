#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The texts of a message on its three ways out: the click-to-chat link, the bulk-SMS form
// and its reply, and the e-mail built from the user's HTML template. No sending here.
namespace Module_Messages {

// Line breaks inside a message are CR LF.
inline constexpr char CRLF[] = "\r\n";

// ---- Click-to-chat ----

// Percent-encodes the characters that would change the link's meaning, and CR LF, once
// each; everything else (letters of any script, blanks) stays.
QString Chat_Encode(const QString& text);
// The recipient as the link takes it: its digits only ("" when it holds none).
QString Chat_Recipient(const QString& recipient);
// base + digits + "/?text=" + encoded text.
QString Chat_Link(const QString& base, const QString& recipient, const QString& text);

// ---- Bulk SMS ----

// The text shown when a setting of the channel is missing or unusable; kind "SMS" or "email".
QString Settings_Required(const QString& kind);
// The service address from the user's setting (its default when empty); "" when the
// address is not http or https.
QString Bulk_SMS_Address(const QString& setting, const QString& default_address);
// "&username=..&password=..&message=..&msisdn=..", each value form-encoded.
QByteArray Bulk_SMS_Body(const QString& user, const QString& password, const QString& message,
                         const QString& number);
// The five header lines in the order the service expects.
QList<QByteArray> Bulk_SMS_Headers(qsizetype body_length);
// "0" when the reply's status field (the second "|" field) is IN_PROGRESS in any case;
// otherwise the service's status description, or a plain failure text.
QString Bulk_SMS_Result(const QString& reply);
// Shown when the service gave no answer at all.
QString Bulk_SMS_No_Answer();

// ---- E-mail ----

// The e-mail addresses of a recipient text split at "," or ";", blanks trimmed, empty
// parts dropped.
QStringList Split_Recipients(const QString& to);
// A failure text when a header value is unusable (CR or LF), "" when all are fine.
QString Check_Headers(const QString& to, const QString& from, const QString& subject);
// The HTML of email_template/<code> under the data root; "" when missing or unreadable.
QString Read_Email_Template(const QString& data_root, const QString& code);
// The template with "%msg%" (escaped, CR LF as "<br>"), "%title%" and "%from%" (escaped
// sender) filled in.
QString Email_Html(const QString& html, const QString& message, const QString& from);
// The sender of a mail: the name a mail program shows ("" none) and the address.
struct Sender {
    QString Name, Address;
};
// The sender as the user typed it: "Name <address>" (quotation marks typed around the
// name dropped), a bare address, or a name alone, which is sent from the SMTP user name's
// address. "" when it can be sent, else the failure text.
QString Parse_Sender(const QString& from, const QString& smtp_user, Sender& out);
// A header's value as RFC 5322 and RFC 2047 have it, folded so that no line (the header's
// name included) is longer than 78 characters: plain text stays as typed; text a reader
// could take otherwise (not ASCII, like an encoded word, blanks at its ends or doubled, a
// word too long to fold) goes out as UTF-8 encoded words.
QByteArray Header_Unstructured(const QByteArray& name, const QString& text);
// "From: ..." for the sender: the name as one display name (plain, quoted or encoded).
QByteArray Header_Mailbox(const QByteArray& name, const Sender& sender);
// The whole message as handed to the SMTP server (headers, a blank line, Base64 HTML).
QByteArray Mime_Message(const Sender& from, const QStringList& to, const QString& subject,
                        const QString& html, const QDateTime& now);
// The SMTP port 1-65535; 0 when the text is no such number.
int Smtp_Port(const QString& text);

}  // namespace Module_Messages
