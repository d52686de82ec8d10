#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "keyboard.h"

class QWidget;

// Tests whose windows run on a real X display, driven by real pointer events.
namespace Real_Display {

struct X_Connection;

// True in the run that has the display (the windows on the xcb platform).
bool On_Display();

struct Run {
    bool Started = false;  // Xvfb came up and the test program ran on it
    int Exit_Code = -1;
    QString Output;
};
// From the ordinary run: starts an Xvfb of its own on a free display number, runs the
// current test again in a child program whose windows are on it, and ends both; the child
// is ended after timeout_ms.
Run Run_Current_Test_On_Display(int timeout_ms);
// For a test that runs here and on a display of its own: in the ordinary run, runs it there
// too and fails when that run did not start or failed; nothing in the run on the display.
void Also_On_Display(int timeout_ms);

// The widget's centre on the screen, once its window is mapped and exposed on the display
// and the server has it where Qt has it; a null point when that does not come within ms.
QPoint Centre_On_Screen(QWidget* widget, int ms = 5000);

// A click of the left button on the widget's centre as the user's hand gives it: in the run on
// the display through XTEST, once the program has had the release; elsewhere through QTest.
// False when the widget never stood on the screen or the click did not come.
bool Click(QWidget* widget);

// Pointer events sent to the X server through its XTEST extension from a thread of their
// own, as the user's hand sends them: at their times, whatever the program does meanwhile.
class Pointer {
  public:
    Pointer();
    ~Pointer();
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    bool Connected() const;
    // Moves there and presses the left button clicks times, interval_ms from press to
    // press, each press held hold_ms. Returns at once; Wait_Sent waits for the last release.
    void Clicks(const QPoint& at, int clicks, int interval_ms, int hold_ms = 15);
    // Lets the program run until the events are sent; false after ms.
    bool Wait_Sent(int ms = 5000);

  private:
    std::unique_ptr<X_Connection> X;
    std::thread Hand;
    std::atomic<bool> Sent{true};
};

// Key presses sent to the X server through its XTEST extension, as the user's keyboard sends
// them: to the window that has the keyboard's focus, read through the display's own layout.
class Keyboard {
  public:
    // The one keyboard of the run on the display.
    static Keyboard& Shared();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard();

    bool Connected() const;
    // Sets the display's keyboard layout, as a user sets theirs; the program follows it.
    bool Use_Layout(::Keyboard::Layout layout);
    // Presses and releases the keys in order, a key marked as repeated being the display's
    // own repetition of the key held down, and lets the program run until it has had them
    // all; false when they do not come within ms.
    bool Send(const QList<::Keyboard::Physical>& keys, int ms = 10000);

  private:
    Keyboard();
    std::unique_ptr<X_Connection> X;
};

}  // namespace Real_Display
