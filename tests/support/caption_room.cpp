/*
 * Measures, for each shown label, button, group box and tab of a window, how much room its text
 * needs and how much it gets. Caption_Rooms walks the widgets and hands each to the function for
 * its kind, which rebuilds the style option and asks the style or the contents rectangle where the
 * text goes. Width_In_View then trims that span to what the ancestors leave visible, and Place
 * builds the name reported. Nothing is painted or changed: the geometry is read as it stands, so
 * the window must be laid out before the call.
 */
#include "caption_room.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

bool Is_Rich(const QString& text, Qt::TextFormat format) {
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// The name a control goes by among its siblings, with its rank when they share it.
QString Segment(const QWidget* w) {
    const QString name = w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className())
                             : w->objectName();
    const QWidget* parent = w->parentWidget();
    if (!parent) return name;
    int rank = 0, same = 0;
    // The rank follows the order of children(), which raise() and lower() change. Three unnamed
    // labels under one parent become QLabel#0 to QLabel#2, while a name held once gets no suffix.
    for (const QObject* o : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling) continue;
        const QString other = sibling->objectName().isEmpty()
                                  ? QString::fromLatin1(sibling->metaObject()->className())
                                  : sibling->objectName();
        if (other != name) continue;
        if (sibling == w) rank = same;
        ++same;
    }
    return same > 1 ? QStringLiteral("%1#%2").arg(name).arg(rank) : name;
}

QString Place(const QWidget* w, const QWidget* window) {
    QStringList parts;
    // The window's own name is left out, so the place of the window itself would be empty.
    for (const QWidget* a = w; a && a != window; a = a->parentWidget()) parts.prepend(Segment(a));
    return parts.join(QLatin1Char('/'));
}

// The part of the control's columns left..right (its own coordinates) that its containers
// leave in view: a caption pushed past its panel's edge is cut there.
int Width_In_View(const QWidget* w, int left, int right, const QWidget* window) {
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        // The ancestor's left edge in the control's coordinates, negative when the control starts
        // inside it. A control at x = 80 in a panel 100 wide gets -80, so the right limit is 20
        // and columns 5 to 60 keep 15. The right bound is exclusive, which is why callers pass
        // right() + 1.
        const int a_left = w->mapFrom(a, QPoint(0, 0)).x();
        left = qMax(left, a_left);
        right = qMin(right, a_left + a->width());
        if (a == window) break;
    }
    return qMax(0, right - left);
}

// Cut with "…" by the program, its whole text in the tip.
bool Fitted_On_Purpose(const QLabel* l) {
    const QString shown = l->text();
    if (!shown.endsWith(QChar(0x2026))) return false;
    QString tip = l->toolTip();
    if (Qt::mightBeRichText(tip)) tip = QTextDocumentFragment::fromHtml(tip).toPlainText();
    const QString start = shown.chopped(1).simplified();
    // The tip has to be longer than the shown start and begin with it: "Long na…" passes with the
    // tip "Long name", but not with "Long na". Both sides are simplified so that line breaks and
    // double blanks do not matter.
    return tip.simplified().size() > start.size() && tip.simplified().startsWith(start);
}

