#include "patient_db/record_values.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

#include "core/module_dates.h"
#include "patient_db/patient_db_state.h"

namespace Record_Values {

namespace {

std::optional<QTime> Parse_Time(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toLower();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        if (half == QLatin1String("am") && h == 12) h = 0;
        if (half == QLatin1String("pm") && h != 12) h += 12;
    }
    const QTime t(h, min, s);
    if (!t.isValid()) return std::nullopt;
    return t;
}

// The number written by the decimal digits at [from, from + count); -1 when one is not a
// digit.
int Digits_At(QStringView text, qsizetype from, qsizetype count) {
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The time of a text in the stored form "hh:mm:ss"; nullopt for any other text.
std::optional<QTime> Canonical_Time(QStringView text) {
    if (text.size() != 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':'))
        return std::nullopt;
    const int h = Digits_At(text, 0, 2), m = Digits_At(text, 3, 2), s = Digits_At(text, 6, 2);
    if (h < 0 || m < 0 || s < 0 || !QTime(h, m, s).isValid()) return std::nullopt;
    return QTime(h, m, s);
}

// Whether the text is a date in the stored form "yyyy/mm/dd", optionally followed by
// " hh:mm:ss" (a date or time that does not exist is not).
bool Canonical_YMD(const QString& text) {
    if (text.size() != 10 && text.size() != 19) return false;
    if (text[4] != QLatin1Char('/') || text[7] != QLatin1Char('/')) return false;
    const int y = Digits_At(text, 0, 4), m = Digits_At(text, 5, 2), d = Digits_At(text, 8, 2);
    if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid()) return false;
    return text.size() == 10 ||
           (text[10] == QLatin1Char(' ') && Canonical_Time(QStringView(text).mid(11)));
}

QString HMS_Text(int seconds) {
    const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    if (seconds < 0 || parts[0] > 99) {
        const auto two = [](int v) {
            return QString::number(v).rightJustified(2, QLatin1Char('0'));
        };
        return two(parts[0]) + QLatin1Char(':') + two(parts[1]) + QLatin1Char(':') + two(parts[2]);
    }
    // Every end time of every appointment of a database passes here as it loads.
    char16_t text[8];
    for (int i = 0; i < 3; ++i) {
        text[3 * i] = char16_t(u'0' + parts[i] / 10);
        text[3 * i + 1] = char16_t(u'0' + parts[i] % 10);
        if (i < 2) text[3 * i + 2] = u':';
    }
    return QString(reinterpret_cast<const QChar*>(text), 8);
}

// Money is summed in units of 10^-9 in 128 bits; a sum that would overflow falls back to
// long double, so absurd figures are still summed without undefined behaviour.
__extension__ typedef __int128 Int128;
constexpr int Scale_Digits = 9;
constexpr Int128 Unit = 1000000000;

struct Amount {
    Int128 Units = 0;
    long double Approx = 0;
    bool Exact = true;
};

Int128 Pow10(int n) {
    Int128 v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Divides by a power of ten with the remainder rounded half to even.
Int128 Divide_Half_Even(Int128 value, Int128 divisor) {
    const bool negative = value < 0;
    const Int128 a = negative ? -value : value;
    Int128 q = a / divisor;
    const Int128 r = a % divisor;
    if (2 * r > divisor || (2 * r == divisor && (q % 2) != 0)) ++q;
    return negative ? -q : q;
}

std::optional<Amount> Parse_Amount(const QString& text) {
    if (!Is_Number(text)) return std::nullopt;
    const QString t = text.trimmed();
    Amount out;
    out.Approx = static_cast<long double>(t.toDouble());
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    Int128 units = 0;
    int fraction_digits = -1;   // -1: before the point
    int first_dropped = -1;     // the first digit beyond the kept scale
    bool more_dropped = false;  // a non-zero digit after it
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.')) {
            fraction_digits = 0;
            continue;
        }
        const int d = c.digitValue();
        if (fraction_digits >= Scale_Digits) {
            if (first_dropped < 0)
                first_dropped = d;
            else if (d != 0)
                more_dropped = true;
            continue;
        }
        if (__builtin_mul_overflow(units, Int128(10), &units) ||
            __builtin_add_overflow(units, Int128(d), &units)) {
            out.Exact = false;
            return out;
        }
        if (fraction_digits >= 0) ++fraction_digits;
    }
    const int kept = fraction_digits < 0 ? 0 : fraction_digits;
    if (__builtin_mul_overflow(units, Pow10(Scale_Digits - kept), &units)) {
        out.Exact = false;
        return out;
    }
    if (first_dropped > 5 || (first_dropped == 5 && (more_dropped || units % 2 != 0))) ++units;
    out.Units = negative ? -units : units;
    return out;
}

void Add_To(Amount& sum, const Amount& a) {
    sum.Approx += a.Approx;
    if (!sum.Exact || !a.Exact || __builtin_add_overflow(sum.Units, a.Units, &sum.Units))
        sum.Exact = false;
}

// price + price × percent / 100.
Amount Add_Percent(const Amount& price, const Amount& percent) {
    Amount out = price;
    out.Approx = price.Approx + price.Approx * percent.Approx / 100;
    Int128 product = 0;
    if (!price.Exact || !percent.Exact ||
        __builtin_mul_overflow(price.Units, percent.Units, &product)) {
        out.Exact = false;
        return out;
    }
    // product has 18 decimals; dividing by 100 adds two: back to 9.
    const Int128 share = Divide_Half_Even(product, Unit * 100);
    if (__builtin_add_overflow(price.Units, share, &out.Units)) out.Exact = false;
    return out;
}

