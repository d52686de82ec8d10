/*
 * Builds and checks the texts of outgoing messages: chat links, the bulk-SMS form with its reply,
 * and complete MIME mails. Apart from Read_Email_Template, which reads a file, the functions work
 * on their arguments. For a mail, Parse_Sender splits the sender, Email_Html fills the template,
 * and Mime_Message puts headers and body together. Header values are first cut into words, plain
 * or encoded, and Fold then lays these out on lines; Words_Fit decides beforehand whether the
 * plain words can be used.
 */
#include "messaging/module_messages.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "web_client/module_call_server.h"

namespace Module_Messages {

namespace {

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

// What a header line may hold: RFC 5322 asks for 78 characters at most.
constexpr qsizetype Line_Limit = 78;
// UTF-8 bytes per encoded word: "=?UTF-8?B?" + 56 Base64 characters + "?=" is 68, so even
// the first word after "Subject: " stays within the line.
constexpr qsizetype Word_Bytes = 42;

// The range runs from the blank to "~", so tabs and line breaks fail. An empty text passes.
bool Is_Printable_Ascii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// A character that may stand in an atom (RFC 5322 atext).
bool Is_Atext(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    static const QByteArray others("!#$%&'*+-/=?^_`{|}~");
    // The test for ASCII comes first because char(u) keeps only the low byte: U+0121 would
    // otherwise be taken for "!" (0x21).
    return u < 0x80 && others.contains(char(u));
}

// Text a reader takes back word for word from plain words: printable ASCII, nothing that
// looks like an encoded word, single blanks between words and none at the ends.
bool Plain_Words(const QString& text) {
    return Is_Printable_Ascii(text) && !text.contains(QLatin1String("=?")) &&
           !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' ')) &&
           !text.contains(QLatin1String("  "));
}

// The text as UTF-8 encoded words (RFC 2047 "B"), each cut between whole characters.
QList<QByteArray> Encoded_Words(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    // An empty chunk adds no word, so an empty text gives an empty list.
    const auto flush = [&] {
        if (!chunk.isEmpty()) words += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one step of two units; converted one by one, its halves
        // would not give the character's UTF-8 bytes.
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // The word is closed before it would pass the limit. Of 22 Cyrillic letters at 2 bytes
        // each, 21 fill the first word with 42 bytes and the last one opens a second.
        if (chunk.size() + bytes.size() > Word_Bytes) flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return words;
}

// "Name: " and the words, a line folded before a word that would pass the limit. Folding
// replaces the blank between two words, so unfolding gives the words back as they were.
QByteArray Fold(const QByteArray& name, const QList<QByteArray>& words) {
    // The first word always stays beside the header's name. A continuation line starts empty and
    // gets its leading blank from the same step that separates words, and that blank marks it as a
    // continuation.
    QByteArray out;
    QByteArray line = name + ':';
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The 1 is the blank before the word. "Subject:" and a full encoded word make 8 + 1 + 68 =
        // 77, which fits; a second such word would reach 146 and goes to the next line.
        if (i > 0 && line.size() + 1 + words[i].size() > Line_Limit) {
            out += line + "\r\n";
            line.clear();
        }
        line += ' ' + words[i];
    }
    return out + line + "\r\n";
}

// True when every word fits on a line of its own after the header's name.
bool Words_Fit(const QByteArray& name, const QList<QByteArray>& words) {
    // The first word shares its line with the name, the colon and a blank, the others only with a
    // blank. After "Subject" the first may have 69 characters, a later one 77.
    for (qsizetype i = 0; i < words.size(); ++i)
        if ((i == 0 ? name.size() + 1 : 0) + 1 + words[i].size() > Line_Limit) return false;
    return true;
}

// Expects printable ASCII, for which toLatin1 loses nothing. An empty text gives one empty word,
// so the header still gets its line.
QList<QByteArray> Ascii_Words(const QString& text) {
    QList<QByteArray> words;
    for (const QString& w : text.split(QLatin1Char(' '))) words += w.toLatin1();
    return words;
}

// An address a server and a reader take as it is: printable ASCII, one "@" with text on
// both sides, none of the characters that end or quote an address.
bool Is_Plain_Address(const QString& address) {
    if (!Is_Printable_Ascii(address) || address.count(QLatin1Char('@')) != 1) return false;
    for (const QChar c : address)
        if (QStringLiteral(" <>()[],;:\"\\").contains(c)) return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The "@" may be neither the first nor the last character.
    return at > 0 && at < address.size() - 1;
}

