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
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    const qsizetype digits = i;
    while (i < n && Digit(text[i])) ++i;
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; i < n && Digit(text[i]);) ++i;
    bool ok = false;
    const double value = i > digits ? text.mid(start, i - start).toDouble(&ok) : 0.0;
    return ok ? value : 0.0;
}

}  // namespace Module_Med
