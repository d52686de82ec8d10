// Draws the built-in picture set (theme "0") from data/theme/pictures.tsv: Adwaita icons
// rendered with QtSvg where one fits, the rest drawn here with QPainter.
// Usage: theme_gen <pictures.tsv> <adwaita folder> <output folder>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>

#include "root_canal/endo_outline.h"
#include "visits/teeth_chart_picture.h"

namespace {

struct Row {
    QString Name;
    QSize Size;
    QString Source;
    QColor Colour;
    QString Badge;
    QColor Badge_Colour;
};

constexpr double Pi = std::numbers::pi;

QString Icon_Root;
QString Failure;

const QColor Ivory(250, 248, 242);
const QColor Outline(120, 120, 120);

QFont Font(double pixel_size, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(std::lround(pixel_size))));
    f.setBold(bold);
    return f;
}

// A symbolic icon drawn in one colour, fitted into the rectangle with its proportions kept.
void Draw_Svg(QPainter& p, const QString& file, const QRectF& box, const QColor& colour) {
    QSvgRenderer svg(Icon_Root + QStringLiteral("/scalable/") + file);
    if (!svg.isValid()) {
        Failure = QStringLiteral("cannot read icon ") + file;
        return;
    }
    const QSize size = box.size().toSize();
    if (size.isEmpty()) return;
    QImage glyph(size, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter g(&glyph);
        g.setRenderHint(QPainter::Antialiasing);
        const QSizeF own = svg.defaultSize().isEmpty() ? QSizeF(16, 16) : QSizeF(svg.defaultSize());
        const QSizeF fitted = own.scaled(QSizeF(size), Qt::KeepAspectRatio);
        svg.render(&g, QRectF(QPointF((size.width() - fitted.width()) / 2,
                                      (size.height() - fitted.height()) / 2),
                              fitted));
        g.setCompositionMode(QPainter::CompositionMode_SourceIn);
        g.fillRect(glyph.rect(), colour);
    }
    p.drawImage(box.topLeft(), glyph);
}

void Draw_Png(QPainter& p, const QString& file, const QRectF& box) {
    const QImage image(Icon_Root + QLatin1Char('/') + file);
    if (image.isNull()) {
        Failure = QStringLiteral("cannot read picture ") + file;
        return;
    }
    const QImage scaled =
        image.scaled(box.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPointF(box.x() + (box.width() - scaled.width()) / 2,
                        box.y() + (box.height() - scaled.height()) / 2),
                scaled);
}

