/*
 * Checks criterion codes and turns them into the text of a search program. The Kinds table steers
 * both steps: it gives the keyword and field count that Code_Is_Valid compares, and the function
 * name that TrnsScript writes for a range. Values are pasted into program text, so TrnsScript
 * calls Code_Is_Valid before anything else and afterwards indexes the fields without further
 * tests. CreateScript then nests the tests around a single AddToResults, so a patient is added
 * when all of them hold.
 */
#include "search/module_advsearch.h"

#include <QRegularExpression>
#include <cmath>

#include "core/module_base64.h"
#include "core/module_fun_helpers.h"

namespace Module_AdvSearch {

namespace {

// Fields counts the keyword too: a gender code has one value and so 2 fields. A Function that is
// not null is also what marks a kind as a range, since Is_Range tests nothing else.
struct Kind_Info {
    Kind Of;
    const char* Keyword;
    int Fields;
    // Range kinds: the function the program compares.
    const char* Function;
};

// The rows must stand in the order of the Kind enumerators, because Info uses the enumerator's
// number as the index: Deal_Rest is 5 and has the sixth row. A new kind needs its row at the
// matching place.
const Kind_Info Kinds[] = {
    {Kind::Text, "text", 6, nullptr},
    {Kind::Gender, "gender", 2, nullptr},
    {Kind::Birthday, "birthday", 4, nullptr},
    {Kind::Deal_Finished, "dealfinished", 2, nullptr},
    {Kind::Deal_Total, "dealtotal", 4, "dealtotal"},
    {Kind::Deal_Rest, "dealrest", 4, "dealrest"},
    {Kind::Deal_Paid, "dealpaid", 4, "dealpaid"},
    {Kind::Visit_Count, "visitcount", 4, "visitscount"},
    {Kind::Attch_Count, "attchcount", 4, "attchcount"},
    {Kind::Patient_Weight, "patientweight", 4, "patientweight"},
    {Kind::Patient_Tall, "patienttall", 4, "patienttall"},
    {Kind::Visit_Pay, "visitpay", 5, nullptr},
    {Kind::Visit_Date, "visitdate", 5, nullptr},
    {Kind::App_Date, "appdate", 5, nullptr},
    {Kind::Visit_Time, "visittime", 5, nullptr},
    {Kind::App_Time, "apptime", 5, nullptr},
};

const Kind_Info& Info(Kind kind) {
    return Kinds[int(kind)];
}

// The program's function for each patient field number of the text kind.
const char* const Field_Functions[12] = {
    "PatientFirstName", "PatientSecondName", "PatientName",      "PatientNickName",
    "PatientMobile",    "PatientMobileNote", "PatientTelephone", "PatientTelephoneNote",
    "PatientEmail",     "PatientWork",       "PatientAdress",    "PatientNote"};

const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

bool Is_Range(Kind k) {
    return Info(k).Function != nullptr;
}

bool Is_Flag(const QString& f) {
    return f == One || f == Zero;
}

// "0" to "max" as written by the editor (no sign, no leading zero).
bool Is_Small_Number(const QString& f, int max) {
    // At most two digits get through, so toInt cannot overflow. "07" and "100" fail the pattern;
    // "34" passes it but is refused for a max of 33.
    static const QRegularExpression Digits(QStringLiteral("^(0|[1-9][0-9]?)$"));
    return Digits.match(f).hasMatch() && f.toInt() <= max;
}

bool Is_Base64_Text(const QString& f) {
    // An empty term passes. The characters allowed include no double quote, so the term can stand
    // in a string literal of the program.
    static const QRegularExpression Base64(QStringLiteral("^[A-Za-z0-9+/=]*$"));
    return Base64.match(f).hasMatch();
}

QString Quote(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The term of a code as the program compares it: for the mobile (4) and the telephone (6) in
// Latin digits, as the program reads the phones (Search_Host), so that they compare by their
// digits whatever script typed them; any other as written.
QString Program_Term(const QString& term, int field) {
    if (field != 4 && field != 6) return term;
    // The term is encoded again only when the conversion changed a digit; otherwise the field goes
    // back exactly as it was written.
    const QString written = Module_Base64::Base64_Decode(term);
    const QString latin = Module_Fun::Latin_Digits(written);
    return latin == written ? term : Term_Field(latin);
}

}  // namespace

std::optional<Kind> Kind_Of(const QString& keyword) {
    for (const Kind_Info& k : Kinds)
        if (keyword == QLatin1String(k.Keyword)) return k.Of;
    return std::nullopt;
}

QString Term_Field(const QString& term) {
    // Line breaks have to go because Code_Is_Valid refuses a code that holds one and Split_Codes
    // would cut the saved list at a CR LF.
    QString field = Module_Base64::Base64_Encode(term, false);
    return field.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

QString Keyword(Kind kind) {
    return QLatin1String(Info(kind).Keyword);
}

int Field_Count(Kind kind) {
    return Info(kind).Fields;
}

bool Is_Bound(const QString& text) {
    // A point needs digits on both sides: "-3.5" and " 12 " pass, while ".5", "5.", "1e3" and ""
    // do not.
    static const QRegularExpression Number(QStringLiteral("^ *[+-]?[0-9]+(\\.[0-9]+)? *$"));
    if (!Number.match(text).hasMatch()) return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

bool Code_Is_Valid(const QString& code) {
    // A quote would end the string literal a value is put in, and a line break would end the
    // program line. The whole code is tested here because the dates and times get no check of
    // their own further down.
    if (code.contains(QLatin1Char('"')) || code.contains(QLatin1Char('\r')) ||
        code.contains(QLatin1Char('\n')))
        return false;
    // The split gives at least one piece even for an empty code, so f[0] exists; an empty keyword
    // then matches no kind.
    const QStringList f = code.split(QLatin1Char('#'));
    const std::optional<Kind> kind = Kind_Of(f[0]);
    // The exact count must be settled before the switch: it keeps every f[n] below within the
    // list.
    if (!kind || f.size() != Field_Count(*kind)) return false;
    switch (*kind) {
        case Kind::Text:
            return Is_Base64_Text(f[1]) && Is_Flag(f[2]) && Is_Flag(f[3]) && Is_Flag(f[4]) &&
                   Is_Small_Number(f[5], 11);
        case Kind::Gender:
            return f[1] == QLatin1String("male") || f[1] == QLatin1String("female");
        case Kind::Deal_Finished:
            return Is_Flag(f[1]);
        case Kind::Birthday:
            return Is_Flag(f[3]);
        default:
            break;
    }
    if (Is_Range(*kind)) return Is_Bound(f[1]) && Is_Bound(f[2]) && Is_Flag(f[3]);
    // The visit kinds; dates and times only stand inside string literals.
    if (*kind == Kind::Visit_Pay && !(Is_Bound(f[1]) && Is_Bound(f[2]))) return false;
    // Field 4 says which visit is meant: 0 any, 1 first, 2 last, and from 3 on a numbered one, so
    // 33 stands for visit 31.
    return Is_Flag(f[3]) && Is_Small_Number(f[4], 33);
}

QString TrnsScript(const QString& code) {
    if (!Code_Is_Valid(code)) return {};
    const QStringList f = code.split(QLatin1Char('#'));
    const Kind kind = *Kind_Of(f[0]);
    switch (kind) {
        case Kind::Text: {
            const int field = f[5].toInt();
            QString F = QLatin1String(Field_Functions[field]) + QStringLiteral("(pi)");
            QString V = QStringLiteral("Base64_Decode_String_Local(") +
                        Quote(Program_Term(f[1], field)) + QLatin1Char(')');
            // Both sides are lowered together. With only one lowered, a term holding a capital
            // could not match its own text.
            if (f[3] == Zero) {
                F = QStringLiteral("LCase(") + F + QLatin1Char(')');
                V = QStringLiteral("LCase(") + V + QLatin1Char(')');
            }
            const bool included = f[2] == One;
            if (f[4] == One)
                return QStringLiteral("if ") + F + (included ? " = " : " <> ") + V +
                       QStringLiteral(" then");
            // Lookfor answers the text "1" or "0", so a term that must be included is tested as
            // not "0" and an excluded one as equal to "0".
            return QStringLiteral("if Lookfor( ") + F + QStringLiteral(", ") + V +
                   QStringLiteral(" ) ") + (included ? "<>" : "=") + QStringLiteral(" \"0\" then");
        }
        case Kind::Gender:
            return QStringLiteral("if patientGender(pi) = ") +
                   Quote(f[1] == QLatin1String("female") ? "female" : "male") +
                   QStringLiteral(" then");
        case Kind::Birthday:
            return QStringLiteral("if datebetween(  patientbirthday(pi)  , ") + Quote(f[1]) +
                   QLatin1Char(',') + Quote(f[2]) + QStringLiteral(" ) = ") + Quote(f[3]) +
                   QStringLiteral(" then");
        case Kind::Deal_Finished:
            return QStringLiteral("if DealFinished(pi) ") + (f[1] == One ? "=" : "<>") +
                   QStringLiteral(" \"1\" then");
        default:
            break;
    }
    // The bounds go in bare, as numbers, which is why they must have passed Is_Bound.
    // "dealtotal#100#500#1" becomes: if numbetween( dealtotal(pi) ,  100 , 500) = 1 then.
    if (Is_Range(kind))
        return QStringLiteral("if numbetween( ") + QLatin1String(Info(kind).Function) +
               QStringLiteral("(pi) ,  ") + f[1] + QStringLiteral(" , ") + f[2] +
               QStringLiteral(") = ") + (f[3] == One ? One : Zero) + QStringLiteral(" then");
    // For the visit kinds the keyword is itself the function name, and the choice in field 4 moves
    // ahead of the two bounds. "visitpay#10#50#0#2" calls visitpay(pi,2,"10","50") and tests the
    // answer for <> 1.
    return QStringLiteral("if ") + f[0] + QStringLiteral("(pi,") + f[4] + QLatin1Char(',') +
           Quote(f[1]) + QLatin1Char(',') + Quote(f[2]) + QStringLiteral(") ") +
           (f[3] == One ? " = 1 " : " <>  1 ") + QStringLiteral(" then");
}

QString CreateScript(const QStringList& codes) {
    QStringList lines = {QStringLiteral("dim pc"), QStringLiteral("pc = PatientsCount"),
                         QStringLiteral("Label_PRG.visible = true"),
                         QStringLiteral("for pi = 1 to pc"), QString()};
    // Every code is counted for one "end if" below, so the codes must be valid: an invalid one
    // gives a blank line and opens no "if". With an empty list no test stands before AddToResults
    // and each patient is added.
    for (const QString& code : codes) lines << TrnsScript(code);
    lines << QStringLiteral("AddToResults( Pi)");
    for (qsizetype i = 0; i < codes.size(); ++i) lines << QStringLiteral("end if");
    lines << QStringLiteral("Label_PRG.Width = Label_PRG_Back.Width * (pi /pc)")
          << QStringLiteral("next") << QStringLiteral("Label_PRG.visible = false");
    return lines.join(QStringLiteral("\r\n"));
}

QString Join_Codes(const QStringList& codes) {
    return codes.join(QStringLiteral("\r\n"));
}

QStringList Split_Codes(const QString& saved) {
    // Skipping empty parts makes an empty saved text come back as an empty list, not as a list
    // with one empty code.
    return saved.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace Module_AdvSearch
