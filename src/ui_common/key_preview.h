#pragma once

#include <QtGlobal>
#include <functional>

class QDialog;
class QKeyEvent;
class QObject;
class QWidget;

namespace Module_Fun {

// Which releases a window's release rule hears: a rule that acts on a key (a tooth number, a
// completion) hears only keys that went down in the window; a rule that clears what a key held
// (a Shift held, a panel shown while Ctrl is down) hears every key that comes up there, also one
// whose press went to another window, the one it opened or closed.
enum class Key_Ups { Own, Every };

// The window sees every key pressed in it before its controls do, also in controls made after
// this call: press gets each key press sent to the window or to a control of it, with that
// control, and returns true when it has used the key up; release, when given, gets each release
// there that ups lets it hear, with that control. Each key is brought to them once, where it
// was sent: a key they leave goes on to that control and up through the controls that hold it
// as usual, and is not brought to them again on the way. A key pressed in a pop-up of the
// window (a list, a calendar and its typing box, a menu: anything shown in a window of its own)
// is the pop-up's and never reaches them, also while the pop-up closes on that key. The
// keyboard's repetition of a key held down since it went down in another window is none of this
// window's: it reaches neither the rules nor the controls (the picker that a held key opened
// does not fill with its repetitions). A window that is hidden or loses the keyboard forgets the
// keys down in it: they come up elsewhere. For the life of the window.
void Key_Preview(QWidget* window, std::function<bool(QWidget* target, QKeyEvent* key)> press,
                 std::function<void(QWidget* target, QKeyEvent* key)> release = nullptr,
                 Key_Ups ups = Key_Ups::Own);

// The physical key of a key event where the platform gives it, else its key: the same as it goes
// down and as it comes up.
quint32 Key_Id(const QKeyEvent& key);

// Gives the control a key the window's rules have seen already in another form (a digit typed
// in another script, as its Latin digit): they are not brought it again.
void Send_Key_Again(QObject* control, QKeyEvent* key);

// The key rule of a dialog, through Key_Preview: Escape closes it without saving, Enter runs
// enter, wherever the focus is.
void Escape_And_Enter(QDialog* window, std::function<void()> enter);

}  // namespace Module_Fun
