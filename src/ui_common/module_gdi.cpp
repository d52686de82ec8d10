#include "ui_common/module_gdi.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Module_GDI {

QColor Win_Color(qint64 value) {
    const quint32 v = static_cast<quint32>(value) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 To_Win_Color(const QColor& colour) {
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

QImage Fit_Image(const QImage& image, int width, int height, const QColor& back, bool keep_aspect) {
    if (image.isNull() || width <= 0 || height <= 0) return {};
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(back.isValid() ? back : QColor(Qt::white));
    QPainter p(&out);
    if (!keep_aspect && image.size() == out.size()) {
        // Same size: copy the pixels as they are, so colour maps keep their exact codes.
        p.drawImage(0, 0, image);
        return out;
    }
    QSize target(width, height);
    if (keep_aspect) target = image.size().scaled(width, height, Qt::KeepAspectRatio);
    if (target.isEmpty()) return out;
    const QImage scaled = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage((width - target.width()) / 2, (height - target.height()) / 2, scaled);
    return out;
}

QImage Load_Image_Picture(const QString& path, int& width, int& height, const QColor& back,
                          bool keep_aspect) {
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    if (width == -1 || height == -1) {
        width = image.width();
        height = image.height();
    }
    return Fit_Image(image, width, height, back, keep_aspect);
}

qint64 Pixel_Color(const QImage& image, int x, int y) {
    if (image.isNull() || !image.valid(x, y)) return -1;
    return To_Win_Color(image.pixelColor(x, y));
}

void Draw_Text_In_Its_Direction(QPainter& painter, const QRectF& box, int flags,
                                const QString& text) {
    Draw_Text_In_Its_Direction(painter, box, flags, text, text.isRightToLeft());
}

void Draw_Text_In_Its_Direction(QPainter& painter, const QRectF& box, int flags,
                                const QString& text, bool right_to_left) {
    // A painter that reads right to left would turn the alignment over, and one that reads
    // left to right would lay an Arabic line out as if it were Latin.
    flags &= ~(Qt::TextForceLeftToRight | Qt::TextForceRightToLeft);
    flags |=
        Qt::AlignAbsolute | (right_to_left ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    painter.drawText(box, flags, text);
}

}  // namespace Module_GDI

namespace Module_FitPicToPic {

QRect Fit_Rect(const QSize& source, const QSize& frame, bool enlarge) {
    if (source.isEmpty() || frame.isEmpty()) return QRect(QPoint(0, 0), frame);
    const bool fits = source.width() <= frame.width() && source.height() <= frame.height();
    double zoom = 1.0;
    if (!fits || enlarge) {
        // The widths decide when the frame is at least as tall for its width as the source.
        const double frame_ratio = double(frame.height()) / frame.width();
        const double source_ratio = double(source.height()) / source.width();
        zoom = frame_ratio >= source_ratio ? double(frame.width()) / source.width()
                                           : double(frame.height()) / source.height();
    }
    const int w = std::clamp(int(std::lround(source.width() * zoom)), 1, frame.width());
    const int h = std::clamp(int(std::lround(source.height() * zoom)), 1, frame.height());
    return QRect((frame.width() - w) / 2, (frame.height() - h) / 2, w, h);
}

}  // namespace Module_FitPicToPic
