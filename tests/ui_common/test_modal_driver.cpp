#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "keyboard.h"
#include "modal_script.h"
#include "real_display.h"
#include "ui_test_support.h"

// A test waiting for a window that a slow machine shows late must fail in seconds, not hang:
// the driver that gave up closes what waits, and the window itself once it shows.
TEST(Modal_Driver, A_Window_Shown_Too_Late_Fails_The_Test_And_Is_Closed) {
    QDialog waiting, inner;
    QInputDialog late;
    bool acted = false;
    EXPECT_NONFATAL_FAILURE(
        {
            When_Modal([&acted](QWidget*) { acted = true; }, "QInputDialog");
            // A window whose work opened another one, and nothing more shows for 15 s.
            QTimer::singleShot(0, &inner, [&inner] { inner.exec(); });
            waiting.exec();
        },
        "no modal window QInputDialog appeared");
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_FALSE(inner.isVisible());
    // The window comes after all: it is closed at once, and the test's action never runs.
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(3000, &late, [&late] { late.reject(); });
    EXPECT_EQ(late.exec(), QDialog::Rejected);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(acted);
}

namespace {

// Lets the program run until every watcher has looked at the windows at least once (each looks
// every few milliseconds, and a timer due later fires after them).
void Let_Watchers_Look() {
    bool looked = false;
    QTimer::singleShot(50, qApp, [&looked] { looked = true; });
    ASSERT_TRUE(Wait_Until([&looked] { return looked; }));
}

}  // namespace

// A watcher started while a window is up waits for the next one to open, as a user waits for
// the next window: never the one in front, though it is of the class asked for. A window that
// closes and shows again (a message box may be one window shown anew) is new.
TEST(Modal_Driver, A_Watcher_Takes_The_Window_That_Opens_After_It_Started) {
    QDialog first, second, box;
    first.setObjectName("first");
    second.setObjectName("second");
    box.setObjectName("box");
    QStringList taken;
    const auto record = [&taken](QWidget* w) { taken << w->objectName(); };
    // Shows the window until the watchers have taken two (at most 5 s).
    const auto show = [&taken](QDialog& window) {
        QTimer::singleShot(0, &window, [&taken, &window] {
            (void)Wait_Until([&taken] { return taken.size() == 2; }, 5000);
            window.reject();
        });
        window.exec();
    };
    When_Modal(
        [&](QWidget* w) {
            record(w);
            When_Modal(record, "QDialog");
            Let_Watchers_Look();
            EXPECT_EQ(taken, QStringList{"first"});
            show(second);
            first.reject();
        },
        "QDialog");
    first.exec();
    EXPECT_EQ(taken, (QStringList{"first", "second"}));

    taken.clear();
    When_Modal(
        [&](QWidget* w) {
            record(w);
            When_Modal(record, "QDialog");
            static_cast<QDialog*>(w)->reject();
        },
        "QDialog");
    box.exec();
    show(box);
    EXPECT_EQ(taken, (QStringList{"box", "box"}));
}

// An action queued while a window is up is for a window that opens after it: the one up is the
// test's own to drive, neither taken nor closed as unasked.
TEST(Modal_Driver, A_Script_Acts_On_A_Window_That_Opens_After_The_Action_Was_Queued) {
    Modal_Script script;
    QDialog up, next;
    up.setObjectName("up");
    next.setObjectName("next");
    up.setWindowModality(Qt::ApplicationModal);
    up.show();
    ASSERT_TRUE(Wait_Until([&up] { return QApplication::activeModalWidget() == &up; }));
    QStringList taken;
    script.Then("QDialog", [&taken](QWidget* w) {
        taken << w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    Let_Watchers_Look();
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_TRUE(up.isVisible());
    EXPECT_EQ(next.exec(), QDialog::Rejected);
    EXPECT_EQ(taken, QStringList{"next"});
    EXPECT_TRUE(up.isVisible());
    up.reject();
}

namespace {

// A window with a text box that has the focus.
struct Window_With_Box {
    explicit Window_With_Box(QWidget* parent = nullptr) : Window(parent) {
        auto* layout = new QVBoxLayout(&Window);
        Box = new QLineEdit(&Window);
        layout->addWidget(Box);
    }
    QDialog Window;
    QLineEdit* Box;
};

}  // namespace

// Keys typed as a window opens, before the program has made it the active window, are for that
// window: they wait for it, as a user waits to see it, and never reach the window under it.
TEST(Keyboard, Keys_Typed_As_A_Window_Opens_Wait_For_It) {
    Real_Display::Also_On_Display(120000);
    Window_With_Box under;
    under.Window.show();
    ASSERT_TRUE(Keyboard::Focus(under.Box));
    Window_With_Box opened(&under.Window);
    opened.Window.setWindowModality(Qt::ApplicationModal);
    opened.Window.show();
    Keyboard::Type("ab");
    EXPECT_EQ(opened.Box->text(), "ab");
    EXPECT_EQ(under.Box->text(), "");
    EXPECT_EQ(QApplication::activeWindow(), &opened.Window);
}

// A window that opens and never comes in front fails the test that types to it, saying which;
// its keys go to no window.
TEST(Keyboard, Keys_For_A_Window_That_Never_Comes_In_Front_Fail_The_Test) {
    Window_With_Box under;
    under.Window.show();
    ASSERT_TRUE(Keyboard::Focus(under.Box));
    QDialog never(&under.Window);
    never.setObjectName("never");
    never.setAttribute(Qt::WA_DontShowOnScreen);
    never.setWindowModality(Qt::ApplicationModal);
    never.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &never);
    EXPECT_NONFATAL_FAILURE(Keyboard::Type("x"), "the window QDialog did not come in front");
    EXPECT_EQ(under.Box->text(), "");
}
