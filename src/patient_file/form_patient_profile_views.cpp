/*
 * Draws the timeline, health, agreement and attachment parts of a patient file window, and
 * supplies small widget helpers. Data arrives already laid out through Set_Layout, Set_Rows,
 * Set_Deals or Set_Items; the views keep it, repaint, and report presses and clicks as row or item
 * numbers through optional callbacks. Painting and hit tests use the same stored positions and
 * heights, so a change to one needs the other. Timeline_Measure sizes text with the fonts the
 * timeline paints with, and Scroll_Track passes mouse movement to a scroll bar model.
 */
#include "patient_file/form_patient_profile_views.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"

using Module_GDI::Win_Color;
using Profile_Timeline::Text_Kind;

namespace Profile_Views {

namespace {

// Gives a plain widget button-like clicks: a left press arms it, and a left release inside the
// widget runs the action. Dragging off before letting go cancels. Qt sends the second press of a
// double-click as a different event, so a double-click runs the action once.
class Click_Filter : public QObject {
  public:
    Click_Filter(QObject* parent, std::function<void()> action)
        : QObject(parent), Action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            // A press of another button disarms a pending click. The press itself is not consumed,
            // so the widget still receives it.
            Down = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease && Down) {
            // Cleared before the action runs, because the action may open a window with its own
            // event loop and a release arriving then must not count again.
            Down = false;
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && w && w->rect().contains(m->position().toPoint()))
                Action();
            // The armed release is consumed even when it falls outside, so the widget's own
            // release handling does not run for it.
            return true;
        }
        return false;
    }

  private:
    std::function<void()> Action;
    bool Down = false;
};

const QColor Panel_Back = Win_Color(0xFAFAFA);
const QColor Muted_Text = Win_Color(0x554934);

// Both CR LF and LF end a line. Empty text gives one empty line, and a trailing break gives an
// extra empty one, which matches how Timeline_Measure counts.
QStringList Lines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

// A painter's text reads in the window's direction (an Arabic line with its numbers inside
// it), placed and aligned by the caller as given.
void Read_In_Direction(QPainter& g, bool right_to_left) {
    g.setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
}

void Draw_Lines(QPainter& g, const QRect& r, const QString& text, const QFontMetrics& fm,
                Qt::Alignment align = Qt::AlignLeft) {
    // A rectangle of one pixel or less is a part without room for text, and nothing is drawn for
    // it.
    if (r.height() <= 1) return;
    int y = r.top();
    for (const QString& line : Lines(text)) {
        // AlignAbsolute keeps left on the left. Without it Qt would mirror the alignment when the
        // painter's direction is right to left. Lines are fm.height() apart: at a height of 16
        // they start at 0, 16 and 32 below the top.
        g.drawText(QRect(r.left(), y, r.width(), fm.height()),
                   int(align | Qt::AlignAbsolute | Qt::AlignTop), line);
        y += fm.height();
    }
}

}  // namespace

// Qt stacks override cursors, so two sets would need two restores. The flag drops repeated calls,
// which also means Busy does not nest: after two Busy(true) calls, one Busy(false) brings the
// normal cursor back.
void Busy(bool on) {
    static bool busy = false;
    if (on == busy) return;
    busy = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void On_Click(QWidget* widget, std::function<void()> action) {
    // The widget owns the filter, which is deleted with it. Qt asks the newest filter first, so
    // after a second call on the same widget the newer action takes the click and the older one
    // does not run.
    widget->installEventFilter(new Click_Filter(widget, std::move(action)));
}

QLabel* Label(QWidget* parent, const char* name, const QString& english) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Text containing tags appears as typed; QLabel would otherwise guess whether it is rich text.
    l->setTextFormat(Qt::PlainText);
    if (!english.isEmpty()) {
        // Keeps the English wording on the label even after its visible text has been replaced.
        l->setProperty("English", english);
        l->setText(english);
    }
    return l;
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& colour) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // A plain child widget does not paint its palette background without this, and the colour
    // would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}

