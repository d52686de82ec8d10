/*
 * Turns stored values into the text shown on screen and answers small questions about text, drives
 * and files. An amount passes through Money for its rounding, then through a pattern read from the
 * user's settings, then gets the currency, and the Shown_ functions wrap it for right-to-left
 * languages. Settings and user preferences are read from State() at the time of the call, and
 * separators come from Qt's default locale, so the same input can give another text after either
 * changes. Failures are reported as an empty text, a zero or a fixed word, not as an error, so
 * callers must expect those values.
 */
#include "core/module_fun_helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_io.h"
#include "core/module_lng.h"

namespace Module_Fun {

namespace {

using Module_LNG::Translate;

// Wrap_Text both splits on this pair and joins with it, so a lone "\n" in its input counts as part
// of a word.
const QString CR_LF = QStringLiteral("\r\n");

// num / den to the nearest whole number, halves to the even neighbour (den > 0).
qint64 Round_Half_Even(qint64 num, qint64 den) {
    // Division truncates toward zero and the remainder takes the sign of num, so the step away
    // from zero follows r. The sign of q would not do, since q is 0 for -7 / 10, which must give
    // -1.
    qint64 q = num / den;
    const qint64 r = num % den;
    const qint64 twice = 2 * (r < 0 ? -r : r);
    // On an exact half only an odd q moves: 25 / 10 stays 2, 35 / 10 becomes 4, -35 / 10 becomes
    // -4. The test is != 0 because an odd negative q leaves -1.
    if (twice > den || (twice == den && q % 2 != 0)) q += r < 0 ? -1 : 1;
    return q;
}

// ---- The money number format -----------------------------------------------------------

struct Money_Pattern {
    // The pattern's text before its first and after its last placeholder, copied unchanged around
    // the number.
    QString Prefix, Suffix;
    int Min_Whole = 0;      // "0" placeholders before the point
    bool Grouping = false;  // "," among them
    int Min_Fraction = 0;   // up to the last "0" after the point
    int Max_Fraction = 0;   // every placeholder after the point
};

// Splits a pattern into literal ends and digit counts. "$#,##0.0#" gives the prefix "$", one whole
// digit at least, grouping, and one to two decimals. The default "###,###" gives grouping, no
// decimals and no required digit.
Money_Pattern Read_Pattern(const QString& pattern) {
    Money_Pattern p;
    const auto is_part = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    };
    // The placeholders run from the first to the last of # 0 , and . in the pattern. With none of
    // them, first ends at the pattern's size, so the whole pattern becomes the prefix, the suffix
    // is empty and the loop below does not run.
    int first = 0;
    while (first < pattern.size() && !is_part(pattern[first])) ++first;
    int last = int(pattern.size()) - 1;
    while (last >= first && !is_part(pattern[last])) --last;
    p.Prefix = pattern.left(first);
    p.Suffix = pattern.mid(last + 1);
    bool after_point = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('.')) {
            // A further point changes nothing, and other characters between the placeholders are
            // skipped.
            after_point = true;
        } else if (!after_point) {
            if (c == QLatin1Char('0')) ++p.Min_Whole;
            // Where the comma stands does not matter: one before the point turns on grouping by
            // threes.
            if (c == QLatin1Char(',')) p.Grouping = true;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            ++p.Max_Fraction;
            // The minimum reaches to the last "0", so "0.0#0" asks for three decimals even though
            // its middle one is "#".
            if (c == QLatin1Char('0')) p.Min_Fraction = p.Max_Fraction;
        }
    }
    return p;
}

// The digits of an amount already rounded to the pattern's decimals.
struct Decimal_Text {
    bool Negative = false;  // never for an amount that rounded to zero
    QString Whole;          // without leading zeros
    QString Fraction;       // without trailing zeros
};

// Pads the digits to the pattern's minimum lengths and joins the pieces. The amount must already
// be rounded to Max_Fraction, because surplus decimals are not cut here.
QString Apply_Pattern(Decimal_Text d, const Money_Pattern& p) {
    while (d.Fraction.size() < p.Min_Fraction) d.Fraction += QLatin1Char('0');
    QString whole = d.Whole;
    while (whole.size() < p.Min_Whole) whole.prepend(QLatin1Char('0'));

    const QLocale locale;
    if (p.Grouping) {
        // Works from the right so that an insertion does not shift the places still to come:
        // "1234567" takes a separator at 4, then at 1. Zeros added as padding are grouped as well.
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, locale.groupSeparator());
    }
    QString number = whole;
    // The decimal point appears only with decimals after it, so 5 under "0.##" is "5" and not
    // "5.".
    if (!d.Fraction.isEmpty()) number += locale.decimalPoint() + d.Fraction;
    // A pattern that shows no digit for a small amount still shows something.
    if (number.isEmpty()) number = QStringLiteral("0");
    // The minus goes ahead of the prefix: "-$5", not "$-5".
    return (d.Negative ? QStringLiteral("-") : QString()) + p.Prefix + number + p.Suffix;
}

