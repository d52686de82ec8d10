#include "root_canal/endo_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Endo_Outline {

std::vector<Chart_Tooth> Chart_Teeth() {
    constexpr double Pi = std::numbers::pi;
    const double widths[8] = {29, 25, 27, 30, 30, 39, 37, 34};
    std::vector<Chart_Tooth> teeth;
    for (int jaw = 0; jaw < 2; ++jaw) {
        // Upper arch in the top half (front at the top), lower arch mirrored below.
        const double cx = 176, cy = jaw == 0 ? 276 : 295, rx = 122, ry = 236;
        // Sample the quarter ellipse and place teeth by arc length from the midline.
        std::vector<QPointF> pts;
        std::vector<double> along;
        double total = 0;
        for (int i = 0; i <= 400; ++i) {
            const double phi = Pi / 2 - (Pi / 2) * i / 400.0;
            const QPointF pt(rx * std::cos(phi), ry * std::sin(phi));
            if (!pts.empty()) total += std::hypot(pt.x() - pts.back().x(), pt.y() - pts.back().y());
            pts.push_back(pt);
            along.push_back(total);
        }
        double s = 2;
        for (int k = 0; k < 8; ++k) {
            const double w = widths[k];
            const double target = s + w / 2;
            s += w + 3;
            size_t i = 0;
            while (i + 1 < along.size() && along[i] < target) ++i;
            const QPointF a = pts[i];
            const QPointF b = pts[std::min(i + 1, pts.size() - 1)];
            const double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / Pi;
            for (int side = 0; side < 2; ++side) {
                // Viewed facing the patient: quadrants 1 and 4 on the left.
                const double sx = side == 0 ? -1 : 1;
                const double sy = jaw == 0 ? -1 : 1;
                const int quadrant = jaw == 0 ? (side == 0 ? 1 : 2) : (side == 0 ? 4 : 3);
                Chart_Tooth t;
                t.Number = quadrant * 10 + k + 1;
                t.Centre = QPointF(cx + sx * a.x(), cy + sy * a.y());
                t.Size = QSizeF(w, 27 + k * 2.0);
                t.Angle = sx * sy * angle;
                teeth.push_back(t);
            }
        }
    }
    return teeth;
}

}  // namespace Endo_Outline
