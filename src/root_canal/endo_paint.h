#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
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
    // What decides a control's picture: its kind, size, colours and text. The language in
    // effect decides nothing: a picture drawn in one language is right in every other.
    struct Key {
        char Kind = 0;  // 'd' dot, 'm' marker, 'l' label, 'n' note
        int Width = 0, Height = 0;
        int Font_Px = 0;
        bool Left_Aligned = false;
        qint64 Fill = 0, Border = 0, Fore = 0;
        QString Caption;

        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.Kind, k.Width, k.Height, k.Font_Px, k.Left_Aligned, k.Fill,
                              k.Border, k.Fore, k.Caption);
        }
    };
    // A control's picture cut to the pixels it covers; Size is the picture as laid out,
    // Offset where the cut part starts in it. Transparent pixels change nothing when drawn,
    // so leaving them out paints the same.
    struct Sprite {
        QImage Image;
        QPoint Offset;
        QSize Size;
    };
    const Sprite& Picture(const Key& key, const std::function<QSize()>& size,
                          const std::function<void(QPainter&, const QSize&)>& draw);
    QHash<Key, Sprite> Sprites;
    QFont Label_Font, Note_Font, Small_Note_Font;
};

}  // namespace Endo_Paint