// Puts the translated currency after the number. Only the exact setting "0" drops the space
// between them; an empty setting keeps it.
QString Money_Text(const QString& shown) {
    const Current_User& user = State().User;
    const QString separator =
        user.currency_space == QLatin1String("0") ? QString() : QStringLiteral(" ");
    return shown + separator + Translate(State().Settings.currency);
}

// ---- Tables --------------------------------------------------------------------------

struct Name_Code {
    // Keys is searched by Code and Countries by Name, from the top, and the first match wins.
    // Country names must stay in lower case, since the wanted name is lowered before it is
    // compared.
    const char* Name;
    const char* Code;
};

// Windows virtual-key codes, as the lock-key setting stores them.
const Name_Code Keys[] = {
    {"A", "65"},          {"B", "66"},           {"C", "67"},          {"D", "68"},
    {"E", "69"},          {"F", "70"},           {"G", "71"},          {"H", "72"},
    {"I", "73"},          {"J", "74"},           {"K", "75"},          {"L", "76"},
    {"M", "77"},          {"N", "78"},           {"O", "79"},          {"P", "80"},
    {"Q", "81"},          {"R", "82"},           {"S", "83"},          {"T", "84"},
    {"U", "85"},          {"V", "86"},           {"W", "87"},          {"X", "88"},
    {"Y", "89"},          {"Z", "90"},           {"0", "48"},          {"1", "49"},
    {"2", "50"},          {"3", "51"},           {"4", "52"},          {"5", "53"},
    {"6", "54"},          {"7", "55"},           {"8", "56"},          {"9", "57"},
    {"F1", "112"},        {"F2", "113"},         {"F3", "114"},        {"F4", "115"},
    {"F5", "116"},        {"F6", "117"},         {"F7", "118"},        {"F8", "119"},
    {"F9", "120"},        {"F10", "121"},        {"F11", "122"},       {"F12", "123"},
    {"(NumPad)0", "96"},  {"(NumPad)1", "97"},   {"(NumPad)2", "98"},  {"(NumPad)3", "99"},
    {"(NumPad)4", "100"}, {"(NumPad)5", "101"},  {"(NumPad)6", "102"}, {"(NumPad)7", "103"},
    {"(NumPad)8", "104"}, {"(NumPad)9", "105"},  {"Backspace", "8"},   {"Tab", "9"},
    {"Enter", "13"},      {"Shift", "16"},       {"Ctrl", "17"},       {"Alt", "18"},
    {"Pause", "19"},      {"CapsLock", "20"},    {"Esc", "27"},        {"Spacebar", "32"},
    {"PageUp", "33"},     {"PageDown", "34"},    {"End", "35"},        {"Home", "36"},
    {"ArrowLeft", "37"},  {"ArrowUp", "38"},     {"ArrowRight", "39"}, {"Arrow Down", "40"},
    {"PrintScrn", "44"},  {"Insert", "45"},      {"Delete", "46"},     {"(NumPad)*", "106"},
    {"(NumPad)+", "107"}, {"(NumPad)-", "109"},  {"(NumPad).", "110"}, {"(NumPad)/", "111"},
    {"NumLock", "144"},   {"ScrollLock", "145"}, {";", "186"},         {"=", "187"},
    {",", "188"},         {"-", "189"},          {".", "190"},         {"/", "191"},
    {"[", "219"},         {"\\", "220"},         {"]", "221"},         {"`", "192"},
    {"`", "222"},
};