void Fit_Text(QPainter& p, const QRectF& box, const QString& text, const QColor& colour,
              double start_size) {
    double size = start_size;
    QFont f = Font(size);
    while (size > 4) {
        f = Font(size);
        const QRectF need = QFontMetricsF(f).boundingRect(text);
        if (need.width() <= box.width() && need.height() <= box.height()) break;
        size -= 1;
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Drawings in a 100 × 100 space scaled to the picture.
using Drawing = std::function<void(QPainter&, const Row&, const QString& arg)>;

void Cloud_Shape(QPainter& p, const QColor& c) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(14, 38, 34, 34));
    path.addEllipse(QRectF(30, 22, 42, 42));
    path.addEllipse(QRectF(54, 36, 34, 34));
    path.addRoundedRect(QRectF(14, 50, 74, 22), 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void Database_Shape(QPainter& p, const QColor& c) {
    p.setPen(QPen(c.darker(130), 2));
    for (int i = 2; i >= 0; --i) {
        const double top = 22 + i * 20;
        QPainterPath body;
        body.addRect(QRectF(22, top + 8, 56, 20));
        body.addEllipse(QRectF(22, top + 18, 56, 16));
        p.setBrush(i % 2 ? c.lighter(115) : c);
        p.drawPath(body.simplified());
    }
    p.setBrush(c.lighter(140));
    p.drawEllipse(QRectF(22, 22, 56, 16));
}

QPainterPath Tooth_Outline(const QRectF& r) {
    // A molar-like crown with two roots, in the rectangle.
    QPainterPath t;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    t.moveTo(x + 0.10 * w, y + 0.18 * h);
    t.cubicTo(x + 0.10 * w, y - 0.02 * h, x + 0.45 * w, y + 0.02 * h, x + 0.50 * w, y + 0.10 * h);
    t.cubicTo(x + 0.55 * w, y + 0.02 * h, x + 0.90 * w, y - 0.02 * h, x + 0.90 * w, y + 0.18 * h);
    t.cubicTo(x + 0.95 * w, y + 0.45 * h, x + 0.85 * w, y + 0.60 * h, x + 0.78 * w, y + 0.95 * h);
    t.cubicTo(x + 0.74 * w, y + 1.02 * h, x + 0.64 * w, y + 0.98 * h, x + 0.62 * w, y + 0.88 * h);
    t.lineTo(x + 0.55 * w, y + 0.60 * h);
    t.cubicTo(x + 0.52 * w, y + 0.52 * h, x + 0.48 * w, y + 0.52 * h, x + 0.45 * w, y + 0.60 * h);
    t.lineTo(x + 0.38 * w, y + 0.88 * h);
    t.cubicTo(x + 0.36 * w, y + 0.98 * h, x + 0.26 * w, y + 1.02 * h, x + 0.22 * w, y + 0.95 * h);
    t.cubicTo(x + 0.15 * w, y + 0.60 * h, x + 0.05 * w, y + 0.45 * h, x + 0.10 * w, y + 0.18 * h);
    t.closeSubpath();
    return t;
}

void Heart_Shape(QPainter& p, const QColor& c) {
    QPainterPath h;
    h.moveTo(50, 86);
    h.cubicTo(10, 60, 6, 36, 18, 24);
    h.cubicTo(30, 12, 46, 18, 50, 32);
    h.cubicTo(54, 18, 70, 12, 82, 24);
    h.cubicTo(94, 36, 90, 60, 50, 86);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(h);
}

void Kidney_Shape(QPainter& p, const QColor& c) {
    QPainterPath k;
    k.moveTo(58, 20);
    k.cubicTo(86, 14, 96, 56, 80, 76);
    k.cubicTo(66, 92, 36, 90, 26, 72);
    k.cubicTo(18, 58, 30, 50, 44, 52);
    k.cubicTo(52, 52, 52, 42, 44, 38);
    k.cubicTo(36, 28, 44, 22, 58, 20);
    p.setPen(QPen(c.darker(130), 2));
    p.setBrush(c);
    p.drawPath(k);
    p.setPen(QPen(QColor(240, 200, 120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(46, 46), QPointF(30, 46));
}

using Endo_Outline::Chart_Teeth;
using Endo_Outline::Chart_Tooth;

void Draw_Chart_Tooth(QPainter& p, const Chart_Tooth& t, const QBrush& fill, const QPen& pen,
                      double grow) {
    p.save();
    p.translate(t.Centre);
    p.rotate(t.Angle);
    p.setPen(pen);
    p.setBrush(fill);
    const QRectF r(-t.Size.width() / 2 - grow, -t.Size.height() / 2 - grow,
                   t.Size.width() + 2 * grow, t.Size.height() + 2 * grow);
    p.drawRoundedRect(r, r.width() * 0.42, r.height() * 0.42);
    p.restore();
}

void Draw_Endo(QPainter& p, const Row& row, const QString& arg) {
    p.resetTransform();
    const int selected = arg.toInt();
    p.fillRect(QRectF(0, 0, row.Size.width(), row.Size.height()), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawLine(QPointF(0, 285), QPointF(row.Size.width(), 285));
    p.drawLine(QPointF(176, 0), QPointF(176, row.Size.height()));
    for (const Chart_Tooth& t : Chart_Teeth()) {
        const bool on = t.Number == selected;
        QColor fill = on ? row.Colour.lighter(150) : Ivory;
        Draw_Chart_Tooth(p, t, fill, QPen(on ? row.Colour.darker(120) : Outline, on ? 2.5 : 1.2),
                         0);
        // The tooth number just inside the arch.
        const QPointF to_centre = QPointF(176, t.Number < 30 ? 276 : 295) - t.Centre;
        const double len = std::hypot(to_centre.x(), to_centre.y());
        const QPointF at = t.Centre + to_centre * (34.0 / std::max(1.0, len));
        p.setFont(Font(10, on));
        p.setPen(on ? row.Colour.darker(130) : QColor(110, 110, 110));
        p.drawText(QRectF(at.x() - 12, at.y() - 7, 24, 14), Qt::AlignCenter,
                   QString::number(t.Number));
    }
}

void Draw_Endo_Map(QPainter& p, const Row& row, const QString&) {
    // Exact colours only: each pixel's colour value ends in its tooth number, the
    // background in 71.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The map may be smaller than the chart; the window stretches it back to the chart's
    // size, so draw it shrunk to match.
    p.scale(row.Size.width() / double(Endo_Outline::Chart_Width),
            row.Size.height() / double(Endo_Outline::Chart_Height));
    auto code_colour = [](qint64 value) {
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    };
    p.fillRect(QRectF(0, 0, Endo_Outline::Chart_Width, Endo_Outline::Chart_Height),
               code_colour(16777171));
    for (const Chart_Tooth& t : Chart_Teeth()) {
        const QColor c = code_colour(1000000 + 1000 * t.Number + t.Number);
        Draw_Chart_Tooth(p, t, c, Qt::NoPen, 3);
    }
}

void Draw_Tooth_Side(QPainter& p, const Row& row, const QString& arg) {
    const int tooth = arg.toInt();
    const int kind = tooth % 10;
    const bool upper = tooth < 30;
    int roots = 1;
    if (kind >= 6)
        roots = upper ? 3 : 2;
    else if (kind == 4 && upper)
        roots = 2;
    // Drawn in a 100 x 200 space with the crown down; lower teeth are turned over.
    p.resetTransform();
    p.scale(row.Size.width() / 100.0, row.Size.height() / 200.0);
    p.save();
    if (!upper) {
        p.translate(0, 200);
        p.scale(1, -1);
    }
    const double crown_w = kind >= 6 ? 84 : (kind >= 4 ? 62 : (kind == 3 ? 56 : 50));
    const double x0 = 50 - crown_w / 2, x1 = 50 + crown_w / 2;
    QPainterPath crown;
    crown.moveTo(x0 + 2, 118);
    crown.cubicTo(x0 - 6, 150, x0 + 2, 186, 50, 188);
    crown.cubicTo(x1 - 2, 186, x1 + 6, 150, x1 - 2, 118);
    crown.closeSubpath();
    QPainterPath body = crown;
    const double span = crown_w - 24;
    auto root_x = [&](int r) { return roots == 1 ? 50.0 : x0 + 12 + span * r / (roots - 1); };
    const double root_w = roots == 1 ? crown_w * 0.6 : 22;
    for (int r = 0; r < roots; ++r) {
        const double rx = root_x(r);
        QPainterPath root;
        root.moveTo(rx - root_w / 2, 124);
        root.cubicTo(rx - root_w / 2, 70, rx - 4, 20, rx, 14);
        root.cubicTo(rx + 4, 20, rx + root_w / 2, 70, rx + root_w / 2, 124);
        root.closeSubpath();
        body = body.united(root);
    }
    p.setPen(QPen(Outline, 1.4));
    p.setBrush(Ivory);
    p.drawPath(body);
    // Pulp chamber and one canal per root.
    p.setPen(QPen(row.Colour, 2.6, Qt::SolidLine, Qt::RoundCap));
    for (int r = 0; r < roots; ++r) {
        const double rx = root_x(r);
        p.drawLine(QPointF(rx, 22), QPointF(50 + (rx - 50) * 0.5, 128));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(row.Colour);
    p.drawRoundedRect(QRectF(50 - crown_w * 0.25, 124, crown_w * 0.5, 18), 7, 7);
    p.restore();
    p.setFont(Font(13));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, upper ? 186 : 0, 100, 14), Qt::AlignCenter, QString::number(tooth));
}

// The chart of the procedure picker and the agreement editor, over the whole picture.
void Draw_Teeth_Chart(QPainter& p, const Row& row, bool permanent) {
    p.resetTransform();
    Teeth_Chart_Picture::Paint(p, QRectF(0, 0, row.Size.width(), row.Size.height()), permanent,
                               row.Colour);
}

void Draw_File(QPainter& p, const Row& row, const QString& ext) {
    QPainterPath page;
    page.moveTo(20, 6);
    page.lineTo(64, 6);
    page.lineTo(82, 24);
    page.lineTo(82, 94);
    page.lineTo(20, 94);
    page.closeSubpath();
    p.setPen(QPen(QColor(150, 150, 150), 1.6));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(64, 6);
    fold.lineTo(64, 24);
    fold.lineTo(82, 24);
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(fold);
    p.setPen(Qt::NoPen);
    p.setBrush(row.Colour);
    p.drawRoundedRect(QRectF(10, 52, 72, 26), 4, 4);
    Fit_Text(p, QRectF(12, 53, 68, 24), ext.toUpper(), Qt::white, 18);
}

QPainterPath Rounded_Top(const QRectF& r, double radius, bool top, bool bottom) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    if (!top) path.addRect(QRectF(r.x(), r.y(), r.width(), r.height() / 2));
    if (!bottom) path.addRect(QRectF(r.x(), r.center().y(), r.width(), r.height() / 2));
    return path.simplified();
}

void Draw_Card_Piece(QPainter& p, const Row& row, bool top, bool bottom) {
    p.resetTransform();
    const QRectF r(
        0.5, top ? 0.5 : -4, row.Size.width() - 1,
        row.Size.height() + (top ? 0 : 4) + (bottom ? 0 : 4) - (top ? 1 : 0) - (bottom ? 1 : 0));
    p.setClipRect(QRectF(0, 0, row.Size.width(), row.Size.height()));
    p.setPen(QPen(row.Colour, 1));
    p.setBrush(Qt::white);
    p.drawPath(Rounded_Top(r, 10, top, bottom));
}

void Draw_Qr(QPainter& p, const Row& row, const QString&) {
    // A fixed pattern that reads as a QR code at a glance; it encodes nothing.
    constexpr int n = 25;
    const double m = 100.0 / (n + 2);
    QRandomGenerator rng(20241219);
    p.setPen(Qt::NoPen);
    p.setBrush(row.Colour);
    auto finder = [&](int fx, int fy) {
        p.drawRect(QRectF((fx + 1) * m, (fy + 1) * m, 7 * m, 7 * m));
        p.setBrush(Qt::white);
        p.drawRect(QRectF((fx + 2) * m, (fy + 2) * m, 5 * m, 5 * m));
        p.setBrush(row.Colour);
        p.drawRect(QRectF((fx + 3) * m, (fy + 3) * m, 3 * m, 3 * m));
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool in_finder =
                (x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8);
            if (!in_finder && rng.bounded(2)) p.drawRect(QRectF((x + 1) * m, (y + 1) * m, m, m));
        }
    finder(0, 0);
    finder(n - 7, 0);
    finder(0, n - 7);
}

void Draw_Clock(QPainter& p, const Row& row, const QString&) {
    p.setPen(QPen(row.Colour, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 4, 92, 92));
    for (int i = 0; i < 60; ++i) {
        const double a = i * Pi / 30;
        const double r1 = i % 5 ? 43 : 40;
        p.setPen(QPen(row.Colour, i % 5 ? 0.8 : 2));
        p.drawLine(QPointF(50 + r1 * std::sin(a), 50 - r1 * std::cos(a)),
                   QPointF(50 + 45 * std::sin(a), 50 - 45 * std::cos(a)));
    }
    p.setFont(Font(10));
    p.setPen(row.Colour);
    for (int h = 1; h <= 12; ++h) {
        const double a = h * Pi / 6;
        const QPointF c(50 + 32 * std::sin(a), 50 - 32 * std::cos(a));
        p.drawText(QRectF(c.x() - 8, c.y() - 7, 16, 14), Qt::AlignCenter, QString::number(h));
    }
    p.setBrush(row.Colour);
    p.drawEllipse(QPointF(50, 50), 2.5, 2.5);
}

const std::map<QString, Drawing>& Drawings() {
    static const std::map<QString, Drawing> all = {
        {QStringLiteral("logo"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawEllipse(QRectF(4, 4, 92, 92));
             p.setPen(QPen(r.Colour.darker(140), 2));
             p.setBrush(Qt::white);
             p.drawPath(Tooth_Outline(QRectF(24, 20, 52, 62)));
         }},
        {QStringLiteral("root_canal"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(Outline, 2));
             p.setBrush(Ivory);
             p.drawPath(Tooth_Outline(QRectF(18, 8, 64, 84)));
             p.setPen(QPen(r.Colour, 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(34, 82), QPointF(44, 40));
             p.drawLine(QPointF(66, 82), QPointF(56, 40));
         }},
        {QStringLiteral("button"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             p.setPen(QPen(r.Colour, 1.5));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(1, 1, r.Size.width() - 2, r.Size.height() - 2), 6, 6);
         }},
        {QStringLiteral("button_down"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             p.setPen(QPen(r.Colour.darker(120), 1.5));
             p.setBrush(r.Colour.lighter(175));
             p.drawRoundedRect(QRectF(1, 1, r.Size.width() - 2, r.Size.height() - 2), 6, 6);
         }},
        {QStringLiteral("tag"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             const double h = r.Size.height();
             p.drawRoundedRect(QRectF(0, 0, r.Size.width(), h), h / 2, h / 2);
         }},
        {QStringLiteral("card_top"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Card_Piece(p, r, true, false); }},
        {QStringLiteral("card_mid"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Card_Piece(p, r, false, false); }},
        {QStringLiteral("card_bottom"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Card_Piece(p, r, false, true); }},
        {QStringLiteral("row_card"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Card_Piece(p, r, true, true); }},
        {QStringLiteral("border"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour, 4));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3, 3, 94, 94));
         }},
        {QStringLiteral("qr"), Draw_Qr},
        {QStringLiteral("clock"), Draw_Clock},
        {QStringLiteral("heart"),
         [](QPainter& p, const Row& r, const QString&) { Heart_Shape(p, r.Colour); }},
        {QStringLiteral("card"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(8, 22, 84, 56), 7, 7);
             p.setBrush(QColor(40, 40, 40));
             p.drawRect(QRectF(8, 32, 84, 10));
             p.setBrush(QColor(240, 220, 140));
             p.drawRoundedRect(QRectF(16, 52, 16, 12), 2, 2);
             p.setBrush(QColor(255, 255, 255, 200));
             p.drawRect(QRectF(40, 60, 42, 5));
         }},
        {QStringLiteral("medbag"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour.darker(130), 5));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(36, 14, 28, 20), 6, 6);
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(10, 28, 80, 60), 9, 9);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(44, 40, 12, 36));
             p.drawRect(QRectF(32, 52, 36, 12));
         }},
        {QStringLiteral("weight"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour, 4));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(12, 12, 76, 76), 14, 14);
             p.drawArc(QRectF(30, 24, 40, 40), 30 * 16, 120 * 16);
             p.drawLine(QPointF(50, 44), QPointF(60, 30));
         }},
        {QStringLiteral("height"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour, 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(50, 10), QPointF(50, 90));
             p.drawLine(QPointF(50, 10), QPointF(38, 24));
             p.drawLine(QPointF(50, 10), QPointF(62, 24));
             p.drawLine(QPointF(50, 90), QPointF(38, 76));
             p.drawLine(QPointF(50, 90), QPointF(62, 76));
             p.setPen(QPen(r.Colour, 2));
             for (int y = 30; y <= 70; y += 10) p.drawLine(QPointF(58, y), QPointF(70, y));
         }},
        {QStringLiteral("bottle"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(240, 190, 140));
             p.drawEllipse(QRectF(42, 6, 16, 20));
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(32, 22, 36, 10), 3, 3);
             p.setPen(QPen(r.Colour.darker(120), 2));
             p.setBrush(QColor(255, 255, 255));
             p.drawRoundedRect(QRectF(34, 32, 32, 60), 9, 9);
             p.setBrush(QColor(255, 250, 235));
             p.setPen(Qt::NoPen);
             p.drawRoundedRect(QRectF(36, 56, 28, 34), 7, 7);
             p.setPen(QPen(r.Colour.darker(120), 2));
             for (int y = 44; y <= 80; y += 12) p.drawLine(QPointF(36, y), QPointF(44, y));
         }},
        {QStringLiteral("cigarette"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(255, 255, 255));
             p.setPen(QPen(QColor(160, 160, 160), 1.5));
             p.drawRect(QRectF(10, 60, 62, 14));
             p.setBrush(QColor(230, 140, 60));
             p.drawRect(QRectF(10, 60, 18, 14));
             p.setBrush(QColor(220, 60, 20));
             p.drawRect(QRectF(72, 60, 6, 14));
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(r.Colour, 3, Qt::SolidLine, Qt::RoundCap));
             QPainterPath smoke;
             smoke.moveTo(80, 54);
             smoke.cubicTo(70, 44, 90, 36, 80, 24);
             smoke.cubicTo(72, 16, 84, 10, 82, 6);
             p.drawPath(smoke);
         }},
        {QStringLiteral("pregnancy"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawEllipse(QRectF(38, 6, 20, 20));
             QPainterPath body;
             body.moveTo(40, 30);
             body.lineTo(56, 30);
             body.cubicTo(60, 40, 80, 50, 72, 66);
             body.cubicTo(68, 74, 58, 74, 56, 72);
             body.lineTo(58, 94);
             body.lineTo(38, 94);
             body.lineTo(38, 60);
             body.cubicTo(32, 50, 34, 36, 40, 30);
             p.drawPath(body);
         }},
        {QStringLiteral("syringe"),
         [](QPainter& p, const Row& r, const QString&) {
             p.translate(50, 50);
             p.rotate(-45);
             p.translate(-50, -50);
             p.setPen(QPen(r.Colour.darker(120), 2));
             p.setBrush(QColor(230, 240, 255));
             p.drawRect(QRectF(30, 40, 40, 20));
             p.setBrush(r.Colour);
             p.drawRect(QRectF(30, 44, 22, 12));
             p.drawRect(QRectF(18, 46, 12, 8));
             p.drawRect(QRectF(12, 38, 6, 24));
             p.setPen(QPen(QColor(120, 120, 120), 2));
             p.drawLine(QPointF(70, 50), QPointF(94, 50));
         }},
        {QStringLiteral("red_cells"),
         [](QPainter& p, const Row& r, const QString&) {
             for (const QRectF& c :
                  {QRectF(8, 30, 52, 40), QRectF(42, 16, 50, 38), QRectF(40, 56, 46, 36)}) {
                 p.setPen(QPen(r.Colour.darker(130), 2));
                 p.setBrush(r.Colour);
                 p.drawEllipse(c);
                 p.setPen(Qt::NoPen);
                 p.setBrush(r.Colour.darker(125));
                 p.drawEllipse(c.adjusted(c.width() * 0.3, c.height() * 0.3, -c.width() * 0.3,
                                          -c.height() * 0.3));
             }
         }},
        {QStringLiteral("gauge"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(QColor(90, 90, 90), 4));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(10, 10, 64, 64));
             p.setPen(QPen(r.Colour, 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(42, 42), QPointF(60, 24));
             p.setPen(QPen(QColor(90, 90, 90), 3));
             p.setBrush(Qt::NoBrush);
             QPainterPath tube;
             tube.moveTo(42, 74);
             tube.cubicTo(42, 92, 70, 92, 74, 80);
             p.drawPath(tube);
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawEllipse(QRectF(70, 66, 22, 28));
         }},
        {QStringLiteral("virus"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour, 4, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(r.Colour);
             for (int i = 0; i < 8; ++i) {
                 const double a = i * Pi / 4;
                 const QPointF tip(50 + 40 * std::cos(a), 50 + 40 * std::sin(a));
                 p.drawLine(QPointF(50, 50), tip);
                 p.drawEllipse(tip, 5, 5);
             }
             p.setBrush(r.Colour.lighter(130));
             p.drawEllipse(QRectF(24, 24, 52, 52));
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour.darker(130));
             p.drawEllipse(QRectF(38, 36, 10, 10));
             p.drawEllipse(QRectF(54, 52, 8, 8));
         }},
        {QStringLiteral("pill"),
         [](QPainter& p, const Row& r, const QString&) {
             p.translate(50, 50);
             p.rotate(-40);
             p.setPen(QPen(r.Colour.darker(130), 2));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(-40, -16, 80, 32), 16, 16);
             p.setClipRect(QRectF(-42, -18, 42, 36));
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(-40, -16, 80, 32), 16, 16);
         }},
        {QStringLiteral("ecg"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(r.Colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             const QPointF line[] = {{6, 56},  {30, 56}, {38, 40}, {46, 76},
                                     {56, 18}, {64, 68}, {70, 56}, {94, 56}};
             p.drawPolyline(line, 8);
         }},
        {QStringLiteral("glass"),
         [](QPainter& p, const Row& r, const QString&) {
             QPainterPath bowl;
             bowl.moveTo(28, 10);
             bowl.lineTo(72, 10);
             bowl.cubicTo(74, 40, 62, 52, 50, 52);
             bowl.cubicTo(38, 52, 26, 40, 28, 10);
             p.setPen(QPen(QColor(120, 120, 120), 2));
             p.setBrush(QColor(255, 255, 255, 200));
             p.drawPath(bowl);
             p.setClipRect(QRectF(0, 26, 100, 40));
             p.setBrush(r.Colour);
             p.drawPath(bowl);
             p.setClipping(false);
             p.drawLine(QPointF(50, 52), QPointF(50, 84));
             p.drawLine(QPointF(34, 88), QPointF(66, 88));
         }},
        {QStringLiteral("sugar"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(QColor(170, 170, 170), 2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(22, 48, 26, 26));
             p.drawRect(QRectF(52, 48, 26, 26));
             p.drawRect(QRectF(37, 22, 26, 26));
             p.setPen(QPen(r.Colour, 6));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(10, 10, 80, 80));
             p.drawLine(QPointF(22, 78), QPointF(78, 22));
         }},
        {QStringLiteral("hookah"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawEllipse(QRectF(30, 58, 40, 34));
             p.drawRect(QRectF(46, 22, 8, 38));
             p.drawRect(QRectF(36, 34, 28, 4));
             p.setBrush(QColor(230, 140, 60));
             p.drawRect(QRectF(40, 10, 20, 12));
             p.setPen(QPen(r.Colour.darker(130), 3));
             p.setBrush(Qt::NoBrush);
             QPainterPath hose;
             hose.moveTo(68, 72);
             hose.cubicTo(92, 70, 90, 40, 80, 30);
             p.drawPath(hose);
         }},
        {QStringLiteral("pipe"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             QPainterPath bowl;
             bowl.moveTo(56, 40);
             bowl.lineTo(84, 40);
             bowl.lineTo(80, 74);
             bowl.cubicTo(78, 84, 60, 84, 58, 74);
             bowl.closeSubpath();
             p.drawPath(bowl);
             p.setPen(QPen(r.Colour, 7, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(60, 66), QPointF(12, 52));
             p.setPen(QPen(QColor(150, 150, 150), 3, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             QPainterPath smoke;
             smoke.moveTo(70, 34);
             smoke.cubicTo(60, 26, 80, 20, 70, 8);
             p.drawPath(smoke);
         }},
        {QStringLiteral("inhaler"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(40, 10, 24, 60), 6, 6);
             p.setBrush(r.Colour.darker(130));
             p.drawRoundedRect(QRectF(16, 62, 48, 24), 6, 6);
             p.setBrush(QColor(230, 230, 230));
             p.drawRect(QRectF(10, 66, 8, 16));
         }},
        {QStringLiteral("kidney"),
         [](QPainter& p, const Row& r, const QString&) { Kidney_Shape(p, r.Colour); }},
        {QStringLiteral("stomach"),
         [](QPainter& p, const Row& r, const QString&) {
             QPainterPath s;
             s.moveTo(30, 10);
             s.lineTo(42, 10);
             s.lineTo(42, 26);
             s.cubicTo(70, 22, 92, 40, 84, 66);
             s.cubicTo(76, 90, 44, 92, 30, 80);
             s.lineTo(20, 90);
             s.lineTo(12, 82);
             s.lineTo(24, 70);
             s.cubicTo(34, 80, 58, 80, 64, 62);
             s.cubicTo(68, 48, 50, 36, 34, 42);
             s.closeSubpath();
             p.setPen(QPen(r.Colour.darker(130), 2));
             p.setBrush(r.Colour);
             p.drawPath(s);
         }},
        {QStringLiteral("pacemaker"),
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(QPen(QColor(120, 120, 120), 3));
             p.setBrush(Qt::NoBrush);
             QPainterPath wire;
             wire.moveTo(60, 30);
             wire.cubicTo(70, 10, 90, 20, 88, 50);
             wire.cubicTo(86, 70, 70, 80, 76, 92);
             p.drawPath(wire);
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(10, 26, 58, 46), 18, 18);
             p.setBrush(QColor(255, 210, 60));
             const QPointF bolt[] = {{42, 32}, {28, 52}, {38, 52}, {32, 68}, {50, 46}, {40, 46}};
             p.drawPolygon(bolt, 6);
         }},
        {QStringLiteral("liver"),
         [](QPainter& p, const Row& r, const QString&) {
             QPainterPath l;
             l.moveTo(10, 36);
             l.cubicTo(24, 18, 70, 14, 90, 26);
             l.cubicTo(96, 34, 80, 56, 60, 66);
             l.cubicTo(44, 74, 30, 76, 22, 66);
             l.cubicTo(12, 56, 6, 44, 10, 36);
             p.setPen(QPen(r.Colour.darker(130), 2));
             p.setBrush(r.Colour);
             p.drawPath(l);
             p.setPen(QPen(r.Colour.darker(150), 2));
             p.drawLine(QPointF(56, 22), QPointF(48, 60));
         }},
        {QStringLiteral("weblogin"),
         // A login page on the left of a dark field: four dark boxes the window writes the
         // values into in white, the room on the right for its texts.
         [](QPainter& p, const Row& r, const QString&) {
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour.darker(170));
             p.drawRect(QRectF(0, 0, 100, 100));
             p.setBrush(QColor(246, 245, 244));
             p.drawRoundedRect(QRectF(3, 6, 43, 88), 1.5, 3);
             p.setBrush(QColor(222, 221, 218));
             p.drawRect(QRectF(3, 6, 43, 7));
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(QColor(i == 0 ? 237 : 200, i == 1 ? 170 : 120, 100));
                 p.drawEllipse(QRectF(5 + i * 2.2, 8.3, 1.2, 2.4));
             }
             p.setBrush(QColor(190, 190, 190));
             p.drawRect(QRectF(12, 17, 25, 3));
             p.setBrush(r.Colour.darker(130));
             for (int i = 0; i < 4; ++i)
                 p.drawRoundedRect(QRectF(8.5, 24 + i * 16, 34.5, 10), 0.6, 1.2);
             p.setBrush(r.Colour);
             p.drawRoundedRect(QRectF(17, 86, 17, 5), 0.6, 1.2);
         }},
        {QStringLiteral("cover"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             const QRectF box(1, 1, r.Size.width() - 2, r.Size.height() - 2);
             p.setPen(QPen(QColor(200, 200, 200), 1.5));
             p.setBrush(QColor(246, 245, 244));
             p.drawRoundedRect(box, 6, 6);
             const double s = std::min(box.width(), box.height()) * 0.5;
             Draw_Svg(p, QStringLiteral("legacy/accessories-dictionary-symbolic.svg"),
                      QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s), r.Colour);
         }},
        // The four pictures of the prescription page, each in the shape of its place on the
        // page: the header a portrait logo, the Rx mark a strip above the first medicine,
        // the end line a short ornament and the bottom a strip whose ink stays clear of the
        // doctor's line between its rule and its band.
        {QStringLiteral("presc_header"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             const double w = r.Size.width(), h = r.Size.height();
             const double d = w * 0.84;
             const QRectF disc((w - d) / 2, w * 0.06, d, d);
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             p.drawEllipse(disc);
             p.setPen(QPen(r.Colour.darker(140), w * 0.02));
             p.setBrush(Qt::white);
             p.drawPath(Tooth_Outline(
                 QRectF(disc.x() + d * 0.22, disc.y() + d * 0.18, d * 0.56, d * 0.66)));
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour.lighter(140));
             const double bar = h * 0.055;
             p.drawRoundedRect(QRectF(w * 0.08, h * 0.76, w * 0.84, bar), bar / 2, bar / 2);
             p.drawRoundedRect(QRectF(w * 0.20, h * 0.88, w * 0.60, bar * 0.8), bar / 2, bar / 2);
         }},
        {QStringLiteral("presc_line"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             const double w = r.Size.width(), h = r.Size.height();
             p.fillRect(QRectF(0, h / 2 - 1.5, w, 3), r.Colour);
             p.setPen(Qt::NoPen);
             p.setBrush(r.Colour);
             const double s = h * 0.28;
             QPainterPath diamond;
             diamond.moveTo(w / 2, h / 2 - s);
             diamond.lineTo(w / 2 + s, h / 2);
             diamond.lineTo(w / 2, h / 2 + s);
             diamond.lineTo(w / 2 - s, h / 2);
             diamond.closeSubpath();
             p.drawPath(diamond);
         }},
        {QStringLiteral("presc_bottom"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             const double w = r.Size.width(), h = r.Size.height();
             p.fillRect(QRectF(0, h * 0.04, w, h * 0.04), r.Colour);
             p.fillRect(QRectF(0, h * 0.78, w, h * 0.22), r.Colour.lighter(170));
         }},
        {QStringLiteral("rx"),
         [](QPainter& p, const Row& r, const QString&) {
             p.resetTransform();
             const double w = r.Size.width(), h = r.Size.height();
             // The mark in the square at the left end, a rule along the strip's top fifth.
             QFont f(QStringLiteral("DejaVu Serif"));
             f.setPixelSize(int(h * 0.78));
             f.setBold(true);
             p.setFont(f);
             p.setPen(r.Colour);
             p.drawText(QRectF(0, 0, h * 0.86, h), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("R"));
             p.setPen(QPen(r.Colour, h * 0.09, Qt::SolidLine, Qt::RoundCap));
             // The stroke across the leg that makes the R a prescription mark.
             p.drawLine(QPointF(h * 0.42, h * 0.96), QPointF(h * 0.84, h * 0.58));
             p.fillRect(QRectF(h * 1.25, h * 0.14, w - h * 1.25, h * 0.06), r.Colour);
         }},
        {QStringLiteral("chart_per"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Teeth_Chart(p, r, true); }},
        {QStringLiteral("chart_temp"),
         [](QPainter& p, const Row& r, const QString&) { Draw_Teeth_Chart(p, r, false); }},
        {QStringLiteral("endo"), Draw_Endo},
        {QStringLiteral("endo_map"), Draw_Endo_Map},
        {QStringLiteral("tooth_side"), Draw_Tooth_Side},
        {QStringLiteral("file"), Draw_File},
    };
    return all;
}

