/*
 * Types into a line edit and an editable combo box and checks three things for each case: the key
 * events that arrive, the control that gets them and the text it then shows. Each table row pairs
 * a function that types with the physical keys it should amount to; a recorder on the application
 * logs the real events, and both sides are compared as description strings. Layout, cleared fields
 * and focus must be in place before the recorder is made, so that it logs the typed keys alone. A
 * second test holds one key down and checks the repeats.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "keyboard.h"
#include "real_display.h"

namespace {

// Every key the control with the focus is given, as it is given.
class Key_Recorder : public QObject {
  public:
    // Recording lasts exactly as long as the object lives: installed on the application, the
    // filter sees events for every widget before the widget does.
    Key_Recorder() { qApp->installEventFilter(this); }
    ~Key_Recorder() override { qApp->removeEventFilter(this); }
    Key_Recorder(const Key_Recorder&) = delete;
    Key_Recorder& operator=(const Key_Recorder&) = delete;
    // Keys and Receivers grow together, so the same index in both belongs to the same event.
    QStringList Keys;
    QStringList Receivers;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The window is handed the key before the focused widget, and a key the widget ignores
        // goes on to its parents; without the focus test one key could be logged several times.
        // The type test also leaves out the ShortcutOverride event that Qt sends ahead of a press.
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous() &&
            watched == QApplication::focusWidget()) {
            // The event lives only while it is being delivered, so a description is stored and not
            // a pointer.
            Keys << Keyboard::Describe(Keyboard::Event_Of(*static_cast<QKeyEvent*>(event)));
            Receivers << QString::fromLatin1(watched->metaObject()->className());
        }
        // True would swallow the key here and the control would stay empty.
        return false;
    }
};

// Two keys down at once, coming up in the order they went down and in the other order.
const QList<Keyboard::Move> Overlap_48 = {
    {Qt::Key_4, true}, {Qt::Key_8, true}, {Qt::Key_4, false}, {Qt::Key_8, false}};
// Here 8 comes up first. Text is made on the press, so both orders are expected to type "48".
const QList<Keyboard::Move> Overlap_84 = {
    {Qt::Key_4, true}, {Qt::Key_8, true}, {Qt::Key_8, false}, {Qt::Key_4, false}};

// Brings predicted events into the form the recorder stores, so two lists of strings can be
// compared and a mismatch is readable.
QStringList Described(const QList<Keyboard::Key_Event>& events) {
    QStringList all;
    for (const Keyboard::Key_Event& e : events) all << Keyboard::Describe(e);
    return all;
}

}  // namespace

// What the tests type is what a keyboard gives: on the real display the server's own events
// through XTEST, here the events made of the same keys; both must agree, key for key, for a US
// and an Arabic keyboard, to a line edit and to an editable combo box (which holds the focus
// itself).
TEST(Keyboard, Typed_Keys_Reach_The_Focused_Control_As_The_Display_Gives_Them) {
    Real_Display::Also_On_Display(120000);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The window is their parent and deletes them when it goes out of scope.
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    layout->addWidget(edit);
    layout->addWidget(combo);
    window.show();
    window.activateWindow();
    // Without an active window Qt has no focus widget, and the recorder would log nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    using K = Keyboard::Layout;
    // Here type runs later, inside the loop, while keys is worked out as the table is built; that
    // is why the prediction is given its layout explicitly. The same keypad keys 4 and 8 must show
    // "48" in the US row and "٤٨" in the Arabic one.
    const struct Case {
        const char* name;
        K layout;
        std::function<void()> type;
        QList<Keyboard::Physical> keys;
        QString shown;
    } cases[] = {
        {"US letters and digits", K::US, [] { Keyboard::Type("Crown 21"); },
         Keyboard::Keys_For_Text("Crown 21", K::US), "Crown 21"},
        {"US Shift+4 is $", K::US, [] { Keyboard::Press(Qt::Key_4, Qt::ShiftModifier); },
         Keyboard::Keys_For_Press(Qt::Key_4, Qt::ShiftModifier, K::US), "$"},
        {"US typed $*", K::US, [] { Keyboard::Type("$*"); }, Keyboard::Keys_For_Text("$*", K::US),
         "$*"},
        {"US keypad", K::US, [] { Keyboard::Keypad("48"); }, Keyboard::Keys_For_Keypad("48"), "48"},
        {"US keypad plus", K::US, [] { Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier); },
         Keyboard::Keys_For_Press(Qt::Key_Plus, Qt::KeypadModifier, K::US), "+"},
        {"US Backspace", K::US,
         [] {
             Keyboard::Type("ab");
             Keyboard::Press(Qt::Key_Backspace);
         },
         Keyboard::Keys_For_Text("ab", K::US) +
             Keyboard::Keys_For_Press(Qt::Key_Backspace, {}, K::US),
         "a"},
        {"Arabic letters", K::Arabic_Digits, [] { Keyboard::Type("تاج"); },
         Keyboard::Keys_For_Text("تاج", K::Arabic_Digits), "تاج"},
        {"Arabic digit key", K::Arabic_Digits, [] { Keyboard::Press(Qt::Key_4); },
         Keyboard::Keys_For_Press(Qt::Key_4, {}, K::Arabic_Digits), "٤"},
        {"Arabic Shift+4", K::Arabic_Digits, [] { Keyboard::Press(Qt::Key_4, Qt::ShiftModifier); },
         Keyboard::Keys_For_Press(Qt::Key_4, Qt::ShiftModifier, K::Arabic_Digits), "$"},
        {"Arabic Latin digit by AltGr", K::Arabic_Digits, [] { Keyboard::Type("4"); },
         Keyboard::Keys_For_Text("4", K::Arabic_Digits), "4"},
        {"Arabic keypad", K::Arabic_Digits, [] { Keyboard::Keypad("48"); },
         Keyboard::Keys_For_Keypad("48"), "٤٨"},
        {"US overlapping, the first up first", K::US, [] { Keyboard::Moves(Overlap_48); },
         Keyboard::Keys_For_Moves(Overlap_48, {}, K::US), "48"},
        {"US overlapping, the second up first", K::US, [] { Keyboard::Moves(Overlap_84); },
         Keyboard::Keys_For_Moves(Overlap_84, {}, K::US), "48"},
        {"US Shift held around overlapping keys", K::US,
         [] { Keyboard::Moves(Overlap_84, Qt::ShiftModifier); },
         Keyboard::Keys_For_Moves(Overlap_84, Qt::ShiftModifier, K::US), "$*"},
        {"keypad overlapping", K::Arabic_Digits,
         [] { Keyboard::Moves(Overlap_48, Qt::KeypadModifier); },
         Keyboard::Keys_For_Moves(Overlap_48, Qt::KeypadModifier, K::Arabic_Digits), "٤٨"},
        {"keys held down one by one", K::US,
         [] {
             // Shift is given only with the two presses, and the keys come up in the order of
             // Overlap_48, so the prediction is that list with Shift held around it.
             Keyboard::Down(Qt::Key_4, Qt::ShiftModifier);
             Keyboard::Down(Qt::Key_8, Qt::ShiftModifier);
             Keyboard::Up(Qt::Key_4);
             Keyboard::Up(Qt::Key_8);
         },
         Keyboard::Keys_For_Moves(Overlap_48, Qt::ShiftModifier, K::US), "$*"},
    };
    for (const Case& c : cases) {
        // The casts give both pointers one type; a braced list of two different pointer types
        // would not compile in this loop.
        for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo)}) {
            SCOPED_TRACE(std::string(c.name) + " into " + control->metaObject()->className());
            Keyboard::Use_Layout(c.layout);
            edit->clear();
            combo->clearEditText();
            ASSERT_TRUE(Keyboard::Focus(control));
            // Made anew for each control, after the focus has moved, so its lists start empty.
            Key_Recorder recorder;
            c.type();
            EXPECT_EQ(recorder.Keys, Described(Keyboard::Events_Of(c.keys, c.layout)));
            // Builds a list with the control's class name once per recorded event, so a single key
            // that went elsewhere fails the comparison.
            EXPECT_EQ(recorder.Receivers,
                      QStringList(recorder.Keys.size(), control->metaObject()->className()));
            EXPECT_EQ(control == edit ? edit->text() : combo->currentText(), c.shown);
        }
    }
}

// A key held down repeats: the repeated presses and releases are marked so, the first press
// and the last release are not, and each repeat types once more.
TEST(Keyboard, A_Held_Key_Repeats_As_The_Display_Repeats_It) {
    Real_Display::Also_On_Display(120000);
    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(Keyboard::Focus(&edit));
    Key_Recorder recorder;
    Keyboard::Hold(Qt::Key_5, 3);
    // The first press and last release make 2, and 3 repeats of a release and a press make 6, so 8
    // is the least; more repeats are allowed. The check has to stop the test, as front() and
    // back() need a list that is not empty.
    ASSERT_GE(recorder.Keys.size(), 8);
    EXPECT_FALSE(recorder.Keys.front().contains("repeated"));
    EXPECT_FALSE(recorder.Keys.back().contains("repeated"));
    EXPECT_TRUE(recorder.Keys.back().startsWith("release"));
    // Anchored at "press" so that the repeated releases are not counted.
    const qsizetype repeats = recorder.Keys.filter(QRegularExpression("^press.*repeated")).size();
    EXPECT_GE(repeats, 3);
    // The count comes from the recording and not from the 3 asked for: 3 repeats must show "5555",
    // 4 repeats "55555".
    EXPECT_EQ(edit.text(), QString(int(repeats + 1), QLatin1Char('5')));
}
