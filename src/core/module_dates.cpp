#include "core/module_dates.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Module_Fun {

bool File_Exists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(path).isFile();
}

bool Folder_Exists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')).isDir();
}

namespace {
const QString CR_LF = QStringLiteral("\r\n");

int Full_Year(const QString& digits) {
    const int y = digits.toInt();
    return digits.size() > 2 ? y : Two_Digit_Year(y);
}
}  // namespace

int Two_Digit_Year(int year) {
    return year < 30 ? 2000 + year : 1900 + year;
}

QDate Parse_Date(const QString& text, QTime* time) {
    static const QRegularExpression Pattern(
        QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})"
                       "(?:(?:\\s+|T)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    if (time) *time = QTime();
    const QRegularExpressionMatch m = Pattern.match(text);
    if (!m.hasMatch()) return {};
    const QString first = m.captured(1), last = m.captured(3);
    int y = 0, mo = m.captured(2).toInt(), d = 0;
    if (first.size() == 4 && last.size() <= 2) {
        y = first.toInt();
        d = last.toInt();
    } else if (first.size() <= 2 && last.size() != 3) {
        d = first.toInt();
        y = Full_Year(last);
    } else {
        return {};
    }
    const QDate date(y, mo, d);
    if (!date.isValid()) return {};
    if (m.hasCaptured(4)) {
        const int s = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
        const QTime written(m.captured(4).toInt(), m.captured(5).toInt(), s);
        if (!written.isValid()) return {};
        if (time) *time = written;
    }
    return date;
}

QDateTime Date_Moment(const QDate& day, const QTime& time) {
    if (!day.isValid()) return {};
    if (!time.isValid()) return day.startOfDay();
    QDateTime at(day, time);
    if (at.isValid()) return at;
    // Inside the gap: the same time a day earlier carries the offset before the jump.
    at = QDateTime(day.addDays(-1), time).addSecs(24 * 3600);
    return at.isValid() ? at : day.startOfDay();
}

QDateTime Parse_Date_Time(const QString& text, bool* has_time) {
    QTime time;
    const QDate day = Parse_Date(text, &time);
    if (has_time) *has_time = day.isValid() && time.isValid();
    return Date_Moment(day, time);
}

QString Date_To_YMD(const QString& text, const QDateTime& now) {
    const QDate day = text == CR_LF ? now.date() : Parse_Date(text);
    if (!day.isValid()) return {};
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString Date_Time_Text(const QString& text, const QDateTime& now) {
    if (text == CR_LF)
        return now.isValid() ? now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
    // The text as written: a stored wall-clock reading does not move with this computer's
    // time zone.
    QTime time;
    const QDate day = Parse_Date(text, &time);
    if (!day.isValid()) return {};
    return day.toString(QStringLiteral("yyyy/MM/dd ")) +
           (time.isValid() ? time : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

QString Normalize_Birth_Date(const QString& text) {
    static const QRegularExpression Year_Only(QStringLiteral("^\\s*(\\d{2}|\\d{4})\\s*$"));
    static const QRegularExpression Month_Year(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{2}|\\d{4})\\s*$"));
    static const QRegularExpression Year_Month(QStringLiteral("^\\s*(\\d{4})[/.-](\\d{1,2})\\s*$"));
    static const QRegularExpression Day_Month_Short_Year(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2})\\s*$"));
    // Birth years of two digits lean to the past: above 50 is 19xx.
    const auto birth_year = [](const QString& digits) {
        const int y = digits.toInt();
        return digits.size() == 4 ? y : (y > 50 ? 1900 + y : 2000 + y);
    };
    const auto ymd = [](int y, int m, int d) {
        return QStringLiteral("%1/%2/%3")
            .arg(y, 4, 10, QLatin1Char('0'))
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(d, 2, 10, QLatin1Char('0'));
    };
    QRegularExpressionMatch m = Year_Only.match(text);
    if (m.hasMatch()) return ymd(birth_year(m.captured(1)), 1, 1);
    m = Month_Year.match(text);
    if (m.hasMatch()) return ymd(birth_year(m.captured(2)), m.captured(1).toInt(), 1);
    m = Year_Month.match(text);
    if (m.hasMatch()) return ymd(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    m = Day_Month_Short_Year.match(text);
    if (m.hasMatch())
        return ymd(birth_year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    return text;
}

float Age_From_Birth(const QString& birth, bool months, const QDate& today) {
    if (birth.trimmed().isEmpty()) return 0;
    const QDate born = Parse_Date(Normalize_Birth_Date(birth));
    if (!born.isValid() || born > today) return 0;
    // Completed years and months, so a birthday later this year does not count yet.
    int years = today.year() - born.year();
    if (born.addYears(years) > today) --years;
    if (!months || years > 2) return float(years);
    int whole_months = (today.year() - born.year()) * 12 + today.month() - born.month();
    if (born.addMonths(whole_months) > today) --whole_months;
    return whole_months == 0 ? 0.0f : -float(whole_months);
}

}  // namespace Module_Fun
