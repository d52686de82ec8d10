#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

// Shared text operations on tag-record texts and files.
namespace Module_Fun {

// Text between the first start marker and the next end marker after it; the default when
// the start marker is absent, "" when no end marker follows.
QString Get_Text_Between(const QString& text, const QString& start_marker,
                         const QString& end_marker, const QString& default_value);

// Removes every occurrence of the text from the file (read with both normalising flags).
[[nodiscard]] bool Remove_Text_From_File(const QString& path, const QString& text);

// The text without its old seal and line breaks, followed by a new seal (empty salt). Any
// "<hash>" left before the new seal goes too, so the result always verifies.
QString Seal_Hash(const QString& text);

// True when the text's "hash" element matches the digest of the rest of it (followed by
// the suffix); CRs are ignored. Pass the text as Read_File gives it with both flags.
// Empty_Seal is set when the text carries no or an empty "hash" element.
bool Verify_Seal(const QString& text, const QString& suffix, bool* empty_seal = nullptr);
// The same two on UTF-8 bytes, read where they lie (a container of hundreds of megabytes):
// Seal_Hash's bytes, and Verify_Seal's result.
QByteArray Seal_Hash_Bytes(QByteArray text);
bool Verify_Seal_Bytes(QByteArrayView text, QByteArrayView suffix, bool* empty_seal = nullptr);

// The seal's digest of unsealed UTF-8 bytes given in pieces (a text sealed as it is
// written): one MD5 over them followed by their length number, in lower-case hexadecimal.
class Seal_Digest {
  public:
    Seal_Digest();
    ~Seal_Digest();
    Seal_Digest(const Seal_Digest&) = delete;
    Seal_Digest& operator=(const Seal_Digest&) = delete;
    void Add(QByteArrayView piece);
    QByteArray Hex();

  private:
    QCryptographicHash Md5;
    qint64 Size = 0;
};

// Three decimal digits per character (Latin-1 codes; others become "?").
QString Encode_Char_Codes(const QString& text);
QString Decode_Char_Codes(const QString& codes);

}  // namespace Module_Fun
