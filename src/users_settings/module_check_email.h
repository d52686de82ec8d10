#pragma once

#include <QString>

namespace Module_Check_Email {

// True for an acceptable e-mail address ("Name <address>" is tested as the address):
// one "@", a local part and a domain of plain letters, digits and "_", "." and "-" (an
// apostrophe only in the local part), no "..", no part beginning or ending with ".", and
// a top-level domain of two or more letters. Checked offline, on the lower-cased text.
bool Is_Email_Valid(const QString& text);

}  // namespace Module_Check_Email
