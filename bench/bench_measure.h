#pragma once

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <vector>

// Processor time of the whole process so far, in nanoseconds.
inline qint64 Cpu_Ns() {
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The middle one of the rounds' times.
inline qint64 Median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline qint64 Status_Bytes(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ')[0].toLongLong() * 1024;
    return 0;
}
