#include "root_canal/endo_paint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include "root_canal/endo_design.h"
#include "root_canal/endo_outline.h"
#include "ui_common/module_gdi.h"

namespace Endo_Paint {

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
    if (!picture.isNull()) p.drawImage(Chart_Rect().topLeft(), picture);
}

namespace {

QFont Font(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

}  // namespace

Chart_Painter::Chart_Painter()
    : Label_Font(Font(13)), Note_Font(Font(12)), Small_Note_Font(Font(11)) {}

const QImage& Chart_Painter::Sprite(const QString& key, const QSize& size,
                                    const std::function<void(QPainter&)>& draw) {
    auto it = Sprites.find(key);
    if (it != Sprites.end()) return *it;
    if (Sprites.size() > 2000) Sprites.clear();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    return *Sprites.insert(key, image);
}

void Chart_Painter::Paint_Controls(QPainter& p, const Chart_Model& model) {
    auto at = [](const Endo_Control& c) { return QPoint(qRound(c.Left), qRound(c.Top)); };
    auto size = [](const Endo_Control& c) { return QSize(qRound(c.Width), qRound(c.Height)); };
    auto shape = [&](const Endo_Control& c, bool round) {
        const QSize s = size(c);
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(round ? 'm' : 'd')
                                .arg(s.width())
                                .arg(s.height())
                                .arg(c.Fill)
                                .arg(c.Border);
        p.drawImage(at(c), Sprite(key, s, [&](QPainter& q) {
                        q.setPen(QPen(Color(c.Border), 1));
                        q.setBrush(Color(c.Fill));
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
    const QFontMetrics label_metrics(Label_Font);
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& label : t.Labels) {
            if (!label.Visible || label.Caption.isEmpty()) continue;
            const QString key = QStringLiteral("l|%1|").arg(label.Fore) + label.Caption;
            const QSize s(label_metrics.horizontalAdvance(label.Caption) + 2,
                          label_metrics.height());
            const QImage& text = Sprite(key, s, [&](QPainter& q) {
                q.setFont(Label_Font);
                q.setPen(Color(label.Fore));
                q.drawText(QRect(QPoint(0, 0), s), Qt::AlignCenter | Qt::TextSingleLine,
                           label.Caption);
            });
            const QPointF centre = label.Rect().center();
            p.drawImage(QPoint(qRound(centre.x() - text.width() / 2.0),
                               qRound(centre.y() - text.height() / 2.0)),
                        text);
        }
    for (const Endo_Tooth_Controls& t : model.Teeth) {
        const Endo_Control& note = t.Note;
        if (!note.Visible || note.Caption.isEmpty() || note.Width < 1 || note.Height < 1) continue;
        const QFont& font = t.Note_Font_Px == 11 ? Small_Note_Font : Note_Font;
        const QSize s = size(note);
        const QString key = QStringLiteral("n|%1|%2|%3|%4|%5|")
                                .arg(t.Note_Font_Px)
                                .arg(s.width())
                                .arg(s.height())
                                .arg(t.Note_Left_Aligned)
                                .arg(note.Fore) +
                            note.Caption;
        // A long note wraps inside its label and is cut off at its bottom.
        p.drawImage(at(note), Sprite(key, s, [&](QPainter& q) {
                        q.setFont(font);
                        q.setPen(Color(note.Fore));
                        QTextOption how(Qt::AlignTop |
                                        (t.Note_Left_Aligned ? Qt::AlignLeft : Qt::AlignRight));
                        how.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                        q.drawText(QRectF(QPointF(0, 0), s), note.Caption, how);
                    }));
    }
}

}  // namespace Endo_Paint
