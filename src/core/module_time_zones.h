#pragma once

#include <QString>
#include <QStringList>

namespace Module_Fun {

// The time-zone names the region settings and the wizard offer: every non-empty line of the
// shipped list files/time_zones.txt of the data root, in its order and as it stands (it
// does not depend on the machine's zone database). A stored zone that no entry contains is
// added at the end, so the setting still selects itself; none when the list is missing.
QStringList Time_Zone_List(const QString& stored_zone = QString());

// The first entry that contains the stored zone, both in lower case; -1 for an empty zone
// or when none does.
int Time_Zone_Index(const QStringList& zones, const QString& stored_zone);

}  // namespace Module_Fun
