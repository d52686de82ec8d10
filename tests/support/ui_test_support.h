#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QPoint;
class QWidget;
class Temp_Data_Root;

// The modal windows up when a watcher starts. It waits for a window that opens after that,
// as a user waits for the next window: none of these while it stays up, though one that
// closes and shows again (a message box may be one window shown anew) is new.
class Shown_Before : public QObject {
  public:
    Shown_Before();
    bool Contains(const QWidget* window) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QPointer<QWidget>> Windows;
};

// A test looks at a window as a user does, once it stands on the screen: shown, exposed, every
// layout in it done, and painted on the screen since it was last shown (a window shown again is
// new) and since its layouts last moved anything. "" when the window stands so, else what it
// lacks. A layout Qt has still to do is done here, as the request Qt posted for it would do it.
// Every watcher that hands a test a window, and the keyboard before it types into one, waits
// for this.
QString Not_Shown_Whole(QWidget* window);
inline bool Shown_Whole(QWidget* window) {
    return Not_Shown_Whole(window).isEmpty();
}
// Starts noting the windows that Qt paints on their screen; the test program does it before
// any window shows, so every paint since a window showed is known.
void Watch_Window_Paints();

// The windows a watcher waits for, each watcher known by its key while it waits: another
// watcher leaves such a window to it (the reader of the next pop-up leaves the window a test
// asked When_Modal or its script to drive).
void Await_Windows(const void* watcher, std::function<bool(const QWidget*)> awaits);
void Stop_Awaiting(const void* watcher);
bool Awaited(const QWidget* window);

// Runs the action on the first visible modal window of that class (any class for nullptr)
// to open after the call, once it stands whole on the screen (Shown_Whole). A window that does
// not within 15 s fails the test: every modal window then open is closed, and so is the awaited
// one if it shows later in the test, so the test cannot hang.
void When_Modal(std::function<void(QWidget*)> action, const char* class_name = nullptr);

// Answers a file or folder dialog with the path as a user types it into its name box and
// accepts: selectFile leaves the box alone once it has the focus, which it may take while the
// dialog still reads its folder. A dialog that stays open fails the test and is cancelled.
void Accept_File_Dialog(QWidget* dialog, const QString& path);

// The next text editor (the pen of a note) gets added at the end of its text and is saved;
// opened gets the text it showed when it opened.
void Add_In_Next_Text_Editor(const QString& added, QString& opened);

// Lets the windows' deferred work run until the condition holds; false after ms.
bool Wait_Until(const std::function<bool()>& done, int ms = 15000);

// Copies a folder the build lays out as shipped data (img, icons, lng ...) into the data root.
void Install_Shipped(const Temp_Data_Root& root, const QString& folder);
// Copies the built-in picture set of the build into the data root's theme/0.
void Install_Builtin_Theme(const Temp_Data_Root& root);
QString Builtin_Theme_Folder();

// Saves a picture of the widget into the build's screenshot folder; returns its path.
QString Save_Screenshot(QWidget* widget, const QString& name);

// The text of the tool tip that a pause of the mouse at pos over the widget shows, as the
// user reads it (a tip Qt takes as rich text shows without its markup); "" when none shows.
QString Shown_Tool_Tip(QWidget* widget, const QPoint& pos);

// The tip a pause at pos over the window shows, from whatever stands topmost there.
QString Shown_Tool_Tip_At(QWidget* window, const QPoint& pos);
// A screenshot of the window with the tip that a pause at pos shows drawn where it stands.
QString Save_Screenshot_With_Tip(QWidget* window, const QPoint& pos, const QString& name);

class QLabel;
// What is wrong with a label that shows a text fitted into its own box: "" when it shows the
// text whole without a tip, or cut with "…" and the whole text in the tip that a pause over
// its middle shows, through whatever covers it; else what it shows instead.
QString Fitted_Fault(QLabel* label, const QString& whole);

// Names that are too long for where the windows and the printed page show them, and names
// that must show as typed.
namespace Long_Names {
// First name, father's name and surname of a complete name of 60 characters.
inline constexpr const char* Sixty[] = {"Bartholomew", "Maximilian",
                                        "Featherstonehaugh-Wolfeschlegelsteins"};
QString Sixty_Name();
// 200 characters of Arabic with Latin mixed in.
QString Two_Hundred();
}  // namespace Long_Names
