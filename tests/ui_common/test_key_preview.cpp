#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include "qt_print.h"
#include "ui_common/key_preview.h"

namespace {

// A dialog whose rule notes every key it is shown, with the control it was sent to, and uses
// up "X" and Escape only.
class Key_Dialog : public ::testing::Test {
  protected:
    Key_Dialog() {
        Window.setObjectName(QStringLiteral("Window"));
        Frame = new QFrame(&Window);
        Frame->setObjectName(QStringLiteral("Frame"));
        Box = new QLineEdit(Frame);
        Box->setObjectName(QStringLiteral("Box"));
        List = new QComboBox(Frame);
        List->setObjectName(QStringLiteral("List"));
        List->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        // The list's view is made before the window's rule, as the windows' own lists are.
        (void)List->view();
        auto* inner = new QVBoxLayout(Frame);
        inner->addWidget(Box);
        inner->addWidget(List);
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Frame);
        Module_Fun::Key_Preview(
            &Window,
            [this](QWidget* target, QKeyEvent* key) {
                Seen << target->objectName() + QLatin1Char(':') + key->text();
                if (key->key() == Qt::Key_Escape) {
                    Window.reject();
                    return true;
                }
                return key->key() == Qt::Key_X;
            },
            [this] { ++Releases; });
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    QDialog Window;
    QFrame* Frame;
    QLineEdit* Box;
    QComboBox* List;
    QStringList Seen;
    int Releases = 0;
};

}  // namespace

// A key reaches the rule once, where it was sent, before the control: one the rule leaves is
// the control's, and is not shown to the rule again as it goes up to the control's parents.
TEST_F(Key_Dialog, The_Rule_Sees_Each_Key_Once_Before_The_Control) {
    Box->setFocus();
    QTest::keyClicks(Box, "abX");
    EXPECT_EQ(Box->text(), "ab");
    // F2 is no line edit's: it goes up through the frame to the window, and the rule sees it once.
    QTest::keyClick(Box, Qt::Key_F2);
    EXPECT_EQ(Seen, QStringList({"Box:a", "Box:b", "Box:X", "Box:"}));
    EXPECT_EQ(Releases, 4);
    // A box made later is covered too: the rule takes its "X" first.
    auto* later = new QLineEdit(Frame);
    later->setObjectName(QStringLiteral("Later"));
    later->show();
    later->setFocus();
    Seen.clear();
    QTest::keyClicks(later, "cX");
    EXPECT_EQ(later->text(), "c");
    EXPECT_EQ(Seen, QStringList({"Later:c", "Later:X"}));
    // Keys sent to the window itself.
    Seen.clear();
    QTest::keyClick(&Window, Qt::Key_Escape);
    EXPECT_EQ(Seen, QStringList({"Window:\x1b"}));
    EXPECT_FALSE(Window.isVisible());
}

// A key pressed in a list or a menu open over the window is the pop-up's, also while the list
// closes on it; once the pop-up has closed, the rule has the next key.
TEST_F(Key_Dialog, A_Pop_Up_Keeps_Its_Keys_From_The_Rule) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        List->setCurrentIndex(0);
        List->setFocus();
        List->showPopup();
        QWidget* view = List->view();
        ASSERT_TRUE(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, key);
        EXPECT_FALSE(view->isVisible());
        EXPECT_TRUE(Window.isVisible());
        EXPECT_EQ(List->currentIndex(), key == Qt::Key_Escape ? 0 : 1);
        EXPECT_TRUE(Seen.isEmpty()) << Seen.join(", ").toStdString();
    }
    QMenu menu(&Window);
    menu.addAction(QStringLiteral("entry"));
    menu.popup(Window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClicks(&menu, "X");
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Seen.isEmpty()) << Seen.join(", ").toStdString();
    // At once after: the window's.
    QTest::keyClick(List, Qt::Key_Escape);
    EXPECT_EQ(Seen, QStringList({"List:\x1b"}));
    EXPECT_FALSE(Window.isVisible());
}
