#include "ui_common/click_shield.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <optional>

namespace {

bool Is_Click(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

// The display's clock: the time stamp of input events, in milliseconds.
struct Stamp {
    bool Known = false;
    quint32 Ms = 0;
};

// The longest a click made within the moment may wait before the program handles it.
constexpr int Last_Ms = 30000;

// The display's stamp of the event; none for an event the program made itself (stamp 0,
// such as the Enter Qt sends when a window goes), which says nothing of the display's clock.
Stamp Stamp_Of(const QInputEvent* event) {
    // The X server's clock is 32 bits wide and wraps every 49.7 days.
    const auto ms = quint32(event->timestamp());
    return {ms != 0, ms};
}

// Milliseconds from the stamp to the event by the display's clock, taken across the wrap:
// none when the event has no stamp or was not made in the time the shield can last after
// the stamp (made before it, or by another clock).
std::optional<quint32> Since(const Stamp& from, const QInputEvent* event) {
    const Stamp to = Stamp_Of(event);
    if (!from.Known || !to.Known) return std::nullopt;
    const quint32 since = to.Ms - from.Ms;
    if (since > quint32(Last_Ms)) return std::nullopt;
    return since;
}

// Eats the clicks that were meant for a dialog now closed. A click belongs to the closing
// while the moment lasts by the program's clock, or when it was made within the moment by
// the display's clock: a program busy when the click came handles it later, and it is the
// same click. Ends itself once the moment has passed by both clocks.
class After_Close : public QObject {
  public:
    After_Close(const QRect& place, bool held, const Stamp& closed)
        : QObject(qApp), Place(place), Held(held), Closed(closed) {
        // Windows open when the dialog closed are those under it; one opened after it is not.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) Under << w;
        qApp->installEventFilter(this);
        QTimer::singleShot(Module_Fun::Click_Shield_Ms(), this, [this] {
            Ended = true;
            End_If_Done();
        });
        // Should no input come at all, a click made within the moment cannot come later.
        QTimer::singleShot(Last_Ms, this, [this] { deleteLater(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const std::optional<quint32> since =
            event->isInputEvent() ? Since(Closed, static_cast<QInputEvent*>(event)) : std::nullopt;
        if (since && *since >= quint32(Module_Fun::Click_Shield_Ms())) {
            // Input made after the moment: what comes next was made later still.
            Closed.Known = false;
            End_If_Done();
        }
        if (!Is_Click(type) || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const bool under = Under.contains(static_cast<QWidget*>(watched)->window());
        if (Held && type == QEvent::MouseButtonRelease) {
            Held = false;
            End_If_Done();
            if (under) return true;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (under && Within(mouse) && Place.contains(mouse->globalPosition().toPoint()))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    QRect Place;
    // A button held all along still owes its release.
    bool Held;
    Stamp Closed;
    bool Ended = false;
    QList<QPointer<QWidget>> Under;

    bool Within(const QMouseEvent* mouse) const {
        if (!Ended) return true;
        const std::optional<quint32> since = Since(Closed, mouse);
        return since && *since < quint32(Module_Fun::Click_Shield_Ms());
    }
    void End_If_Done() {
        if (Ended && !Held && !Closed.Known) deleteLater();
    }
};

// Watches the dialog: which clicks it gets while it is up and how it goes.
class Shield : public QObject {
  public:
    explicit Shield(QDialog* box) : QObject(box), Box(box) {
        setObjectName(QStringLiteral("Click_Shield"));
        box->installEventFilter(this);
    }
    bool By_Itself = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Box) {
            if (event->type() == QEvent::Show) {
                By_Itself = false;
                Pressed_Inside = false;
                qApp->installEventFilter(this);
            } else if (event->type() == QEvent::Hide) {
                qApp->removeEventFilter(this);
                // The click that closed it is being handled now.
                const bool by_click = Last_Click.isValid() && Last_Click.elapsed() < 250;
                // Only a press the box itself took is owed a release: a button held since
                // before it came up is another widget's.
                const bool held = Pressed_Inside && QGuiApplication::mouseButtons() != Qt::NoButton;
                // Closed by a click, only a second click on the same spot is the same
                // gesture; a click elsewhere is the user's next one and goes through. Closed
                // by itself, a click anywhere in it was meant for it.
                // A button held across the closing owes only its release.
                // Closed by itself, the moment is the program's: when the closing came by the
                // display's clock is not known.
                if (By_Itself)
                    new After_Close(Box->frameGeometry(), held, Stamp());
                else if (by_click)
                    new After_Close(Spot_Around(Last_Pos), held, Last_Stamp);
                else if (held)
                    new After_Close(QRect(), true, Stamp());
                Last_Click.invalidate();
                Last_Stamp = Stamp();
                By_Itself = false;
            }
        }
        if (Is_Click(event->type()) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == Box) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            Last_Click.start();
            Last_Stamp = Stamp_Of(mouse);
            Last_Pos = mouse->globalPosition().toPoint();
            Pressed_Inside = event->type() != QEvent::MouseButtonRelease;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QDialog* Box;
    QElapsedTimer Last_Click;
    Stamp Last_Stamp;
    QPoint Last_Pos;
    bool Pressed_Inside = false;

    // Where the second click of a double click may land.
    static QRect Spot_Around(const QPoint& p) {
        const int r = qMax(8, 2 * QGuiApplication::styleHints()->mouseDoubleClickDistance());
        return QRect(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1);
    }
};

Shield* Shield_Of(QDialog* box) {
    for (QObject* child : box->children())
        if (auto* s = dynamic_cast<Shield*>(child)) return s;
    return nullptr;
}

}  // namespace

namespace Module_Fun {

void Shield_Clicks(QDialog* box) {
    if (box && !Shield_Of(box)) new Shield(box);
}

void Closing_By_Itself(QDialog* box) {
    if (Shield* s = box ? Shield_Of(box) : nullptr) s->By_Itself = true;
}

int Click_Shield_Ms() {
    // A double click's second click, or a click already on its way.
    return qMax(700, QApplication::doubleClickInterval() + 200);
}

}  // namespace Module_Fun
