#include "between_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

Between_Keys::Between_Keys(std::function<void(int)> action) : Action(std::move(action)) {
    QCoreApplication::instance()->installEventFilter(this);
}

Between_Keys::~Between_Keys() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool Between_Keys::eventFilter(QObject* watched, QEvent* event) {
    // A key comes from the keyboard to the control that gets it as a spontaneous event; the
    // same event then goes on to the control's parents, and what the program sends on is not
    // spontaneous.
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() ||
        !watched->isWidgetType())
        return false;
    auto* to = static_cast<QWidget*>(watched);
    const bool passed_up = event == Last_Event && Last_Receiver && to != Last_Receiver &&
                           to->isAncestorOf(Last_Receiver);
    Last_Event = event;
    Last_Receiver = to;
    if (!passed_up) Action(Count++);
    return false;
}

Seen_Between_Keys::Seen_Between_Keys(std::function<bool()> condition)
    : Condition(std::move(condition)), Watch([this](int) { Before << Condition(); }) {}

QList<bool> Seen_Between_Keys::After() const {
    QList<bool> after = Before.mid(1);
    if (!Before.isEmpty()) after << Condition();
    return after;
}
