#include "patient_db/record_values.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

#include "core/module_dates.h"
#include "core/money.h"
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
    // without the general parser's pattern.
    if (Canonical_YMD(text)) return text.size() == 10 ? text : text.left(10);
    return Module_Fun::Date_To_YMD(text, text == QLatin1String("\r\n") ? Now() : QDateTime());
}

QString Time_To_HMS(const QString& text) {
    if (Canonical_Time(text)) return text;
    std::optional<QTime> t = Parse_Time(text);
    if (!t) {
        QTime written;
        if (!Module_Fun::Parse_Date(text, &written).isValid() || !written.isValid()) return {};
        t = written;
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
        Module_Fun::Parse_Date(Module_Fun::Normalize_Birth_Date(birthday.trimmed()));
    if (!birth.isValid()) return 0;
    const int years = Now().date().year() - birth.year();
    return years == 0 ? 1 : years;
}

bool Is_Number(const QString& text) {
    return Money::Is_Number(text);
}

}  // namespace Record_Values