// Both Timeline_Measure and the timeline's painting take their fonts from here. If they differed,
// the measured rectangles would no longer fit the drawn text.
QFont Timeline_Font(Text_Kind kind) {
    const bool segoe = kind == Text_Kind::Complain || kind == Text_Kind::Note_Presc;
    QFont f(segoe ? QStringLiteral("Segoe UI") : QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(kind == Text_Kind::Date || kind == Text_Kind::Payed);
    return f;
}

// Metrics, Heights and Widths are indexed by Text_Kind. The loop relies on the kinds running
// without gaps from 0 to Next, so a kind added after Next would be indexed past the end.
Timeline_Measure::Timeline_Measure() {
    for (int k = 0; k <= int(Text_Kind::Next); ++k)
        Metrics.emplace_back(Timeline_Font(Text_Kind(k)));
    for (const QFontMetrics& fm : Metrics) Heights.push_back(fm.height());
    Widths.resize(Metrics.size());
}

// Looks the width up in a cache kept per text kind, since the same text can be wider in bold or in
// another font. The text is measured once and then served from the cache until that is emptied.
int Timeline_Measure::Width(Text_Kind kind, const QString& text) const {
    // A bound on what is kept: the texts of a few large patient files.
    constexpr qsizetype Most_Kept = 8192;
    QHash<QString, int>& known = Widths[size_t(kind)];
    const auto found = known.constFind(text);
    if (found != known.cend()) return *found;
    const int width = Metrics[size_t(kind)].horizontalAdvance(text);
    // The cache is emptied as a whole: with 8192 texts kept, the next new one clears them and
    // becomes the sole entry.
    if (known.size() >= Most_Kept) known.clear();
    known.insert(text, width);
    return width;
}

// Returns the width of the widest line and the height of all lines together. For "ab\r\ncde" that
// is the wider of "ab" and "cde", and two line heights. Empty text still measures one line high,
// with width 0.
QSize Timeline_Measure::operator()(Text_Kind kind, const QString& text) const {
    int width = 0, lines = 0;
    qsizetype start = 0;
    // Lines end at LF (a CR before it belongs to the break).
    while (true) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        QStringView line = QStringView(text).mid(start, end < 0 ? -1 : end - start);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Text of a single line is passed on as it is, which spares making a copy for the cache
        // lookup.
        width = std::max(width, Width(kind, line.size() == text.size() ? text : line.toString()));
        ++lines;
        if (end < 0) break;
        start = end + 1;
    }
    return {width, lines * Heights[size_t(kind)]};
}

// ---- scroll track ----

Scroll_Track::Scroll_Track(QWidget* parent, Profile_Scroll_Bar& bar, std::function<void()> moved)
    : QWidget(parent), Bar(bar), Moved(std::move(moved)) {
    // Makes Qt send moves with no button held as well, so Drag also hears that the button is up.
    setMouseTracking(true);
}

// Distance of the mouse below the top of the thumb, in the bar's twips. With the thumb at 20 and
// the mouse at 50 it is 30 times Twips_Per_Pixel; above the thumb it is negative.
double Scroll_Track::Y_In_Thumb(QMouseEvent* e) const {
    return (e->position().y() - Bar.Thumb_Top()) * Profile_Scroll_Bar::Twips_Per_Pixel;
}

void Scroll_Track::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Panel_Back);
    g.fillRect(QRectF(0, Bar.Thumb_Top(), width(), Bar.Thumb_Height()), Win_Color(0xC7BFB1));
}

void Scroll_Track::mousePressEvent(QMouseEvent* e) {
    Bar.Press(Y_In_Thumb(e));
}

void Scroll_Track::mouseMoveEvent(QMouseEvent* e) {
    // Drag gets 1 for the left button alone, 0 for none and 3 for anything else, so left and right
    // held together give 3.
    const int buttons = e->buttons() == Qt::LeftButton ? 1 : e->buttons().toInt() == 0 ? 0 : 3;
    const double before = Bar.Value();
    Bar.Drag(buttons, Y_In_Thumb(e));
    // Moved is called on a real change of value, which avoids needless work while the mouse
    // travels without moving the bar.
    if (Bar.Value() != before) Moved();
}

