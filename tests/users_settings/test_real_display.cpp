// The control center on an X display of its own, clicked through the X server as a user's
// hand clicks: the events reach the program when and where the display sends them.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "real_display.h"
#include "ui_common/click_shield.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "users_fixture.h"
#include "users_settings/form_settings.h"
#include "users_settings/settings_launchers.h"

namespace {

// Counts the clicks (presses, double clicks, releases) that reach the widgets of a tile.
class Click_Count : public QObject {
  public:
    explicit Click_Count(const Form_Settings::Tile& tile) {
        for (QWidget* w : {static_cast<QWidget*>(tile.Box), static_cast<QWidget*>(tile.Image),
                           static_cast<QWidget*>(tile.Label)})
            w->installEventFilter(this);
    }
    int Clicks = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
            t == QEvent::MouseButtonRelease)
            ++Clicks;
        return QObject::eventFilter(watched, event);
    }
};

class Hub_On_Display : public Users_Test {
  protected:
    Hub_On_Display() {
        Module_Users::Install_Settings_Launchers();
        Launchers().Form_Library = [this] { Opened << QStringLiteral("Form_Library"); };
        Launchers().Form_Procedures = [this] { Opened << QStringLiteral("Form_Procedures"); };
        State().User.PIN = "1001";
        Put_Profile("1001",
                    F("pin", "1001") + F("name", Module_Base64::Base64_Encode("own", false)));
        // The denial waits for its button.
        State().Settings.msg_auto_hide_delay = 10000;
    }
    // Runs the test again in a child program on a display of its own; true in that child.
    static bool On_Display() {
        if (Real_Display::On_Display()) return true;
        const Real_Display::Run run = Real_Display::Run_Current_Test_On_Display(60000);
        EXPECT_TRUE(run.Started) << run.Output.toStdString();
        EXPECT_EQ(run.Exit_Code, 0) << run.Output.toStdString();
        return false;
    }
    QStringList Opened;
};

}  // namespace

TEST_F(Hub_On_Display, Double_Clicks_On_The_Denial_Never_Reach_The_Tile_Under_It) {
    if (!On_Display()) return;
    Real_Display::Pointer hand;
    ASSERT_TRUE(hand.Connected());
    Form_Settings w;
    w.setWindowModality(Qt::NonModal);
    w.move(40, 40);
    w.show();
    ASSERT_TRUE(Wait_Until([&w] { return w.Prepared; }));
    const Form_Settings::Tile* library = w.Find_Tile("Library");
    const Form_Settings::Tile* guarded = w.Find_Tile("Procedures and prices");
    ASSERT_TRUE(library && guarded);
    // Both tiles in view.
    const auto in_view = [](const Form_Settings::Tile* t) {
        return t->Box->visibleRegion().contains(t->Box->rect().center());
    };
    for (int v = 0; v <= w.Scroll1->Max() && !in_view(guarded); v += 6) w.Scroll1->Set_Value(v);
    ASSERT_TRUE(in_view(guarded) && in_view(library));
    const QPoint library_at = Real_Display::Centre_On_Screen(library->Box);
    const QPoint guarded_at = Real_Display::Centre_On_Screen(guarded->Box);
    ASSERT_FALSE(library_at.isNull() || guarded_at.isNull());
    const Click_Count reached(*library);

    for (int i = 0; i < 20; ++i) {
        // Press to press, 40 to 200 ms.
        const int interval = 40 + i * 160 / 19;
        // Every other time the program is busy just after the box has gone, past the
        // moment the shield lasts by the program's clock.
        const bool busy = i % 2 == 1;
        bool clicked = false;
        QElapsedTimer gone;
        Script.Password("wrong");
        Script.Then("Form_MSG", [&](QWidget* box) {
            // Its "Ok" over the Library tile, as the trial had the control center moved
            // (the box may still settle its size once it is up).
            auto* ok = box->findChild<QPushButton*>("Label1");
            for (int tries = 0; tries < 5; ++tries) {
                const QPoint at = Real_Display::Centre_On_Screen(ok);
                ASSERT_FALSE(at.isNull());
                if (at == library_at) break;
                box->move(box->pos() + library_at - at);
            }
            ASSERT_EQ(Real_Display::Centre_On_Screen(ok), library_at);
            hand.Clicks(library_at, 2, interval);
            // The box is the hand's until it has gone.
            const QPointer<QWidget> shown(box);
            EXPECT_TRUE(Wait_Until([&shown] { return !shown || !shown->isVisible(); }, 5000));
            gone.start();
            if (busy) QThread::msleep(Module_Fun::Click_Shield_Ms() + 100);
            clicked = true;
        });
        hand.Clicks(guarded_at, 1, 0);
        ASSERT_TRUE(hand.Wait_Sent());
        ASSERT_TRUE(Wait_Until([&] { return clicked && Script.Pending() == 0; })) << interval;
        ASSERT_TRUE(hand.Wait_Sent());
        // Whatever the second click could still do, it has done once the moment has passed;
        // the next double click comes after it, so this shield cannot hold that one back.
        QTest::qWait(qMax(100, int(Module_Fun::Click_Shield_Ms() + 50 - gone.elapsed())));
        ASSERT_EQ(reached.Clicks, 0) << interval << " ms" << (busy ? ", busy" : "");
        ASSERT_EQ(Opened, QStringList()) << interval << " ms" << (busy ? ", busy" : "");
        ASSERT_EQ(Script.Prompts.size(), i + 1);
    }
    // The box gone, the tile is the tile again.
    hand.Clicks(library_at, 1, 0);
    ASSERT_TRUE(hand.Wait_Sent());
    EXPECT_TRUE(Wait_Until([this] { return !Opened.isEmpty(); }, 3000));
    EXPECT_EQ(Opened, QStringList({"Form_Library"}));
}
