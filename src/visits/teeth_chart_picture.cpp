#include "visits/teeth_chart_picture.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "visits/module_teeth_chart.h"

namespace Teeth_Chart_Picture {

namespace {

namespace TC = Module_Teeth_Chart;

enum class Kind { Incisor, Canine, Premolar, Molar };

// One side of a jaw, from the front tooth (x1) to the back one: the distance of each
// tooth's centre from the middle of the picture and its width across the arch, in pixels.
struct Side {
    const double* Offsets;
    const double* Widths;
    int Count;
};

constexpr double Permanent_Upper_Offsets[] = {9, 24, 37, 46, 52, 57, 60, 62};
constexpr double Permanent_Upper_Widths[] = {9, 8, 11, 12, 12, 20, 19, 17};
constexpr double Permanent_Lower_Offsets[] = {8, 20, 32, 42, 49, 55, 59, 61};
constexpr double Permanent_Lower_Widths[] = {7, 7, 10, 11, 11, 19, 18, 16};
constexpr double Temporary_Upper_Offsets[] = {9, 23, 34, 42, 48};
constexpr double Temporary_Upper_Widths[] = {8, 7, 10, 14, 17};
constexpr double Temporary_Lower_Offsets[] = {8, 20, 31, 40, 46};
constexpr double Temporary_Lower_Widths[] = {6, 6, 9, 14, 16};

// Of the room along the arch between two neighbours, the share a tooth takes: the rest
// keeps the teeth apart.
constexpr double Length_Share = 0.78;

Kind Kind_Of(int position, bool permanent) {
    if (position <= 2) return Kind::Incisor;
    if (position == 3) return Kind::Canine;
    if (permanent && position <= 5) return Kind::Premolar;
    return Kind::Molar;
}

struct Tooth {
    QPointF Centre;
    QPointF Along;    // unit vector along the arch, towards the back
    QPointF Outward;  // unit vector across the arch, away from the mouth's middle
    double Length = 0;
    double Width = 0;
    Kind Shape = Kind::Incisor;
};

QPointF Unit(const QPointF& v) {
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(1, 0);
}

double Distance(const QPointF& a, const QPointF& b) {
    return QLineF(a, b).length();
}

// The teeth of the left column's side of one jaw (the patient's right), front to back.
std::vector<Tooth> Jaw_Side(bool permanent, bool upper) {
    const QSize size = Picture_Size(permanent);
    const double middle = size.width() / 2.0;
    const Side side = permanent
                          ? (upper ? Side{Permanent_Upper_Offsets, Permanent_Upper_Widths, 8}
                                   : Side{Permanent_Lower_Offsets, Permanent_Lower_Widths, 8})
                          : (upper ? Side{Temporary_Upper_Offsets, Temporary_Upper_Widths, 5}
                                   : Side{Temporary_Lower_Offsets, Temporary_Lower_Widths, 5});
    // The quadrant in the left column, and the rows its boxes stand on.
    const int quadrant = permanent ? (upper ? 1 : 4) : (upper ? 5 : 8);
    std::vector<double> rows(size_t(side.Count), 0.0);
    for (const TC::Box_Place& place : permanent ? TC::Permanent_Places() : TC::Temporary_Places())
        if (place.Tooth / 10 == quadrant)
            rows[size_t(place.Tooth % 10 - 1)] = place.Top + TC::Box_Height / 2.0;

    std::vector<QPointF> centres;
    for (int i = 0; i < side.Count; ++i)
        centres.emplace_back(middle - side.Offsets[i], rows[size_t(i)]);
    // The arch turns around a point between its back teeth.
    const QPointF hub(middle, centres.back().y());
    std::vector<Tooth> teeth;
    for (int i = 0; i < side.Count; ++i) {
        const QPointF c = centres[size_t(i)];
        // Before the front tooth stands its twin across the middle.
        const QPointF before = i == 0 ? QPointF(2 * middle - c.x(), c.y()) : centres[size_t(i - 1)];
        const bool last = i + 1 == side.Count;
        const QPointF after = last ? c + (c - before) : centres[size_t(i + 1)];
        Tooth t;
        t.Centre = c;
        t.Along = Unit(after - before);
        QPointF normal(-t.Along.y(), t.Along.x());
        if (QPointF::dotProduct(normal, c - hub) < 0) normal = -normal;
        t.Outward = normal;
        // The nearer neighbour decides, so two teeth never meet.
        const double room =
            last ? Distance(c, before) : std::min(Distance(c, before), Distance(c, after));
        t.Length = room * Length_Share;
        t.Width = side.Widths[i];
        t.Shape = Kind_Of(i + 1, permanent);
        teeth.push_back(t);
    }
    return teeth;
}

// A tooth seen from above in its own frame: x along the arch, y outward.
void Draw_Tooth(QPainter& p, const Tooth& t, const QColor& colour) {
    const QTransform frame(t.Along.x(), t.Along.y(), t.Outward.x(), t.Outward.y(), t.Centre.x(),
                           t.Centre.y());
    p.save();
    p.setTransform(frame, true);
    const double l = t.Length / 2, w = t.Width / 2;
    QPainterPath body;
    switch (t.Shape) {
        case Kind::Incisor:
            // Rounder on the lip side, flatter on the tongue side.
            body.moveTo(-l, 0);
            body.cubicTo(-l, w * 1.3, l, w * 1.3, l, 0);
            body.cubicTo(l, -w * 0.9, -l, -w * 0.9, -l, 0);
            break;
        case Kind::Canine:
            body.moveTo(-l, 0);
            body.cubicTo(-l * 0.6, w * 1.1, l * 0.6, w * 1.1, l, 0);
            body.cubicTo(l * 0.6, -w * 1.1, -l * 0.6, -w * 1.1, -l, 0);
            break;
        case Kind::Premolar:
            body.addRoundedRect(QRectF(-l, -w, 2 * l, 2 * w), l * 0.9, w * 0.8);
            break;
        case Kind::Molar:
            body.addRoundedRect(QRectF(-l, -w, 2 * l, 2 * w), l * 0.65, w * 0.55);
            break;
    }
    p.setPen(QPen(colour.darker(115), 1.2));
    p.setBrush(QColor(244, 237, 219));
    p.drawPath(body);
    // Edges and grooves stay inside the outline.
    p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap));
    switch (t.Shape) {
        case Kind::Incisor:
            p.drawLine(QPointF(-l * 0.55, w * 0.25), QPointF(l * 0.55, w * 0.25));
            break;
        case Kind::Canine:
            p.drawLine(QPointF(-l * 0.35, w * 0.1), QPointF(l * 0.35, w * 0.1));
            break;
        case Kind::Premolar:
            p.drawLine(QPointF(-l * 0.4, 0), QPointF(l * 0.4, 0));
            break;
        case Kind::Molar: {
            // The central groove with a branch to each side between the cusps.
            const QPointF groove[] = {{-l * 0.35, -w * 0.45}, {-l * 0.2, 0}, {-l * 0.5, 0},
                                      {l * 0.5, 0},           {l * 0.2, 0},  {l * 0.35, w * 0.45}};
            p.drawLine(groove[0], groove[1]);
            p.drawLine(groove[2], groove[3]);
            p.drawLine(groove[4], groove[5]);
            break;
        }
    }
    p.restore();
}

}  // namespace

QSize Picture_Size(bool permanent) {
    return QSize(TC::Picture_Width, permanent ? TC::Permanent_Height : TC::Temporary_Height);
}

void Paint(QPainter& painter, const QRectF& target, bool permanent, const QColor& colour) {
    const QSize size = Picture_Size(permanent);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    for (bool upper : {true, false}) {
        const std::vector<Tooth> side = Jaw_Side(permanent, upper);
        // The patient's left side is the mirror image of the right.
        for (bool mirrored : {false, true}) {
            painter.save();
            if (mirrored) {
                painter.translate(size.width(), 0);
                painter.scale(-1, 1);
            }
            for (const Tooth& t : side) Draw_Tooth(painter, t, colour);
            painter.restore();
        }
    }
    painter.restore();
}

}  // namespace Teeth_Chart_Picture
