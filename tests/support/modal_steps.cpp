#include "modal_steps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

Modal_Steps::Modal_Steps() : Timer(new QTimer) {
    QObject::connect(Timer, &QTimer::timeout, [this] { Tick(); });
    Timer->start(5);
}

Modal_Steps::~Modal_Steps() {
    delete Timer;
}

void Modal_Steps::Then(const char* class_name, std::function<void(QWidget*)> action) {
    Queue.push_back({QByteArray(class_name), std::move(action)});
}

void Modal_Steps::Tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == Box) return;
    for (const QPointer<QWidget>& running : Running)
        if (running == w) return;
    if (!Queue.empty() && w->inherits(Queue.front().Class_Name.constData())) {
        auto action = std::move(Queue.front().Action);
        Queue.pop_front();
        Running.append(w);
        QTimer::singleShot(0, w, [this, w, action] {
            action(w);
            Running.removeAll(nullptr);
            Running.removeAll(w);
        });
        Waiting = nullptr;
        return;
    }
    // The program's message box, known by its name and its controls' (the helpers sit below
    // the window folders).
    if (w->inherits("Form_MSG")) {
        QWidget* box = w;
        const auto text = [box](const char* name) {
            const QLabel* l = box->findChild<QLabel*>(QLatin1String(name));
            return l ? l->text() : QString();
        };
        Messages.append({text("Label_Title"), text("Label_Text")});
        // The box may be one shared window: it is free again once closed.
        Box = w;
        QTimer::singleShot(0, box, [this, box] {
            if (auto* first = box->findChild<QPushButton*>(QStringLiteral("Label1")))
                first->click();
            Box = nullptr;
        });
        return;
    }
    Waiting_Ticks = w == Waiting ? Waiting_Ticks + 1 : 0;
    Waiting = w;
    if (Waiting_Ticks > 1500) {
        ADD_FAILURE() << "nothing was queued for the modal window " << w->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        Waiting_Ticks = 0;
    }
}
