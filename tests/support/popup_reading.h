#pragma once

#include <QRect>
#include <QStringList>
#include <Qt>

class QImage;
class QWidget;

// Where the dark ink of a part of a picture stands: its distance from the part's left and
// right edges, -1 for both when the part holds none. Ink is what is darker than ink_below
// (grey); a grey text on a light ground needs a higher one than black.
struct Ink_Margins {
    int Left = -1;
    int Right = -1;
};
Ink_Margins Ink_In(const QImage& image, const QRect& part, int ink_below = 110);

// What is wrong with how a pop-up reads, for the direction the language asks: "" when it reads
// so, as a whole and in what it holds. Menus (each item's text starts on the reading side),
// the list of a combo box, calendars, tool tips, message and input boxes: the window and what
// it draws take the direction, and a text shorter than its room stands on the reading side.
QString Popup_Fault(QWidget* popup, Qt::LayoutDirection wanted);

// The pop-up windows shown now: menus, lists, calendars, tool tips and dialogs.
QList<QWidget*> Shown_Popups();
