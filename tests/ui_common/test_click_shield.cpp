#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "ui_common/click_shield.h"
#include "ui_test_support.h"

namespace {

// A tile with a shielded box over it; events are made as the display would stamp them.
class Click_Shield : public ::testing::Test {
  protected:
    Click_Shield() {
        Tile.setGeometry(100, 100, 300, 200);
        Tile.show();
        QObject::connect(&Tile, &QPushButton::pressed, [this] { ++Tile_Presses; });
        QObject::connect(&Tile, &QPushButton::clicked, [this] { ++Tile_Clicks; });
        auto* layout = new QVBoxLayout(&Box);
        Ok = new QPushButton(QStringLiteral("Ok"), &Box);
        layout->addWidget(Ok);
        QObject::connect(Ok, &QPushButton::clicked, &Box, &QDialog::accept);
        Module_Fun::Shield_Clicks(&Box);
        Box.setGeometry(150, 150, 200, 100);
        Box.show();
        QApplication::processEvents();
    }
    static void Send(QWidget* to, QEvent::Type type, const QPoint& global, quint32 stamp) {
        const QPointF local = to->mapFromGlobal(QPointF(global));
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(stamp);
        QApplication::sendEvent(to, &event);
    }
    // Pressed at the stamp, released 60 ms later (0: neither stamped).
    static void Click(QWidget* to, const QPoint& global, quint32 stamp) {
        Send(to, QEvent::MouseButtonPress, global, stamp);
        Send(to, QEvent::MouseButtonRelease, global, stamp == 0 ? 0 : stamp + 60);
    }
    // The Enter Qt makes itself over the tile once the box went: it carries no stamp.
    void Enter_Tile(const QPoint& global) {
        const QPointF local = Tile.mapFromGlobal(QPointF(global));
        QEnterEvent enter(local, local, QPointF(global));
        ASSERT_EQ(enter.timestamp(), 0u);
        QApplication::sendEvent(&Tile, &enter);
    }
    // "Ok" clicked with the display's clock at that stamp.
    QPoint Close_By_Click(quint32 stamp) {
        const QPoint ok = Ok->mapToGlobal(Ok->rect().center());
        Click(Ok, ok, stamp);
        EXPECT_FALSE(Box.isVisible());
        return ok;
    }
    // The program takes longer than the moment to handle what comes next.
    static void Busy() {
        QThread::msleep(Module_Fun::Click_Shield_Ms() + 100);
        QApplication::processEvents();
    }

    QPushButton Tile;
    QDialog Box;
    QPushButton* Ok = nullptr;
    int Tile_Presses = 0, Tile_Clicks = 0;
};

struct Stamped_Case {
    quint32 Closed;  // the closing click's stamp
    quint32 Second;  // the stamp of the click on the same spot
    bool Held;
};

constexpr quint32 Wrap = 0xFFFFFFFFu;

}  // namespace

// Closing by "Ok", the program busy past the moment, an unstamped Enter over the tile, then a
// click on the same spot: held when the display stamped it within the moment of the closing,
// across the 32-bit wrap too, whatever the display's clock reads.
TEST_F(Click_Shield, A_Late_Handled_Click_Is_Judged_By_The_Displays_Clock_Across_Its_Wrap) {
    const Stamped_Case cases[] = {
        {1000000, 1000000 + 150, true},
        {Wrap - 255, Wrap - 255 + 150, true},
        {3000000000u, 3000000000u + 150, true},
        {Wrap, 149, true},      // closed at 2^32 - 1, the click just after the wrap
        {Wrap - 99, 50, true},  // 150 ms across the wrap
        {1000000, 1000000 + 5000, false},
        {Wrap - 255, Wrap - 255 + 5000, false},  // 5 s later, past the wrap
        {3000000000u, 3000000000u + 5000, false},
        {Wrap - 99, 4900, false},
        {3000000000u, 3000000000u - 150, false},  // stamped before the closing
    };
    for (const Stamped_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Closed << " then " << c.Second);
        Box.show();
        QApplication::processEvents();
        const int presses = Tile_Presses, clicks = Tile_Clicks;
        const QPoint ok = Close_By_Click(c.Closed);
        Busy();
        Enter_Tile(ok);
        Click(&Tile, ok, c.Second);
        EXPECT_EQ(Tile_Presses - presses, c.Held ? 0 : 1);
        EXPECT_EQ(Tile_Clicks - clicks, c.Held ? 0 : 1);
        // Whatever came before, a click 5 s after the closing reaches the tile.
        Click(&Tile, ok, c.Closed + 5000);
        EXPECT_EQ(Tile_Clicks - clicks, c.Held ? 1 : 2);
    }
}

// A closing click without a stamp says nothing of the display's clock: the moment is the
// program's.
TEST_F(Click_Shield, A_Closing_Without_A_Stamp_Holds_By_The_Programs_Clock) {
    const QPoint ok = Close_By_Click(0);
    Enter_Tile(ok);
    Click(&Tile, ok, 150);
    EXPECT_EQ(Tile_Presses, 0);
    Box.show();
    QApplication::processEvents();
    const QPoint again = Close_By_Click(0);
    Busy();
    Click(&Tile, again, 150);
    EXPECT_EQ(Tile_Clicks, 1);
}