QImage Render(const Row& row) {
    QImage image(row.Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = row.Size.width(), h = row.Size.height();
    const double side = std::min(w, h);
    const QRectF square((w - side) / 2, (h - side) / 2, side, side);
    const double margin = side * 0.08;
    const QRectF inner = square.adjusted(margin, margin, -margin, -margin);
    const QString kind = row.Source.section(QLatin1Char(':'), 0, 0);
    const QString arg = row.Source.section(QLatin1Char(':'), 1);

    if (kind == QLatin1String("svg")) {
        Draw_Svg(p, arg, inner, row.Colour);
    } else if (kind == QLatin1String("disc")) {
        p.setPen(Qt::NoPen);
        p.setBrush(row.Colour);
        p.drawEllipse(inner);
        const double g = inner.width() * 0.56;
        Draw_Svg(p, arg, QRectF(inner.center().x() - g / 2, inner.center().y() - g / 2, g, g),
                 Qt::white);
    } else if (kind == QLatin1String("png")) {
        Draw_Png(p, arg, inner);
    } else if (kind == QLatin1String("text")) {
        p.setPen(Qt::NoPen);
        p.setBrush(row.Colour);
        p.drawRoundedRect(inner, inner.width() * 0.2, inner.height() * 0.2);
        Fit_Text(p, inner.adjusted(inner.width() * 0.1, 0, -inner.width() * 0.1, 0), arg, Qt::white,
                 inner.height() * 0.6);
    } else if (kind == QLatin1String("glyph")) {
        Fit_Text(p, inner, arg, row.Colour, inner.height());
    } else if (kind == QLatin1String("cloud") || kind == QLatin1String("db")) {
        p.save();
        p.translate(square.topLeft());
        p.scale(side / 100.0, side / 100.0);
        if (kind == QLatin1String("cloud"))
            Cloud_Shape(p, row.Colour);
        else
            Database_Shape(p, row.Colour);
        p.restore();
    } else if (kind == QLatin1String("draw")) {
        const QString name = arg.section(QLatin1Char(':'), 0, 0);
        const auto it = Drawings().find(name);
        if (it == Drawings().end()) {
            Failure = QStringLiteral("no drawing named ") + name;
            return {};
        }
        p.save();
        p.scale(w / 100.0, h / 100.0);
        it->second(p, row, arg.section(QLatin1Char(':'), 1));
        p.restore();
    } else {
        Failure = QStringLiteral("unknown source ") + row.Source;
        return {};
    }

    if (row.Badge != QLatin1String("-")) {
        const double b = side * 0.46;
        const QRectF disc(square.right() - b, square.bottom() - b, b, b);
        p.setPen(QPen(Qt::white, side * 0.03));
        p.setBrush(row.Badge_Colour);
        p.drawEllipse(disc.adjusted(1, 1, -1, -1));
        const double g = b * 0.58;
        Draw_Svg(p, row.Badge, QRectF(disc.center().x() - g / 2, disc.center().y() - g / 2, g, g),
                 Qt::white);
    }
    p.end();
    return Failure.isEmpty() ? image : QImage();
}

bool Parse(const QString& line, Row& row) {
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != 6) return false;
    row.Name = f[0];
    const QStringList size = f[1].split(QLatin1Char('x'));
    if (size.size() != 2) return false;
    row.Size = QSize(size[0].toInt(), size[1].toInt());
    row.Source = f[2];
    row.Colour = f[3] == QLatin1String("-") ? QColor(Qt::black) : QColor(f[3]);
    row.Badge = f[4];
    row.Badge_Colour = f[5] == QLatin1String("-") ? QColor(Qt::black) : QColor(f[5]);
    return !row.Name.isEmpty() && !row.Size.isEmpty() && row.Colour.isValid() &&
           row.Badge_Colour.isValid();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: theme_gen <pictures.tsv> <adwaita folder> <output folder>\n");
        return 2;
    }
    Icon_Root = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "theme_gen: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "theme_gen: cannot create %s\n", argv[3]);
        return 1;
    }
    QTextStream in(&table);
    int line_number = 0, written = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++line_number;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        Row row;
        if (!Parse(line, row)) {
            std::fprintf(stderr, "theme_gen: line %d is not a picture row\n", line_number);
            return 1;
        }
        Failure.clear();
        const QImage image = Render(row);
        QSaveFile file(out + QLatin1Char('/') + row.Name + QStringLiteral(".png"));
        if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") ||
            !file.commit()) {
            std::fprintf(stderr, "theme_gen: %s: %s\n", qPrintable(row.Name),
                         Failure.isEmpty() ? "cannot write the picture" : qPrintable(Failure));
            return 1;
        }
        ++written;
    }
    std::printf("theme_gen: %d pictures\n", written);
    return 0;
}
