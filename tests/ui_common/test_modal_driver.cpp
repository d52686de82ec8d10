#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QTimer>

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
