#pragma once

#include <QString>

// The patient's contact card (vCard 2.1, free texts quoted-printable UTF-8).
namespace Module_QR {

// Every character as its UTF-8 bytes, each "=" and two upper-case hex digits; no soft
// line breaks.
QString Quoted_Printable_UTF8(const QString& text);
// The card's lines joined by CR LF, none after the last; a property only for a text that
// is not empty (the name lines always). No value breaks a line: the phone numbers, written
// as they stand, have each line break made a space.
QString Patient_VCard_Text(const QString& name, const QString& nick_name, const QString& mobile,
                           const QString& telephone, const QString& email, const QString& address,
                           const QString& work, const QString& note);

}  // namespace Module_QR

namespace Module_Profile {

// The path a card is saved under: ".vcf" appended unless it ends so in any case.
QString VCard_Path(const QString& chosen);
// Writes the card followed by one line break: "" when done, else "Error" (the text was
// empty, or the file is missing or empty afterwards) or the system's reason.
QString Write_VCard_File(const QString& path, const QString& card);

}  // namespace Module_Profile
