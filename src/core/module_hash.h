#pragma once

#include <QByteArray>
#include <QString>

// Digests: MD5 over the file bytes of a text, the salted text digest behind every seal
// and password digest.
namespace Module_Hash {

constexpr int CALG_MD5 = 0x8003;
constexpr int CALG_SHA1 = 0x8004;
constexpr int CALG_SHA_256 = 0x800C;

// Lower-case hex digest; "" for an algorithm we do not offer.
QString Hash_Bytes(const QByteArray& bytes, int algorithm);
QString Hash_String(const QString& text, int algorithm);
QString MD5_String(const QString& text);

// MD5 of: text, Length_Number(text), salt, and Length_Number(salt) when the salt is set.
QString Hash_Text(const QString& text, const QString& salt);

// The e-mail authentication code of a profile: the last six characters of Hash_Text of
// the address followed by the PIN, with no salt.
QString Email_Auth_Code(const QString& email, const QString& pin);

// The number mixed into a digest for a text: 7 × (its UTF-8 byte count) + 13.
// Every seal and stored password digest depends on this rule; never change it.
qint64 Length_Number(const QString& text);
// The same for a text of that many UTF-8 bytes (a text sealed as it is written in pieces).
qint64 Length_Number_Of_Size(qint64 byte_count);

}  // namespace Module_Hash
