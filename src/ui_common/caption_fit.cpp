#include "ui_common/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace Module_Forms {

namespace {

// What Set_Caption changed, kept on the control so that the next call can undo it.
constexpr const char* Sized_To_Text = "Caption_Sized_To_Text";
constexpr const char* Designed_Length = "Caption_Designed_Length";
constexpr const char* Grown_Length = "Caption_Grown_Length";
constexpr const char* Designed_Font = "Caption_Designed_Font";
constexpr const char* Own_Font = "Caption_Own_Font";

// The smallest share of its font a caption shrinks to, and the step it shrinks by.
constexpr double Font_Floor = 0.8;
constexpr double Font_Step = 0.25;
// Kept between a grown caption and its neighbour.
constexpr int Gap = 2;

enum class Edge { Start, Centre, End };

// The axis a caption grows along, the length it needs there and the length it has.
struct Need {
    Qt::Orientation Axis;
    int Needed;
    int Has;
};

Need Need_Of(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap())
        return {Qt::Vertical, l->heightForWidth(l->width()), l->height()};
    return {Qt::Horizontal, w->sizeHint().width(), w->width()};
}

// The edge the caption keeps as it grows: the one its text is aligned to. Until a window is
// mirrored its controls stand where its design put them, left to right, whatever direction
// they read in; mirroring makes their alignments absolute and sets a box's own direction.
// A box keeps its tick's side.
Edge Edge_Of(const QWidget* w, Qt::Orientation axis) {
    const auto* l = qobject_cast<const QLabel*>(w);
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
    if (l)
        a = l->alignment();
    else if (w->testAttribute(Qt::WA_SetLayoutDirection) && w->layoutDirection() == Qt::RightToLeft)
        a = Qt::AlignRight | Qt::AlignVCenter;
    if (axis == Qt::Vertical) {
        if (a & Qt::AlignBottom) return Edge::End;
        return (a & Qt::AlignVCenter) ? Edge::Centre : Edge::Start;
    }
    if (a & Qt::AlignRight) return Edge::End;
    return (a & Qt::AlignHCenter) ? Edge::Centre : Edge::Start;
}

struct Span {
    int Start, End;
};

Span Span_Of(const QRect& r, Qt::Orientation axis) {
    return axis == Qt::Horizontal ? Span{r.left(), r.right() + 1} : Span{r.top(), r.bottom() + 1};
}

// The room along the axis that the control may take in its container: up to the nearest
// neighbour on its row (column) on either side, never less than it has. A sibling it already
// lies over or under (a cover, a frame) is no neighbour, nor is a placeholder of a pixel.
Span Free_Span(const QWidget* w, Qt::Orientation axis) {
    const QWidget* parent = w->parentWidget();
    const QRect g = w->geometry();
    const Qt::Orientation across = axis == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    const Span own = Span_Of(g, axis), row = Span_Of(g, across);
    Span room{0, axis == Qt::Horizontal ? parent->width() : parent->height()};
    for (const QObject* o : parent->children()) {
        const auto* n = qobject_cast<const QWidget*>(o);
        if (!n || n == w || n->isWindow()) continue;
        const QRect r = n->geometry();
        if (r.width() <= 1 || r.height() <= 1 || r.intersects(g)) continue;
        const Span other = Span_Of(r, axis), other_row = Span_Of(r, across);
        if (other_row.End <= row.Start || other_row.Start >= row.End) continue;
        if (other.End <= own.Start)
            room.Start = std::max(room.Start, other.End + Gap);
        else
            room.End = std::min(room.End, other.Start - Gap);
    }
    return {std::min(room.Start, own.Start), std::max(room.End, own.End)};
}

// The most the control can take with its edge kept.
int Room_At_Edge(const QWidget* w, Qt::Orientation axis, Edge edge) {
    const Span own = Span_Of(w->geometry(), axis), free = Free_Span(w, axis);
    if (edge == Edge::Start) return free.End - own.Start;
    if (edge == Edge::End) return own.End - free.Start;
    const int twice_centre = own.Start + own.End;
    return std::min(twice_centre - 2 * free.Start, 2 * free.End - twice_centre);
}

