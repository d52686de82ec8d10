/*
 * Draws the chart window in layers: Paint_Background covers the whole window, so it has to run
 * before Paint_Controls puts the canal controls on top. For each shown control, Paint_Controls
 * describes the look in a Key and asks Picture for the matching sprite, which is drawn only when
 * the cache lacks it. Sprites and fonts belong to the Chart_Painter, so redraws gain from the
 * cache only when they use the same object.
 */
#include "root_canal/endo_paint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

#include "root_canal/endo_design.h"
#include "root_canal/endo_outline.h"
#include "ui_common/module_gdi.h"

namespace Endo_Paint {

// The corner (268, 16) is repeated in endo_outline.cpp as Picture_Left and Picture_Top. The two
// must change together, or the pictured teeth move away from their dots.
QRect Chart_Rect() {
    return {268, 16, Endo_Outline::Chart_Width, Endo_Outline::Chart_Height};
}

QColor Color(qint64 value) {
    return Module_GDI::Win_Color(value);
}

void Paint_Background(QPainter& p, const QImage& picture) {
    p.fillRect(QRect(0, 0, Endo_Design::Window_Width, Endo_Design::Window_Height),
               QColor(250, 250, 250));
    p.fillRect(QRect(0, 300, Endo_Design::Window_Width, 1), QColor(192, 192, 192));
    p.fillRect(QRect(441, 0, 1, 624), QColor(192, 192, 192));
    // With a null picture the background and the two lines still appear.
    if (!picture.isNull()) p.drawImage(Chart_Rect().topLeft(), picture);
}

namespace {

// Sized in pixels rather than points, so text keeps its proportion to the pixel layout whatever
// the resolution of the device.
QFont Font(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

}  // namespace

Chart_Painter::Chart_Painter()
    : Label_Font(Font(13)), Note_Font(Font(12)), Small_Note_Font(Font(11)) {}

namespace {

// The smallest rectangle holding every pixel that is not fully transparent; empty when none.
QRect Covered(const QImage& image) {
    // The bounds start inside out, so the first visible pixel sets all four; right stays -1 only
    // when there was none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading the line as QRgb needs a format of 32 bits per pixel, which Picture's images
        // have.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Both corners are inclusive: columns 3 to 7 give a width of 5.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// Returns the cached sprite, calling size and draw only on a miss. The key must hold everything
// draw depends on, or one control would be shown with another's look. The reference is good only
// until the next call, which may insert or clear.
const Chart_Painter::Sprite& Chart_Painter::Picture(
    const Key& key, const std::function<QSize()>& size,
    const std::function<void(QPainter&, const QSize&)>& draw) {
    auto it = Sprites.constFind(key);
    if (it != Sprites.constEnd()) return *it;
    // Emptied as a whole before the insertion, so the cache never exceeds 2001 entries and the
    // sprite being returned survives.
    if (Sprites.size() > 2000) Sprites.clear();
    const QSize s = size();
    // At least one pixel each way, because an image of zero width or height is null and cannot be
    // painted on.
    QImage image(s.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is scanned and copied.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // None of the application's direction: each text reads in that of its own letters.
        p.setLayoutDirection(Qt::LayoutDirectionAuto);
        draw(p, s);
    }
    Sprite sprite;
    // The uncut size is kept because labels are centred by it, not by the trimmed image.
    sprite.Size = image.size();
    const QRect covered = Covered(image);
    // If nothing was drawn, the sprite keeps a null image, which is cached too and skipped when
    // painting.
    if (!covered.isEmpty()) {
        sprite.Image = covered == image.rect() ? image : image.copy(covered);
        sprite.Offset = covered.topLeft();
    }
    return *Sprites.insert(key, sprite);
}

// Goes through the teeth once per layer, so a later layer covers an earlier one across
// neighbouring teeth as well: dots, markers, labels, then notes.
void Chart_Painter::Paint_Controls(QPainter& p, const Chart_Model& model) {
    auto put = [&p](const QPoint& at, const Sprite& sprite) {
        // Adding the offset puts the trimmed image back where it lay in the full one.
        if (!sprite.Image.isNull()) p.drawImage(at + sprite.Offset, sprite.Image);
    };
    auto at = [](const Endo_Control& c) { return QPoint(qRound(c.Left), qRound(c.Top)); };
    auto size = [](const Endo_Control& c) { return QSize(qRound(c.Width), qRound(c.Height)); };
    Key key;
    auto shape = [&](const Endo_Control& c, bool round) {
        const QSize s = size(c);
        key.Kind = round ? 'm' : 'd';
        key.Width = s.width();
        key.Height = s.height();
        key.Fill = c.Fill;
        key.Border = c.Border;
        put(at(c), Picture(
                       key, [s] { return s; },
                       [&](QPainter& q, const QSize&) {
                           q.setPen(QPen(Color(c.Border), 1));
                           q.setBrush(Color(c.Fill));
                           // The half-pixel inset centres the one-pixel outline on pixels and
                           // keeps it inside the image: a 9 by 9 dot is drawn from 0.5 to 8.5.
                           const QRectF r = QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5);
                           if (round)
                               q.drawRoundedRect(r, 4, 4);
                           else
                               q.drawEllipse(r);
                       }));
    };
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& dot : t.Lines)
            if (dot.Visible) shape(dot, false);
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& marker : t.Markers)
            if (marker.Visible) shape(marker, true);
    // Labels are transparent: the marker's colour shows behind the text. Some labels are
    // narrower than their markers, so a caption is centred on its label and may run past it.
    key = Key();
    key.Kind = 'l';
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& label : t.Labels) {
            if (!label.Visible || label.Caption.isEmpty()) continue;
            // The key leaves out the size because caption and the fixed label font determine it.
            key.Fore = label.Fore;
            key.Caption = label.Caption;
            const Sprite& text = Picture(
                key,
                [&] {
                    const QFontMetrics metrics(Label_Font);
                    // The two extra pixels leave one spare on each side of the centred text.
                    return QSize(metrics.horizontalAdvance(label.Caption) + 2, metrics.height());
                },
                [&](QPainter& q, const QSize& s) {
                    q.setFont(Label_Font);
                    q.setPen(Color(label.Fore));
                    q.drawText(QRect(QPoint(0, 0), s), Qt::AlignCenter | Qt::TextSingleLine,
                               label.Caption);
                });
            // A label from 100 to 160 has its centre at 130, so a text 40 wide starts at 110.
            const QPointF centre = label.Rect().center();
            put(QPoint(qRound(centre.x() - text.Size.width() / 2.0),
                       qRound(centre.y() - text.Size.height() / 2.0)),
                text);
        }
    key = Key();
    key.Kind = 'n';
    for (const Endo_Tooth_Controls& t : model.Teeth) {
        const Endo_Control& note = t.Note;
        if (!note.Visible || note.Caption.isEmpty() || note.Width < 1 || note.Height < 1) continue;
        const QFont& font = t.Note_Font_Px == 11 ? Small_Note_Font : Note_Font;
        const QSize s = size(note);
        // Font size and alignment belong in the key because the same caption looks different with
        // either changed.
        key.Font_Px = t.Note_Font_Px;
        key.Width = s.width();
        key.Height = s.height();
        key.Left_Aligned = t.Note_Left_Aligned;
        key.Fore = note.Fore;
        key.Caption = note.Caption;
        // A long note wraps inside its label and is cut off at its bottom.
        put(at(note),
            Picture(
                key, [s] { return s; },
                [&](QPainter& q, const QSize&) {
                    q.setFont(font);
                    q.setPen(Color(note.Fore));
                    // The chart keeps its sides in every language: the note's side is
                    // absolute, while its text reads in the direction of its own letters.
                    QTextOption how;
                    how.setAlignment(Qt::AlignTop | Qt::AlignAbsolute |
                                     (t.Note_Left_Aligned ? Qt::AlignLeft : Qt::AlignRight));
                    how.setTextDirection(note.Caption.isRightToLeft() ? Qt::RightToLeft
                                                                      : Qt::LeftToRight);
                    how.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                    q.drawText(QRectF(QPointF(0, 0), s), note.Caption, how);
                }));
    }
}

}  // namespace Endo_Paint
