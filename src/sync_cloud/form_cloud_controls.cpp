/*
 * Builds the labels, drawn buttons, overlays and scroll views that dialogs are put together from,
 * and turns mouse events on plain widgets into callbacks. The controls are created as children of
 * the widget passed in, so Qt deletes them with it, and the returned structs only carry pointers.
 * Clicks and presses go through one event filter class, which On_Click and On_Press install with
 * one of its two callbacks set. An overlay gets its place only from Place_Overlay, after the
 * window has its size.
 */
#include "sync_cloud/form_cloud_controls.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui_common/form_ucscrollbar.h"

namespace Cloud_Forms {

namespace {

// Calls one of two callbacks for mouse events on the control it is installed on. An empty callback
// means that kind of event is left alone. The control is the filter's parent, so the filter lives
// exactly as long as the control.
class Mouse_Filter : public QObject {
  public:
    using Press = std::function<void(Qt::MouseButton, const QPoint&)>;
    Mouse_Filter(QWidget* control, std::function<void()> click, Press press)
        : QObject(control), Click(std::move(click)), On_Press(std::move(press)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast holds because On_Click and On_Press install the filter on the very widget they
        // are given.
        auto* control = static_cast<QWidget*>(watched);
        if (!control->isEnabled()) return false;
        if (event->type() == QEvent::MouseButtonPress && On_Press) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            On_Press(mouse->button(), mouse->globalPosition().toPoint());
            // The press is consumed, so neither the control nor its parent handles it afterwards.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && Click) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the widget where the press began, even when the pointer has
            // left it. Checking the position lets the user cancel by dragging away: on a 220 by 36
            // button a release at (230, 10) does not count.
            if (mouse->button() == Qt::LeftButton &&
                control->rect().contains(mouse->position().toPoint())) {
                Click();
                return true;
            }
        }
        return false;
    }

  private:
    std::function<void()> Click;
    Press On_Press;
};

}  // namespace

QLabel* Text(QWidget* parent, const char* name, const QString& text, const QRect& place,
             const QColor& colour, bool wrap, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // File names and titles are shown literally; markup inside them is not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    label->setAlignment(align);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QLabel* Picture(QWidget* parent, const char* name, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setScaledContents(true);
    return label;
}

void Fill(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    // A child widget does not paint its Window colour unless this is set; the parent would show
    // through.
    widget->setAutoFillBackground(true);
}

void Fixed_Dialog(QDialog* dialog, const char* name, const QString& caption, const QSize& size,
                  const QColor& back) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    // This replaces the whole set of flags, which drops the minimise and maximise buttons. It
    // belongs before showing, because changing the flags hides a visible window.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFixedSize(size);
    Fill(dialog, back);
}

void Bold(QLabel* label, double points) {
    QFont f = label->font();
    f.setBold(true);
    if (points > 0) f.setPointSizeF(points);
    label->setFont(f);
}

void On_Click(QWidget* control, std::function<void()> action) {
    control->installEventFilter(new Mouse_Filter(control, std::move(action), {}));
    control->setCursor(Qt::PointingHandCursor);
}

void On_Press(QWidget* control, std::function<void(Qt::MouseButton, const QPoint& global)> action) {
    control->installEventFilter(new Mouse_Filter(control, {}, std::move(action)));
}

Drawn_Button Make_Button(QWidget* parent, const char* shape, const char* caption, const char* over,
                         const QString& text, const QRect& place, const QColor& fill,
                         std::function<void()> action) {
    Drawn_Button b;
    b.Shape = new QLabel(parent);
    b.Shape->setObjectName(QLatin1String(shape));
    b.Shape->setGeometry(place);
    // The colour goes in as hex text, so QColor(0, 192, 0) becomes #00c000.
    b.Shape->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; }").arg(fill.name()));
    b.Caption = Text(parent, caption, text, place, Qt::white, false, Qt::AlignCenter);
    Bold(b.Caption);
    // Siblings stack in order of creation, so this label must be made last to lie above the shape
    // and the caption and receive the mouse.
    b.Over = new QLabel(parent);
    b.Over->setObjectName(QLatin1String(over));
    b.Over->setGeometry(place);
    b.Over->setAttribute(Qt::WA_TranslucentBackground);
    On_Click(b.Over, std::move(action));
    return b;
}

Overlay Make_Overlay(QWidget* window, const QColor& back, const QColor& ink, const QSize& text_size,
                     bool wrap) {
    Overlay o;
    o.Panel = new QWidget(window);
    o.Panel->setObjectName(QStringLiteral("Picture_Conn"));
    Fill(o.Panel, back);
    o.Image = Picture(o.Panel, "Image_Conn", QRect(0, 0, 128, 128));
    o.Text = Text(o.Panel, "Label_Conn", QStringLiteral("Connecting to the server..."),
                  QRect(QPoint(0, 0), text_size), ink, wrap, Qt::AlignCenter);
    return o;
}

void Place_Overlay(const Overlay& overlay, const QWidget* window, int lift) {
    const int w = window->width();
    const int h = window->height();
    overlay.Panel->setGeometry(0, 0, w, h);
    // In a 780 by 560 window with lift 16, the 128 unit picture goes to (326, 200), and a 400 wide
    // text goes to (190, 336).
    overlay.Image->move((w - overlay.Image->width()) / 2, (h - overlay.Image->height()) / 2 - lift);
    overlay.Text->move((w - overlay.Text->width()) / 2,
                       overlay.Image->y() + overlay.Image->height() + 8);
    overlay.Panel->show();
    overlay.Panel->raise();
}

Scroll_View Make_Scroll_View(QWidget* parent, const QRect& place, int bar_width) {
    Scroll_View v;
    v.Back = new QWidget(parent);
    v.Back->setObjectName(QStringLiteral("Picture_Back"));
    v.Back->setGeometry(place);
    Fill(v.Back, Qt::white);
    v.Frame = new QWidget(v.Back);
    v.Frame->setObjectName(QStringLiteral("Picture_Frame"));
    v.Frame->setGeometry(0, 0, place.width() - bar_width, place.height());
    v.Bar = new ucScrollbar(v.Back);
    v.Bar->setObjectName(QStringLiteral("Scroll1"));
    v.Bar->setGeometry(place.width() - bar_width, 0, bar_width, place.height());
    v.Bar->hide();
    // Change comes with every new value, a drag's included.
    QWidget* frame = v.Frame;
    // The pointers are copied for the lambda because the struct v is local. Using the frame as
    // context drops the connection when the frame is destroyed.
    ucScrollbar* bar = v.Bar;
    QObject::connect(bar, &ucScrollbar::Change, frame, [frame, bar] {
        // A value of 100 moves the content to y = -100, which scrolls it up by 100.
        if (bar->isVisible()) frame->move(frame->x(), -bar->Value());
    });
    v.Bar->TrackMouseWheelOnHwnd(v.Back);
    return v;
}

// Override cursors form a stack, so nested objects are fine as long as each push has its one pop;
// that is why the class cannot be copied.
Busy::Busy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy() {
    QApplication::restoreOverrideCursor();
}

}  // namespace Cloud_Forms
