#include "real_display.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "ui_test_support.h"

namespace Real_Display {

namespace {

const char* const Child_Flag = "VOSTRIKA_REAL_DISPLAY";

// Waits for the server to have handled every request sent so far.
void Sync(xcb_connection_t* c) {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Where the server has the window's top left corner on the screen.
bool Server_Origin(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, QPoint* at) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (!reply) return false;
    *at = QPoint(reply->dst_x, reply->dst_y);
    free(reply);
    return true;
}

}  // namespace

// A connection of its own to the display of $DISPLAY.
struct X_Connection {
    xcb_connection_t* C = nullptr;
    xcb_window_t Root = XCB_NONE;

    X_Connection() {
        C = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(C)) return;
        Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    }
    ~X_Connection() { xcb_disconnect(C); }
    bool Ok() const { return Root != XCB_NONE; }
};

bool On_Display() {
    return qEnvironmentVariable(Child_Flag) == QLatin1String("1") &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

void Also_On_Display(int timeout_ms) {
    if (On_Display()) return;
    const Run run = Run_Current_Test_On_Display(timeout_ms);
    EXPECT_TRUE(run.Started) << run.Output.toStdString();
    EXPECT_EQ(run.Exit_Code, 0) << run.Output.toStdString();
}

Run Run_Current_Test_On_Display(int timeout_ms) {
    Run run;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        run.Output = QStringLiteral("Xvfb is not installed");
        return run;
    }
    // The server picks a free display number and writes it to its standard output when it
    // is ready; it ends by itself when its last client leaves.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-terminate")});
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (!number.endsWith('\n') && waited.elapsed() < 10000 &&
           server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(200);
        number += server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        server.kill();
        server.waitForFinished(2000);
        run.Output = QStringLiteral("Xvfb did not start: ") +
                     QString::fromLocal8Bit(server.readAllStandardError());
        return run;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(Child_Flag), QStringLiteral("1"));
    env.remove(QStringLiteral("XAUTHORITY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()),
                          QString::fromLatin1(test->name()))});
    run.Started = child.waitForStarted(10000);
    if (run.Started && !child.waitForFinished(timeout_ms)) {
        child.kill();
        child.waitForFinished(5000);
        run.Output = QStringLiteral("ended after %1 ms\n").arg(timeout_ms);
    } else if (run.Started && child.exitStatus() == QProcess::NormalExit) {
        run.Exit_Code = child.exitCode();
    }
    run.Output += QString::fromLocal8Bit(child.readAll());
    server.terminate();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(2000);
    }
    return run;
}

QPoint Centre_On_Screen(QWidget* widget, int ms) {
    X_Connection x;
    if (!x.Ok()) return {};
    QWidget* top = widget->window();
    QPoint server_at;
    const auto placed = [&] {
        QWindow* window = top->windowHandle();
        if (!window || !window->isExposed() || !widget->isVisible()) return false;
        Sync(x.C);
        return Server_Origin(x.C, x.Root, xcb_window_t(top->winId()), &server_at) &&
               server_at == top->mapToGlobal(QPoint(0, 0)) * window->devicePixelRatio();
    };
    if (!Wait_Until(placed, ms)) return {};
    const QPoint inside = widget->mapTo(top, widget->rect().center());
    return server_at + inside * top->windowHandle()->devicePixelRatio();
}

bool Click(QWidget* widget) {
    if (!widget) return false;
    if (!On_Display()) {
        QTest::mouseClick(widget, Qt::LeftButton);
        return true;
    }
    const QPoint at = Centre_On_Screen(widget);
    if (at.isNull()) return false;
    // The release has come once a window of the program has it.
    struct Release_Seen : QObject {
        bool Seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) Seen = true;
            return false;
        }
    } seen;
    qApp->installEventFilter(&seen);
    Pointer hand;
    hand.Clicks(at, 1, 0);
    const bool sent = hand.Wait_Sent() && Wait_Until([&seen] { return seen.Seen; }, 5000);
    qApp->removeEventFilter(&seen);
    QCoreApplication::processEvents();
    return sent;
}

Pointer::Pointer() : X(std::make_unique<X_Connection>()) {}

Pointer::~Pointer() {
    if (Hand.joinable()) Hand.join();
}

bool Pointer::Connected() const {
    return X->Ok();
}