// ---- timeline ----

Timeline_View::Timeline_View(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

// Takes over the layout and asks for a repaint. The size of the widget is not touched here.
void Timeline_View::Set_Layout(Profile_Timeline::Layout layout) {
    Model = std::move(layout);
    update();
}

void Timeline_View::paintEvent(QPaintEvent* event) {
    QPainter g(this);
    Read_In_Direction(g, layoutDirection() == Qt::RightToLeft);
    g.fillRect(rect(), Panel_Back);
    const QRect clip = event->rect();
    std::vector<QFontMetrics> fms;
    for (int k = 0; k <= int(Text_Kind::Next); ++k) fms.emplace_back(Timeline_Font(Text_Kind(k)));
    const auto text = [&](Text_Kind kind, const QRect& r, const QString& s, const QColor& c,
                          bool underline = false) {
        QFont f = Timeline_Font(kind);
        f.setUnderline(underline);
        g.setFont(f);
        g.setPen(c);
        Draw_Lines(g, r, s, fms[size_t(kind)]);
    };
    for (const Profile_Timeline::Row& r : Model.Rows) {
        // Rows outside the area to repaint are skipped, with 10 pixels of slack below each one. A
        // row at 100 with height 50 is still drawn when that area begins at 160, and skipped when
        // it begins at 161.
        if (r.Top > clip.bottom() || r.Top + r.Height + 10 < clip.top()) continue;
        // Connector, ring and separator.
        g.fillRect(r.Line, Win_Color(0xCFB3AF));
        g.setPen(QPen(Win_Color(0xA06962), 2));
        g.setBrush(Panel_Back);
        // The inset leaves room for the two-pixel pen, half of which falls outside the ellipse's
        // outline.
        g.drawEllipse(r.Ring.adjusted(2, 2, -2, -2));
        g.fillRect(r.Separator, Win_Color(0xEAEAEA));
        text(Text_Kind::Date, r.Date, r.Text.Date, Qt::black);
        text(Text_Kind::Time, r.Time, r.Text.Time, Muted_Text);
        text(Text_Kind::Payed, r.Payed, r.Text.Payed, Qt::black, r.Text.Payed_Underline);
        text(Text_Kind::Complain, r.Complain, r.Text.Complain, Muted_Text);
        text(Text_Kind::Proc, r.Proc, r.Text.Proc, Qt::black);
        text(Text_Kind::Note_Presc, r.Note_Presc, r.Text.Note_Presc, Muted_Text);
        text(Text_Kind::Next, r.Next, r.Text.Next, Qt::black);
    }
    if (!Model.Empty && !Add_Picture.isNull()) g.drawImage(Model.Add_Icon, Add_Picture);
}

// The add picture takes precedence over the row beneath it, so a press there leaves Pressed at -1
// and reports no row. Row_Pressed fires at once and for any button; Row_Clicked waits for the
// release.
void Timeline_View::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Pressed_Add = !Model.Empty && Model.Add_Icon.contains(p);
    Pressed = Pressed_Add ? -1 : Profile_Timeline::Row_At(Model, p.y());
    if (Pressed >= 0 && Row_Pressed)
        Row_Pressed(Pressed, e->button(), e->globalPosition().toPoint());
}

void Timeline_View::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (Pressed_Add && Model.Add_Icon.contains(p)) {
        // Cleared before the callback, which may open a window and let further mouse events in.
        Pressed_Add = false;
        if (Add_Clicked) Add_Clicked();
        return;
    }
    const int row = Profile_Timeline::Row_At(Model, p.y());
    // A click counts if press and release hit the same row. A press on the add picture let go over
    // a row gives no click, since Pressed is -1.
    if (row >= 0 && row == Pressed && Row_Clicked) Row_Clicked(row);
    Pressed = -1;
}

