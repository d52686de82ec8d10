// The sentence of a criterion code, for the list of the advanced search window.
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "search/module_advsearch.h"

using Module_LNG::Translate;

namespace Module_AdvSearch {

namespace {

// Indexed by field 5 of a text code, in the same order as Field_Functions in module_advsearch.cpp:
// 4 is the mobile in both. Changing one table alone would make the sentence name another field
// than the one searched.
const char* const Field_Labels[12] = {"Patient first name",
                                      "Patient second name",
                                      "Patient full name",
                                      "Patient nickname",
                                      "Patient Mobile number",
                                      "Patient mobile note",
                                      "Patient telephone number",
                                      "Patient telephone note",
                                      "Patient email",
                                      "Patient work",
                                      "Patient adress",
                                      "Patient note"};

// The phrase is read as Latin-1, so a literal with characters outside that set would reach
// Translate garbled.
QString T(const char* english) {
    return Translate(QString::fromLatin1(english));
}

QString Text_Sentence(const QStringList& f) {
    // value(n) gives an empty string past the end of the list, so a short code loses only the
    // parts its missing fields would add: with just the keyword and a term, the sentence is the
    // decoded term alone.
    QString s;
    bool ok = false;
    const int field = f.value(5).toInt(&ok);
    // Writing the number back and comparing it refuses spellings such as "07" or "+7", which toInt
    // accepts. The label is then left out and the rest of the sentence still follows.
    if (ok && field >= 0 && field < 12 && f.value(5) == QString::number(field))
        s = T(Field_Labels[field]);
    if (f.value(2) == QLatin1String("1"))
        s += QLatin1Char(' ') + T("Including:") + QLatin1Char(' ');
    else if (f.value(2) == QLatin1String("0"))
        s += QLatin1Char(' ') + T("Not including:") + QLatin1Char(' ');
    s += Module_Base64::Base64_Decode(f.value(1));
    QStringList options;
    if (f.value(3) == QLatin1String("1")) options << T("match case");
    if (f.value(4) == QLatin1String("1")) options << T("Full text matching");
    if (!options.isEmpty())
        s += QStringLiteral(" (") + options.join(QStringLiteral(", ")) + QLatin1Char(')');
    return s;
}

struct Range_Phrases {
    Kind Of;
    const char* Inside;
    const char* Outside;
};
// Each phrase ends in the opening parenthesis that Range_Tail closes: "Patient weight within range
// (" and "50 - 80)". Rows are found by their Of value, so unlike in Kinds their order does not
// matter.
const Range_Phrases Ranges[] = {
    {Kind::Deal_Total, "Total agreement value within range (",
     "Total agreement value out of range ("},
    {Kind::Deal_Paid, "The amount paid from the agreement within range (",
     "The amount paid from the agreement out of range ("},
    {Kind::Deal_Rest, "The remaining amount of the agreement within range (",
     "The remaining amount of the agreement out of range ("},
    {Kind::Visit_Count, "The total number of visits within range (",
     "The total number of visits out of range ("},
    {Kind::Attch_Count, "The total number of attachments within range (",
     "The total number of attachments out of range ("},
    {Kind::Patient_Weight, "Patient weight within range (", "Patient weight out of range ("},
    {Kind::Patient_Tall, "Patient tall within range (", "Patient tall out of range ("},
};

// The heads of the visit kinds for the choices 0, 1 and 2, and the word after the number
// of a numbered visit (none for a payment). A head ending in a blank keeps it: two blanks
// then stand before the range phrase.
struct Visit_Phrases {
    Kind Of;
    const char* Heads[3];
    bool Head_Blank;
    const char* Numbered;  // "Visit number" N and this word; nullptr: "Paid per visit number" N
};
const Visit_Phrases Visits[] = {
    {Kind::Visit_Date, {"Any visit date", "First visit date", "Last visit date"}, false, "date"},
    {Kind::Visit_Time, {"Any visit time", "First visit time", "Last visit time"}, true, "time"},
    {Kind::Visit_Pay,
     {"Paid for any visit", "Paid for first visit", "Paid for last visit"},
     true,
     nullptr},
    {Kind::App_Date,
     {"Any appointment date", "First appointment date", "Last appointment date"},
     false,
     "appointment date"},
    {Kind::App_Time,
     {"Any appointment time", "First appointment time", "Last appointment time"},
     false,
     "appointment time"},
};

QString Visit_Head(const Visit_Phrases& v, const QString& choice) {
    // The choice is compared as text, so "01" is not taken for 1. It goes on to the numbered part,
    // where its value below 3 gives an empty head.
    if (choice == QLatin1String("0") || choice == QLatin1String("1") ||
        choice == QLatin1String("2")) {
        const QString head = T(v.Heads[choice.toInt()]);
        return v.Head_Blank ? head + QLatin1Char(' ') : head;
    }
    bool ok = false;
    const int n = choice.toInt(&ok);
    if (!ok || n < 3) return {};
    // Numbered visits begin at choice 3, so choice 5 is visit 3. Visit_Test in search_host.cpp
    // counts the same way, with index 2 for that choice; the two must stay in step.
    const QString number = QString::number(n - 2);
    if (!v.Numbered) return T("Paid per visit number") + QLatin1Char(' ') + number;
    return T("Visit number") + QLatin1Char(' ') + number + QLatin1Char(' ') + T(v.Numbered);
}

QString Range_Tail(const QStringList& f) {
    return f.value(1) + QStringLiteral(" - ") + f.value(2) + QLatin1Char(')');
}

}  // namespace

QString TrnsDoctor(const QString& code) {
    if (code.isEmpty()) return {};
    const QStringList f = code.split(QLatin1Char('#'));
    // Only the keyword is checked here, not the whole grammar, so a code that Code_Is_Valid
    // refuses can still be described. That is why the fields are read with value() and not by
    // index.
    const std::optional<Kind> kind = Kind_Of(f[0]);
    if (!kind) return {};
    // Field 3 is the inside flag for birthdays, ranges and visits. Anything but "1", a missing
    // field included, reads as outside. In a text code the same field is the match case option, so
    // Text_Sentence reads it for itself.
    const bool one = f.value(3) == QLatin1String("1");
    switch (*kind) {
        case Kind::Text:
            return Text_Sentence(f);
        case Kind::Gender:
            return T("Gender:") + QLatin1Char(' ') +
                   (f.value(1) == QLatin1String("female") ? T("female") : T("male"));
        case Kind::Birthday:
            return (one ? T("Birthday between:") : T("Birthday not between:")) + QLatin1Char(' ') +
                   f.value(1) + QLatin1Char(' ') + T("and") + QLatin1Char(' ') + f.value(2);
        case Kind::Deal_Finished:
            return f.value(1) == QLatin1String("1") ? T("All agreements completed")
                                                    : T("Not all agreements are finalized");
        default:
            break;
    }
    // The kinds the switch leaves over each have a row in either Ranges or Visits. A new kind
    // entered in neither would end at the empty sentence below.
    for (const Range_Phrases& r : Ranges)
        if (r.Of == *kind) return T(one ? r.Inside : r.Outside) + Range_Tail(f);
    for (const Visit_Phrases& v : Visits) {
        if (v.Of != *kind) continue;
        // "visitpay#10#50#0#4" reads in English "Paid per visit number 2 out of range (10 - 50)":
        // choice 4 gives the number 2, flag 0 the outside phrase.
        return Visit_Head(v, f.value(4)) + QLatin1Char(' ') +
               T(one ? "within range (" : "out of range (") + Range_Tail(f);
    }
    return {};
}

}  // namespace Module_AdvSearch