// clang-format off
const Name_Code Countries[] = {
    {"afghanistan", "93"}, {"albania", "355"}, {"algeria", "213"}, {"andorra", "376"},
    {"angola", "244"}, {"antarctica", "672"}, {"argentina", "54"}, {"armenia", "374"},
    {"aruba", "297"}, {"australia", "61"}, {"austria", "43"}, {"azerbaijan", "994"},
    {"bahrain", "973"}, {"bangladesh", "880"}, {"belarus", "375"}, {"belgium", "32"},
    {"belize", "501"}, {"benin", "229"}, {"bhutan", "975"}, {"bolivia", "591"},
    {"bosnia and herzegovina", "387"}, {"botswana", "267"}, {"brazil", "55"},
    {"british indian ocean territory", "246"}, {"brunei", "673"}, {"bulgaria", "359"},
    {"burkina faso", "226"}, {"burundi", "257"}, {"cambodia", "855"}, {"cameroon", "237"},
    {"canada", "1"}, {"cape verde", "238"}, {"central african republic", "236"}, {"chad", "235"},
    {"chile", "56"}, {"china", "86"}, {"christmas island", "61"}, {"cocos islands", "61"},
    {"colombia", "57"}, {"comoros", "269"}, {"cook islands", "682"}, {"costa rica", "506"},
    {"croatia", "385"}, {"cuba", "53"}, {"curacao", "599"}, {"cyprus", "357"},
    {"czech republic", "420"}, {"democratic republic of the congo", "243"}, {"denmark", "45"},
    {"djibouti", "253"}, {"east timor", "670"}, {"ecuador", "593"}, {"egypt", "20"},
    {"el salvador", "503"}, {"equatorial guinea", "240"}, {"eritrea", "291"}, {"estonia", "372"},
    {"ethiopia", "251"}, {"falkland islands", "500"}, {"faroe islands", "298"}, {"fiji", "679"},
    {"finland", "358"}, {"france", "33"}, {"french polynesia", "689"}, {"gabon", "241"},
    {"gambia", "220"}, {"georgia", "995"}, {"germany", "49"}, {"ghana", "233"},
    {"gibraltar", "350"}, {"greece", "30"}, {"greenland", "299"}, {"guatemala", "502"},
    {"guinea", "224"}, {"guinea-bissau", "245"}, {"guyana", "592"}, {"haiti", "509"},
    {"honduras", "504"}, {"hong kong", "852"}, {"hungary", "36"}, {"iceland", "354"},
    {"india", "91"}, {"indonesia", "62"}, {"iran", "98"}, {"iraq", "964"}, {"ireland", "353"},
    {"israel", "972"}, {"italy", "39"}, {"ivory coast", "225"}, {"japan", "81"}, {"jordan", "962"},
    {"kazakhstan", "7"}, {"kenya", "254"}, {"kiribati", "686"}, {"kosovo", "383"},
    {"kuwait", "965"}, {"kyrgyzstan", "996"}, {"laos", "856"}, {"latvia", "371"},
    {"lebanon", "961"}, {"lesotho", "266"}, {"liberia", "231"}, {"libya", "218"},
    {"liechtenstein", "423"}, {"lithuania", "370"}, {"luxembourg", "352"}, {"macau", "853"},
    {"macedonia", "389"}, {"madagascar", "261"}, {"malawi", "265"}, {"malaysia", "60"},
    {"maldives", "960"}, {"mali", "223"}, {"malta", "356"}, {"marshall islands", "692"},
    {"mauritania", "222"}, {"mauritius", "230"}, {"mayotte", "262"}, {"mexico", "52"},
    {"micronesia", "691"}, {"moldova", "373"}, {"monaco", "377"}, {"mongolia", "976"},
    {"montenegro", "382"}, {"morocco", "212"}, {"mozambique", "258"}, {"myanmar", "95"},
    {"namibia", "264"}, {"nauru", "674"}, {"nepal", "977"}, {"netherlands", "31"},
    {"netherlands antilles", "599"}, {"new caledonia", "687"}, {"new zealand", "64"},
    {"nicaragua", "505"}, {"niger", "227"}, {"nigeria", "234"}, {"niue", "683"},
    {"north korea", "850"}, {"norway", "47"}, {"oman", "968"}, {"pakistan", "92"}, {"palau", "680"},
    {"palestine", "970"}, {"panama", "507"}, {"papua new guinea", "675"}, {"paraguay", "595"},
    {"peru", "51"}, {"philippines", "63"}, {"pitcairn", "64"}, {"poland", "48"},
    {"portugal", "351"}, {"qatar", "974"}, {"republic of the congo", "242"}, {"reunion", "262"},
    {"romania", "40"}, {"russia", "7"}, {"rwanda", "250"}, {"saint barthelemy", "590"},
    {"saint helena", "290"}, {"saint martin", "590"}, {"saint pierre and miquelon", "508"},
    {"samoa", "685"}, {"san marino", "378"}, {"sao tome and principe", "239"},
    {"saudi arabia", "966"}, {"senegal", "221"}, {"serbia", "381"}, {"seychelles", "248"},
    {"sierra leone", "232"}, {"singapore", "65"}, {"slovakia", "421"}, {"slovenia", "386"},
    {"solomon islands", "677"}, {"somalia", "252"}, {"south africa", "27"}, {"south korea", "82"},
    {"south sudan", "211"}, {"spain", "34"}, {"sri lanka", "94"}, {"sudan", "249"},
    {"suriname", "597"}, {"svalbard and jan mayen", "47"}, {"swaziland", "268"}, {"sweden", "46"},
    {"switzerland", "41"}, {"syria", "963"}, {"taiwan", "886"}, {"tajikistan", "992"},
    {"tanzania", "255"}, {"thailand", "66"}, {"togo", "228"}, {"tokelau", "690"}, {"tonga", "676"},
    {"tunisia", "216"}, {"turkey", "90"}, {"turkmenistan", "993"}, {"tuvalu", "688"},
    {"uganda", "256"}, {"ukraine", "380"}, {"united arab emirates", "971"},
    {"united kingdom", "44"}, {"united states", "1"}, {"uruguay", "598"}, {"uzbekistan", "998"},
    {"vanuatu", "678"}, {"vatican", "379"}, {"venezuela", "58"}, {"vietnam", "84"},
    {"wallis and futuna", "681"}, {"western sahara", "212"}, {"yemen", "967"}, {"zambia", "260"},
    {"zimbabwe", "263"},
};
// clang-format on

