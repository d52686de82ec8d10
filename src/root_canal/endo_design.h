#pragma once

#include "root_canal/chart_model.h"

// The chart window's layout: every tooth's canal dots, canal markers with their labels and
// note label, at their places on the 888 × 678 window (kept in twips, 15 to the pixel, as
// the window's layout gives them).
namespace Endo_Design {

inline constexpr int Window_Width = 888;
inline constexpr int Window_Height = 678;

// The controls of a permanent tooth in their design state: hidden, at their design places,
// in their design colours, with empty captions.
Endo_Tooth_Controls Design_Tooth(int tooth);

}  // namespace Endo_Design