Caption_Room Label_Room(const QLabel* l) {
    Caption_Room r;
    r.Text = l->text();
    QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    int indent = l->indent();
    // QLabel itself indents a framed label by half an "x" when no indent is set; without a frame
    // the indent is 0.
    if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0 && (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        box.setWidth(box.width() - indent);
    const bool rich = Is_Rich(r.Text, l->textFormat());
    QTextDocument doc;
    if (rich) {
        doc.setDefaultFont(l->font());
        // The document's default margin would otherwise be added to the size needed.
        doc.setDocumentMargin(0);
        doc.setHtml(r.Text);
    }
    // A wrapped label is judged by height and returns here, so neither clipping by its containers
    // nor the ellipsis check applies to it.
    if (l->wordWrap()) {
        if (rich) {
            doc.setTextWidth(box.width());
            r.Needed = int(std::ceil(doc.size().height()));
        } else {
            // The rectangle is practically endless in height, so only the width breaks the lines.
            r.Needed =
                fm.boundingRect(QRect(0, 0, box.width(), std::numeric_limits<int>::max() / 2),
                                Qt::TextWordWrap | Qt::TextExpandTabs, r.Text)
                    .height();
        }
        r.Room = box.height();
        return r;
    }
    // The ideal width is fractional and is rounded up, so 80.2 needs 81 pixels.
    r.Needed =
        rich ? int(std::ceil(doc.idealWidth())) : fm.size(Qt::TextExpandTabs, r.Text).width();
    r.Room = Width_In_View(l, box.left(), box.right() + 1, l->window());
    r.Fitted = Fitted_On_Purpose(l);
    return r;
}

Caption_Room Button_Room(const QAbstractButton* b) {
    Caption_Room r;
    r.Text = b->text();
    // With the mnemonic flag the "&" of "&Save" takes no width.
    r.Needed = b->fontMetrics().size(Qt::TextShowMnemonic, r.Text).width();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QRect box = b->contentsRect();
    if (qobject_cast<const QCheckBox*>(b)) {
        box = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    } else if (qobject_cast<const QRadioButton*>(b)) {
        box = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    } else if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        // The features have to be set before the style is asked below, since it may place the
        // contents by them.
        if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (push->menu()) {
            opt.features |= QStyleOptionButton::HasMenu;
            box.setWidth(box.width() -
                         b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b));
        }
        // Intersecting with the box keeps the width already taken off for the menu arrow, which
        // plain assignment would lose.
        box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b) & box;
    }
    // An icon 16 wide takes 20 pixels from the text's room.
    if (!b->icon().isNull()) box.setWidth(box.width() - b->iconSize().width() - 4);
    r.Room = Width_In_View(b, box.left(), box.right() + 1, b->window());
    return r;
}

Caption_Room Title_Room(const QGroupBox* g) {
    Caption_Room r;
    r.Text = g->title();
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The style places the title beside the check box, so leaving this out would give the wrong
    // label rectangle.
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    r.Needed = label.width();
    // Needed is the whole title rectangle, Room the part of it inside the group box and its
    // containers. A title over columns 9 to 128 in a box 100 wide needs 120 and has 91.
    r.Room =
        Width_In_View(g, qMax(label.left(), 0), qMin(label.right() + 1, g->width()), g->window());
    return r;
}

}  // namespace

QList<Caption_Room> Caption_Rooms(const QWidget* window) {
    QList<Caption_Room> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Child dialogs are found too but have a window of their own. The argument must itself be
        // a top-level window, or nothing matches. isVisibleTo also holds for a window not yet
        // shown, provided nothing between it and the control is hidden.
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        Caption_Room r;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().trimmed().isEmpty()) continue;
            r = Label_Room(l);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            const auto* tool = qobject_cast<const QToolButton*>(b);
            // A tool button that shows its picture alone draws no text.
            if (b->text().trimmed().isEmpty() ||
                (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull()))
                continue;
            r = Button_Room(b);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (g->title().trimmed().isEmpty()) continue;
            r = Title_Room(g);
        } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i) || bar->tabText(i).trimmed().isEmpty()) continue;
                QStyleOptionTab opt;
                opt.initFrom(bar);
                // initFrom set the rectangle to the whole bar; the style needs the single tab's to
                // find its text.
                opt.rect = bar->tabRect(i);
                opt.text = bar->tabText(i);
                opt.icon = bar->tabIcon(i);
                opt.iconSize = bar->iconSize();
                opt.shape = bar->shape();
                opt.documentMode = bar->documentMode();
                const QRect text =
                    bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
                Caption_Room t;
                // The index counts skipped tabs as well, so it stays the one the tab bar uses.
                t.Control = QStringLiteral("%1/tab%2").arg(Place(bar, window)).arg(i);
                t.Text = bar->tabText(i);
                t.Needed = bar->fontMetrics().size(Qt::TextShowMnemonic, t.Text).width();
                t.Room = Width_In_View(bar, text.left(), text.right() + 1, window);
                out << t;
            }
            // Each tab has already added its own entry, so the shared append below must not run
            // for the bar.
            continue;
        } else {
            continue;
        }
        r.Control = Place(w, window);
        out << r;
    }
    return out;
}
