#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

// Small pieces the patient windows share.
namespace Patient_Forms {

// A press and release of the left button on the control runs the action (later, from the
// event loop, so the action may open a modal window).
void On_Click(QWidget* control, std::function<void()> action);
// A picture control of that size, named.
QLabel* Picture(QWidget* parent, const char* name, int width, int height);
// The plain message box with the program's title, one OK button and the text as plain text.
void Plain_Box(QWidget* owner, QMessageBox::Icon icon, const QString& text);
// The caption of every label of the window that keeps its English text in the property
// "English", translated.
void Translate_Captions(QWidget* window);
// The file to add as an attachment, from the open dialog "New attachment"; "" when none
// was chosen or, after "File not found", when it is not a file.
QString Choose_Attachment_File(QWidget* owner);

}  // namespace Patient_Forms