// ---- Drives --------------------------------------------------------------------------

// The sysfs flag of the disk a block device belongs to (a partition asks its disk).
bool Is_Removable_Block_Device(const QByteArray& device) {
    // The canonical path follows links, so a device given through a symbolic link ends at its real
    // node, whose file name is the one sysfs knows. It is empty when the device does not exist.
    const QString name =
        QFileInfo(QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath()).fileName();
    if (name.isEmpty()) return false;
    // The class entry is a link into the device tree, where a partition's folder lies inside its
    // disk's folder. The link must be resolved first, or the parent taken below would be
    // /sys/class/block itself.
    QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (node.isEmpty()) return false;
    // The "removable" file belongs to the disk, so a partition such as sda1 goes up one folder to
    // sda.
    if (QFileInfo::exists(node + QStringLiteral("/partition"))) node = QFileInfo(node).path();
    QFile flag(node + QStringLiteral("/removable"));
    // A flag that cannot be read counts as not removable, and Drive_Type then reports "local".
    if (!flag.open(QIODevice::ReadOnly)) return false;
    return flag.read(1) == "1";
}

}  // namespace

// Breaks lines between words by counting letters, without the spaces. With a maximum of 5, "aa bbb
// cc dd" counts 2, 5, then 7, so "cc" opens a new line and the count restarts at 0, giving "aa
// bbb" and "cc dd". A word longer than the maximum is not split.
QString Wrap_Text(const QString& text, int maximum) {
    QString result;
    for (const QString& line : text.split(CR_LF)) {
        QString out;
        qint64 count = 0;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            count += word.size();
            if (count > maximum) {
                // The check keeps a too long first word from leaving an empty line before it.
                if (!out.isEmpty()) out += CR_LF;
                out += word;
                count = 0;  // the word that opens the line is not counted
            } else {
                if (!out.isEmpty()) out += QLatin1Char(' ');
                out += word;
            }
        }
        // Nothing is added while the result is still empty, so empty lines at the top of the text
        // disappear; later ones are kept.
        if (!result.isEmpty()) result += CR_LF;
        result += out;
    }
    return result;
}

// A price that cannot be read gives a default Money. Rounding comes last, on the discounted
// amount, so the discount works on the price as it was read.
Money Price_After_Discount(const QString& price, const QString& adjustment) {
    const std::optional<Money> p = Money::Read(price);
    return p ? p->After_Discount(adjustment).Rounded() : Money();
}

QString Format_Money(const Money& amount) {
    // Zero leaves before the pattern is used, so it shows as a bare "0" with the currency even
    // under "0.00".
    if (amount.Is_Zero()) return Money_Text(QStringLiteral("0"));
    QString pattern = State().User.currency_format;
    if (pattern.isEmpty()) pattern = QStringLiteral("###,###");
    const Money_Pattern p = Read_Pattern(pattern);
    // The one rounding of a shown amount: to the pattern's decimals, halves to even.
    QString digits = amount.Rounded(p.Max_Fraction).Text();
    // Splits the rounded digits for Apply_Pattern. Under "#,##0.00", 1234.5 becomes the whole
    // "1234" and the fraction "5", which is padded to "50" and shown as 1,234.50 in an English
    // locale.
    Decimal_Text d;
    d.Negative = digits.startsWith(QLatin1Char('-'));
    if (d.Negative) digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    d.Whole = point < 0 ? digits : digits.left(point);
    if (point >= 0) d.Fraction = digits.mid(point + 1);
    // A zero before the point is dropped so that the pattern decides whether to show it: 0.5 is
    // ".5" under "#.##" and "0.5" under "0.##".
    if (d.Whole == QLatin1String("0")) d.Whole.clear();
    return Money_Text(Apply_Pattern(d, p));
}

// Text that is no readable amount is shown as it stands with the currency after it; an empty one
// counts as "0".
QString Format_Money(const QString& amount) {
    if (const std::optional<Money> m = Money::Read(amount)) return Format_Money(*m);
    return Money_Text(amount.isEmpty() ? QStringLiteral("0") : amount);
}

