#pragma once

#include <QList>
#include <QString>

class QWidget;

// A caption a control shows, and the room the control gives it: the width its text takes by
// its font's metrics against the width the control draws text in; for a label that wraps its
// text, the height the text needs at the label's width against the label's height.
struct Caption_Room {
    // The control's place in its window: the names from the window down, a name that several
    // siblings share followed by "#" and its rank among them ("Picture_CTRL/Label_CTRL_Key#3");
    // a tab as its bar's place followed by "/tab" and its index.
    QString Control;
    QString Text;
    int Needed = 0;
    int Room = 0;
    // Shown cut with "…" on purpose, its whole text in the control's tip (a name fitted into
    // its box): not a cut caption.
    bool Fitted = false;
    bool Fits() const { return Fitted || Needed <= Room; }
};

// The captions of every control the window shows (hidden ones and those of other windows
// left out): labels with a text, buttons, check and radio boxes, group-box titles and tab
// texts.
QList<Caption_Room> Caption_Rooms(const QWidget* window);
