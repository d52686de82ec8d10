#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include "keyboard.h"
#include "qt_print.h"
#include "real_display.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"

namespace {

// A dialog whose rule notes every key it is shown, with the control it was sent to, and uses
// up the X key and Escape only.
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
            [this](QWidget*, QKeyEvent*) { ++Releases; });
        Window.show();
        EXPECT_TRUE(Keyboard::Activate(&Window));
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
    ASSERT_TRUE(Keyboard::Focus(Box));
    Keyboard::Type("abx");
    EXPECT_EQ(Box->text(), "ab");
    // F2 is no line edit's: it goes up through the frame to the window, and the rule sees it once.
    Keyboard::Press(Qt::Key_F2);
    EXPECT_EQ(Seen, QStringList({"Box:a", "Box:b", "Box:x", "Box:"}));
    EXPECT_EQ(Releases, 4);
    // A box made later is covered too: the rule takes its x first.
    auto* later = new QLineEdit(Frame);
    later->setObjectName(QStringLiteral("Later"));
    later->show();
    ASSERT_TRUE(Keyboard::Focus(later));
    Seen.clear();
    Keyboard::Type("cx");
    EXPECT_EQ(later->text(), "c");
    EXPECT_EQ(Seen, QStringList({"Later:c", "Later:x"}));
    // With no control holding the focus, the keys go to the window itself.
    later->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    Seen.clear();
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_EQ(Seen, QStringList({"Window:\x1b"}));
    EXPECT_FALSE(Window.isVisible());
}

// A digit of another script typed into a box that reads a number reaches the rule once, as it
// was typed, and the box as its Latin digit.
TEST_F(Key_Dialog, A_Digit_Given_To_A_Number_Box_As_Its_Latin_Digit_Reaches_The_Rule_Once) {
    Module_Fun::Number_Box(Box);
    Keyboard::Use_Layout(Keyboard::Layout::Arabic_Digits);
    ASSERT_TRUE(Keyboard::Focus(Box));
    Keyboard::Press(Qt::Key_4);
    EXPECT_EQ(Box->text(), "4");
    EXPECT_EQ(Seen, QStringList({"Box:٤"}));
    EXPECT_EQ(Releases, 1);
}

// A key comes up in the window only when it went down there: one that went down in another
// window and comes up here, once that window is gone, is none of the rule's; one that went down
// here and comes up elsewhere is gone from it.
TEST_F(Key_Dialog, A_Release_Reaches_The_Rule_Only_After_Its_Press) {
    Real_Display::Also_On_Display(120000);
    ASSERT_TRUE(Keyboard::Focus(Box));
    Keyboard::Type("a");
    EXPECT_EQ(Releases, 1);
    {
        QDialog other;
        auto* box = new QLineEdit(&other);
        new QVBoxLayout(&other);
        other.layout()->addWidget(box);
        other.show();
        ASSERT_TRUE(Keyboard::Focus(box));
        Keyboard::Down(Qt::Key_B);
        Keyboard::Down(Qt::Key_Shift);
    }
    ASSERT_TRUE(Keyboard::Focus(Box));
    Keyboard::Up(Qt::Key_Shift);
    Keyboard::Up(Qt::Key_B);
    EXPECT_EQ(Releases, 1);
    Keyboard::Type("c");
    EXPECT_EQ(Releases, 2);
    EXPECT_EQ(Seen, QStringList({"Box:a", "Box:c"}));
}

// A key pressed in a list or a menu open over the window is the pop-up's, also while the list
// closes on it; once the pop-up has closed, the rule has the next key.
TEST_F(Key_Dialog, A_Pop_Up_Keeps_Its_Keys_From_The_Rule) {
    Real_Display::Also_On_Display(120000);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        List->setCurrentIndex(0);
        ASSERT_TRUE(Keyboard::Focus(List));
        List->showPopup();
        QWidget* view = List->view();
        ASSERT_TRUE(view->isVisible());
        Keyboard::Press(Qt::Key_Down);
        Keyboard::Press(key);
        EXPECT_FALSE(view->isVisible());
        EXPECT_TRUE(Window.isVisible());
        EXPECT_EQ(List->currentIndex(), key == Qt::Key_Escape ? 0 : 1);
        EXPECT_TRUE(Seen.isEmpty()) << Seen.join(", ").toStdString();
    }
    QMenu menu(&Window);
    menu.addAction(QStringLiteral("entry"));
    menu.popup(Window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    Keyboard::Type("x");
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Seen.isEmpty()) << Seen.join(", ").toStdString();
    // At once after: the window's.
    ASSERT_EQ(QApplication::focusWidget(), List);
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_EQ(Seen, QStringList({"List:\x1b"}));
    EXPECT_FALSE(Window.isVisible());
}

