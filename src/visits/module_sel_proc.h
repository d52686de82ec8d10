#pragma once

#include <QString>
#include <QStringList>

struct Practice_Settings;

// The lists of the procedure picker, without its window.
namespace Module_Sel_Proc {

// Whether the catalogue's show-in code lists a procedure for the kind asked for: "visit",
// "deal" and "lab" compare the code's whole text with their four codes; any other kind
// lists every procedure.
bool Listed_For(const QString& show_in, const QString& kind);

// The catalogue names listed for the kind, in catalogue order, translated; sorted
// (Module_Arrange::Sort_Order, ascending) when asked. Kept from one call to the next while
// the names, the show-in codes and the language stay as they were.
QStringList Procedure_Entries(const Practice_Settings& s, const QString& kind, bool sorted);

}  // namespace Module_Sel_Proc
