#include "platform/script/script_value.h"

#include <charconv>
#include <cmath>
#include <utility>

QString Script_Value::Take_Text() {
    QString text = std::move(Text);
    *this = Script_Value();
    return text;
}

QString Script_Value::To_String() const {
    switch (Value_Type) {
        case Type::Empty:
            return {};
        case Type::Boolean:
            return Whole != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case Type::Long:
            return QString::number(Whole);
        case Type::Double:
            return Format_Double(Real);
        case Type::String:
            return Text;
    }
    return {};
}

bool Script_Value::Text_Double(double& out) const {
    if (Whole == 0) Whole = Parse_Number(Text, Real) ? 1 : 2;
    if (Whole != 1) return false;
    out = Real;
    return true;
}

bool Script_Value::Text_Bool(bool& out) const {
    const QStringView t = QStringView(Text).trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    double d = 0;
    if (!Text_Double(d)) return false;
    out = d != 0;
    return true;
}

namespace {

bool Is_Blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int Hex_Digit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

bool Script_Value::Parse_Number(QStringView text, double& out) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && Is_Blank(text[b])) ++b;
    while (e > b && Is_Blank(text[e - 1])) --e;
    const QStringView t = text.mid(b, e - b);
    if (t.isEmpty() || t.size() > 400) return false;

    // Plain digits, the usual case, are read at once (exactly: fifteen digits stay below
    // 2^53).
    if (t.size() <= 15) {
        qint64 v = 0;
        qsizetype i = 0;
        for (; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < '0' || c > '9') break;
            v = v * 10 + (c - '0');
        }
        if (i == t.size()) {
            out = double(v);
            return true;
        }
    }

    // &H followed by up to eight hex digits; four or fewer make a 16-bit Integer.
    if (t.size() > 2 && t[0] == QLatin1Char('&') &&
        (t[1] == QLatin1Char('h') || t[1] == QLatin1Char('H'))) {
        quint64 v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const int d = Hex_Digit(t[i]);
            if (d < 0) return false;
            v = v * 16 + quint64(d);
            if (v > 0xFFFFFFFFull) return false;
        }
        out = v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
        return true;
    }

    // Sign, digits, optional fraction, optional exponent; at least one mantissa digit.
    char buf[420];
    int n = 0;
    qsizetype i = 0;
    bool negative = false;
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int digits = 0;
    // After the first digit the grouping separator "," is passed over: "1,000" is 1000.
    while (i < t.size() &&
           ((t[i].isDigit() && t[i].unicode() < 128) || (digits > 0 && t[i] == QLatin1Char(',')))) {
        if (t[i] != QLatin1Char(',')) {
            buf[n++] = char(t[i].unicode());
            ++digits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        buf[n++] = '.';
        ++i;
        while (i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            buf[n++] = char(t[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        buf[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            buf[n++] = char(t[i].unicode());
            ++i;
        }
        int exp_digits = 0;
        while (i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            buf[n++] = char(t[i].unicode());
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0) return false;
    }
    if (i != t.size()) return false;
    double v = 0;
    const auto res = std::from_chars(buf, buf + n, v);
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(v)) return false;
    out = negative ? -v : v;
    return true;
}

QString Script_Value::Format_Double(double value) {
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    // VBScript writes the exponent with a capital E and at least two digits, as to_chars does.
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

bool Script_Value::Same_As(const Script_Value& other) const {
    if (Value_Type != other.Value_Type) return false;
    switch (Value_Type) {
        case Type::Empty:
            return true;
        case Type::Boolean:
        case Type::Long:
            return Whole == other.Whole;
        case Type::Double:
            return Real == other.Real;
        case Type::String:
            return Text == other.Text;
    }
    return false;
}
