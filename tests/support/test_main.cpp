// Every test program runs inside a QApplication so window tests and logic tests share one main.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTime>
#include <chrono>
#include <cstdio>
#include <thread>

#include "keyboard.h"
#include "ui_common/form_controls.h"
#include "ui_test_support.h"

namespace {

// Tests, like the program, take "today" and "a minute ago" from the clock; each must see one
// day throughout. No test starts in the last half minute before midnight or in the first
// minute and a half after it (a test takes well under half a minute, and some arrive "a
// minute ago"): it waits until then.
class Day_Boundary_Guard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        constexpr int Day = 24 * 60 * 60, Before = 30, After = 90;
        for (;;) {
            const int s = QTime::currentTime().msecsSinceStartOfDay() / 1000;
            const int wait = s >= Day - Before ? Day - s + After : s < After ? After - s : 0;
            if (wait <= 0) return;
            std::fprintf(stderr, "Waiting %d s for midnight to pass\n", wait);
            std::this_thread::sleep_for(std::chrono::seconds(wait));
        }
    }
};

// Every test starts typing on a US keyboard.
class Keyboard_Layout_Guard : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        // A key a test left down would hold its modifiers for the next test.
        const QList<Qt::Key> held = Keyboard::Held();
        if (!held.isEmpty()) ADD_FAILURE() << held.size() << " keys were left down";
        for (Qt::Key key : held) Keyboard::Up(key);
        if (Keyboard::Layout_In_Use() != Keyboard::Layout::US)
            Keyboard::Use_Layout(Keyboard::Layout::US);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VOSTRIKA_TEST_DATA"))
        qputenv("VOSTRIKA_TEST_DATA", VOSTRIKA_TEST_DATA_DIR);
    if (qEnvironmentVariableIsEmpty("VOSTRIKA_FIXTURES"))
        qputenv("VOSTRIKA_FIXTURES", VOSTRIKA_FIXTURES_DIR);
    QApplication app(argc, argv);
    // The watchers hand a test a window once it is painted since it showed: every paint counts.
    Watch_Window_Paints();
    // The windows under test keep their boxes to one line and their number boxes to Latin
    // digits, their menus and lists read in the language's direction and their buttons show
    // their captions whole, as the program does.
    Module_Fun::Install_Box_Entry();
    Module_Fun::Install_Combo_Lists();
    Module_Fun::Install_Menus_In_The_Language();
    Module_Fun::Install_Button_Captions();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Day_Boundary_Guard);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Keyboard_Layout_Guard);
    return RUN_ALL_TESTS();
}
