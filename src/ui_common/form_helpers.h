#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QDialog;
class QLineEdit;
class QWidget;
struct Practice_Settings;
namespace Module_Fun {
struct Refused_Record_Field;
}

// Small helpers the hand-laid windows of several folders share.
namespace Module_Forms {

// The message box of these windows: translated title and lines (joined by CR LF), one
// "Ok" button; auto_close_ms 0 stays open.
void Show_Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms = 0);
// Puts the edited columns (those the copier copies) in place and writes the practice
// settings. When that fails the settings go back as they were and the user is told
// (Show_Settings_Not_Saved): false.
bool Save_Edited(const Practice_Settings& edited,
                 void (*copy)(const Practice_Settings& from, Practice_Settings& to));
// Tells the user that the practice settings were not saved: the value the writer refused,
// its field and character, when it refused one; otherwise the lines given ("The settings
// file could not be written." when none).
void Show_Settings_Not_Saved(const Module_Fun::Refused_Record_Field& refused,
                             const QStringList& not_written = {});
// A box and the caption that names its field.
struct Field_Box {
    QLineEdit* Box;
    const char* Caption;
};
// Whether the boxes' texts can stand as plain fields of a catalogue record
// (Module_Fun::Record_Field_Refused). At the first that cannot, the message titled so names
// the field by its caption and the character, the box takes the focus, and the answer is
// false.
bool Record_Fields_Fit(std::initializer_list<Field_Box> fields, const QString& title);
// The same for plain values of flat elements, which cannot hold "<" or ">".
bool Plain_Values_Fit(std::initializer_list<Field_Box> fields, const QString& title);
// Shows the window modally; the opener's hourglass ends once the window is up.
int Show_Modal(QDialog& window);
// The mirrored layout of a right-to-left language, and the window caption translated.
void Translate_Window(QWidget* window, const QString& caption);
// Every window or dialog shown without a caption of its own gets the program's name,
// "Vostrika", as its message boxes have; the window system would otherwise show the
// lower-case name of the program file. Once per application.
void Install_Title_Fallback();

}  // namespace Module_Forms