// Accepts a single path component. Both kinds of slash are refused, as are "." and "..", which
// name folders, so an accepted name joined to a folder stays directly inside it.
bool Is_Plain_Name(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Besides the ASCII breaks this takes in the next line character and Unicode's line and paragraph
// separators. Text_Lines depends on this set, and through it both one-line functions.
bool Is_Line_Break(QChar c) {
    switch (c.unicode()) {
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

// The list has at least one entry, and a break at the end of the text leaves an empty last one:
// "a\r\nb\n" gives "a", "b" and "".
QStringList Text_Lines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Is_Line_Break(text[i])) continue;
        lines << text.mid(start, i - start);
        // CR LF is one break; without this step it would yield an extra empty line.
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

// Breaks inside the text become spaces and those at its ends vanish: "\na\n\nb\n" gives "a", two
// spaces and "b". The size checks leave one entry, so a text of breaks alone gives an empty text.
QString As_One_Line(const QString& text) {
    QStringList lines = Text_Lines(text);
    // An empty line at either end stands for a break there.
    while (lines.size() > 1 && lines.front().isEmpty()) lines.removeFirst();
    while (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines.join(QLatin1Char(' '));
}

// Flattens text that is entered into a one-line box. The flags say whether it lands at the start
// or the end of the box's content. "\nabc" gives "abc" at the start, but " abc" after other text,
// where the break has to separate words.
QString As_One_Line_Entry(const QString& text, bool at_start, bool at_end) {
    // A letter stands for the box's own text on either side, so a break next to it is inside.
    const QString whole = As_One_Line((at_start ? QString() : QStringLiteral("x")) + text +
                                      (at_end ? QString() : QStringLiteral("x")));
    const qsizetype lead = at_start ? 0 : 1;
    // Takes off the helper letters again, one for each side that had one.
    return whole.mid(lead, whole.size() - lead - (at_end ? 0 : 1));
}

// The separator added is "/", and an empty path becomes "/", the root folder.
QString Add_Backslash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// applicationDirPath needs the application object. Before it exists the folder is found through
// the kernel's link to the running executable, which canonicalPath resolves.
QString App_Folder() {
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return Add_Backslash(dir);
}

// Codes are compared as text, so "065" does not find "65". An unknown code gives an empty name.
QString Key_Name(const QString& code) {
    for (const Name_Code& k : Keys) {
        if (code == QLatin1String(k.Code)) return QString::fromLatin1(k.Name);
    }
    return {};
}

namespace {

// The character at i, a surrogate pair read as one (a digit beyond the first plane comes so);
// width tells how many units it takes. A lone half is read as it is.
char32_t Char_At(QStringView text, qsizetype i, qsizetype& width) {
    const QChar c = text[i];
    // The length check comes before the look at the next unit, so a high half at the very end is
    // read alone with width 1.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    width = 1;
    return c.unicode();
}

// The character with a digit of any script as its digit 0-9.
char32_t As_Latin_Digit(char32_t c) {
    // Plain ASCII returns at once. Otherwise a decimal digit is moved by its value: U+0665, the
    // Arabic five, becomes "5".
    if (c < 0x80 || !QChar::isDigit(c)) return c;
    return U'0' + char32_t(QChar::digitValue(c));
}

}  // namespace

// Works in two passes: the first looks for something to convert, and the second builds a new text
// from that place on. Callers who want digits of other scripts accepted must run this before
// Digits_Only or Is_Digits, which know only 0-9.
QString Latin_Digits(const QString& text, bool decimal_point) {
    const auto converted = [decimal_point](char32_t c) {
        // U+066B is the Arabic decimal separator. It is not a digit, so it needs its own test and
        // is converted only on request.
        return As_Latin_Digit(c) != c || (decimal_point && c == U'\u066B');
    };
    // Nearly every text has nothing to convert: it comes back as it is, sharing its buffer.
    qsizetype i = 0, width = 1;
    for (; i < text.size(); i += width) {
        // Char_At is skipped for ASCII, so the width must be reset here; a 2 left from an earlier
        // pair would jump over a character.
        width = 1;
        if (text[i].unicode() >= 0x80 && converted(Char_At(text, i, width))) break;
    }
    if (i == text.size()) return text;
    QString out;
    out.reserve(text.size());
    // The loop stopped at the start of a character, so this copy does not cut a surrogate pair in
    // two.
    out.append(QStringView(text).first(i));
    for (; i < text.size(); i += width) {
        const char32_t c = Char_At(text, i, width);
        // ASCII digits come back unchanged, and so take the copying branch below with the rest.
        if (const char32_t d = As_Latin_Digit(c); d != c)
            out += QChar(char16_t(d));
        else if (decimal_point && c == U'\u066B')
            out += QLatin1Char('.');
        else
            out.append(QStringView(text).sliced(i, width));
    }
    return out;
}

QString Digits_Only(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    }
    return out;
}

QString Keep_Digits(const QString& text) {
    return Digits_Only(text);
}

// The empty text is no number here; Is_Account_Identifier lets it through separately.
bool Is_Digits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool Is_Account_Identifier(const QString& text) {
    return text.isEmpty() || Is_Digits(text);
}

// The order of the tests decides the answer, because one drive can fit several of them. The result
// is one of a fixed set of words, from "not" for a missing path to "unknown" when no test fits.
QString Drive_Type(const QString& drive) {
    if (drive.isEmpty() || !QFileInfo::exists(drive)) return QStringLiteral("not");
    const QStorageInfo info(drive);
    if (!info.isValid()) return QStringLiteral("not");
    if (!info.isReady()) return QStringLiteral("no");
    const QString fs = QString::fromLatin1(info.fileSystemType()).toLower();
    const QByteArray device = info.device();
    // Optical drives come before the /dev/ test, which would otherwise name them by their
    // removable flag.
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf") ||
        QFileInfo(QString::fromLocal8Bit(device)).fileName().startsWith(QLatin1String("sr")))
        return QStringLiteral("cd");
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs")) return QStringLiteral("ram");
    static const QStringList Network = {
        QStringLiteral("nfs"),  QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"),      QStringLiteral("fuse.sshfs"),
        QStringLiteral("9p"),   QStringLiteral("fuse.davfs"), QStringLiteral("davfs"),
        QStringLiteral("afs"),  QStringLiteral("ceph"),       QStringLiteral("glusterfs")};
    if (Network.contains(fs)) return QStringLiteral("network");
    // For the remaining real devices, sysfs decides between a removable and a fixed disk.
    if (device.startsWith("/dev/"))
        return Is_Removable_Block_Device(device) ? QStringLiteral("removable")
                                                 : QStringLiteral("local");
    // File systems over local disks that name no block device.
    static const QStringList Local = {QStringLiteral("overlay"), QStringLiteral("zfs"),
                                      QStringLiteral("btrfs")};
    if (Local.contains(fs)) return QStringLiteral("local");
    return QStringLiteral("unknown");
}

// Checks characters only: an empty text passes, and so does one that starts with a digit.
bool Is_Valid_Identifier(const QString& text) {
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok) return false;
    }
    return true;
}

