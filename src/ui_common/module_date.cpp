#include "ui_common/module_date.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"

namespace Module_Date {

namespace {
const QString YMD = QStringLiteral("yyyy/MM/dd");

const char* const Month_Names[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const Month_Short[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const Day_Names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
const char* const Day_Short[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Seconds on the wall clock of a date-time text, or of a time alone (on the day scripts of
// the platform count from). Appointments are readings of one clock whose ends are the start
// plus minutes on that clock, so they compare as written: no time zone, and no hour the
// clocks skip, comes into it.
std::optional<qint64> Clock_Seconds(const QString& text) {
    const QString t = text.trimmed();
    QDate day = Stored_Date(t);
    QTime time;
    if (day.isValid()) {
        const QString rest = t.section(QLatin1Char(' '), 1).trimmed();
        time = rest.isEmpty() ? QTime(0, 0) : Stored_Time(rest);
    } else {
        day = QDate(1899, 12, 30);
        time = Stored_Time(t);
    }
    if (!time.isValid()) return std::nullopt;
    return day.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

// Walks a user's date format: literal text (quoted, after a backslash, or any other
// character) to on_text, and each run of d, m or y (either case) to on_part as the lower-case
// letter and the run's length.
template <class On_Text, class On_Part>
void Walk_Format(const QString& format, On_Text&& on_text, On_Part&& on_part) {
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('"')) {
            const int end = format.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? format.size() : end;
            on_text(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            on_text(QString(format[i + 1]));
            i += 2;
            continue;
        }
        const QChar lc = c.toLower();
        if (lc != QLatin1Char('d') && lc != QLatin1Char('m') && lc != QLatin1Char('y')) {
            on_text(QString(c));
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lc) ++run;
        i += run;
        on_part(lc.toLatin1(), run);
    }
}

// named_day, when given, tells whether the format wrote the day of the week.
QString Format_Date(const QDate& d, const QString& format, bool* named_day = nullptr) {
    if (named_day) *named_day = false;
    QString out;
    Walk_Format(
        format, [&out](const QString& text) { out += text; },
        [&](char part, int run) {
            if (part == 'd') {
                if (run == 1)
                    out += QString::number(d.day());
                else if (run == 2)
                    out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
                else if (run == 3)
                    out += Module_LNG::Translate(QLatin1String(Day_Short[d.dayOfWeek() - 1]));
                else
                    out += Day_Name(d);
                if (run >= 3 && named_day) *named_day = true;
            } else if (part == 'm') {
                if (run == 1)
                    out += QString::number(d.month());
                else if (run == 2)
                    out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
                else if (run == 3)
                    out += Module_LNG::Translate(QLatin1String(Month_Short[d.month() - 1]));
                else
                    out += Month_Name(d.month());
            } else {
                out += run <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                                : QString::number(d.year());
            }
        });
    return out;
}
}  // namespace

QDate Stored_Date(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:\\s.*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QTime Stored_Time(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        "^(?:\\d{4}[/-]\\d{1,2}[/-]\\d{1,2}\\s+)?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?"
        "\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    int h = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12) return {};
        h = (h % 12) + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(h, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QString Time_To_HMS(const QString& text) {
    if (text == QLatin1String("\r\n"))
        return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (text.isEmpty()) return {};
    const QTime t = Stored_Time(text);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString Format_User_Date(const QString& date, bool short_format) {
    return Format_User_Date(Stored_Date(date), short_format);
}

namespace {
QString User_Format(bool short_format) {
    const Current_User& user = State().User;
    const QString format = short_format ? user.date_format_short : user.date_format_long;
    if (!format.isEmpty()) return format;
    return short_format ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dddd dd mmmm yyyy");
}
}  // namespace

QDate Read_Typed_Date(const QString& text, const QString& short_format) {
    // The places of the day, the month and the year in the format; a weekday's name (ddd,
    // dddd) takes none.
    QList<char> order;
    bool two_digit_year = false;
    Walk_Format(
        short_format, [](const QString&) {},
        [&](char part, int run) {
            if ((part == 'd' && run > 2) || order.contains(part)) return;
            order << part;
            if (part == 'y') two_digit_year = run <= 2;
        });
    if (order.size() != 3) return {};
    // Digits of any script count as 0-9; marks of direction are not typed text.
    QString plain = Module_Fun::Latin_Digits(text);
    plain.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    static const QRegularExpression Whole_Date(QStringLiteral(
        "^\\s*([0-9]+)(?:\\s*[/.-]\\s*|\\s+)([0-9]+)(?:\\s*[/.-]\\s*|\\s+)([0-9]+)\\s*$"));
    const QRegularExpressionMatch m = Whole_Date.match(plain);
    if (!m.hasMatch()) return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString digits = m.captured(i + 1);
        const int value = digits.toInt();
        if (order[i] == 'y') {
            // A year of two digits only where the user writes years so.
            if (digits.size() == 4)
                year = value;
            else if (digits.size() == 2 && two_digit_year)
                year = Module_Fun::Two_Digit_Year(value);
            else
                return {};
        } else {
            if (digits.size() > 2) return {};
            (order[i] == 'd' ? day : month) = value;
        }
    }
    // An invalid date for a day the month does not have.
    return QDate(year, month, day);
}

QDate Read_Typed_Date(const QString& text) {
    return Read_Typed_Date(text, User_Format(true));
}

QString Format_User_Date(const QDate& d, bool short_format) {
    if (!d.isValid()) return {};
    return Format_Date(d, User_Format(short_format));
}

QString Format_User_Date_With_Day(const QDate& d) {
    if (!d.isValid()) return {};
    bool named_day = false;
    const QString date = Format_Date(d, User_Format(false), &named_day);
    return named_day ? date : Day_Name(d) + QLatin1Char(' ') + date;
}

void Wait_Seconds(double seconds, bool do_events) {
    if (!(seconds > 0)) return;
    const qint64 total = std::llround(std::min(seconds, 86400.0) * 1000.0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < total) {
        if (do_events) QCoreApplication::processEvents();
        const qint64 left = total - clock.elapsed();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    }
}

bool Times_Overlap(const QString& start1, const QString& end1, const QString& start2,
                   const QString& end2) {
    for (const QString* t : {&start1, &end1, &start2, &end2})
        if (t->trimmed().isEmpty()) return false;
    const std::optional<qint64> s1 = Clock_Seconds(start1), e1 = Clock_Seconds(end1),
                                s2 = Clock_Seconds(start2), e2 = Clock_Seconds(end2);
    if (!s1 || !e1 || !s2 || !e2) return false;
    if (*e1 - *s2 <= 0) return false;
    return *s1 < *e2;
}

QString Month_Name(int month) {
    if (month < 1 || month > 12) return {};
    return Module_LNG::Translate(QLatin1String(Month_Names[month - 1]));
}

QString Day_Name(const QDate& day) {
    if (!day.isValid()) return {};
    return Module_LNG::Translate(QLatin1String(Day_Names[day.dayOfWeek() - 1]));
}

bool Is_Date_In_Range(const QString& date, const QString& first, const QString& last) {
    const QDate d = Stored_Date(date), a = Stored_Date(first), b = Stored_Date(last);
    if (!d.isValid() || !a.isValid() || !b.isValid()) return false;
    return a <= d && d <= b;
}

QString First_Of_Month() {
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).toString(YMD);
}

QString Today_YMD() {
    return QDate::currentDate().toString(YMD);
}

void List_Days_Between(const QString& first, const QString& last, Class_String_List& list) {
    const QDate a = Stored_Date(first), b = Stored_Date(last);
    if (!a.isValid() || !b.isValid()) return;
    for (QDate d = a; d <= b; d = d.addDays(1))
        if (!list.AddItem(d.toString(YMD))) return;
}

}  // namespace Module_Date
