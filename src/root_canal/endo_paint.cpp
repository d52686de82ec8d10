#include "root_canal/endo_paint.h"

#include <QFont>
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

void Paint_Controls(QPainter& p, const Chart_Model& model) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& dot : t.Lines)
            if (dot.Visible) {
                p.setPen(QPen(Color(dot.Border), 1));
                p.setBrush(Color(dot.Fill));
                p.drawEllipse(dot.Rect().adjusted(0.5, 0.5, -0.5, -0.5));
            }
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& marker : t.Markers)
            if (marker.Visible) {
                p.setPen(QPen(Color(marker.Border), 1));
                p.setBrush(Color(marker.Fill));
                p.drawRoundedRect(marker.Rect().adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            }
    // Labels are transparent: the marker's colour shows behind the text. Some labels are
    // narrower than their markers, so a caption may run past its label rather than be cut.
    p.setFont(Font(13));
    for (const Endo_Tooth_Controls& t : model.Teeth)
        for (const Endo_Control& label : t.Labels)
            if (label.Visible && !label.Caption.isEmpty()) {
                p.setPen(Color(label.Fore));
                p.drawText(label.Rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                           label.Caption);
            }
    for (const Endo_Tooth_Controls& t : model.Teeth) {
        const Endo_Control& note = t.Note;
        if (!note.Visible || note.Caption.isEmpty()) continue;
        // A long note wraps inside its label and is cut off at its edges.
        p.save();
        p.setClipRect(note.Rect());
        p.setFont(Font(t.Note_Font_Px));
        p.setPen(Color(note.Fore));
        QTextOption how(Qt::AlignTop | (t.Note_Left_Aligned ? Qt::AlignLeft : Qt::AlignRight));
        how.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(note.Rect(), note.Caption, how);
        p.restore();
    }
    p.restore();
}

}  // namespace Endo_Paint
