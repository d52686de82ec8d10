#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The shared values through which the canal editors hand a colour (decimal 0x00BBGGRR) or
// a taper to the colour and taper pickers and read the choice back; a picker changes its
// value only when the user chooses (State().Slot<Root_Canal_State>()).
struct Root_Canal_State {
    QString Endo_Sel_Color;
    QString Endo_Picked_Taper;
};
Root_Canal_State& Endo_State();

namespace Endo_Pickers {

// The ISO colours of file sizes, top to bottom.
struct Fixed_Color {
    QString Size;
    qint64 Value;
};
const std::array<Fixed_Color, 9>& Fixed_Colors();
// Index of the first fixed colour equal to the value read as a number; -1 when none is
// (the "other color:" row).
int Color_Mark(const QString& colour);

// The taper picker's options top to bottom; "" is no taper.
const QStringList& Taper_Captions();
// Index of the option equal to the taper, case-sensitive; -1 for none.
int Taper_Mark(const QString& taper);

}  // namespace Endo_Pickers
