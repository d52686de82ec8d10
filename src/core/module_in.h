#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Unique record numbers (IN): account identifier, "0" and a counter, recorded in IN.KV1
// and, with what they were taken for, IN_Info.KV1.
namespace Module_Fun {

// How long New_IN waits for another program's hold of IN.KV1 to end.
inline constexpr int IN_Lock_Wait_Ms = 5000;

// Every data root takes its counters from a range of its own, drawn at random from
// IN_Range_First to IN_Range_Last when the data root first needs one and kept in IN_Range.KV1
// (with the place it was drawn for, so that a copied data root draws again): the counters
// range * IN_Range_Size + 1, + 2, ... Desks of one practice thus hand out different numbers
// even before either has seen the other's.
inline constexpr qint64 IN_Range_Size = 100000000;
inline constexpr qint64 IN_Range_First = 100000;
inline constexpr qint64 IN_Range_Last = 999999;

// Whether a number is held somewhere the list of issued numbers does not show (a patient
// file received from another desk, a patient on the web service).
using In_Use = std::function<bool(const QString& in)>;

// A fresh IN, taken under a lock of IN.KV1 (of the file IN.KV1.lock beside it) that every
// program on the data root honours: the first counter of the data root's range after the
// last one this run took that occurs nowhere in IN.KV1 and, when given, is not in use
// elsewhere (asked under the lock: keep it quick). "" when the range is used up, IN.KV1
// cannot be read or written, or the lock is not had within IN_Lock_Wait_Ms;
// Last_New_IN_Error says which.
QString New_IN(const QString& description, const In_Use& in_use_elsewhere = {});
// This data root's range (made when there is none yet); -1 when it cannot be stored.
qint64 IN_Range();
// Gives a data root that has no range yet this one (a generated practice that must come out
// the same for the same seed); false when it has one or it cannot be stored.
bool Use_IN_Range(qint64 range);
// Why the last New_IN gave ""; "" after one that gave a number.
QString Last_New_IN_Error();
// Records numbers a caller counted on from one it took (one line each), under the same lock.
bool Append_Issued(const QStringList& ins, const QStringList& info_lines);
void Register_Used_ID(const QString& identifier);

}  // namespace Module_Fun
