#pragma once

#include <QPointF>
#include <QSizeF>
#include <vector>

// Geometry of the occlusal root-canal chart: every permanent tooth's centre, size and angle
// in the 352 × 571 chart picture. The picture generator draws the chart, its highlights and
// its colour map from this table, so pictures and map always agree; each centre is the
// centre dot of the tooth's canal layout on the window, so the drawn canals lie on it.
namespace Endo_Outline {

inline constexpr int Chart_Width = 352;
inline constexpr int Chart_Height = 571;

struct Chart_Tooth {
    int Number;
    QPointF Centre;
    QSizeF Size;
    double Angle;
};

// Upper arch first (teeth 11/21 to 18/28 in pairs), then the lower arch.
std::vector<Chart_Tooth> Chart_Teeth();

}  // namespace Endo_Outline
