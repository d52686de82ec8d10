#pragma once

#include <QString>
#include <string>

#include "keyboard.h"

class QWidget;

// The text with its digits 0-9 as the digit keys of the layout type them: the Arabic
// keyboard's "٥٠" and the Persian one's "۵۰" for "50"; the US keyboard's as they are. The
// Arabic decimal separator stands for "." where decimal_point says so ("٫" on both).
QString Digits_Of(Keyboard::Layout layout, const QString& latin, bool decimal_point = false);

// Types the text on the layout into the control, given the focus with its text selected (a date
// or time box its first section); the layout in use before comes back.
void Type_Number(QWidget* control, Keyboard::Layout layout, const QString& text);

// Pastes the text over what the control holds, by Ctrl+V, as staff paste a copied number.
void Paste_Number(QWidget* control, const QString& text);

// How staff bring a number into a box: typed on the keyboard, or pasted.
enum class Brought { Typed, Pasted };
// The number in Latin digits brought into the control in the layout's digits (Digits_Of).
void Enter_Number(QWidget* control, Keyboard::Layout layout, const QString& latin, Brought how,
                  bool decimal_point = false);
// "Arabic keyboard, pasted" and the like, for a test's trace.
std::string Describe(Keyboard::Layout layout, Brought how);
