#pragma once

#include <QString>
#include <QStringList>

// The corrections and stored forms of the practice settings pages (security, region,
// advanced, server) and the about box's figures, without their windows.
namespace Module_Settings_Pages {

// ---- Advanced page ----

// The search delay as the box then shows it: blanks removed; empty or no number "100",
// above 2000 "2000", below 10 "10".
QString Look_For_Delay_Text(const QString& typed);
// The notice delay likewise: "3000", above 10000 "10000", below 1500 "1500".
QString Auto_Hide_Delay_Text(const QString& typed);
// A number text as a whole number, halves to the even number; 0 for no number.
int Whole_Number(const QString& text);

// ---- Server page ----

// A time-out box: empty or no number gives the default; rounded, halves to even; above
// 100000 100000, below 0 the default.
int Http_Timeout(const QString& typed, int default_value);
extern const char* const Protocol_Default;
extern const char* const Protocol_Other;
// 1 for the second component (any letter case), else 0.
int Protocol_Index(const QString& stored);

// ---- Region page ----

// The 41 currency codes offered, in English, in their stored order.
QStringList Currency_Codes();

// ---- Shared ----

// True when the text would break the element of a plain value.
bool Has_Angle_Bracket(const QString& text);

// The account's login password in clear: the protected form opened, a plain value as it
// is. unreadable is set when a protected value cannot be opened here (the text is "").
QString Login_PW(bool* unreadable = nullptr);
// Keeps a password the service accepted as login_pw, protected. False when it could not
// be protected; login_pw is then left as it was.
bool Store_Login_PW(const QString& plain);

// Writes Info.KV1. On failure shows why and reads the file back, so memory holds what
// the file holds; false then.
bool Write_Settings();

// ---- About box ----

// A byte count in the largest unit of 1024 that fits: "Bytes", "KB" ... "YB", 2 decimals
// below 10, 1 below 100, the regional 2 above; "0 Bytes" for nothing.
QString Byte_Size_Text(double bytes);
// The resident memory of this process from /proc/self/status, as that text.
QString Process_Memory_Text();

}  // namespace Module_Settings_Pages
