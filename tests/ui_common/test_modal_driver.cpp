#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>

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

namespace {

// The watchers that hand a test its next modal window of a class: the script's own is made for
// the case, since a script fails a modal window nobody queued anything for.
struct Watcher {
    const char* Name;
    void (*Start)(std::unique_ptr<Modal_Script>& script, std::function<void(QWidget*)> action);
};
const Watcher Watchers[] = {
    {"Modal_Script",
     [](std::unique_ptr<Modal_Script>& script, std::function<void(QWidget*)> action) {
         if (!script) script = std::make_unique<Modal_Script>();
         script->Then("QDialog", std::move(action));
     }},
    // Last: a watcher that gave up closes the windows of the rest of the test.
    {"When_Modal",
     [](std::unique_ptr<Modal_Script>&, std::function<void(QWidget*)> action) {
         When_Modal(std::move(action), "QDialog");
     }},
};

// Runs the hook on each event of the type that reaches the object; a hook that gives true keeps
// the event from it.
class Event_Hook : public QObject {
  public:
    Event_Hook(QObject* watched, QEvent::Type type, std::function<bool()> hook)
        : Type(type), Hook(std::move(hook)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == Type && Hook(); }

  private:
    QEvent::Type Type;
    std::function<bool()> Hook;
};

}  // namespace

// A window that shows before it can be painted (its updates held back, as a busy machine holds
// back its first paint) is handed over only once it has been painted, each time it shows.
TEST(Modal_Driver, A_Watcher_Hands_Over_A_Window_Once_It_Is_Painted_Since_It_Showed) {
    for (const Watcher& watcher : Watchers) {
        SCOPED_TRACE(watcher.Name);
        std::unique_ptr<Modal_Script> script;
        QDialog window;
        int paints = 0;
        const Event_Hook painted(&window, QEvent::Paint, [&paints] {
            ++paints;
            return false;
        });
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "shown again" : "shown");
            window.setUpdatesEnabled(false);
            int paints_held = -1;
            QTimer::singleShot(300, &window, [&] {
                paints_held = paints;
                window.setUpdatesEnabled(true);
            });
            bool acted = false;
            watcher.Start(script, [&](QWidget* w) {
                acted = true;
                EXPECT_GE(paints_held, 0) << "handed over before it could be painted";
                EXPECT_GT(paints, paints_held);
                static_cast<QDialog*>(w)->reject();
            });
            window.exec();
            EXPECT_TRUE(acted);
        }
    }
}

// A window whose layout Qt has yet to do once it is painted is handed over laid out, and painted
// after.
TEST(Modal_Driver, A_Watcher_Hands_Over_A_Window_Laid_Out_And_Painted_After) {
    for (const Watcher& watcher : Watchers) {
        SCOPED_TRACE(watcher.Name);
        std::unique_ptr<Modal_Script> script;
        QDialog window;
        auto* label = new QLabel(QStringLiteral("Short"), &window);
        (new QVBoxLayout(&window))->addWidget(label);
        // The caption grows as the window is first painted, and Qt's request to lay the window
        // out anew stays queued behind the watcher's look.
        const QString grown = QStringLiteral("A caption long enough to widen the window");
        const Event_Hook grows(&window, QEvent::Paint, [label, &grown] {
            label->setText(grown);
            return false;
        });
        int requests = 0, label_paints = 0, paints_at_resize = -1;
        const Event_Hook queued(&window, QEvent::LayoutRequest, [&requests] {
            ++requests;
            return true;
        });
        const Event_Hook painted(label, QEvent::Paint, [&label_paints] {
            ++label_paints;
            return false;
        });
        const Event_Hook resized(label, QEvent::Resize, [&] {
            paints_at_resize = label_paints;
            return false;
        });
        bool acted = false;
        watcher.Start(script, [&](QWidget* w) {
            acted = true;
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GT(label_paints, paints_at_resize) << "not painted since it was laid out";
            static_cast<QDialog*>(w)->reject();
        });
        window.exec();
        EXPECT_TRUE(acted);
        EXPECT_GT(requests, 0);
    }
}

// A window that never stands whole on the screen fails the test after the watcher's time,
// saying what it lacks, and is closed; the action never runs.
TEST(Modal_Driver, A_Window_Never_Painted_Fails_The_Test_And_Is_Closed) {
    for (const Watcher& watcher : Watchers) {
        SCOPED_TRACE(watcher.Name);
        std::unique_ptr<Modal_Script> script;
        QDialog window;
        window.setUpdatesEnabled(false);
        bool acted = false;
        EXPECT_NONFATAL_FAILURE(
            {
                watcher.Start(script, [&acted](QWidget*) { acted = true; });
                window.exec();
            },
            "the modal window QDialog has not been painted on its screen since it was shown");
        EXPECT_FALSE(acted);
        EXPECT_FALSE(window.isVisible());
    }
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

// Keys typed into a window that has opened but is not painted yet wait for its paint, as a user
// waits to see the window; one that is never painted fails the test, and its keys go nowhere.
TEST(Keyboard, Keys_For_A_Window_Not_Yet_Painted_Wait_For_It) {
    for (const bool painted_later : {true, false}) {
        SCOPED_TRACE(painted_later ? "painted later" : "never painted");
        Window_With_Box under;
        under.Window.show();
        ASSERT_TRUE(Keyboard::Focus(under.Box));
        Window_With_Box opened(&under.Window);
        opened.Window.setWindowModality(Qt::ApplicationModal);
        opened.Window.setUpdatesEnabled(false);
        bool let_paint = false;
        if (painted_later)
            QTimer::singleShot(300, &opened.Window, [&] {
                let_paint = true;
                opened.Window.setUpdatesEnabled(true);
            });
        bool early = false;
        const Event_Hook typed(opened.Box, QEvent::KeyPress, [&] {
            early = early || !let_paint;
            return false;
        });
        opened.Window.show();
        if (painted_later) {
            Keyboard::Type("ab");
            EXPECT_EQ(opened.Box->text(), "ab");
        } else {
            EXPECT_NONFATAL_FAILURE(Keyboard::Type("x"),
                                    "has not been painted on its screen since it was shown");
            EXPECT_EQ(opened.Box->text(), "");
        }
        EXPECT_FALSE(early);
        EXPECT_EQ(under.Box->text(), "");
    }
}
