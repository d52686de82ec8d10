#include "ui_common/key_preview.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace Module_Fun {

namespace {

// The key given again by Send_Key_Again, while it is on its way.
const QEvent* Given_Again = nullptr;

// Watches the whole application, so that controls made later are covered and a key reaches the
// rule before any filter or handler of the control it was sent to.
class Window_Keys : public QObject {
  public:
    Window_Keys(QWidget* window, std::function<bool(QWidget*, QKeyEvent*)> press,
                std::function<void(QWidget*, QKeyEvent*)> release, Key_Ups ups)
        : QObject(window),
          Window(window),
          Press(std::move(press)),
          Release(std::move(release)),
          Ups(ups) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == Window && (type == QEvent::Hide || type == QEvent::WindowDeactivate)) {
            // The keys down now come up in the window that has the keyboard instead.
            Down.clear();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        if (event == Passing_On || event == Given_Again || !watched->isWidgetType()) return false;
        auto* target = static_cast<QWidget*>(watched);
        // A list, calendar or menu open over the window is a window of its own; Qt closes a
        // combo box's list before the key press reaches it, so asking whether a pop-up is open
        // would come too late.
        if (target->window() != Window) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const quint32 id = Key_Id(*key);
        const bool own = Down.contains(id);
        if (type == QEvent::KeyPress && !own && Held_Elsewhere(*key, id)) {
            key->accept();
            return true;
        }
        if (type == QEvent::KeyRelease) {
            // The keyboard repeats a key held down as a release and a press at one time.
            if (!own) Up_Unseen = {id, key->timestamp()};
            if (own && !key->isAutoRepeat()) Down.removeAll(id);
            if (!Release) return false;
        }
        const QPointer<Window_Keys> self(this);
        const QPointer<QWidget> receiver(target);
        bool used = false;
        if (type == QEvent::KeyPress) {
            if (!own) Down.append(id);
            used = Press(target, key);
        } else if (own || Ups == Key_Ups::Every) {
            Release(target, key);
        }
        if (!used && self && receiver) {
            // The control may leave the key to its parents; this filter sees it on the way
            // and lets it by.
            Passing_On = event;
            QCoreApplication::sendEvent(receiver, event);
            if (self) Passing_On = nullptr;
        }
        // The first delivery ends here, so no parent brings the key to the rule again.
        key->accept();
        return true;
    }

  private:
    // A press of a key that went down in another window and is still held there: the
    // keyboard's repetition, marked so or coming at the time the key came up here unseen.
    bool Held_Elsewhere(const QKeyEvent& key, quint32 id) const {
        if (key.isAutoRepeat()) return true;
        return key.timestamp() != 0 && Up_Unseen.Id == id && Up_Unseen.Time == key.timestamp();
    }

    QWidget* Window;
    std::function<bool(QWidget*, QKeyEvent*)> Press;
    std::function<void(QWidget*, QKeyEvent*)> Release;
    Key_Ups Ups;
    // The key on its way to the control; any other key is alive at another address.
    const QEvent* Passing_On = nullptr;
    // The keys that went down here and have not come up yet.
    QList<quint32> Down;
    // The last key that came up here without having gone down here, and when.
    struct Unseen {
        quint32 Id = 0;
        quint64 Time = 0;
    } Up_Unseen;
};

}  // namespace

void Send_Key_Again(QObject* control, QKeyEvent* key) {
    const QEvent* outer = std::exchange(Given_Again, key);
    QCoreApplication::sendEvent(control, key);
    Given_Again = outer;
}

quint32 Key_Id(const QKeyEvent& key) {
    return key.nativeScanCode() ? key.nativeScanCode() : quint32(key.key()) | 0x80000000u;
}

void Key_Preview(QWidget* window, std::function<bool(QWidget* target, QKeyEvent* key)> press,
                 std::function<void(QWidget*, QKeyEvent*)> release, Key_Ups ups) {
    if (!window || !qApp) return;
    qApp->installEventFilter(new Window_Keys(window, std::move(press), std::move(release), ups));
}

void Escape_And_Enter(QDialog* window, std::function<void()> enter) {
    Key_Preview(window, [window, enter = std::move(enter)](QWidget*, QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            window->reject();
            return true;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            enter();
            return true;
        }
        return false;
    });
}

}  // namespace Module_Fun
