#pragma once

#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QWidget;

// Small pieces the windows of this folder share.
namespace Module_Visits {

// A release of the left mouse button over the widget runs the action (picture buttons,
// caption labels).
void On_Click(QWidget* widget, std::function<void()> action);
// A list without frame whose rows are 30 pixels high, filled with the texts in order.
void Fill_List(QListWidget* list, const QStringList& texts);
// The selected row, -1 when no row is selected.
int Selected_Row(const QListWidget* list);
// The input dialog asking for a new name (title and prompt translated); "" on Cancel.
QString Ask_Name(QWidget* owner, const QString& title, const QString& prompt);
// A picture button of the theme, 24 pixels square, with a hand cursor.
QLabel* Picture_Button(QWidget* parent, const char* name, const char* picture);

}  // namespace Module_Visits
