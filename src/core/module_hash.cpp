#include "core/module_hash.h"

#include <QCryptographicHash>

#include "core/module_io.h"

namespace Module_Hash {

QString Hash_Bytes(const QByteArray& bytes, int algorithm) {
    QCryptographicHash::Algorithm alg;
    switch (algorithm) {
        case CALG_MD5:
            alg = QCryptographicHash::Md5;
            break;
        case CALG_SHA1:
            alg = QCryptographicHash::Sha1;
            break;
        case CALG_SHA_256:
            alg = QCryptographicHash::Sha256;
            break;
        default:
            return {};
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, alg).toHex());
}

QString Hash_String(const QString& text, int algorithm) {
    return Hash_Bytes(Module_IO::To_File_Bytes(text), algorithm);
}

QString MD5_String(const QString& text) {
    return Hash_String(text, CALG_MD5);
}

qint64 Length_Number_Of_Size(qint64 byte_count) {
    return 7 * byte_count + 13;
}

qint64 Length_Number(const QString& text) {
    return Length_Number_Of_Size(qint64(Module_IO::To_File_Bytes(text).size()));
}

QString Hash_Text(const QString& text, const QString& salt) {
    QString input = text + QString::number(Length_Number(text)) + salt;
    if (!salt.isEmpty()) input += QString::number(Length_Number(salt));
    return MD5_String(input);
}

QString Email_Auth_Code(const QString& email, const QString& pin) {
    return Hash_Text(email + pin, QString()).right(6);
}

}  // namespace Module_Hash