// ---- health ----

namespace {
// Text_Left is the icon width plus a gap of 8: 49 + 8 = 57.
constexpr int Icon_W = 49, Icon_H = 43, Text_Left = 57, Name_Height = 17, Note_W = 265;
}

Health_View::Health_View(QWidget* parent) : QWidget(parent) {}

// Icons gets one entry for each row, a null image where the row has no icon, because painting uses
// the same index for both lists. The pictures are prepared here so that a repaint need not load
// them.
void Health_View::Set_Rows(const std::vector<Profile_Panels::Health_Row>& rows, int frame_height) {
    Items = rows;
    Icons.clear();
    for (const auto& r : Items)
        Icons.push_back(r.Icon.isEmpty()
                            ? QImage()
                            : Module_Theme::Theme_Picture(r.Icon, Icon_W, Icon_H, Panel_Back));
    resize(width(), frame_height);
    update();
}

// A row's band is the icon height plus 8, 51 pixels in all: an icon at 0 answers for y from 0 to
// 50. Points in no band give -1.
int Health_View::Row_At(int y) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (y >= Items[i].Icon_Top && y < Items[i].Icon_Top + Icon_H + 8) return int(i);
    return -1;
}

void Health_View::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Panel_Back);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrors a box for right-to-left windows by measuring from the other edge. In a width of 400,
    // a box at 57 that is 265 wide moves to 400 - 57 - 265 = 78.
    const auto x_of = [&](int x, int w) { return rtl ? width() - x - w : x; };
    QFont name_font(QStringLiteral("Tahoma"));
    name_font.setPointSizeF(9.75);
    QFont note_font = name_font;
    note_font.setPointSizeF(9);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    Read_In_Direction(g, rtl);
    for (size_t i = 0; i < Items.size(); ++i) {
        const auto& r = Items[i];
        if (!Icons[i].isNull()) g.drawImage(QPoint(x_of(0, Icon_W), r.Icon_Top), Icons[i]);
        g.setFont(name_font);
        g.setPen(Qt::black);
        const int text_w = width() - Text_Left - 4;
        g.drawText(QRect(x_of(Text_Left, text_w), r.Name_Top, text_w, Name_Height),
                   int(align | Qt::AlignVCenter), r.Name);
        g.setFont(note_font);
        g.setPen(Muted_Text);
        g.drawText(QRect(x_of(Text_Left, Note_W), r.Note_Top, Note_W, 20),
                   int(align | Qt::AlignVCenter), r.Note);
    }
}

// Reports on the press and passes the button along, so the receiver can treat left and right
// presses differently.
void Health_View::mousePressEvent(QMouseEvent* e) {
    const int row = Row_At(int(e->position().y()));
    if (row >= 0 && Row_Pressed) Row_Pressed(row, e->button(), e->globalPosition().toPoint());
}

// ---- agreements ----

namespace {
QFont Deal_Font() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    return f;
}
constexpr int Deal_Icon_Size = 16;
}  // namespace

