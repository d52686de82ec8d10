#include "core/module_time_zones.h"

#include "core/module_io.h"

namespace Module_Fun {

QStringList Time_Zone_List(const QString& stored_zone) {
    const QString text = Module_IO::Read_File(QStringLiteral(":/core/time_zones.txt"), true, true);
    QStringList list = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!stored_zone.isEmpty() && Time_Zone_Index(list, stored_zone) < 0) list << stored_zone;
    return list;
}

int Time_Zone_Index(const QStringList& zones, const QString& stored_zone) {
    if (stored_zone.isEmpty()) return -1;
    const QString wanted = stored_zone.toLower();
    for (int i = 0; i < zones.size(); ++i)
        if (zones[i].toLower().contains(wanted)) return i;
    return -1;
}

}  // namespace Module_Fun
