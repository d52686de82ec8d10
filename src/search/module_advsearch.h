#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Criterion codes of the advanced search: one criterion as "#"-separated fields, field 0
// its kind. The search program generated from a list of codes, and the sentence that
// describes a code to the user.
namespace Module_AdvSearch {

enum class Kind {
    Text,
    Gender,
    Birthday,
    Deal_Finished,
    Deal_Total,
    Deal_Rest,
    Deal_Paid,
    Visit_Count,
    Attch_Count,
    Patient_Weight,
    Patient_Tall,
    Visit_Pay,
    Visit_Date,
    App_Date,
    Visit_Time,
    App_Time,
};

// The search term of a text code as its field holds it: Base64 on one line.
QString Term_Field(const QString& term);

// The kind of a keyword (exact, lower case); nullopt for any other text.
std::optional<Kind> Kind_Of(const QString& keyword);
QString Keyword(Kind kind);
// How many fields a code of the kind has, keyword included.
int Field_Count(Kind kind);

// A bound of a range as the editor takes it: blanks around, an optional sign, digits, and
// optionally a point followed by digits; a number too large to be read is refused too.
bool Is_Bound(const QString& text);

// Whether the code keeps its grammar in full: a known kind with all its fields and no
// more, flags "1" or "0", the field number 0 to 11, the visit choice 0 to 33, bounds as
// Is_Bound, a search term of Base64 characters only, and no double quote, CR or LF in a
// date or time. Only such a code is turned into program text.
bool Code_Is_Valid(const QString& code);

// The program line that tests one code; "" for a code that is not valid. A term for the
// mobile or the telephone stands in it in Latin digits, as the program reads those fields.
QString TrnsScript(const QString& code);
// The whole search program for the codes, in list order: the loop over the patients,
// one nested test per code, the progress bar after each patient.
QString CreateScript(const QStringList& codes);

// The sentence that describes the code, its phrases translated, its values as written;
// "" for an empty code or an unknown kind. A code short of fields is described as far as
// its fields go.
QString TrnsDoctor(const QString& code);

// The saved list: the codes joined by CR LF, and back (empty pieces dropped).
QString Join_Codes(const QStringList& codes);
QStringList Split_Codes(const QString& saved);

}  // namespace Module_AdvSearch
