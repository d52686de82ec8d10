#pragma once

#include <QByteArray>
#include <QDate>

// The local time zone of the test process set to an IANA zone while it lives (TZ and
// tzset(), which Qt's local time follows), then put back as it was.
class Time_Zone {
  public:
    explicit Time_Zone(const char* iana_id);
    ~Time_Zone();
    Time_Zone(const Time_Zone&) = delete;
    Time_Zone& operator=(const Time_Zone&) = delete;

    // True when Qt reads local time in the zone: its system zone has the zone's id and the
    // offset of a local moment is the zone's own.
    bool In_Force() const;

  private:
    QByteArray Id, Old;
    bool Had_Old = false;
};

// True when the clocks of local time go forward at the start of the day, so that the day has
// no 00:00 (Africa/Cairo on 2027/04/30, 2023/04/28, 2010/04/30 and 1995/04/28).
bool Skips_Midnight(const QDate& day);
