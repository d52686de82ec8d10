#include "core/money.h"

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <limits>
#include <vector>

using Big_Int = boost::multiprecision::cpp_int;

struct Money_Big {
    Big_Int Units;
};

namespace {

// 10^0 to 10^18, every power of ten within 64 bits.
constexpr std::array<qint64, 19> Pow10 = [] {
    std::array<qint64, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

Big_Int Big_Pow10(qint64 n) {
    return boost::multiprecision::pow(Big_Int(10), unsigned(n));
}

// units × 10^by when it fits 64 bits (by >= 0).
bool Scale_Up(qint64 units, qint64 by, qint64& out) {
    if (units == 0) {
        out = 0;
        return true;
    }
    return by <= 18 && !__builtin_mul_overflow(units, Pow10[by], &out);
}

// Far beyond any real amount; a longer text is a typing or file fault, not money. Zeros before
// the first digit of the whole part do not count, so the text Text writes for an amount Read
// took ("0.5" for ".5") is never longer by this count than what was read.
constexpr int Max_Digits = 100;

}  // namespace

struct Money_Ops {
    static Money Small(qint64 units, qint64 scale) {
        Money m;
        m.Small = units;
        m.Scale = scale;
        return m;
    }

    static Big_Int Units(const Money& m) { return m.Big ? m.Big->Units : Big_Int(m.Small); }

    // The amount units / 10^scale in its compact form: trailing zeros of the fraction
    // dropped, and in 64 bits when it fits.
    static Money Make(Big_Int units, qint64 scale) {
        if (units.is_zero()) return Money();
        while (scale > 0) {
            Big_Int q, r;
            boost::multiprecision::divide_qr(units, Big_Int(10), q, r);
            if (!r.is_zero()) break;
            units = std::move(q);
            --scale;
        }
        if (units >= std::numeric_limits<qint64>::min() &&
            units <= std::numeric_limits<qint64>::max())
            return Small(units.convert_to<qint64>(), scale);
        Money m;
        m.Scale = scale;
        m.Big = std::make_shared<const Money_Big>(Money_Big{std::move(units)});
        return m;
    }

    static Money Read_Big(const QChar* p, const QChar* e, bool negative) {
        Big_Int units;
        qint64 scale = 0;
        bool point = false;
        quint64 chunk = 0;
        int in_chunk = 0;
        for (const QChar* q = p; q < e; ++q) {
            if (*q == u'.') {
                point = true;
                continue;
            }
            chunk = chunk * 10 + quint64(q->unicode() - u'0');
            if (point) ++scale;
            if (++in_chunk == 18) {
                units = units * Pow10[18] + chunk;
                chunk = 0;
                in_chunk = 0;
            }
        }
        units = units * Pow10[in_chunk] + chunk;
        if (negative) units = -units;
        return Make(std::move(units), scale);
    }

    // Both amounts' units at the larger of their scales.
    static void Align(const Money& a, const Money& b, Big_Int& x, Big_Int& y, qint64& scale) {
        x = Units(a);
        y = Units(b);
        scale = std::max(a.Scale, b.Scale);
        if (a.Scale < scale) x *= Big_Pow10(scale - a.Scale);
        if (b.Scale < scale) y *= Big_Pow10(scale - b.Scale);
    }

    static Money Add(const Money& a, const Money& b) {
        if (!a.Big && !b.Big) {
            const qint64 scale = std::max(a.Scale, b.Scale);
            qint64 x = 0, y = 0, sum = 0;
            if (Scale_Up(a.Small, scale - a.Scale, x) && Scale_Up(b.Small, scale - b.Scale, y) &&
                !__builtin_add_overflow(x, y, &sum))
                return Small(sum, scale);
        }
        Big_Int x, y;
        qint64 scale = 0;
        Align(a, b, x, y, scale);
        return Make(x + y, scale);
    }

    static Money Negate(const Money& a) {
        if (!a.Big && a.Small != std::numeric_limits<qint64>::min())
            return Small(-a.Small, a.Scale);
        return Make(-Units(a), a.Scale);
    }

    static Money Multiply(const Money& a, const Money& b) {
        const qint64 scale = a.Scale + b.Scale;
        qint64 product = 0;
        if (!a.Big && !b.Big && !__builtin_mul_overflow(a.Small, b.Small, &product))
            return Small(product, scale);
        return Make(Units(a) * Units(b), scale);
    }

    // The amount shifted right by that many decimal places (divided by a power of ten).
    static Money Shift_Right(Money a, qint64 places) {
        a.Scale += places;
        return a;
    }

    static Money Round(const Money& a, qint64 decimals) {
        const qint64 drop = a.Scale - decimals;
        if (!a.Big && drop <= 18) {
            const qint64 divisor = Pow10[drop];
            qint64 q = a.Small / divisor;
            const qint64 r = a.Small % divisor;
            const qint64 twice = 2 * (r < 0 ? -r : r);
            if (twice > divisor || (twice == divisor && (q & 1) != 0)) q += a.Small < 0 ? -1 : 1;
            return Small(q, decimals);
        }
        const Big_Int divisor = Big_Pow10(drop);
        Big_Int q, r;
        boost::multiprecision::divide_qr(Units(a), divisor, q, r);
        const Big_Int twice = 2 * abs(r);
        if (twice > divisor || (twice == divisor && bit_test(abs(q), 0)))
            q += a.Sign() < 0 ? -1 : 1;
        return Make(std::move(q), decimals);
    }

