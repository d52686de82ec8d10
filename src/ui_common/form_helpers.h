#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;
struct Practice_Settings;

// Small helpers the hand-laid windows of several folders share.
namespace Module_Forms {

// The message box of these windows: translated title and lines (joined by CR LF), one
// "Ok" button; auto_close_ms 0 stays open.
void Show_Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms = 0);
// Puts the edited columns (those the copier copies) in place and writes the practice
// settings. When that fails the columns go back as they were and the user is told: false.
bool Save_Edited(const Practice_Settings& edited,
                 void (*copy)(const Practice_Settings& from, Practice_Settings& to));
// Shows the window modally; the opener's hourglass ends once the window is up.
int Show_Modal(QDialog& window);
// The mirrored layout of a right-to-left language, and the window caption translated.
void Translate_Window(QWidget* window, const QString& caption);
// Every window or dialog shown without a caption of its own gets the program's name,
// "Vostrika", as its message boxes have; the window system would otherwise show the
// lower-case name of the program file. Once per application.
void Install_Title_Fallback();

}  // namespace Module_Forms