namespace {

// The practice's country code without its "00" or "+".
QString Country_Code() {
    // The two prefixes are tried in turn, so "0049" and "+49" both give "49".
    QString country = State().Settings.mobile_country_code;
    if (country.startsWith(QLatin1String("00"))) country.remove(0, 2);
    if (country.startsWith(QLatin1Char('+'))) country.remove(0, 1);
    return country;
}

}  // namespace

// Brings a number to country code plus subscriber part, without "+" or "00", and also writes it
// back into the argument. Callers who still need the typed form must pass a copy. An empty number
// is left alone.
QString Intl_Phone_Number(QString& number) {
    if (number.isEmpty()) return {};
    const QString country = Country_Code();
    QString prefix = State().Settings.mobile_country_code_start_with;
    // The leading zero is for dialling inside the country and must not follow a country code; the
    // test for national numbers below puts it back.
    if (prefix.startsWith(QLatin1Char('0'))) prefix.remove(0, 1);

    QString result;
    // This must come before the test for a single "0", which with an empty prefix would take
    // "0049..." for a national number.
    if (number.startsWith(QLatin1String("00"))) {
        result = number.mid(2);
    } else if (number.startsWith(QLatin1Char('+'))) {
        // A number that already starts with the country code is kept. With no country code set
        // this test holds for any number, since every text starts with the empty one, so the later
        // branches are not reached.
        result = number.mid(1);
    } else if (number.startsWith(country)) {
        result = number;
    } else if (number.startsWith(QLatin1Char('0') + prefix)) {
        // With country 49 and prefix 15, "0151234" loses its zero and becomes "49151234".
        result = country + number.mid(1);
    } else {
        // With the same settings "151234" only gains the country, while "234" also gains the
        // prefix and becomes "4915234".
        result = country + (number.startsWith(prefix) ? QString() : prefix) + number;
    }
    number = result;
    return result;
}

QString Shown_Intl_Phone_Number(const QString& number) {
    QString intl = number;
    if (Intl_Phone_Number(intl).isEmpty()) return {};
    // The "+" is shown only if a country code is known to lead the number, either typed with it or
    // added from the settings.
    const bool international = number.startsWith(QLatin1String("00")) ||
                               number.startsWith(QLatin1Char('+')) || !Country_Code().isEmpty();
    return international ? QLatin1Char('+') + intl : intl;
}

