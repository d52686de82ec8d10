#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <functional>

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
// Paints every shown dot, marker, label and note of a model, in one pass. Each control is
// drawn once into a small picture kept for later redraws: a chart shows few distinct
// shapes, colours and captions, and a redraw after an edit shows mostly the same ones.
class Chart_Painter {
  public:
    Chart_Painter();
    void Paint_Controls(QPainter& p, const Chart_Model& model);

  private:
    const QImage& Sprite(const QString& key, const QSize& size,
                         const std::function<void(QPainter&)>& draw);
    QHash<QString, QImage> Sprites;
    QFont Label_Font, Note_Font, Small_Note_Font;
};

}  // namespace Endo_Paint