Deal_View::Deal_View(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

// The direction is handed in here, while the timeline and health views read it from the widget.
// The view does not resize itself; Rows_Height gives the height the lines need.
void Deal_View::Set_Deals(const Profile_Panels::Deal_Texts& deals, bool right_to_left) {
    Deals = deals;
    RTL = right_to_left;
    update();
}

// Painting spaces its rows by the same font height, so the row found for a press is the one drawn
// there.
int Deal_View::Line_Height() const {
    return QFontMetrics(Deal_Font()).height();
}

// An empty list still takes one line: with a height of 16, three lines need 48 and none needs 16.
int Deal_View::Rows_Height() const {
    return std::max(1, int(Deals.Proc_Lines.size())) * Line_Height();
}

void Deal_View::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Win_Color(0xF0F0F0));
    const QFontMetrics fm(Deal_Font());
    g.setFont(Deal_Font());
    g.setPen(Qt::black);
    int date_w = 0;
    // The widest date sets the column, so the icons line up under one another.
    for (const QString& d : Deals.Date_Lines) date_w = std::max(date_w, fm.horizontalAdvance(d));
    const int lh = fm.height();
    Read_In_Direction(g, RTL);
    // Leading edge: date, icon, text, 8 pixels apart.
    const int date_x = RTL ? width() - date_w - 32 : 8;
    const int icon_x = RTL ? date_x - Deal_Icon_Size - 8 : date_x + date_w + 8;
    // With dates 70 wide, left to right gives date 8, icon 86 and text 110. Right to left in a
    // width of 400 gives date 298 and icon 274, and the text runs from 0 to 266.
    const int text_x = RTL ? 0 : icon_x + Deal_Icon_Size + 8;
    const int text_w = RTL ? icon_x - 8 : width() - text_x;
    // Proc_Lines is read with the same index, so it needs an entry for each date line.
    for (int i = 0; i < Deals.Date_Lines.size(); ++i) {
        const int y = i * lh;
        g.drawText(QRect(date_x, y, date_w, lh),
                   Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, Deals.Date_Lines[i]);
        g.drawText(QRect(text_x, y, text_w, lh),
                   (RTL ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                   Deals.Proc_Lines[i]);
        // Icons may be shorter than the text lists; lines beyond its end are drawn without one.
        if (i >= int(Deals.Icons.size())) continue;
        const QImage* icon = nullptr;
        switch (Deals.Icons[size_t(i)]) {
            case Profile_Panels::Deal_Icon::OK:
                icon = &OK;
                break;
            case Profile_Panels::Deal_Icon::Warning:
                icon = &Warning;
                break;
            case Profile_Panels::Deal_Icon::Removed:
                icon = &Removed;
                break;
            default:
                break;
        }
        if (icon && !icon->isNull())
            g.drawImage(
                QRect(icon_x, y + (lh - Deal_Icon_Size) / 2, Deal_Icon_Size, Deal_Icon_Size),
                *icon);
    }
}

void Deal_View::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Deals.Count bounds the search, so a press below the last agreement is not reported.
    const int row = Profile_Panels::Deal_Row_At(int(e->position().y()), Line_Height(), Deals.Count);
    if (row >= 0 && Row_Pressed) Row_Pressed(row);
}

// ---- attachments strip ----

Att_Strip_View::Att_Strip_View(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

// A picture belongs to the item at the same index. Painting stops at the shorter list, and a null
// picture leaves its place white.
void Att_Strip_View::Set_Items(std::vector<Profile_Panels::Strip_Item> items,
                               std::vector<QImage> pictures) {
    Strip = std::move(items);
    Pictures = std::move(pictures);
    update();
}

// The top offset of 3 is the one painting uses. An item whose picture is null can still be hit.
int Att_Strip_View::Item_At(QPoint p) const {
    for (size_t i = 0; i < Strip.size(); ++i) {
        const QRect r(Strip[i].Left, 3, Profile_Panels::Thumb_Width, Profile_Panels::Thumb_Height);
        if (r.contains(p)) return int(i);
    }
    return -1;
}

void Att_Strip_View::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Qt::white);
    for (size_t i = 0; i < Strip.size() && i < Pictures.size(); ++i)
        if (!Pictures[i].isNull()) g.drawImage(QPoint(Strip[i].Left, 3), Pictures[i]);
}

void Att_Strip_View::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    // A click between thumbnails is reported too, as -1, so the receiver must check the number
    // before using it.
    if (Clicked) Clicked(Item_At(e->position().toPoint()));
}

// Shows the title of the thumbnail under the mouse. Over a gap the tip is hidden, as the last
// title would otherwise linger there. Other events go to QWidget.
bool Att_Strip_View::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int i = Item_At(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(),
                               Module_Fun::Plain_Tool_Tip(Strip[size_t(i)].Title), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace Profile_Views