void Set_Length(QWidget* w, Qt::Orientation axis, Edge edge, int length) {
    QRect g = w->geometry();
    const Span own = Span_Of(g, axis);
    // Centred, an odd change leaves its odd pixel on the same side whether it grows or
    // shrinks, so growing and shrinking back ends where it began.
    const int start = edge == Edge::Start ? own.Start
                      : edge == Edge::End ? own.End - length
                                          : own.Start - (length - (own.End - own.Start)) / 2;
    if (axis == Qt::Horizontal)
        g.setRect(start, g.y(), length, g.height());
    else
        g.setRect(g.x(), start, g.width(), length);
    w->setGeometry(g);
}

// A control that a layout places, or that the window has not sized yet (the toolkit sizes
// it to its text as it first shows), takes its size from elsewhere.
bool Sized_Elsewhere(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return !parent || (parent->layout() && parent->layout()->indexOf(w) >= 0) ||
           !w->testAttribute(Qt::WA_Resized);
}

// Back to the font and length the control had before an earlier call changed them.
void Undo_Fit(QWidget* w) {
    if (w->property(Designed_Font).isValid()) {
        w->setFont(w->property(Own_Font).toBool() ? w->property(Designed_Font).value<QFont>()
                                                  : QFont());
        w->setProperty(Designed_Font, QVariant());
        w->setProperty(Own_Font, QVariant());
    }
    if (!w->property(Grown_Length).isValid()) return;
    const Need need = Need_Of(w);
    // A length the window has set since is the window's.
    if (need.Has == w->property(Grown_Length).toInt())
        Set_Length(w, need.Axis, Edge_Of(w, need.Axis), w->property(Designed_Length).toInt());
    w->setProperty(Grown_Length, QVariant());
    w->setProperty(Designed_Length, QVariant());
}

bool Sized_To_Its_Text(const QWidget* w) {
    if (w->property(Sized_To_Text).toBool()) return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return !(l && l->wordWrap()) && w->size() == w->sizeHint();
}

// The control, its new caption set, sized or grown to it and then its font shrunk as far as
// it still needs.
void Fit(QWidget* w, bool sized_to_text) {
    if (Sized_Elsewhere(w)) return;
    Need need = Need_Of(w);
    const Edge edge = Edge_Of(w, need.Axis);
    if (sized_to_text) {
        w->setProperty(Sized_To_Text, true);
        Set_Length(w, need.Axis, edge, std::min(need.Needed, Room_At_Edge(w, need.Axis, edge)));
    } else if (need.Needed > need.Has) {
        const int room = Room_At_Edge(w, need.Axis, edge);
        int length = std::min(need.Needed, room);
        // Centred, it grows as much on either side, so that mirrored it gives back
        // what it took.
        if (edge == Edge::Centre && (length - need.Has) % 2 != 0) length += length < room ? 1 : -1;
        if (length > need.Has) {
            Set_Length(w, need.Axis, edge, length);
            w->setProperty(Designed_Length, need.Has);
            w->setProperty(Grown_Length, length);
        }
    }
    need = Need_Of(w);
    if (need.Needed <= need.Has) return;
    const QFont designed = w->font();
    const bool own = w->testAttribute(Qt::WA_SetFont);
    const bool points = designed.pointSizeF() > 0;
    const double size = points ? designed.pointSizeF() : designed.pixelSize();
    QFont smaller = designed;
    for (double s = size - Font_Step; s >= size * Font_Floor && need.Needed > need.Has;
         s -= Font_Step) {
        if (points)
            smaller.setPointSizeF(s);
        else
            smaller.setPixelSize(int(s));
        w->setFont(smaller);
        need = Need_Of(w);
    }
    w->setProperty(Designed_Font, designed);
    w->setProperty(Own_Font, own);
}

template <class Control>
void Set_And_Fit(Control* c, const QString& text) {
    Undo_Fit(c);
    const bool sized_to_text = Sized_To_Its_Text(c);
    c->setText(text);
    Fit(c, sized_to_text);
}

}  // namespace

void Set_Caption(QLabel* label, const QString& text) {
    if (label) Set_And_Fit(label, text);
}

void Set_Caption(QAbstractButton* button, const QString& text) {
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        Set_And_Fit(button, text);
    else if (button)
        button->setText(text);
}

}  // namespace Module_Forms
