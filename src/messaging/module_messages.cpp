#include "messaging/module_messages.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "web_client/module_call_server.h"

namespace Module_Messages {

namespace {

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

bool Is_Ascii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7e) return false;
    return true;
}

// RFC 2047 form of a header text that is not plain ASCII.
QByteArray Header_Text(const QString& text) {
    if (Is_Ascii(text)) return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray Mailbox(const QString& from) {
    const qsizetype open = from.indexOf(QLatin1Char('<'));
    if (open <= 0 || Is_Ascii(from)) return Header_Text(from);
    return Header_Text(from.left(open).trimmed()) + ' ' + from.mid(open).toUtf8();
}

}  // namespace

QString Chat_Encode(const QString& text) {
    static const QString special = QStringLiteral("<>#%+{}|\\^~[];/?:@=&$");
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            out += QStringLiteral("%0D%0A");
            ++i;
        } else if (special.contains(c)) {
            out += QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString Chat_Recipient(const QString& recipient) {
    QString digits;
    for (const QChar c : recipient)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

QString Chat_Link(const QString& base, const QString& recipient, const QString& text) {
    return base + Chat_Recipient(recipient) + QStringLiteral("/?text=") + Chat_Encode(text);
}

QString Settings_Required(const QString& kind) {
    return Tr("Settings entry required,") + QLatin1String(CRLF) +
           Module_LNG::Translate(QStringLiteral("It appears that one of the settings required "
                                                "to send ") +
                                 kind) +
           QLatin1String(CRLF) + Tr("has not been entered correctly.");
}

QString Bulk_SMS_Address(const QString& setting, const QString& default_address) {
    const QString address = setting.trimmed().isEmpty() ? default_address : setting.trimmed();
    const QString lower = address.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return {};
    return address;
}

QByteArray Bulk_SMS_Body(const QString& user, const QString& password, const QString& message,
                         const QString& number) {
    using Module_Call_Server::Form_Encode;
    return (QStringLiteral("&username=") + Form_Encode(user) + QStringLiteral("&password=") +
            Form_Encode(password) + QStringLiteral("&message=") + Form_Encode(message) +
            QStringLiteral("&msisdn=") + Form_Encode(number))
        .toLatin1();
}

QList<QByteArray> Bulk_SMS_Headers(qsizetype body_length) {
    return {"User-Agent: BulkSMS.Excel.Sample", "Content-Type: application/x-www-form-urlencoded",
            "Accept: */*", "Content-Length: " + QByteArray::number(body_length),
            "Connection: close"};
}

QString Bulk_SMS_Result(const QString& reply) {
    const QStringList fields = reply.split(QLatin1Char('|'));
    if (fields.size() < 2) return Tr("The SMS service gave an answer that could not be read.");
    if (fields[1].trimmed().compare(QLatin1String("in_progress"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    const QString status = fields[1].trimmed();
    return status.isEmpty() ? Tr("The SMS service gave an answer that could not be read.") : status;
}

QString Bulk_SMS_No_Answer() {
    return Tr("The SMS service could not be reached or did not answer.");
}

QStringList Split_Recipients(const QString& to) {
    QStringList out;
    for (const QString& part : to.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString one = part.trimmed();
        if (!one.isEmpty()) out += one;
    }
    return out;
}

QString Check_Headers(const QString& to, const QString& from, const QString& subject) {
    for (const QString* v : {&to, &from, &subject})
        if (v->contains(QLatin1Char('\r')) || v->contains(QLatin1Char('\n')))
            return Tr("A line break is not allowed in the recipient, the sender or the subject.");
    return {};
}

QString Read_Email_Template(const QString& data_root, const QString& code) {
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.startsWith(QLatin1Char('.')))
        return {};
    const QString text =
        Module_IO::Read_File(data_root + QStringLiteral("email_template/") + code, true, true);
    const QString body = Module_IO::Get_Tag_Value(text, QStringLiteral("email_body"), QString());
    return body.isEmpty() ? QString() : Module_Base64::Base64_Decode(body);
}

QString Email_Html(const QString& html, const QString& message, const QString& from) {
    const QString text =
        message.toHtmlEscaped().replace(QLatin1String(CRLF), QLatin1String("<br>"));
    const QString sender = from.toHtmlEscaped();
    QString out = html;
    out.replace(QLatin1String("%msg%"), text);
    out.replace(QLatin1String("%title%"), sender);
    out.replace(QLatin1String("%from%"), sender);
    return out;
}

QString Address_Of(const QString& from) {
    const qsizetype open = from.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = from.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) return from.mid(open + 1, close - open - 1).trimmed();
    return from.trimmed();
}

QByteArray Mime_Message(const QString& from, const QStringList& to, const QString& subject,
                        const QString& html, const QDateTime& now) {
    QByteArray out;
    const int off = now.offsetFromUtc() / 60;
    out += "Date: " +
           QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           QString::asprintf("%c%02d%02d", off < 0 ? '-' : '+', qAbs(off) / 60, qAbs(off) % 60)
               .toLatin1() +
           "\r\n";
    out += "From: " + Mailbox(from) + "\r\n";
    out += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    out += "Subject: " + Header_Text(subject) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
           Address_Of(from).section(QLatin1Char('@'), 1).toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = html.toUtf8().toBase64();
    for (qsizetype i = 0; i < body.size(); i += 76) out += body.mid(i, 76) + "\r\n";
    return out;
}

int Smtp_Port(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

}  // namespace Module_Messages
