#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "ui_test_support.h"

class QTimer;
class QWidget;

// Drives the modal windows a test opens, each once it stands whole on the screen (Shown_Whole).
// Each modal window gets the next action queued for its class, the first to open after the
// action was queued: a window up since before then is the test's own to drive, neither taken
// nor closed. The actions run after the driver's turn, so one may open further windows, and a
// window is left alone while its action runs. A message box nobody queued an action for is read
// into Messages and closed, with its first button or as by Escape. A window nobody handles, or
// that never stands whole, fails the test after 10 s and is closed, so a test cannot hang.
class Modal_Script {
  public:
    enum class Unasked_Box { First_Button, Reject };
    struct Shown {
        QString Title, Text;
    };
    explicit Modal_Script(Unasked_Box unasked = Unasked_Box::First_Button);
    ~Modal_Script();
    Modal_Script(const Modal_Script&) = delete;
    Modal_Script& operator=(const Modal_Script&) = delete;

    void Then(const char* class_name, std::function<void(QWidget*)> action);
    int Pending() const { return int(Queue.size()); }
    QStringList Titles() const;

    QList<Shown> Messages;
    // Sees every modal window on top, once it stands whole, before the driver acts on it (a
    // fixture's records).
    std::function<void(QWidget*)> Watch;

  private:
    void Tick();
    struct Step {
        QByteArray Class_Name;
        std::function<void(QWidget*)> Action;
        std::unique_ptr<Shown_Before> Before;
    };
    Unasked_Box Unasked;
    std::deque<Step> Queue;
    QTimer* Timer;
    // Windows whose action runs, and the message box being closed.
    QList<QPointer<QWidget>> Running;
    QPointer<QWidget> Box;
    QWidget* Waiting = nullptr;
    int Waiting_Ticks = 0;
};