// An editable combo box and a spin box hold the focus themselves and hand the keys typed into
// them to their own line edit, past every filter on it: the window's rule has each key once, at
// the box, and what it leaves is typed into the box; Enter, from the main keys or the keypad,
// and Escape are the dialog's.
TEST(Key_Preview, A_Box_With_A_Line_Of_Its_Own_Brings_Its_Keys_To_The_Rule) {
    Real_Display::Also_On_Display(120000);
    QDialog window;
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("Combo"));
    combo->setEditable(true);
    auto* spin = new QSpinBox(&window);
    spin->setObjectName(QStringLiteral("Spin"));
    spin->setRange(0, 9999);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(spin);
    QStringList seen;
    Module_Fun::Key_Preview(&window, [&seen](QWidget* target, QKeyEvent* key) {
        seen << target->objectName() + QLatin1Char(':') + key->text();
        return key->key() == Qt::Key_X;
    });
    int entered = 0;
    Module_Fun::Escape_And_Enter(&window, [&entered] { ++entered; });
    window.show();
    ASSERT_TRUE(Keyboard::Activate(&window));
    for (QAbstractSpinBox* box :
         {static_cast<QAbstractSpinBox*>(nullptr), static_cast<QAbstractSpinBox*>(spin)}) {
        QWidget* control = box ? static_cast<QWidget*>(box) : combo;
        const QString name = control->objectName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Keyboard::Focus(control));
        if (box) box->clear();
        seen.clear();
        Keyboard::Type("12x4");
        Keyboard::Press(Qt::Key_Return);
        Keyboard::Press(Qt::Key_Enter);
        EXPECT_EQ(seen, QStringList({name + ":1", name + ":2", name + ":x", name + ":4"}));
        EXPECT_EQ(box ? box->text() : combo->currentText(), "124");
        EXPECT_EQ(entered, box ? 4 : 2);
        EXPECT_TRUE(window.isVisible());
    }
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// A rule that clears what a key held hears every key that comes up in its window: one that went
// down in another window too, and none that comes up elsewhere. A rule that acts on a key hears
// only its own.
TEST(Key_Preview, A_Clearing_Rule_Hears_Every_Release_An_Acting_Rule_Only_Its_Own) {
    Real_Display::Also_On_Display(120000);
    QDialog window;
    auto* box = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(box);
    QStringList every, own;
    const auto name = [](QKeyEvent* key) { return QKeySequence(key->key()).toString(); };
    Module_Fun::Key_Preview(
        &window, [](QWidget*, QKeyEvent*) { return false; },
        [&every, name](QWidget*, QKeyEvent* key) { every << name(key); },
        Module_Fun::Key_Ups::Every);
    Module_Fun::Key_Preview(
        &window, [](QWidget*, QKeyEvent*) { return false; },
        [&own, name](QWidget*, QKeyEvent* key) { own << name(key); });
    window.show();
    QDialog other;
    auto* other_box = new QLineEdit(&other);
    new QVBoxLayout(&other);
    other.layout()->addWidget(other_box);
    other.show();
    ASSERT_TRUE(Keyboard::Focus(other_box));
    Keyboard::Down(Qt::Key_B);
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Down(Qt::Key_C);
    Keyboard::Up(Qt::Key_B);
    ASSERT_TRUE(Keyboard::Focus(other_box));
    Keyboard::Up(Qt::Key_C);
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Type("a");
    EXPECT_EQ(every, QStringList({"B", "A"}));
    EXPECT_EQ(own, QStringList({"A"}));
    EXPECT_EQ(box->text(), "ca");
}

namespace {

// A key event as Qt on X11 gives it, at the time given: the display repeats a key held down as
// a release and a press at one time, which Qt marks as repeated or, when its press is late,
// not.
void Send_Key(QWidget* to, QEvent::Type type, bool repeated, quint64 time) {
    QKeyEvent key(type, Qt::Key_Plus, Qt::KeypadModifier, 86, 0xffab, 0x10, QStringLiteral("+"),
                  repeated);
    key.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&key);
    qApp->notify(to, &key);
}

}  // namespace

// A key held down since it went down in another window (the one it opened) repeats into this
// one: the repetitions reach neither the rules nor the box, marked as repeated or coming at the
// time the key came up here; the key pressed again here is the window's.
TEST(Key_Preview, The_Repetition_Of_A_Key_Held_Down_In_Another_Window_Is_None_Of_This_Ones) {
    QDialog window;
    auto* box = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(box);
    int presses = 0, releases = 0;
    Module_Fun::Key_Preview(
        &window,
        [&presses](QWidget*, QKeyEvent*) {
            ++presses;
            return false;
        },
        [&releases](QWidget*, QKeyEvent*) { ++releases; });
    window.show();
    ASSERT_TRUE(Keyboard::Focus(box));
    box->setText("Fill");
    quint64 time = 1000;
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked as repeated" : "not marked");
        for (int i = 0; i < 5; ++i, time += 30) {
            Send_Key(box, QEvent::KeyRelease, marked, time);
            Send_Key(box, QEvent::KeyPress, marked, time);
        }
        Send_Key(box, QEvent::KeyRelease, false, time += 30);
        EXPECT_EQ(box->text(), "Fill");
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(releases, 0);
    }
    // Pressed here: the window's, also its repetition.
    Send_Key(box, QEvent::KeyPress, false, time += 500);
    Send_Key(box, QEvent::KeyRelease, true, time += 30);
    Send_Key(box, QEvent::KeyPress, true, time);
    Send_Key(box, QEvent::KeyRelease, false, time += 30);
    EXPECT_EQ(box->text(), "Fill++");
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}
