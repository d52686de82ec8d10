/*
 * Gives the patient dialogs clickable labels, a plain message box, a file choice and caption
 * translation. A click goes from an event filter owned by the control, through a zero timer, to
 * the stored action. Captions are found by the label property "English", so the code that builds a
 * window has to set it before translating.
 */
#include "patient_file/form_patient_common.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/common_dialogue.h"

namespace Patient_Forms {

namespace {

// The control is the filter's parent and deletes it, so nobody else has to keep or free it.
class Click_Filter : public QObject {
  public:
    Click_Filter(QWidget* control, std::function<void()> action)
        : QObject(control), Action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            QPointer<QObject> alive(watched);
            // The filter is the timer's context object: if the control is deleted before the timer
            // fires, the filter goes with it and the action is dropped.
            QTimer::singleShot(0, this, [this, alive] {
                if (alive) Action();
            });
            // The release is swallowed. Qt asks the newest filter first, so a second On_Click on
            // one control would replace the first action, not add to it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> Action;
};

}  // namespace

void On_Click(QWidget* control, std::function<void()> action) {
    control->installEventFilter(new Click_Filter(control, std::move(action)));
    control->setCursor(Qt::PointingHandCursor);
}

QLabel* Picture(QWidget* parent, const char* name, int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(width, height);
    return label;
}

void Plain_Box(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Vostrika"), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString Choose_Attachment_File(QWidget* owner) {
    const QString path = Module_CommonDialogue::Open_Save_Dialog(
        owner, Module_CommonDialogue::Dialog_Kind::Attachments, false,
        Module_LNG::Translate(QStringLiteral("New attachment")), QStringLiteral("*.*|*.*"));
    // Cancelling ends silently; a folder or a missing path gets the message below.
    if (path.isEmpty()) return {};
    if (QFileInfo(path).isFile()) return path;
    QMessageBox::critical(owner, QStringLiteral("Vostrika"),
                          Module_LNG::Translate(QStringLiteral("File not found")));
    return {};
}

void Translate_Captions(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString english = label->property("English").toString();
        if (!english.isEmpty()) label->setText(Module_LNG::Translate(english));
    }
}

}  // namespace Patient_Forms
