#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "start_fixture.h"

class QWidget;

// A window the practice uses: its class (as the modal window that opens is told) and how
// the main window opens it; no opener walks the main window itself.
struct Window_Case {
    const char* Name;
    const char* Class;
    std::function<void(Form_Main* main, const QString& pin)> Open;
    // The windows in front in turn as each is accepted (an empty prescription opens the
    // medication picker, which opens with its reminder: each is back in front once the one over
    // it is accepted).
    std::vector<const char*> Then = {};
    // The procedures catalogue shows the names as the practice stored them.
    bool Stored_Procedure_Names = false;
};

// Every window a practice opens, the main window first.
const std::vector<Window_Case>& Walked_Windows();

// The demo practice, every folder's windows installed as the program installs them.
class Window_Walk : public Start_Test {
  protected:
    void SetUp() override;
    // The program started, or started again, logged in as the demo's user with the language
    // stored as the user's; nullptr when it did not get there.
    Form_Main* Start_In(const QString& code);
    // Every window of Walked_Windows opened from the main window in turn, each shown to look
    // once it opens, its deferred filling done, and then closed; of a chain, each window is
    // accepted so that the next opens or is back in front. The main window is seen as it
    // stands. A window that does not open fails the test.
    void Walk(Form_Main* main,
              const std::function<void(const Window_Case&, QWidget* window)>& look);
};
