/*
 * Turns mouse events on a label into a click or a drag. A left press arms the label and a release
 * inside it is the click; a long enough move disarms it and carries the Tag as UTF-8 bytes under a
 * private MIME type. A label with On_Drop set takes that type alone, so text or files dragged in
 * from elsewhere are not accepted.
 */
#include "attachments/att_controls.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>


namespace Att_Forms {

Att_Label::Att_Label(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
}

void Att_Label::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (On_Right_Press) On_Right_Press(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    Pressed = true;
    Press_At = event->position().toPoint();
}

void Att_Label::mouseMoveEvent(QMouseEvent* event) {
    if (!Pressed || !Draggable || Tag.isEmpty() || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - Press_At).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Cleared before exec(), which returns only when the drag is over, so a release arriving
    // afterwards is no click.
    Pressed = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(Att_Mime), Tag.toUtf8());
    drag->setMimeData(data);
    if (!pixmap().isNull()) drag->setPixmap(pixmap());
    drag->exec(Qt::CopyAction);
}

void Att_Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = Pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    Pressed = false;
    // The callback comes last: it may rebuild the window and queue this very label for deletion.
    if (click && On_Click) On_Click();
}

void Att_Label::dragEnterEvent(QDragEnterEvent* event) {
    if (On_Drop && event->mimeData()->hasFormat(QString::fromLatin1(Att_Mime)))
        event->acceptProposedAction();
}

void Att_Label::dropEvent(QDropEvent* event) {
    if (!On_Drop || !event->mimeData()->hasFormat(QString::fromLatin1(Att_Mime))) return;
    event->acceptProposedAction();
    On_Drop(QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(Att_Mime))));
}

}  // namespace Att_Forms
