#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

// Drives the modal windows a test opens: each gets the next action queued for its class;
// a message box nobody queued for is read and closed with its first button.
class Modal_Steps {
  public:
    struct Shown {
        QString Title, Text;
    };
    Modal_Steps();
    ~Modal_Steps();
    Modal_Steps(const Modal_Steps&) = delete;
    Modal_Steps& operator=(const Modal_Steps&) = delete;

    void Then(const char* class_name, std::function<void(QWidget*)> action);
    int Pending() const { return int(Queue.size()); }
    QList<Shown> Messages;

  private:
    void Tick();
    struct Step {
        QByteArray Class_Name;
        std::function<void(QWidget*)> Action;
    };
    std::deque<Step> Queue;
    QTimer* Timer;
    // Windows whose action runs, and the message box being closed.
    QList<QPointer<QWidget>> Running;
    QPointer<QWidget> Box;
    QWidget* Waiting = nullptr;
    int Waiting_Ticks = 0;
};
