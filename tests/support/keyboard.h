#pragma once

#include <QEvent>
#include <QList>
#include <QString>
#include <Qt>

class QKeyEvent;
class QWidget;

// Typing as a keyboard types: every key goes to the control that has the focus (or to the
// list or menu that holds the keyboard), with the key, text, modifiers and physical key that a
// keyboard of the layout in use gives on this platform (X11 with its evdev key codes): Shift+4
// on a US keyboard arrives as "$", a digit of the Arabic keyboard as "٤". In the run on the
// real display (Real_Display) the keys go to the X server through XTEST instead, so the program
// gets them from the server as from a user's keyboard.
// As a user waits to see a window before typing into it, the keys of a stroke wait for a modal
// window that has opened until it is the active one (a window that does not come within 5 s
// fails the test), and once the window in front has changed the program runs until it shows.
// Each key reaches the program in a turn of its own loop, as from the server: a key let go after
// its press opened a window comes up in that window, once it is in front, not in the one under
// it.
namespace Keyboard {

// US; Arabic with its own digits (٤); Persian, whose digits are the Persian ones (۴).
enum class Layout { US, Arabic_Digits, Persian };

// The layout of the keyboard from here on (US until a test says otherwise, and again after it).
// On the real display the display's own layout is set.
void Use_Layout(Layout layout);
Layout Layout_In_Use();

// Brings the window to the front, the active one, as a click on its title bar does: its keys go
// to the control that holds the focus in it, or to the window where none does. Offscreen no
// window manager brings back the window under a dialog that has closed. False when it does not
// become active.
bool Activate(QWidget* window);

// Gives the control the focus, its window active, as a user's Tab or click brings it there, and
// lets the program run until the control has it (and has done what it does on getting it);
// false when it does not get it.
bool Focus(QWidget* control);

// Types the text key by key, each character with the key and the Shift or AltGr that give it
// on the layout in use (main keys, never the keypad). A character that the layout has no key
// for fails the test.
void Type(const QString& text);
// The same with the modifiers held around each character's key as well: Alt with a caption's
// shortcut letter, wherever the layout has that letter.
void Type(const QString& text, Qt::KeyboardModifiers held);
// Presses and releases the key that a US keyboard labels so, with the modifiers held around
// it: Return, Escape, Down, Backspace, or a character key (Qt::Key_4 with Shift gives "$" on a
// US layout, Qt::Key_4 gives "٤" on the Arabic one).
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The digits on the numeric keypad, with Num Lock on for them.
void Keypad(const QString& digits);
// The key held down long enough for the keyboard to repeat it: repeats extra presses and
// releases, each marked as repeated, between the first press and the last release.
void Hold(Qt::Key key, int repeats);

// Keys as fast fingers give them: a key goes down and stays down, whatever is typed meanwhile,
// until Up lets it up, in any order. The modifiers given with a key (Shift, Ctrl, and Num Lock
// for the keypad's) go down with it where no key held down holds them yet, and come up after
// the last key that needs them.
void Down(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Up(Qt::Key key);
// Keys going down and coming up in the order given, each with the modifiers, in one go: 4 down,
// 8 down, 4 up, 8 up is {{Qt::Key_4, true}, {Qt::Key_8, true}, {Qt::Key_4, false},
// {Qt::Key_8, false}}. A key that goes down with repeats is held until the keyboard has
// repeated it at least that many times before the next move (the display repeats it at its own
// pace).
struct Move {
    Qt::Key Key;
    bool Down;
    int Repeats = 0;
};
void Moves(const QList<Move>& moves, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The keys Down holds that have not come up yet, the first down first.
QList<Qt::Key> Held();

// What a key gives, as Qt on X11 reports it.
struct Key_Event {
    QEvent::Type Type = QEvent::KeyPress;
    int Key = 0;
    QString Text;
    Qt::KeyboardModifiers Modifiers;
    quint32 Scan_Code = 0;         // the X key code: the physical key (evdev code + 8)
    quint32 Virtual_Key = 0;       // the keysym
    quint32 Native_Modifiers = 0;  // the X modifier state before the key
    bool Auto_Repeat = false;
};
Key_Event Event_Of(const QKeyEvent& event);
QString Describe(const Key_Event& event);

// The physical keys of a stroke, each press or release, in order.
struct Physical {
    quint32 Code = 0;
    bool Down = true;
    bool Repeat = false;
};
QList<Physical> Keys_For_Text(const QString& text, Layout layout,
                              Qt::KeyboardModifiers held = Qt::NoModifier);
QList<Physical> Keys_For_Press(Qt::Key key, Qt::KeyboardModifiers modifiers, Layout layout);
QList<Physical> Keys_For_Keypad(const QString& digits);
QList<Physical> Keys_For_Hold(Qt::Key key, int repeats, Layout layout);
// The keys of the moves from a keyboard with no key down, as Moves sends them.
QList<Physical> Keys_For_Moves(const QList<Move>& moves, Qt::KeyboardModifiers modifiers,
                               Layout layout);
// The events Qt on X11 makes of the physical keys on the layout, the keyboard starting with no
// key down and Num Lock off.
QList<Key_Event> Events_Of(const QList<Physical>& keys, Layout layout);

}  // namespace Keyboard
