#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "root_canal/chart_model.h"

class QPainter;

// Painting of the chart window's content in window pixels, shared by the window and by
// anything that draws the chart into an image.
namespace Endo_Paint {

// Where the chart picture stands on the window.
QRect Chart_Rect();
QColor Color(qint64 value);

// The window's background, its two jaw lines and the chart picture.
void Paint_Background(QPainter& p, const QImage& picture);
// Every shown dot, marker, label and note of the model, in one pass.
void Paint_Controls(QPainter& p, const Chart_Model& model);

}  // namespace Endo_Paint
