#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>
#include <functional>

#include "ui_common/form_helpers.h"

class QMouseEvent;

namespace Att_Forms {

// The drag payload of an album-strip thumbnail: the attachment's IN.
inline constexpr char Att_Mime[] = "application/x-vostrika-attachment-in";

// A picture or text label that reports clicks; plain text only. With Draggable set, a left
// press that moves past the drag distance drags the label's Tag (an IN) instead of
// clicking. Right presses go to On_Right_Press with the global position.
class Att_Label : public QLabel {
    Q_OBJECT
  public:
    Att_Label(const QString& name, QWidget* parent);
    std::function<void()> On_Click;
    std::function<void(const QPoint& global)> On_Right_Press;
    // Called with the dropped IN when the label accepts drops.
    std::function<void(const QString& in)> On_Drop;
    bool Draggable = false;
    QString Tag;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QPoint Press_At;
    bool Pressed = false;
};

// Caption, and right-to-left reading for a right-to-left language (places kept).
using Module_Forms::Translate_Window;

}  // namespace Att_Forms
