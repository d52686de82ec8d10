#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>

class QPainter;

// The built-in picture of the teeth chart: the two arches seen from above, drawn for the
// space between the two columns of tooth boxes. Each tooth stands at the height of its
// box's row and on its box's side (the patient's right on the left), so a box's number
// names the tooth beside it. The picture generator draws it; the chart only loads it.
namespace Teeth_Chart_Picture {

// The size of the picture of a panel: the space between its columns, its full height.
QSize Picture_Size(bool permanent);

// Draws the teeth of a panel in the colour into the rectangle (scaled from the picture's
// size); nothing is drawn between the teeth.
void Paint(QPainter& painter, const QRectF& target, bool permanent, const QColor& colour);

}  // namespace Teeth_Chart_Picture
