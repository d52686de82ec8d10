#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A caption with a shortcut letter ("&Yes") as Qt shows it without the mark: each single "&"
// goes, "&&" reads as one "&".
QString Without_Shortcut(const QString& caption);

// The letter that a caption's single "&" marks, as the key types it (lower case); "" for none.
QString Shortcut_Letter(const QString& caption);

// The captions of the control that carry a shortcut letter: a button's, a label's with a
// buddy, a group box's title, a tab bar's tabs, the actions of a menu or menu bar.
QStringList Shortcut_Captions(QWidget* control);

// What is wrong with how the shown controls of a window (the window among them) draw their
// captions with a shortcut letter: "" when each reads as the language writes it. A caption
// whose letters join is drawn as its word without the mark would be, as wide and joined, its
// letter not underlined; any other underlines its letter, so draws otherwise than without the
// mark. Else each caption drawn otherwise, by control.
QString Caption_Faults(QWidget* window);
