#include "prescriptions/med_numbers.h"

namespace Module_Med {

namespace {
bool Digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}  // namespace

bool Is_Med_Number(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && Digit(text[i])) ++i;
    if (i == 0) return false;
    if (i == n) return true;
    if (text[i] != QLatin1Char('.')) return false;
    const qsizetype fraction = ++i;
    while (i < n && Digit(text[i])) ++i;
    return i == n && i > fraction;
}

double Med_Value(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    const qsizetype start = i;
    const bool negative = i < n && text[i] == QLatin1Char('-');
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    const qsizetype digits = i;
    // Every weight range of every medication is read at each opening of the picker: up to
    // 15 digits are exact in a double, and one division by an exact power of ten rounds as
    // the general reading does.
    qint64 units = 0;
    int count = 0, places = 0;
    while (i < n && Digit(text[i])) {
        units = count < 15 ? units * 10 + (text[i].unicode() - u'0') : units;
        ++count;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; i < n && Digit(text[i]); ++i) {
            units = count < 15 ? units * 10 + (text[i].unicode() - u'0') : units;
            ++count;
            ++places;
        }
    if (count > 0 && count <= 15) {
        static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = double(units) / Powers[places];
        return negative ? -value : value;
    }
    bool ok = false;
    const double value = i > digits ? text.mid(start, i - start).toDouble(&ok) : 0.0;
    return ok ? value : 0.0;
}

}  // namespace Module_Med
