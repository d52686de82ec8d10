#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces the windows of this folder share.
namespace Module_Presc_Forms {

// A box (line edit, combo box or multi-line box) selects its whole text when it receives
// the focus, so typing replaces it.
void Select_All_On_Focus(QWidget* box);
// The message box with the translated title and lines: icon 1 success, 2 error, 4
// information, 6 tip; auto_close_ms 0 stays until closed.
void Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms = 0);
// "Error," with the message.
void Error(const QString& text);
// A caption label of the window, its English text kept for the translation pass.
QLabel* Caption(QWidget* parent, const char* name, const char* text);
// The window's confirm button ("Ok", "Save", ...), not a default button: Enter is the
// window's own key.
QPushButton* Button(QWidget* parent, const char* name, const char* text);
// Translates the window caption and the captions made by Caption and Button, and lays the
// window out right to left for such a language.
void Translate_Captions(QWidget* window, const QString& caption);

}  // namespace Module_Presc_Forms
