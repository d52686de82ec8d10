#include "root_canal/endo_outline.h"

#include <cmath>
#include <numbers>

namespace Endo_Outline {

namespace {

// Centre of each tooth on the chart window (pixels): the centre dot of its canal layout, so
// every dot the chart draws lies on its own tooth. Per quadrant from the midline out.
constexpr double Window_Centres[4][8][2] = {
    {{420.5, 40.5},
     {384.5, 54.5},
     {362.5, 76.5},
     {342.5, 104.5},
     {327.5, 139.5},
     {315.5, 180.5},
     {307.5, 224.5},
     {302.5, 272.5}},
    {{462.5, 40.5},
     {497.5, 54.5},
     {520.5, 76.5},
     {540.5, 104.5},
     {556.5, 139.5},
     {568.5, 180.5},
     {578.5, 224.5},
     {580.5, 272.5}},
    // The lower left mirrors the lower right about the middle of the window.
    {{467.5, 559.5},
     {503.5, 545.5},
     {525.5, 523.5},
     {545.5, 495.5},
     {559.5, 460.5},
     {574.5, 420.5},
     {582.5, 376.5},
     {582.5, 327.5}},
    {{420.5, 559.5},
     {384.5, 545.5},
     {362.5, 523.5},
     {342.5, 495.5},
     {328.5, 460.5},
     {313.5, 420.5},
     {305.5, 376.5},
     {305.5, 327.5}},
};
// Where the chart picture stands on the window.
constexpr double Picture_Left = 268, Picture_Top = 16;

QPointF Centre_Of(int quadrant, int k) {
    const double* c = Window_Centres[quadrant - 1][k];
    return {c[0] - Picture_Left, c[1] - Picture_Top};
}

}  // namespace

std::vector<Chart_Tooth> Chart_Teeth() {
    constexpr double Pi = std::numbers::pi;
    const double widths[8] = {29, 25, 27, 30, 30, 39, 37, 34};
    std::vector<Chart_Tooth> teeth;
    for (int jaw = 0; jaw < 2; ++jaw) {
        for (int k = 0; k < 8; ++k) {
            for (int side = 0; side < 2; ++side) {
                // Viewed facing the patient: quadrants 1 and 4 on the left.
                const int quadrant = jaw == 0 ? (side == 0 ? 1 : 2) : (side == 0 ? 4 : 3);
                const int across = jaw == 0 ? (side == 0 ? 2 : 1) : (side == 0 ? 3 : 4);
                // The arch runs from the neighbour nearer the midline (the other side's
                // front tooth for the first) to the next one out.
                const QPointF before = k == 0 ? Centre_Of(across, 0) : Centre_Of(quadrant, k - 1);
                const QPointF here = Centre_Of(quadrant, k);
                const QPointF after = k == 7 ? here + (here - before) : Centre_Of(quadrant, k + 1);
                Chart_Tooth t;
                t.Number = quadrant * 10 + k + 1;
                t.Centre = here;
                t.Size = QSizeF(widths[k], 27 + k * 2.0);
                t.Angle = std::atan2(after.y() - before.y(), after.x() - before.x()) * 180 / Pi;
                teeth.push_back(t);
            }
        }
    }
    return teeth;
}

}  // namespace Endo_Outline
