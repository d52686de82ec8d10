#pragma once

#include <QString>
#include <QStringList>

namespace Module_Fun {

// The time-zone names the region settings and the wizard offer: every non-empty line of the
// list time_zones.txt built into the program, in its order and as it stands (it does not
// depend on the machine's zone database, nor on what a data root holds). Two of its 470 names
// (Antarctica/Arctica, Indian/Pasific/Atlantic) are no names of the IANA database. A stored
// zone that no entry contains is added at the end, so the setting still selects itself.
QStringList Time_Zone_List(const QString& stored_zone = QString());

// The first entry that contains the stored zone, both in lower case; -1 for an empty zone
// or when none does.
int Time_Zone_Index(const QStringList& zones, const QString& stored_zone);

}  // namespace Module_Fun
