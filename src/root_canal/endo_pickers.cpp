/*
 * Gives access to the shared root-canal state and keeps the fixed colour and taper choices, with
 * lookups that turn a stored text into its position in the list.
 */
#include "root_canal/endo_pickers.h"

#include "core/app_state.h"

Root_Canal_State& Endo_State() {
    return State().Slot<Root_Canal_State>();
}

namespace Endo_Pickers {

const std::array<Fixed_Color, 9>& Fixed_Colors() {
    static const std::array<Fixed_Color, 9> colours = {{{"6", 16761087},
                                                        {"8", 14737632},
                                                        {"10", 16153553},
                                                        {"15", 16777215},
                                                        {"20", 65535},
                                                        {"25", 255},
                                                        {"30", 12582912},
                                                        {"35", 49152},
                                                        {"40", 0}}};
    return colours;
}

// Compares numbers, not text: "255" gives 5, the position of the entry "25". Text that is no
// number and a number not listed both give -1.
int Color_Mark(const QString& colour) {
    bool ok = false;
    const qint64 value = colour.toLongLong(&ok);
    if (!ok) return -1;
    for (size_t i = 0; i < Fixed_Colors().size(); ++i)
        if (Fixed_Colors()[i].Value == value) return int(i);
    return -1;
}

// The order fixes the positions that Taper_Mark returns.
const QStringList& Taper_Captions() {
    static const QStringList captions = {QString(), "SX", "S1", "S2", "F1", "F2", "F3", "F4", "F5"};
    return captions;
}

// Needs an exact match including case: "F1" gives 4, an unknown text -1.
int Taper_Mark(const QString& taper) {
    return int(Taper_Captions().indexOf(taper));
}

}  // namespace Endo_Pickers