void Pointer::Clicks(const QPoint& at, int clicks, int interval_ms, int hold_ms) {
    if (Hand.joinable()) Hand.join();
    Sent = false;
    Hand = std::thread([this, at, clicks, interval_ms, hold_ms] {
        using Clock = std::chrono::steady_clock;
        xcb_connection_t* c = X->C;
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, X->Root, int16_t(at.x()),
                            int16_t(at.y()), 0);
        Sync(c);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < clicks; ++i) {
            const Clock::time_point press = start + std::chrono::milliseconds(i * interval_ms);
            std::this_thread::sleep_until(press);
            xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            Sync(c);
            std::this_thread::sleep_until(press + std::chrono::milliseconds(hold_ms));
            xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            Sync(c);
        }
        Sent = true;
    });
}

bool Pointer::Wait_Sent(int ms) {
    const bool sent = Wait_Until([this] { return Sent.load(); }, ms);
    if (sent && Hand.joinable()) Hand.join();
    return sent;
}

namespace {

// Counts the key events the program reads from the server, before Qt turns them into its own
// (a key that a shortcut takes never reaches a window as a key event).
class Key_Counter : public QAbstractNativeEventFilter {
  public:
    Key_Counter() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~Key_Counter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    Key_Counter(const Key_Counter&) = delete;
    Key_Counter& operator=(const Key_Counter&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_KEY_PRESS) ++Presses;
        if (kind == XCB_KEY_RELEASE) ++Releases;
        return false;
    }
    int Presses = 0, Releases = 0;
};

}  // namespace

Keyboard& Keyboard::Shared() {
    static Keyboard keyboard;
    return keyboard;
}

namespace {

// The server repeats a key held long; the tests' keys are held as long as the program takes to
// answer each, so the server repeats a key only where a test holds it for its repetition.
void Auto_Repeat(xcb_connection_t* c, bool on) {
    const uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &mode);
    Sync(c);
}

}  // namespace

Keyboard::Keyboard() : X(std::make_unique<X_Connection>()) {
    if (X->Ok()) Auto_Repeat(X->C, false);
}

Keyboard::~Keyboard() = default;

bool Keyboard::Connected() const {
    return X->Ok();
}

bool Keyboard::Use_Layout(::Keyboard::Layout layout) {
    using L = ::Keyboard::Layout;
    const QString name = layout == L::US        ? QStringLiteral("us")
                         : layout == L::Persian ? QStringLiteral("ir")
                                                : QStringLiteral("ara");
    const QString variant = layout == L::US        ? QStringLiteral("basic")
                            : layout == L::Persian ? QStringLiteral("pes")
                                                   : QStringLiteral("digits");
    // Run while the program holds its connection, so the server keeps the layout.
    const int code =
        QProcess::execute(QStringLiteral("setxkbmap"),
                          {QStringLiteral("-layout"), name, QStringLiteral("-variant"), variant});
    if (code != 0) return false;
    // The program has the new layout before any key sent after it.
    Sync(X->C);
    return true;
}

bool Keyboard::Send(const QList<::Keyboard::Physical>& keys, int ms) {
    if (!X->Ok()) return false;
    // The keyboard types into the window the program has active, as a window manager gives
    // the focus to it; an open list or menu holds the keyboard itself.
    if (QWindow* window = QGuiApplication::focusWindow()) {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(X->C, xcb_get_input_focus(X->C), nullptr);
        const auto id = xcb_window_t(window->winId());
        if (focus && focus->focus != id)
            xcb_set_input_focus(X->C, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        free(focus);
    }
    Key_Counter counter;
    int presses = 0, releases = 0;
    // A key let go after its press closed the program's last active window goes to no window
    // of the program, as on any desktop.
    const auto arrived = [&] {
        return Wait_Until(
            [&] {
                return counter.Presses >= presses &&
                       (counter.Releases >= releases || !QGuiApplication::focusWindow());
            },
            ms);
    };
    bool repeating = false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ::Keyboard::Physical& key = keys[i];
        if (key.Repeat) {
            // Held down until the server has repeated it once more: a release and a press.
            if (!key.Down) continue;
            Sync(X->C);
            ++presses;
            ++releases;
            if (!arrived()) return false;
            continue;
        }
        // The server repeats a key that goes down while it repeats keys.
        const bool repeats = key.Down && i + 1 < keys.size() && keys[i + 1].Repeat;
        if (repeats != repeating) Auto_Repeat(X->C, repeating = repeats);
        xcb_test_fake_input(X->C, key.Down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, uint8_t(key.Code),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        ++(key.Down ? presses : releases);
    }
    if (repeating) Auto_Repeat(X->C, false);
    Sync(X->C);
    if (!arrived()) return false;
    // Qt hands what it has read on to the windows in the next turn of its loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

}  // namespace Real_Display
