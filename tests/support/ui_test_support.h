#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QPoint;
class QWidget;
class Temp_Data_Root;

// Runs the action on the first visible modal window of that class (any class for nullptr)
// once it is up; a window that never shows fails the test and the open modal window is
// closed so the test cannot hang.
void When_Modal(std::function<void(QWidget*)> action, const char* class_name = nullptr);

// Puts the path in a file dialog's name box, as a user types it: selectFile leaves the box
// alone once it has the focus, which it may take while the dialog still reads its folder.
void Type_File_Name(QFileDialog* dialog, const QString& path);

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