Amount Price_After_Discount(const Amount& price, const QString& adjustment) {
    if (adjustment.isEmpty()) return price;
    if (adjustment.endsWith(QLatin1Char('%'))) {
        const std::optional<Amount> percent = Parse_Amount(adjustment.chopped(1));
        return percent ? Add_Percent(price, *percent) : price;
    }
    const std::optional<Amount> delta = Parse_Amount(adjustment);
    if (!delta) return price;
    Amount out = price;
    Add_To(out, *delta);
    return out;
}

int Round_To_Int(const Amount& a) {
    constexpr long double lo = std::numeric_limits<int>::min();
    constexpr long double hi = std::numeric_limits<int>::max();
    long double v = 0;
    if (a.Exact) {
        v = static_cast<long double>(Divide_Half_Even(a.Units, Unit));
    } else {
        v = std::nearbyint(a.Approx);  // the default rounding mode: halves to even
        if (std::isnan(v)) return 0;
    }
    if (v < lo) return std::numeric_limits<int>::min();
    if (v > hi) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

QDateTime Now() {
    const auto& clock = Module_DB::DB_State().Now;
    return clock ? clock() : QDateTime::currentDateTime();
}

QString Date_Time_Text(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

QString Date_To_YMD(const QString& text) {
    if (text.isEmpty()) return {};
    // Loading a database passes every date of every visit through here, nearly all of
    // them already "yyyy/mm/dd" (or "yyyy/mm/dd hh:mm:ss"): those are checked in place,
    // since the general parser makes a local date-time (a time-zone lookup) of each.
    if (Canonical_YMD(text)) return text.size() == 10 ? text : text.left(10);
    return Module_Fun::Date_To_YMD(text, text == QLatin1String("\r\n") ? Now() : QDateTime());
}

QString Time_To_HMS(const QString& text) {
    if (Canonical_Time(text)) return text;
    std::optional<QTime> t = Parse_Time(text);
    if (!t) {
        bool has_time = false;
        const QDateTime when = Module_Fun::Parse_Date_Time(text, &has_time);
        if (!when.isValid() || !has_time) return {};
        t = when.time();
    }
    return t->toString(QStringLiteral("hh:mm:ss"));
}

QString Add_Minutes(const QString& hms, double minutes) {
    const std::optional<QTime> t = Canonical_Time(hms);
    if (!t || !std::isfinite(minutes)) return QStringLiteral("00:00:00");
    constexpr long long Day = 86400;
    long long seconds =
        t->msecsSinceStartOfDay() / 1000 + std::llround(std::fmod(minutes, 1440.0) * 60);
    seconds = ((seconds % Day) + Day) % Day;
    return HMS_Text(int(seconds));
}

int Age_From_Birth(const QString& birthday) {
    if (birthday.trimmed().isEmpty()) return 0;
    const QDate birth =
        Module_Fun::Parse_Date_Time(Module_Fun::Normalize_Birth_Date(birthday.trimmed())).date();
    if (!birth.isValid()) return 0;
    const int years = Now().date().year() - birth.year();
    return years == 0 ? 1 : years;
}

bool Is_Number(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            digits = true;
        } else if (t[i] == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

int Sum_Rounded(const QStringList& amounts) {
    Amount sum;
    for (const QString& a : amounts) {
        if (const std::optional<Amount> v = Parse_Amount(a)) Add_To(sum, *v);
    }
    return Round_To_Int(sum);
}

int Sum_After_Discount_Rounded(const QList<QPair<QString, QString>>& prices) {
    Amount sum;
    for (const auto& [price, adjustment] : prices) {
        if (const std::optional<Amount> v = Parse_Amount(price))
            Add_To(sum, Price_After_Discount(*v, adjustment));
    }
    return Round_To_Int(sum);
}

namespace {

// The amount as a plain decimal text without trailing zeros.
QString Amount_Text(const Amount& a) {
    if (!a.Exact) return QString::number(double(a.Approx), 'f', 2);
    const bool negative = a.Units < 0;
    Int128 v = negative ? -a.Units : a.Units;
    Int128 whole = v / Unit;
    Int128 fraction = v % Unit;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    if (fraction != 0) {
        QString f;
        for (int i = 0; i < Scale_Digits; ++i) {
            f.prepend(QChar(u'0' + int(fraction % 10)));
            fraction /= 10;
        }
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        digits += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

}  // namespace

Money_Sums Sum_Deals_And_Payments(const QList<QPair<QString, QString>>& prices,
                                  const QStringList& payments) {
    Amount due, paid;
    for (const auto& [price, adjustment] : prices) {
        if (const std::optional<Amount> v = Parse_Amount(price))
            Add_To(due, Price_After_Discount(*v, adjustment));
    }
    for (const QString& p : payments) {
        if (const std::optional<Amount> v = Parse_Amount(p)) Add_To(paid, *v);
    }
    Amount remain = due;
    Amount minus = paid;
    minus.Units = -minus.Units;
    minus.Approx = -minus.Approx;
    Add_To(remain, minus);
    return {Amount_Text(due), Amount_Text(paid), Amount_Text(remain)};
}

void Money_Total::Add(const QString& amount) {
    const std::optional<Amount> v = Parse_Amount(amount);
    if (!v) return;
    Amount sum{Units, Approx, Exact};
    Add_To(sum, *v);
    Units = sum.Units;
    Approx = sum.Approx;
    Exact = sum.Exact;
}

QString Money_Total::Text() const {
    return Amount_Text({Units, Approx, Exact});
}

}  // namespace Record_Values