// Describes a date as seen from now. The same day is told in hours, minutes and seconds, the next
// 30 days in days, and the rest in whole months with the days left over. An empty or unreadable
// date gives an empty text.
QString Relative_Date_Text(const QString& date, bool with_seconds, const QDateTime& now) {
    using Module_LNG::Translate_Count;
    const QDateTime when = Parse_Date_Time(date);
    if (date.isEmpty() || !when.isValid()) return {};
    const QDate today = now.date(), day = when.date();
    // A second unit follows the first as its own counted phrase ("and 5 days"), which
    // Arabic joins with و; a unit of nothing is left out.
    const auto and_more = [](QString text, qint64 count, const char* one, const char* other) {
        if (count == 0) return text;
        return text + QLatin1Char(' ') +
               Translate_Count(count, QString::fromLatin1(one), QString::fromLatin1(other));
    };

    if (day == today) {
        // Ten characters are just enough for a date such as 2000-01-31, so a text this short
        // carries no time to compare.
        if (date.trimmed().size() <= 10) return Translate(QStringLiteral("Today"));
        // Whole hours, minutes and seconds elapsed (not clock boundaries crossed, which
        // would show 1:30 as "2 hours and 30 minutes").
        const qint64 s = now.time().secsTo(when.time());
        const qint64 n = std::abs(s) / 60, h = std::abs(s) / 3600;
        // Below a minute without seconds there is no unit to name. Leaving here also means that
        // the branch for seconds alone is reached only with a count above zero.
        if (s == 0 || (std::abs(s) < 60 && !with_seconds)) return Translate(QStringLiteral("now"));
        const bool after = s > 0;
        const qint64 minutes = n - h * 60, seconds = with_seconds ? std::abs(s) - n * 60 : 0;
        QString out;
        if (h != 0)
            out = after ? Translate_Count(h, QStringLiteral("after %1 hour"),
                                          QStringLiteral("after %1 hours"))
                        : Translate_Count(h, QStringLiteral("before %1 hour"),
                                          QStringLiteral("before %1 hours"));
        else if (minutes != 0)
            out = after ? Translate_Count(minutes, QStringLiteral("after %1 minute"),
                                          QStringLiteral("after %1 minutes"))
                        : Translate_Count(minutes, QStringLiteral("before %1 minute"),
                                          QStringLiteral("before %1 minutes"));
        else
            return after ? Translate_Count(seconds, QStringLiteral("after %1 second"),
                                           QStringLiteral("after %1 seconds"))
                         : Translate_Count(seconds, QStringLiteral("before %1 second"),
                                           QStringLiteral("before %1 seconds"));
        // Minutes follow only after hours; without hours they are already the first unit and would
        // appear twice.
        if (h != 0) out = and_more(out, minutes, "and %1 minute", "and %1 minutes");
        return and_more(out, seconds, "and %1 second", "and %1 seconds");
    }

    const qint64 days = today.daysTo(day);
    if (days >= 1 && days <= 30)
        return Translate_Count(days, QStringLiteral("After %1 day"),
                               QStringLiteral("After %1 days"));

    // Counts calendar months without looking at the day, positive for the past. It can be one too
    // high, which is corrected below.
    int m = (today.year() * 12 + today.month()) - (day.year() * 12 + day.month());
    const auto before_days = [](qint64 count) {
        return Translate_Count(count, QStringLiteral("Before %1 day"),
                               QStringLiteral("Before %1 days"));
    };
    // A later day of this month is at most 30 days ahead and has already returned, so this one
    // lies in the past.
    if (m == 0) return before_days(std::abs(days));
    // Whole months first, then the days left over.
    const auto phrase = [&](bool after, int months, qint64 rest) {
        // The correction below can bring one month down to none, and then the days stand alone.
        if (months == 0)
            return after ? Translate_Count(rest, QStringLiteral("After %1 day"),
                                           QStringLiteral("After %1 days"))
                         : before_days(rest);
        const QString first = after ? Translate_Count(months, QStringLiteral("After %1 month"),
                                                      QStringLiteral("After %1 months"))
                                    : Translate_Count(months, QStringLiteral("Before %1 month"),
                                                      QStringLiteral("Before %1 months"));
        return and_more(first, rest, "and %1 day", "and %1 days");
    };
    if (m >= 1) {
        QDate back = today.addMonths(-m);
        // If stepping back m months passes the day, one month less is whole. From 10 May to 20
        // February, m is 3 and reaches 10 February, so it drops to 2 and 10 March, leaving 18 days
        // in a common year. Both steps start from today, so a day shortened at a month's end is
        // not carried on.
        if (day > back) back = today.addMonths(-(--m));
        return phrase(false, m, day.daysTo(back));
    }
    int k = -m;
    QDate ahead = today.addMonths(k);
    // The same toward the future: from 20 January to 10 April, three months overshoot, so two
    // reach 20 March and 21 days remain.
    if (ahead > day) ahead = today.addMonths(--k);
    return phrase(true, k, ahead.daysTo(day));
}

namespace {

// Wraps a value in a Unicode directional isolate, closed by U+2069, so its direction and that of
// the sentence around it do not disturb each other. The marks become part of the text, so the
// result is for showing and not for storing or parsing.
QString Isolated(const QString& value, char16_t opening) {
    if (value.isEmpty() || !Module_LNG::LNG_Right_To_Left()) return value;
    return QChar(opening) + value + QChar(u'\u2069');
}

}  // namespace

QString Shown_LTR(const QString& value) {
    // U+2066 forces left to right, for values such as amounts.
    return Isolated(value, u'\u2066');
}

QString Shown_Typed(const QString& value) {
    // U+2068 takes the direction from the value's own first strongly directed character, which
    // suits text in either script.
    return Isolated(value, u'\u2068');
}

