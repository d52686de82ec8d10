#include "drawn_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A line of the label's text where the label draws it, in the label's own coordinates.
struct Laid_Line {
    QString Text;
    QRect Band;
};

// The lines of a plain text as a label lays them out: broken at its line breaks and, when it
// wraps, at the room's width; each line below the one before by the font's leading, the
// block placed by the label's vertical alignment.
QList<Laid_Line> Laid_Lines(const QLabel* label) {
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(label->font()).leading();
    qreal height = -leading;
    QList<QTextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines << line;
    }
    layout.endLayout();
    qreal top = room.top();
    const Qt::Alignment align = label->alignment();
    if (align & Qt::AlignBottom)
        top += room.height() - height;
    else if (align & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    QList<Laid_Line> laid;
    for (const QTextLine& line : lines) {
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
            shown.chop(1);
        const int band_top = int(std::floor(top + line.y()));
        laid.push_back({shown, QRect(0, band_top, label->width(), int(std::ceil(line.height())))});
    }
    return laid;
}

// The pixels of the label that are in sight.
class Seen_Mask {
  public:
    Seen_Mask(const QRegion& seen, const QSize& size) : Width(size.width()), Height(size.height()) {
        Bits.assign(size_t(std::max(0, Width * Height)), false);
        for (const QRect& r : seen)
            for (int y = std::max(0, r.top()); y <= std::min(Height - 1, r.bottom()); ++y)
                for (int x = std::max(0, r.left()); x <= std::min(Width - 1, r.right()); ++x)
                    Bits[size_t(y * Width + x)] = true;
    }
    bool Seen(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && Bits[size_t(y * Width + x)];
    }

  private:
    int Width, Height;
    std::vector<bool> Bits;
};

// Columns holding a pixel at least half-way from the background's grey to the text's.
struct Ink {
    int Left = -1, Right = -1;
    int Width() const { return Left < 0 ? 0 : Right - Left + 1; }
};

Ink Ink_In(const QImage& image, const QRect& area, const Seen_Mask& seen, int back, int text) {
    Ink ink;
    const int contrast = std::abs(text - back);
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            if (!seen.Seen(x, y)) continue;
            if (std::abs(qGray(image.pixel(x, y)) - back) * 2 <= contrast) continue;
            if (ink.Left < 0 || x < ink.Left) ink.Left = x;
            ink.Right = std::max(ink.Right, x);
        }
    }
    return ink;
}

// The line drawn alone, with room all round.
int Whole_Width(const QLabel* label, const QString& line, int band_height) {
    const QFontMetrics metrics(label->font());
    const int pad = 2 * metrics.height();
    QImage image(metrics.horizontalAdvance(line) + 2 * pad, band_height + 2 * pad,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(pad, pad, image.width() - 2 * pad, band_height),
                         Qt::AlignCenter | Qt::TextDontClip, line);
    }
    // The middle of the band only, as in the label, so that a neighbour line's ink counts
    // in neither.
    const QRect middle(0, pad + 1, image.width(), band_height - 2);
    return Ink_In(image, middle, Seen_Mask(QRegion(image.rect()), image.size()), 255, 0).Width();
}

// The grey most of the label's seen pixels have.
int Background_Grey(const QImage& image, const Seen_Mask& seen) {
    std::vector<int> counts(256, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (seen.Seen(x, y)) ++counts[size_t(qGray(image.pixel(x, y)))];
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

QStringList Cut_Lines(QLabel* label) {
    QStringList faults;
    if (!label || !label->isVisible() || label->text().isEmpty()) return faults;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) return faults;
    const QRegion region = label->visibleRegion();
    if (region.isEmpty()) return faults;
    QWidget* window = label->window();
    const QImage image =
        window->grab(QRect(label->mapTo(window, QPoint(0, 0)), label->size())).toImage();
    const Seen_Mask seen(region, image.size());
    const int back = Background_Grey(image, seen);
    const int text = qGray(label->palette().color(label->foregroundRole()).rgb());
    // A text hardly set off from its background cannot be measured this way.
    if (std::abs(text - back) < 40) return faults;
    const QList<Laid_Line> lines = Laid_Lines(label);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Laid_Line& line = lines[i];
        if (line.Text.trimmed().isEmpty()) continue;
        // Only lines in sight: the band seen from its top to its bottom.
        const QRect band_seen = (region & QRegion(line.Band)).boundingRect();
        if (band_seen.top() > line.Band.top() || band_seen.bottom() < line.Band.bottom()) continue;
        const QRect middle = line.Band.adjusted(0, 1, 0, -1);
        const int drawn = Ink_In(image, middle, seen, back, text).Width();
        const int whole = Whole_Width(label, line.Text, line.Band.height());
        // Within a pixel: the two are drawn at different fractions of a pixel.
        if (drawn + 1 < whole)
            faults << QStringLiteral("%1 line %2: %3 of %4 px drawn: %5")
                          .arg(label->objectName())
                          .arg(i)
                          .arg(drawn)
                          .arg(whole)
                          .arg(line.Text);
    }
    return faults;
}

QStringList Cut_Lines_Of(QWidget* widget) {
    QStringList faults;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (label->window() == widget->window()) faults << Cut_Lines(label);
    return faults;
}

bool Drawn_Left_To_Right(const QString& text, int from, int length, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    qreal before = -1e9;
    for (int i = from; i < from + length && i < text.size(); ++i) {
        if (text[i].isSpace() || text[i].category() == QChar::Other_Format) continue;
        // Where the glyphs drawn for the character start.
        qreal at = 1e9;
        for (const QGlyphRun& run : layout.glyphRuns(i, 1))
            for (const QPointF& p : run.positions()) at = std::min(at, p.x());
        if (at == 1e9 || at <= before) return false;
        before = at;
    }
    return true;
}
