#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/money.h"

// Small shared helpers that turn values into the texts windows show, and check or clean
// what users type. Every word shown goes through Module_LNG::Translate.
namespace Module_Fun {

// Breaks lines (CR LF) so that the letters of a line exceed the maximum only by the word
// that opens it; spaces are not counted.
QString Wrap_Text(const QString& text, int maximum);

// The price after a signed adjustment ("-10%", "5%", "-20", "15"), worked out exactly and
// then made a whole number (halves to even). 0 for an empty or non-numeric price; the
// price when the adjustment is empty or no number (Money::After_Discount).
Money Price_After_Discount(const QString& price, const QString& adjustment);

// The amount in the user's money format, the separator and the practice's currency:
// 1234567 gives "1,234,567 $". Rounded only here, to the format's decimals, halves to
// even. Zero shows "0"; a text is read as Money::Read reads it: empty shows "0", a text
// that is no number is shown as it is.
QString Format_Money(const Money& amount);
QString Format_Money(const QString& amount);

// Our paths use "/": the path with "/" appended unless it already ends with one.
QString Add_Backslash(const QString& path);
// A name that stays inside its folder: not empty, no "/" or "\\", not "." or "..".
bool Is_Plain_Name(const QString& name);
// The running program's folder, ending with "/".
QString App_Folder();

// Name of a Windows virtual-key code given as text ("65" gives "A"); "" when unknown.
QString Key_Name(const QString& code);

// The text with each digit of any script (Unicode's decimal digits: Arabic "٥", Persian "۵",
// Devanagari "५", ...) as its digit 0-9, and, with decimal_point, the Arabic decimal separator
// "٫" as "."; every other character as it is ("٬", the Arabic thousands separator, included).
// What staff type into a box that reads a number enters it so.
QString Latin_Digits(const QString& text, bool decimal_point = false);

// The digits 0-9 of the text, in order.
QString Digits_Only(const QString& text);
QString Keep_Digits(const QString& text);
// Not empty and only the digits 0-9 (database ids, PINs).
bool Is_Digits(const QString& text);
// An account identifier the program can number with: only the digits 0-9, or "" for no
// account. It starts every number the program issues, which records and lines split at
// their separators (";", "#", "$", ...) and files are named by.
bool Is_Account_Identifier(const QString& text);

// What kind of drive holds the path (a mount point or any path on it): "removable",
// "local", "network", "cd", "ram", "unknown", "no" (not ready) or "not" (no such path).
QString Drive_Type(const QString& drive);

// Only English letters, digits and "_"; "" counts as valid.
bool Is_Valid_Identifier(const QString& text);

// Whether the character breaks a line: the mandatory breaks of Unicode's line breaking, as
// Qt's line breaking finds them: CR, LF, vertical tab, form feed, NEXT LINE (U+0085), LINE
// SEPARATOR (U+2028) and PARAGRAPH SEPARATOR (U+2029). A label draws a second line for a line
// separator (for a paragraph separator too in rich text) and a taller line for the others;
// text copied from web pages and PDF files brings them.
bool Is_Line_Break(QChar c);
// The lines of the text, cut at each line break (CR LF is one break); one line, "" included,
// for a text without a break.
QStringList Text_Lines(const QString& text);
// The value of a one-line box as the box shows it: the line breaks at either end go and each
// one inside becomes a blank. A cell pasted from a spreadsheet brings its line feed along,
// which nobody sees in the box.
QString As_One_Line(const QString& text);
// What a one-line box takes in place of text put into it, so that it then holds what
// As_One_Line makes of its whole text: at_start and at_end tell whether the text lands at the
// box's start and at its end (a break there goes; elsewhere it is a blank between the box's
// own text and the new).
QString As_One_Line_Entry(const QString& text, bool at_start, bool at_end);

// The number in international digits from the practice's country code and local mobile
// prefix; the result is also written back into number.
QString Intl_Phone_Number(QString& number);
// The international form as a recipient box shows it: "+" and Intl_Phone_Number's digits, so
// that the number stays international however it is edited afterwards ("0501234567" gives
// "+966501234567"). Without a practice country code a national number stays as it is.
QString Shown_Intl_Phone_Number(const QString& number);

// "Today", "now", "after 2 hours and 5 minutes", "Before 3 days", "After 1 month and 3 days",
// ... relative to now, each count in the form its number takes; "" for "" or a text that is
// no date.
QString Relative_Date_Text(const QString& date, bool with_seconds,
                           const QDateTime& now = QDateTime::currentDateTime());

// A value that reads left to right wherever it stands (a phone number, a tooth number, a
// date, an amount with its currency, a path) kept whole and in its order inside a line of a
// right-to-left language: there it stands between the isolates LRI and PDI. Shown_Typed
// does the same for typed text, which keeps the direction of its own first letter (FSI).
// Only for texts shown: stored data and texts that leave the program never hold isolates.
QString Shown_LTR(const QString& value);
QString Shown_Typed(const QString& value);
// An amount as a shown line holds it: Format_Money's text, sign and currency included, in
// one left-to-right isolate (Shown_LTR), so that it reads as in English inside an Arabic
// line. Only for texts shown, as Shown_LTR.
QString Shown_Money(const Money& amount);
QString Shown_Money(const QString& amount);

// 1 "Sun" to 7 "Sat", translated; "" for any other number.
QString Weekday_Short_Name(int weekday);

struct RGB_Components {
    qint16 Red = 0;
    qint16 Green = 0;
    qint16 Blue = 0;
};
// The components of a colour 0xBBGGRR; each held within 0 to 256.
RGB_Components Color_To_RGB(int colour);

// Dial code of a country name in English, any case ("Saudi Arabia" gives "966"); "".
QString Country_Dial_Code(const QString& country);

// "999 Byte", "1.5 KB", "2 MB", "1 GB", to one decimal (halves to even), units translated;
// exact over the whole 64-bit range (a 3 GB file is "3 GB").
QString Format_File_Size(qint64 bytes);

// Field at the 0-based position of the text split at the delimiter; the default when there
// is no such field.
QString Split_Field(const QString& text, const QString& delimiter, int position,
                    const QString& default_value);

// Seconds since midnight of the time as the upload queue holds them: a single-precision
// figure of up to seven significant digits ("45296.52").
QString Queue_Seconds(const QTime& time);

// The `pin` of a database's info file: the id its patient files are queued and logged
// under. "" (no id) when it holds "#", ";", CR or LF, which would split an upload-queue or
// change-log line into forged fields.
QString DB_Info_Pin(const QString& info_text);

// The first four bytes of the file as four characters (NUL for missing bytes).
QString File_Signature(const QString& path);
// The byte at the 1-based position; 0 for a position that is empty, no number, before
// the start or past the end, and for a missing file (which is not created).
quint8 Read_File_Byte(const QString& path, const QString& position);

}  // namespace Module_Fun
