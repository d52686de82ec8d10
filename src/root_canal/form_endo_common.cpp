/*
 * Shared building blocks for the endodontic windows: colour conversion, clickable and plain
 * labels, right-to-left mirroring, focus selection, an error box and the save bar. Widgets made
 * here belong to the window or parent passed in, which deletes them. Mirror_Once works on the
 * controls present at the time, so a window calls it after building and placing them.
 */
#include "root_canal/form_endo_common.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"
#include "ui_common/translate_form.h"

namespace Endo_Forms {

QColor Color(qint64 value) {
    return Module_GDI::Win_Color(value);
}

qint64 Value(const QColor& colour) {
    return Module_GDI::To_Win_Color(colour);
}

Click_Label::Click_Label(const QString& name, const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

// A label does not paint its palette's Window colour by itself; without the auto fill the colour
// would be stored but not seen.
void Click_Label::Set_Back(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

QColor Click_Label::Back() const {
    return palette().color(QPalette::Window);
}

// Acts on release, and only inside the label, so dragging off before letting go cancels the click.
// An unset On_Click is passed over.
void Click_Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        On_Click)
        On_Click();
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

void Mirror_Once(QWidget* window) {
    // The property marks a window already mirrored: a second pass would move the controls back to
    // their old side.
    if (!Module_LNG::LNG_Right_To_Left() || window->property("Right_To_Left").toBool()) return;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QWidget* container = control->parentWidget();
        if (!container) continue;
        const QRect g = control->geometry();
        // In a container 300 wide, a control at x 20 and 80 wide goes to 300 - 20 - 80 = 200,
        // keeping 20 free on the right.
        control->move(container->width() - g.x() - g.width(), g.y());
        if (auto* label = qobject_cast<QLabel*>(control)) Module_Forms::Mirror_Alignment(label);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setAlignment(Qt::AlignRight);
        control->setLayoutDirection(Qt::RightToLeft);
    }
    window->setLayoutDirection(Qt::RightToLeft);
    window->setProperty("Right_To_Left", true);
}

namespace {
class Focus_Select : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The edit is the timer's context object, so the pending call is dropped if the edit is
        // deleted first.
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                // After the focus change has settled, or the click would deselect again.
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void Select_On_Focus(QLineEdit* edit) {
    // The edit owns its filter, which goes away with it.
    edit->installEventFilter(new Focus_Select(edit));
}

void Invalid_Value(QWidget* owner) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vostrika"),
                    Module_LNG::Translate(QStringLiteral("Invalid value")), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Creation order is stacking order: band first, then the two pictures, then the label that takes
// the clicks.
Click_Label* Save_Bar(QWidget* window, int top, int width) {
    auto* bar = new QFrame(window);
    bar->setObjectName(QStringLiteral("Shape1"));
    // Reaching 16 px past both sides keeps the band's left and right borders out of view.
    bar->setGeometry(-16, top, width + 32, 65);
    bar->setStyleSheet(QStringLiteral("#Shape1 { background: white; border: 1px solid #c0c0c0; }"));
    const QRect button(width - 136, top + 16, 112, 24);
    // "ok_up" comes second and so covers "ok_down" in the same place.
    for (const char* name : {"ok_down", "ok_up"}) {
        QLabel* picture = Label(name == QLatin1String("ok_up") ? QStringLiteral("Image_Ok_Up")
                                                               : QStringLiteral("Image_Ok_Down"),
                                QString(), window, button);
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(name), picture, Qt::white);
    }
    auto* save = new Click_Label(QStringLiteral("Label_Ok"),
                                 Module_LNG::Translate(QStringLiteral("Save")), window);
    save->setGeometry(button.adjusted(0, 4, 0, -4));
    save->setAlignment(Qt::AlignCenter);
    return save;
}

}  // namespace Endo_Forms
