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
// The address inside "Name <address>", else the whole text trimmed.
QString Address_Of(const QString& from);
// The whole message as handed to the SMTP server (headers, a blank line, Base64 HTML).
QByteArray Mime_Message(const QString& from, const QStringList& to, const QString& subject,
                        const QString& html, const QDateTime& now);
// The SMTP port 1-65535; 0 when the text is no such number.
int Smtp_Port(const QString& text);

}  // namespace Module_Messages
