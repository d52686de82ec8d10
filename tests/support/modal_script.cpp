#include "modal_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ui_common/form_msg.h"

Modal_Script::Modal_Script(Unasked_Box unasked) : Unasked(unasked), Timer(new QTimer) {
    QObject::connect(Timer, &QTimer::timeout, [this] { Tick(); });
    Timer->start(5);
    Await_Windows(this, [this](const QWidget* w) {
        return !Queue.empty() && w->inherits(Queue.front().Class_Name.constData()) &&
               !Queue.front().Before->Contains(w);
    });
}

Modal_Script::~Modal_Script() {
    Stop_Awaiting(this);
    delete Timer;
}

void Modal_Script::Then(const char* class_name, std::function<void(QWidget*)> action) {
    Queue.push_back({QByteArray(class_name), std::move(action), std::make_unique<Shown_Before>()});
}

QStringList Modal_Script::Titles() const {
    QStringList titles;
    for (const Shown& s : Messages) titles << s.Title;
    return titles;
}

void Modal_Script::Tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == Box) return;
    for (const QPointer<QWidget>& running : Running)
        if (running == w) return;
    // The test drives a window that was up when it queued what comes next.
    const bool before = !Queue.empty() && Queue.front().Before->Contains(w);
    // A window is read and driven once it stands on the screen as a user sees it.
    const QString unseen = Not_Shown_Whole(w);
    if (unseen.isEmpty()) {
        if (Watch) Watch(w);
        if (!before && !Queue.empty() && w->inherits(Queue.front().Class_Name.constData())) {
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
        auto* box = qobject_cast<Form_MSG*>(w);
        if (box && !before) {
            Messages.append({box->Label_Title->text(), box->Label_Text->text()});
            // The box may be one shared window: it is free again once closed.
            Box = w;
            QTimer::singleShot(0, box, [this, box] {
                if (Unasked == Unasked_Box::First_Button)
                    box->Label1->click();
                else
                    box->reject();
                Box = nullptr;
            });
            return;
        }
    }
    Waiting_Ticks = w == Waiting ? Waiting_Ticks + 1 : 0;
    Waiting = w;
    if (Waiting_Ticks > 2000) {
        const char* name = w->metaObject()->className();
        if (!unseen.isEmpty())
            ADD_FAILURE() << "the modal window " << name << " " << unseen.toStdString()
                          << " (10 s)";
        else
            ADD_FAILURE() << (before ? "nobody closed the modal window "
                                     : "nothing was queued for the modal window ")
                          << name;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        Waiting_Ticks = 0;
    }
}
