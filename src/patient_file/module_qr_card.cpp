/*
 * Builds a patient's contact card as text and writes it to a file. Patient_VCard_Text passes free
 * texts through Quoted_Printable_UTF8 and phone numbers through One_Line, so that no value can end
 * a card line early. Write_VCard_File then stores the finished text and returns an empty string
 * for success or a reason to show.
 */
#include "patient_file/module_qr_card.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/module_fun_helpers.h"
#include "core/module_io.h"

namespace Module_QR {

QString Quoted_Printable_UTF8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    static const char Hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would be negative and index outside Hex. The
        // letter ü is the bytes C3 BC and becomes =C3=BC.
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char('=');
        out += QLatin1Char(Hex[b >> 4]);
        out += QLatin1Char(Hex[b & 0x0F]);
    }
    return out;
}

namespace {

// A value written as it stands (the phone numbers) with each line break a space: a break
// would end the card's line and start a line of the field's own text.
QString One_Line(const QString& text) {
    return Module_Fun::Text_Lines(text).join(QLatin1Char(' '));
}

}  // namespace

QString Patient_VCard_Text(const QString& name, const QString& nick_name, const QString& mobile,
                           const QString& telephone, const QString& email, const QString& address,
                           const QString& work, const QString& note) {
    const auto qp = Quoted_Printable_UTF8;
    const QString coded = QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:");
    // The whole name fills the first field of N. The semicolons after it stay uncoded because they
    // separate fields, while one inside the name becomes =3B.
    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"),
                      QStringLiteral("N") + coded + qp(name) + QStringLiteral(";;;"),
                      QStringLiteral("FN") + coded + qp(name)};
    if (!nick_name.isEmpty()) lines << QStringLiteral("NICKNAME") + coded + qp(nick_name);
    if (!work.isEmpty())
        lines << QStringLiteral("ORG:") << QStringLiteral("TITLE") + coded + qp(work);
    if (!mobile.isEmpty()) lines << QStringLiteral("TEL;CELL:") + One_Line(mobile);
    if (!telephone.isEmpty()) lines << QStringLiteral("TEL;HOME:") + One_Line(telephone);
    if (!email.isEmpty()) lines << QStringLiteral("EMAIL;HOME") + coded + qp(email);
    // Two semicolons skip the first two address fields, so the whole address lands in the third,
    // the street; the four after it stay empty.
    if (!address.isEmpty())
        lines << QStringLiteral("ADR;HOME") + coded + QStringLiteral(";;") + qp(address) +
                     QStringLiteral(";;;;");
    if (!note.isEmpty()) lines << QStringLiteral("NOTE") + coded + qp(note);
    lines << QStringLiteral("END:VCARD");
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace Module_QR

namespace Module_Profile {

QString VCard_Path(const QString& chosen) {
    // Card.VCF stays as it is, while anna.txt becomes anna.txt.vcf.
    if (chosen.right(4).toLower() == QLatin1String(".vcf")) return chosen;
    return chosen + QStringLiteral(".vcf");
}

QString Write_VCard_File(const QString& path, const QString& card) {
    if (card.isEmpty()) return QStringLiteral("Error");
    if (!Module_IO::Write_File(path, card, false)) {
        // The reason the system gives, as near as the file layer can tell it.
        const bool existed = QFileInfo::exists(path);
        // Opening for append leaves existing content alone but creates a missing file, which is
        // why the file's existence is noted beforehand and a file made by the probe is removed
        // again.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) return probe.errorString();
        probe.close();
        if (!existed) QFile::remove(path);
        return QStringLiteral("Error");
    }
    // A reported success is checked on disk as well, so a missing or empty file still gives
    // "Error".
    const QFileInfo written(path);
    if (!written.isFile() || written.size() == 0) return QStringLiteral("Error");
    return {};
}

}  // namespace Module_Profile
