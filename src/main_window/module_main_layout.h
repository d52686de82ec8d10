#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Where the main window's controls go, worked out from the client area and what the
// controls hold: the wide and the narrow arrangement, its mirror image for right-to-left
// languages, and the state with no database open. One call gives the settled arrangement.
// Fractions are snapped so that neighbouring panels meet exactly and the right-to-left
// arrangement is the exact mirror of the left-to-right one.
namespace Module_Main_Layout {

constexpr int Top_Height = 41;
constexpr int Side_Menu_Width = 128;
constexpr int List_Width = 356;
constexpr int Progress_Height = 6;

// What the pass reads of one control.
struct Box {
    QRect Rect;         // geometry within its parent
    QSize Text;         // the size its text needs (labels that size themselves to their text)
    bool Shown = true;  // its own visibility, whatever its parent's
    int Value = 0;      // a scroll bar's value
};

struct Layout_Input {
    int W = 0, H = 0;  // client area
    int Outer_Width = 0, Screen_Width = 0;
    bool Right_To_Left = false;
    bool DB_Open = false;
    bool Clock_Shown = true;
    // The controls present under the window, by control name. A control that is missing is
    // not placed; where a rule reads it, its initial size stands in.
    QHash<QString, Box> Controls;
};

struct Placement {
    QRect Rect;        // a negative width or height is not applied
    int Visible = -1;  // 1 shown, 0 hidden, -1 left as it is
    int Max = -1;      // a scroll bar's Max; -1 left as it is
};

struct Layout {
    QHash<QString, Placement> Places;
    // Label_Waiting_MSG's text: right-aligned in the left-to-right arrangement.
    bool Waiting_MSG_Right = true;

    // The placement of a control; an empty one with Visible -1 when it is not placed.
    Placement At(const QString& name) const { return Places.value(name); }
    QRect Rect(const QString& name) const { return Places.value(name).Rect; }
};

// Every control name the pass reads or places.
const QStringList& Control_Names();

// The whole int nearest to x, halves to the even neighbour.
int Nearest(double x);

Layout Main_Layout(const Layout_Input& in);

}  // namespace Module_Main_Layout
