#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <Qt>
#include <functional>

class QImage;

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

// Runs show, which brings up a pop-up (at once or inside a modal loop of its own), hands the
// first pop-up that was not up before to look, once it stands whole on the screen (Shown_Whole),
// and closes it as staff would leave it: a menu or list goes, a dialog is cancelled. A window
// another watcher awaits (Awaited) is left to it. False when none showed within 5 s.
bool Look_At_Next_Popup(const std::function<void()>& show,
                        const std::function<void(QWidget* popup)>& look);

// Asks the control for the menu that a right click in its middle brings up.
void Right_Click(QWidget* control);

// The first text box of its kind shown in the window that staff can right-click for Qt's menu:
// enabled, and a box of its own, not the one inside a spin box or combo box; nullptr for none.
template <typename Box>
Box* First_Own_Text_Box(QWidget* window) {
    for (Box* box : window->template findChildren<Box*>())
        if (box->isVisibleTo(window) && box->isEnabled() &&
            !qobject_cast<QAbstractSpinBox*>(box->parent()) &&
            !qobject_cast<QComboBox*>(box->parent()))
            return box;
    return nullptr;
}
