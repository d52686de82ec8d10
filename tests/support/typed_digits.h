#pragma once

#include <QString>
#include <string>

#include "keyboard.h"

class QComboBox;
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

// Opens the list of a combo box that is not editable by F4, or by a click on it, types the text
// on the layout into the open list and picks the row it finds with Enter, as staff pick a number
// from a list opened first; the list has closed then.
void Type_Into_Open_List(QComboBox* combo, bool by_click, Keyboard::Layout layout,
                         const QString& text);

// How staff bring a number into a box: typed on the keyboard, pasted, or typed into the open
// list of a list box, opened by F4 or a click (Type_Into_Open_List).
enum class Brought { Typed, Pasted, Into_List_Opened_By_F4, Into_List_Opened_By_Click };
// The number in Latin digits brought into the control in the layout's digits (Digits_Of).
void Enter_Number(QWidget* control, Keyboard::Layout layout, const QString& latin, Brought how,
                  bool decimal_point = false);
// "Arabic keyboard, pasted" and the like, for a test's trace.
std::string Describe(Keyboard::Layout layout, Brought how);
