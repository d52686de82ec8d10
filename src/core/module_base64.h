#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QImage;

// The stored-text form of free text (Base64 of UTF-8 + one space, 72-character lines
// joined by LF) and its URL-safe variant for query parameters.
namespace Module_Base64 {

QString Base64_Encode(const QString& text, bool url_safe);
// The text without its outer spaces, so a code made without the appended blank reads as
// the same text; "" for "" and for anything that is not valid Base64.
QString Base64_Decode(const QString& stored);
// Base64_Decode of a stored text given as its bytes (a byte above 127 makes it invalid, as
// it does in a text); decoded in place when every byte is of the Base64 alphabet, as nearly
// every stored value is. The one decoder of stored text, for readers that work on bytes.
QString Base64_Decode_Bytes(QByteArrayView stored);
// The bytes of Base64_Decode's text for a stored text given as its UTF-8 bytes.
QByteArray Base64_Decode_To_Bytes(QByteArrayView stored);

QByteArray String_To_UTF8(const QString& text);
// Base64 in 72-character lines joined by LF.
QString Bytes_To_Base64(const QByteArray& bytes);
// Decoded bytes as a text of one character per byte; "" when not valid Base64.
QString Base64_To_ANSI(const QString& base64);
// Bytes of a one-character-per-byte text, all but the last decoded as UTF-8.
QString UTF8_Decode(const QString& one_char_per_byte);
QString UTF8_To_String(const QByteArray& bytes, int count);
// Decoded bytes; empty when not valid Base64.
QByteArray Base64_To_Bytes(const QString& base64);
// A picture made from the bytes of an image file; a null image when they are none.
QImage Bytes_To_Picture(const QByteArray& bytes);

}  // namespace Module_Base64