// A name typed inside quotation marks, without them ("\" and "\\" inside read as the
// character).
QString Unquote(const QString& name) {
    // The length is tested because a single quotation mark both starts and ends the text.
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString out;
    const QString inner = name.mid(1, name.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Skips the backslash and takes the character after it; a backslash at the very end has
        // none and stays.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()) ++i;
        out += inner[i];
    }
    return out;
}

}  // namespace

// Goes through the text once, so the "%" of an inserted code is not encoded again. A CR or LF
// standing alone is copied as it is.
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
            // The marker is "%1" with a literal "%" before it: "&" becomes "%26", and "/" first
            // "%2f", then "%2F".
            out += QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// Compares with "0" to "9" directly, so digits of other scripts are dropped as well. "+1 (555)
// 010" gives "1555010".
QString Chat_Recipient(const QString& recipient) {
    QString digits;
    for (const QChar c : recipient)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

// Only the message is encoded; the base goes in unchanged and must bring its own closing "/".
QString Chat_Link(const QString& base, const QString& recipient, const QString& text) {
    return base + Chat_Recipient(recipient) + QStringLiteral("/?text=") + Chat_Encode(text);
}

// The kind is translated on its own, so the sentence around it serves both channels.
QString Settings_Required(const QString& kind) {
    return Tr("Settings entry required,") + QLatin1String(CRLF) +
           Tr("It appears that one of the settings required to send") + QLatin1Char(' ') +
           Module_LNG::Translate(kind) + QLatin1String(CRLF) +
           Tr("has not been entered correctly.");
}

QString Bulk_SMS_Address(const QString& setting, const QString& default_address) {
    // A setting of blanks only counts as empty and gives way to the default.
    const QString address = setting.trimmed().isEmpty() ? default_address : setting.trimmed();
    // The lower-case copy serves only the test of the scheme; the address keeps its spelling,
    // since a path may depend on it.
    const QString lower = address.toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return {};
    return address;
}

// Names and separators are written as they are, and only the values pass through Form_Encode, so
// the finished text must not be encoded again.
QByteArray Bulk_SMS_Body(const QString& user, const QString& password, const QString& message,
                         const QString& number) {
    using Module_Call_Server::Form_Encode;
    return (QStringLiteral("&username=") + Form_Encode(user) + QStringLiteral("&password=") +
            Form_Encode(password) + QStringLiteral("&message=") + Form_Encode(message) +
            QStringLiteral("&msisdn=") + Form_Encode(number))
        .toLatin1();
}

// body_length is the number of bytes of the encoded form, not the characters of the message; the
// server reads that many.
QList<QByteArray> Bulk_SMS_Headers(qsizetype body_length) {
    return {"User-Agent: BulkSMS.Excel.Sample", "Content-Type: application/x-www-form-urlencoded",
            "Accept: */*", "Content-Length: " + QByteArray::number(body_length),
            "Connection: close"};
}

// "0|IN_PROGRESS|17" gives "0", while "23|no credit|" gives "no credit". A reply without "|" has
// one field and counts as unreadable, as does an empty second field.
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

// A line break inside a value would end its header, and the rest would be read as a header of its
// own.
QString Check_Headers(const QString& to, const QString& from, const QString& subject) {
    for (const QString* v : {&to, &from, &subject})
        if (v->contains(QLatin1Char('\r')) || v->contains(QLatin1Char('\n')))
            return Tr("A line break is not allowed in the recipient, the sender or the subject.");
    return {};
}

// data_root must end with a separator, since the folder name is joined straight to it.
QString Read_Email_Template(const QString& data_root, const QString& code) {
    // The code becomes a file name, so separators and a leading dot are refused: they could lead
    // out of the template folder.
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.startsWith(QLatin1Char('.')) || code.contains(QLatin1Char('\r')) ||
        code.contains(QLatin1Char('\n')))
        return {};
    const QString text =
        Module_IO::Read_File(data_root + QStringLiteral("email_template/") + code, true, true);
    // The file holds the HTML as Base64 inside its email_body tag; without that tag the result is
    // empty.
    const QString body = Module_IO::Get_Tag_Value(text, QStringLiteral("email_body"), QString());
    return body.isEmpty() ? QString() : Module_Base64::Base64_Decode(body);
}

QString Email_Html(const QString& html, const QString& message, const QString& from) {
    // Escaping comes before the line breaks are replaced; the other way round, the inserted "<br>"
    // would be escaped and shown as text.
    const QString text =
        message.toHtmlEscaped().replace(QLatin1String(CRLF), QLatin1String("<br>"));
    const QString sender = from.toHtmlEscaped();
    QString out = html;
    out.replace(QLatin1String("%msg%"), text);
    out.replace(QLatin1String("%title%"), sender);
    out.replace(QLatin1String("%from%"), sender);
    return out;
}

