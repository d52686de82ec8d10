// The control center on an X display of its own, clicked through the X server as a user's
// hand clicks: the events reach the program when and where the display sends them.
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <memory>
#include <vector>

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
        Window_Launchers& l = Launchers();
        const auto record = [this](const char* name) {
            return [this, name] { Opened << QString::fromLatin1(name); };
        };
        l.Form_Library = record("Form_Library");
        l.Form_AdressBook = record("Form_AdressBook");
        l.Form_CloudStorage = record("Form_CloudStorage");
        l.Form_Payer_All = record("Form_Payer_All");
        l.Form_Procedures = record("Form_Procedures");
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
    const Form_Settings::Tile* guarded = w.Find_Tile("Procedures and prices");
    ASSERT_NE(guarded, nullptr);
    // Tiles that open at once, each in turn under "Ok": so a spot comes again only once the
    // shield of its last turn has ended, and cannot hold back a click of this turn.
    struct Under_Ok {
        const Form_Settings::Tile* Tile;
        QPoint At;
        std::unique_ptr<Click_Count> Reached;
        QElapsedTimer Gone;
    };
    std::vector<Under_Ok> tiles;
    for (const char* caption : {"Library", "Adress book", "Cloud storage", "Payers"}) {
        const Form_Settings::Tile* t = w.Find_Tile(caption);
        ASSERT_NE(t, nullptr) << caption;
        tiles.push_back({t, QPoint(), std::make_unique<Click_Count>(*t), QElapsedTimer()});
    }
    const auto in_view = [](const Form_Settings::Tile* t) {
        return t->Box->visibleRegion().contains(t->Box->rect().center());
    };
    for (int v = 0; v <= w.Scroll1->Max() && !in_view(guarded); v += 6) w.Scroll1->Set_Value(v);
    const QPoint guarded_at = Real_Display::Centre_On_Screen(guarded->Box);
    ASSERT_FALSE(guarded_at.isNull());
    for (Under_Ok& u : tiles) {
        ASSERT_TRUE(in_view(u.Tile)) << u.Tile->Caption;
        u.At = Real_Display::Centre_On_Screen(u.Tile->Box);
        ASSERT_FALSE(u.At.isNull());
    }
    const auto reached = [&tiles] {
        int clicks = 0;
        for (const Under_Ok& u : tiles) clicks += u.Reached->Clicks;
        return clicks;
    };

    for (int i = 0; i < 20; ++i) {
        // Press to press, 40 to 200 ms.
        const int interval = 40 + i * 160 / 19;
        // Every other time the program is busy just after the box has gone, past the
        // moment the shield lasts by the program's clock.
        const bool busy = i % 2 == 1;
        Under_Ok& under = tiles[size_t(i) % tiles.size()];
        if (under.Gone.isValid())
            QTest::qWait(qMax(0, int(Module_Fun::Click_Shield_Ms() + 50 - under.Gone.elapsed())));
        bool clicked = false;
        Script.Password("wrong");
        Script.Then("Form_MSG", [&](QWidget* box) {
            // Its "Ok" over the tile, as the trial had the control center moved (the box
            // may still settle its size once it is up).
            auto* ok = box->findChild<QPushButton*>("Label1");
            for (int tries = 0; tries < 5; ++tries) {
                const QPoint at = Real_Display::Centre_On_Screen(ok);
                ASSERT_FALSE(at.isNull());
                if (at == under.At) break;
                box->move(box->pos() + under.At - at);
            }
            ASSERT_EQ(Real_Display::Centre_On_Screen(ok), under.At);
            hand.Clicks(under.At, 2, interval);
            // The box is the hand's until it has gone.
            const QPointer<QWidget> shown(box);
            EXPECT_TRUE(Wait_Until([&shown] { return !shown || !shown->isVisible(); }, 5000));
            under.Gone.start();
            if (busy) QThread::msleep(Module_Fun::Click_Shield_Ms() + 100);
            clicked = true;
        });
        hand.Clicks(guarded_at, 1, 0);
        ASSERT_TRUE(hand.Wait_Sent());
        ASSERT_TRUE(Wait_Until([&] { return clicked && Script.Pending() == 0; })) << interval;
        ASSERT_TRUE(hand.Wait_Sent());
        QTest::qWait(100);
        const auto said = [&] {
            return QString("%1, %2 ms%3")
                .arg(under.Tile->Caption)
                .arg(interval)
                .arg(busy ? ", busy" : "")
                .toStdString();
        };
        ASSERT_EQ(reached(), 0) << said();
        ASSERT_EQ(Opened, QStringList()) << said();
        ASSERT_EQ(Script.Prompts.size(), i + 1);
    }
    // The box gone, the tile is the tile again.
    QTest::qWait(Module_Fun::Click_Shield_Ms() + 50);
    hand.Clicks(tiles[0].At, 1, 0);
    ASSERT_TRUE(hand.Wait_Sent());
    EXPECT_TRUE(Wait_Until([this] { return !Opened.isEmpty(); }, 3000));
    EXPECT_EQ(Opened, QStringList({"Form_Library"}));
}
