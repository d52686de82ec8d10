#include "time_zone.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>

Time_Zone::Time_Zone(const char* iana_id) : Id(iana_id) {
    const char* old = std::getenv("TZ");
    Had_Old = old != nullptr;
    if (Had_Old) Old = old;
    setenv("TZ", iana_id, 1);
    tzset();
}

Time_Zone::~Time_Zone() {
    if (Had_Old)
        setenv("TZ", Old.constData(), 1);
    else
        unsetenv("TZ");
    tzset();
}

bool Time_Zone::In_Force() const {
    const QTimeZone zone(Id);
    if (!zone.isValid() || QTimeZone::systemTimeZoneId() != Id) return false;
    const QDateTime noon(QDate(2027, 1, 15), QTime(12, 0));
    return noon.isValid() && noon.offsetFromUtc() == zone.offsetFromUtc(noon);
}

bool Skips_Midnight(const QDate& day) {
    return day.isValid() && !QDateTime(day, QTime(0, 0)).isValid();
}
