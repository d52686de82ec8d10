#pragma once

class QDialog;

namespace Module_Fun {

// For a short-lived dialog (a message, a password prompt): the click meant for it never
// reaches the window under it. Once it closed by a click, a second click on that spot goes
// nowhere for a moment (the second click of a double click); once it closed by itself, a
// click anywhere in the place it had (a click that arrives just after the dialog went); and
// so does the release of a button still held when it closed. A click elsewhere, or after a
// closing by a key, goes through. Once per dialog.
// After a closing by a click, the moment is also measured by the time the display stamped on
// each click: a second click the user made within it stays held back however late a busy
// program gets to it.
void Shield_Clicks(QDialog* box);
// Tells the shield of the box that the box is about to close by itself (its own timer).
void Closing_By_Itself(QDialog* box);
// How long after the closing the place stays shielded.
int Click_Shield_Ms();

}  // namespace Module_Fun