// Resets out first, so nothing of an earlier sender remains. After a failure text, out may hold a
// partial result and must not be used.
QString Parse_Sender(const QString& from, const QString& smtp_user, Sender& out) {
    out = {};
    QString text = from.trimmed();
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return Tr("A line break is not allowed in the recipient, the sender or the subject.");
    // Without a sender setting, the SMTP user name is read by the same rules and must then be an
    // address itself.
    if (text.isEmpty()) text = smtp_user.trimmed();
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
    if (text.endsWith(QLatin1Char('>')) && open >= 0) {
        out.Address = text.mid(open + 1, text.size() - open - 2).trimmed();
        out.Name = Unquote(text.left(open).trimmed());
    } else if (Is_Plain_Address(text)) {
        out.Address = text;
    } else {
        out.Name = Unquote(text);
        out.Address = smtp_user.trimmed();
    }
    // All three branches end in this one test, the SMTP user name included.
    if (Is_Plain_Address(out.Address)) return {};
    return Tr("The sender has no usable e-mail address:") + QLatin1Char(' ') + out.Address;
}

// Plain words are tried first. When one of them is too long for a line, the whole value is
// encoded, because encoded words can be cut anywhere between characters.
QByteArray Header_Unstructured(const QByteArray& name, const QString& text) {
    if (Plain_Words(text)) {
        const QList<QByteArray> words = Ascii_Words(text);
        if (Words_Fit(name, words)) return Fold(name, words);
    }
    return Fold(name, Encoded_Words(text));
}

QByteArray Header_Mailbox(const QByteArray& name, const Sender& sender) {
    const QByteArray angle = '<' + sender.Address.toLatin1() + '>';
    // Without a name the address stands alone, with no angle brackets.
    if (sender.Name.isEmpty()) return Fold(name, {sender.Address.toLatin1()});
    QList<QByteArray> words;
    const QString& n = sender.Name;
    if (Plain_Words(n)) {
        // The dot is not an atom character here, so "Dr. Lee" takes the quoted form.
        const bool atoms = std::all_of(
            n.begin(), n.end(), [](QChar c) { return c == QLatin1Char(' ') || Is_Atext(c); });
        if (atoms) {
            words = Ascii_Words(n);
        } else {
            // A comma, colon, bracket or quotation mark: one quoted display name, folded
            // only at its own blanks, which unfolding keeps.
            QString quoted = n;
            // Backslashes are doubled first; done second, this would also double those just placed
            // before the quotation marks.
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                .replace(QLatin1Char('"'), QLatin1String("\\\""));
            words = Ascii_Words(QLatin1Char('"') + quoted + QLatin1Char('"'));
        }
        if (!Words_Fit(name, words)) words.clear();
    }
    // Reached with an empty list when the name is not plain or one of its words is too long.
    if (words.isEmpty()) words = Encoded_Words(n);
    // The address is a word of its own, so Fold may move it to the next line but cannot split it.
    words += angle;
    return Fold(name, words);
}

// The order matters: the headers come first, the last of them ends with the blank line, and the
// body follows. to must hold the addresses already split and checked.
QByteArray Mime_Message(const Sender& from, const QStringList& to, const QString& subject,
                        const QString& html, const QDateTime& now) {
    QByteArray out;
    // The offset in minutes, with the sign written apart from the digits: -210 gives "-0330". The
    // C locale keeps the day and month names English whatever language the user has.
    const int off = now.offsetFromUtc() / 60;
    out += "Date: " +
           QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           QString::asprintf("%c%02d%02d", off < 0 ? '-' : '+', qAbs(off) / 60, qAbs(off) % 60)
               .toLatin1() +
           "\r\n";
    out += Header_Mailbox("From", from);
    QList<QByteArray> recipients;
    // The comma belongs to the word before it, so a fold between two recipients leaves it at the
    // end of the line.
    for (qsizetype i = 0; i < to.size(); ++i)
        recipients += to[i].toUtf8() + (i + 1 < to.size() ? "," : "");
    out += Fold("To", recipients);
    out += Header_Unstructured("Subject", subject);
    // A new UUID makes the id unique; the part after "@" is the domain of the sender's address.
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
           from.Address.section(QLatin1Char('@'), 1).toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = html.toUtf8().toBase64();
    // Base64 goes out in lines of 76 characters, each standing for 57 bytes; the last may be
    // shorter. An empty HTML text gives no body line.
    for (qsizetype i = 0; i < body.size(); i += 76) out += body.mid(i, 76) + "\r\n";
    return out;
}

// 0 can mean failure because it is outside the range. " 587 " gives 587; "abc" and "70000" give 0.
int Smtp_Port(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

}  // namespace Module_Messages
