#include "main_window/module_clock.h"

#include <cmath>

namespace Module_Clock {

namespace {

constexpr double Pi = 3.14159265358979;

QPointF End(const QPointF& middle, double degrees, double length) {
    const double a = degrees * Pi / 180.0;
    return middle + QPointF(length * std::cos(a), length * std::sin(a));
}

}  // namespace

double Hour_Angle(const QTime& t) {
    return 30.0 * (t.hour() + t.minute() / 60.0) - 90.0;
}

double Minute_Angle(const QTime& t) {
    return 6.0 * (t.minute() + t.second() / 60.0) - 90.0;
}

double Second_Angle(const QTime& t) {
    return 6.0 * t.second() - 90.0;
}

Hands Clock_Hands(const QTime& t, const QPointF& middle, double face_width) {
    return {End(middle, Hour_Angle(t), face_width / 5.2),
            End(middle, Minute_Angle(t), face_width / 4.2),
            End(middle, Second_Angle(t), face_width / 3.5)};
}

QString Isolated_Date(const QString& date) {
    if (date.isEmpty()) return {};
    constexpr char16_t LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069;
    bool rtl = false;
    for (const QChar c : date) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL) break;
        if (d == QChar::DirR || d == QChar::DirAL) {
            rtl = true;
            break;
        }
    }
    const auto in_word = [](QChar c) { return c.isLetter() || c.isMark(); };
    QString out(QChar(rtl ? RLI : LRI));
    for (qsizetype i = 0; i < date.size();) {
        if (!in_word(date[i])) {
            out += date[i++];
            continue;
        }
        // A name of several words ("Rabi al-awwal") stays one piece.
        qsizetype end = i;
        while (end < date.size() &&
               (in_word(date[end]) ||
                (date[end] == QLatin1Char(' ') && end + 1 < date.size() && in_word(date[end + 1]))))
            ++end;
        out += QChar(FSI) + date.mid(i, end - i) + QChar(PDI);
        i = end;
    }
    return out + QChar(PDI);
}

}  // namespace Module_Clock
