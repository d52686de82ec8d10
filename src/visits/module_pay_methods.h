#pragma once

#include <QString>

// The practice's payment methods (names as typed, duplicates allowed), written to the
// practice settings after every change.
namespace Module_Pay_Methods {

enum class Result { Done, Empty_Name, Full, No_Row, Failed };
// Appends the name as typed; names of blanks only count as empty. On a failed write the
// list is as it was (the failure has been shown).
Result Add(const QString& name);
Result Remove(int index);
// The row a picker preselects for the current method: the last entry equal to it
// ignoring case; -1 for none or an empty method.
int Preselect(const QString& current);

}  // namespace Module_Pay_Methods
