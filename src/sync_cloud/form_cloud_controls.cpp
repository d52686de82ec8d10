#include "sync_cloud/form_cloud_controls.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace Cloud_Forms {

namespace {

class Mouse_Filter : public QObject {
  public:
    using Press = std::function<void(Qt::MouseButton, const QPoint&)>;
    Mouse_Filter(QWidget* control, std::function<void()> click, Press press)
        : QObject(control), Click(std::move(click)), On_Press(std::move(press)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        if (!control->isEnabled()) return false;
        if (event->type() == QEvent::MouseButtonPress && On_Press) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            On_Press(mouse->button(), mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && Click) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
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
    widget->setAutoFillBackground(true);
}

void Fixed_Dialog(QDialog* dialog, const char* name, const QString& caption, const QSize& size,
                  const QColor& back) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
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
    b.Shape->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; }").arg(fill.name()));
    b.Caption = Text(parent, caption, text, place, Qt::white, false, Qt::AlignCenter);
    Bold(b.Caption);
    b.Over = new QLabel(parent);
    b.Over->setObjectName(QLatin1String(over));
    b.Over->setGeometry(place);
    b.Over->setAttribute(Qt::WA_TranslucentBackground);
    On_Click(b.Over, std::move(action));
    return b;
}

Busy::Busy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy() {
    QApplication::restoreOverrideCursor();
}

}  // namespace Cloud_Forms
