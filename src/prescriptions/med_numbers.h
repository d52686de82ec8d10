#pragma once

#include <QString>

// How the medication windows read weights, ages and limits.
namespace Module_Med {

// The one test for a weight or an age: digits, then optionally "." and digits ("70",
// "70.5"); no sign, no blanks, no exponent.
bool Is_Med_Number(const QString& text);

// The number written at the start of the text after any blanks: an optional sign, digits
// and an optional "." with digits; reading stops at the first other character, and a text
// that starts with no number is 0 ("70kg" is 70).
double Med_Value(const QString& text);

}  // namespace Module_Med