    // The magnitude's decimal digits.
    static QString Digits(const Money& a) {
        if (!a.Big) {
            const quint64 v = a.Small < 0 ? 0 - quint64(a.Small) : quint64(a.Small);
            return QString::number(v);
        }
        // Eighteen digits at a time, the lowest first.
        std::vector<quint64> parts;
        Big_Int rest = abs(a.Big->Units);
        const Big_Int chunk(Pow10[18]);
        while (!rest.is_zero()) {
            Big_Int q, r;
            boost::multiprecision::divide_qr(rest, chunk, q, r);
            parts.push_back(r.convert_to<quint64>());
            rest = std::move(q);
        }
        QString out = QString::number(parts.back());
        for (size_t i = parts.size() - 1; i-- > 0;)
            out += QString::number(parts[i]).rightJustified(18, u'0');
        return out;
    }
};

bool Money::Is_Number(const QString& text) {
    return Read(text).has_value();
}

std::optional<Money> Money::Read(const QString& text) {
    // One pass checks the shape and adds up the units; an amount past 64 bits is read again
    // by the long reader.
    const QChar* p = text.constData();
    const QChar* e = p + text.size();
    while (p < e && p->isSpace()) ++p;
    while (e > p && e[-1].isSpace()) --e;
    bool negative = false;
    if (p < e && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    qint64 units = 0, scale = 0;
    bool point = false, big = false, any_digit = false;
    int digits = 0;  // as Max_Digits counts them
    for (const QChar* q = p; q < e; ++q) {
        const char16_t c = q->unicode();
        if (c >= u'0' && c <= u'9') {
            any_digit = true;
            if ((point || c != u'0' || digits > 0) && ++digits > Max_Digits) return std::nullopt;
            if (big) continue;
            if (__builtin_mul_overflow(units, qint64(10), &units) ||
                __builtin_add_overflow(units, qint64(c - u'0'), &units))
                big = true;
            else if (point)
                ++scale;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any_digit) return std::nullopt;
    if (big) return Money_Ops::Read_Big(p, e, negative);
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Money_Ops::Small(negative ? -units : units, scale);
}

Money Money::Read_Or_Zero(const QString& text) {
    return Read(text).value_or(Money());
}

std::optional<Money::Discount> Money::Read_Discount(const QString& text) {
    const bool percent = text.endsWith(u'%');
    const std::optional<Money> value = Read(percent ? text.chopped(1) : text);
    if (!value) return std::nullopt;
    return Discount{*value, percent};
}

Money Money::After_Discount(const QString& discount) const {
    const std::optional<Discount> d = Read_Discount(discount);
    if (!d) return *this;
    if (!d->Percent) return *this + d->Value;
    return *this + Money_Ops::Shift_Right(*this * d->Value, 2);
}

Money& Money::operator+=(const Money& other) {
    // In place while both fit 64 bits: a column sum adds here once per row.
    if (!Big && !other.Big) {
        const qint64 scale = std::max(Scale, other.Scale);
        qint64 x = 0, y = 0, sum = 0;
        if (Scale_Up(Small, scale - Scale, x) && Scale_Up(other.Small, scale - other.Scale, y) &&
            !__builtin_add_overflow(x, y, &sum)) {
            Small = sum;
            Scale = scale;
            return *this;
        }
    }
    return *this = Money_Ops::Add(*this, other);
}

Money& Money::operator-=(const Money& other) {
    return *this = Money_Ops::Add(*this, Money_Ops::Negate(other));
}

Money Money::operator-() const {
    return Money_Ops::Negate(*this);
}

Money operator*(const Money& a, const Money& b) {
    return Money_Ops::Multiply(a, b);
}

int Money::Sign() const {
    if (Big) return Big->Units.sign();
    return (Small > 0) - (Small < 0);
}

bool operator==(const Money& a, const Money& b) {
    return (a - b).Sign() == 0;
}

std::strong_ordering operator<=>(const Money& a, const Money& b) {
    return (a - b).Sign() <=> 0;
}

Money Money::Rounded(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (Scale <= decimals) return *this;
    return Money_Ops::Round(*this, decimals);
}

QString Money::Text() const {
    const QString digits = Money_Ops::Digits(*this);
    const qsizetype whole = digits.size() - qsizetype(Scale);  // digits before the point
    QString out;
    if (Sign() < 0) out += u'-';
    if (whole > 0)
        out += QStringView(digits).left(whole);
    else
        out += u'0';
    const qsizetype from = std::max<qsizetype>(whole, 0);
    qsizetype end = digits.size();
    while (end > from && digits[end - 1] == u'0') --end;
    if (end > from) {
        out += u'.';
        if (whole < 0) out += QString(-whole, u'0');
        out += QStringView(digits).mid(from, end - from);
    }
    return out;
}

std::optional<qint64> Money::To_Int64() const {
    const Money whole = Rounded(0);
    if (whole.Big || whole != *this) return std::nullopt;
    return whole.Small;
}
