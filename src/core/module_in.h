#pragma once

#include <QString>
#include <QStringList>

// Unique record numbers (IN): account identifier, "0" and a counter, recorded in IN.KV1
// and, with what they were taken for, IN_Info.KV1.
namespace Module_Fun {

// How long New_IN waits for another program's hold of IN.KV1 to end.
inline constexpr int IN_Lock_Wait_Ms = 5000;

// A fresh IN, taken under a lock of IN.KV1 (of the file IN.KV1.lock beside it) that every
// program on the data root honours; "" when none is free in the search range, IN.KV1 cannot be read or
// written, or the lock is not had within IN_Lock_Wait_Ms. Last_New_IN_Error says which.
QString New_IN(const QString& description);
// Why the last New_IN gave ""; "" after one that gave a number.
QString Last_New_IN_Error();
// Records numbers a caller counted on from one it took (one line each), under the same lock.
bool Append_Issued(const QStringList& ins, const QStringList& info_lines);
void Register_Used_ID(const QString& identifier);

}  // namespace Module_Fun
