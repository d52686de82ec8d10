#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "users_settings/form_users_common.h"

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QTimer;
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
// A plain command button of the window, not a default button: Enter is the window's own
// key.
QPushButton* Button(QWidget* parent, const char* name, const char* text);
// The window's command drawn over the theme pictures "ok_up" and "ok_down" (the second
// while it is held down): Shape goes into the layout, Label takes the clicks and keeps the
// English caption for the translation; the pictures widen with the translated caption.
Module_Users::Picture_Button Ok_Button(QWidget* parent, const char* name, const char* text);
// Widens a command of Ok_Button to its caption (after the caption changed).
void Fit_Ok_Button(QPushButton* label);
// The hourglass while a window loads: from now until Done(), or with release_on_show once
// the window is on screen and its first events ran; a window closed before that ends it.
class Loading_Cursor : public QObject {
  public:
    Loading_Cursor(QWidget* window, bool release_on_show);
    ~Loading_Cursor() override;
    void Done();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Active = true;
    bool Release_On_Show;
};
// A check box (or its caption) of the window, its English text kept for the translation.
QCheckBox* Check_Box(QWidget* parent, const char* name, const char* text = "");
// The keys of a window that starts by itself: any key stops its timer; once the window is
// visible Escape closes it and Enter runs the action.
void Timer_Keys(QDialog* window, QTimer* timer, std::function<void()> enter);
// Translates the window caption and the captions made by Caption and Button, and lays the
// window out right to left for such a language.
void Translate_Captions(QWidget* window, const QString& caption);

}  // namespace Module_Presc_Forms