QString Shown_Money(const Money& amount) {
    return Shown_LTR(Format_Money(amount));
}

QString Shown_Money(const QString& amount) {
    return Shown_LTR(Format_Money(amount));
}

QString Weekday_Short_Name(int weekday) {
    static const char* const Names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Day 1 is Sunday, unlike QDate::dayOfWeek, where 1 is Monday.
    if (weekday < 1 || weekday > 7) return {};
    return Translate(QString::fromLatin1(Names[weekday - 1]));
}

// Red is the lowest byte, then green, then blue: 197121 is 3 * 65536 + 2 * 256 + 1 and gives red
// 1, green 2, blue 3.
RGB_Components Color_To_RGB(int colour) {
    const qint64 c = colour;
    const qint64 red = c % 256;  // keeps the sign of the colour
    // Rounds down for negative colours, where plain division would round toward zero.
    const qint64 blue = c >= 0 ? c / 65536 : -((-c + 65535) / 65536);
    // What is left after blue and red is a multiple of 256, so the division is exact.
    const qint64 green = Round_Half_Even(c - blue * 65536 - red, 256);
    // The upper bound is 256, which needs more than a byte. For -1 the raw parts are -1, 256 and
    // -1, held as 0, 256 and 0.
    const auto held = [](qint64 v) { return qint16(std::clamp<qint64>(v, 0, 256)); };
    return {held(red), held(green), held(blue)};
}

// Needs the full English name as the table spells it, in upper or lower case; the code comes back
// without "+" or "00".
QString Country_Dial_Code(const QString& country) {
    const QString wanted = country.toLower();
    if (wanted.isEmpty()) return {};
    for (const Name_Code& c : Countries) {
        if (wanted == QLatin1String(c.Name)) return QString::fromLatin1(c.Code);
    }
    return {};
}

QString Format_File_Size(qint64 n) {
    if (n < 1000)
        return QString::number(n) + QStringLiteral(" ") + Translate(QStringLiteral("Byte"));
    qint64 divisor = 1000000;
    QString unit = QStringLiteral("MB");
    // The unit is chosen before rounding, so 999999 is still in KB and shows as 1000 KB.
    if (n <= 999999) {
        divisor = 1000;
        unit = QStringLiteral("KB");
    } else if (n > 999999999) {
        divisor = 1000000000;
        unit = QStringLiteral("GB");
    }
    // Tenths of the unit, halves to even, worked out on whole numbers (n / (divisor / 10)
    // is n * 10 / divisor without its overflow).
    const qint64 t = Round_Half_Even(n, divisor / 10);
    QString text = QString::number(t / 10);
    if (t % 10 != 0) text += QLocale().decimalPoint() + QString::number(t % 10);
    return text + QStringLiteral(" ") + Translate(unit);
}

QString Split_Field(const QString& text, const QString& delimiter, int position,
                    const QString& default_value) {
    // Positions count from 0. The default stands in for a missing field, not for an empty one:
    // field 1 of "a;;c" is "".
    if (text.isEmpty() || position < 0) return default_value;
    const QStringList fields = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
    return position < fields.size() ? fields[position] : default_value;
}

QString Queue_Seconds(const QTime& time) {
    // Single precision and seven significant digits go together: 12:34:56.789 is written as
    // "45296.79". The decimal point is "." in every locale.
    const float seconds = float(time.msecsSinceStartOfDay()) / 1000.0f;
    return QString::number(double(seconds), 'g', 7);
}

QString DB_Info_Pin(const QString& info_text) {
    const QString pin = Module_IO::Get_Tag_Value(info_text, QStringLiteral("pin"), QString());
    // A pin holding one of these characters is dropped whole, not cut, so the caller gets the
    // complete pin or an empty text.
    for (const QChar c : pin)
        if (c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return {};
    return pin;
}

QString File_Signature(const QString& path) {
    QByteArray head;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) head = f.read(4);
    QString out;
    // The result has four characters whatever happens: bytes missing from a short or unreadable
    // file become U+0000. The cast to quint8 keeps a byte such as 0x89 from being widened as a
    // negative number.
    for (int i = 0; i < 4; ++i) out += QChar(i < head.size() ? quint8(head[i]) : 0);
    return out;
}

quint8 Read_File_Byte(const QString& path, const QString& position) {
    const std::optional<Money> p = Money::Read(position);
    if (!p) return 0;
    const std::optional<qint64> at = p->Rounded().To_Int64();
    // Positions count from 1, so the offset is one less, and smaller values are refused before
    // they could make it negative.
    if (!at || *at < 1) return 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(*at - 1)) return 0;
    char byte = 0;
    // Reading past the end fails here. The 0 returned for failures looks the same as a zero byte
    // in the file.
    if (!f.getChar(&byte)) return 0;
    return quint8(byte);
}

}  // namespace Module_Fun
