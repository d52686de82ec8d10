#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

#include "library/module_library.h"

// The library window's item grid without its widgets: where each item's frame, cover, mark
// and caption stand, how tall the grid is and how far it scrolls, and how a book's state
// marks its item.
namespace Library_Grid {

constexpr int Grid_Width = 761;   // Picture_Frame
constexpr int Area_Height = 513;  // Picture_Back, the visible part
constexpr int Frame_Width = 161;
constexpr int Frame_Height = 217;
constexpr int Caption_Width = 175;
constexpr int Caption_Height = 65;
constexpr int Cover_Width = 143;
constexpr int Cover_Height = 199;
constexpr int Mark_Size = 16;
constexpr int Row_Step = 290;
constexpr int Column_Gap = 24;

struct Item_Place {
    QRect Frame, Cover, Mark, Caption;
};

// The places of items 0 to count - 1 in a grid of that width: item 0 at its design place,
// each next one right of the one before, a new row when it would pass the right edge.
// Right to left, every place is mirrored, so the grid flows from the right.
std::vector<Item_Place> Places(int count, int grid_width = Grid_Width, bool right_to_left = false);

// The grid's height for those places: 8 below the last caption (item 0's design place
// when there is none).
int Grid_Height(const std::vector<Item_Place>& places);
// The scroll bar's maximum for a grid of that height; 0 when it fits and the bar is hidden.
int Scroll_Max(int grid_height, int area_height = Area_Height);

struct Item_Look {
    bool Mark_Shown = false;
    bool Check_Mark = false;  // else the cross, when shown
    QString Mark_Text;        // English, translated where shown
    QColor Caption_Colour;
};
Item_Look Look(Module_Library::Book_State state);
// The tool tip of an item's cover and caption: "<caption> (<mark text translated>)".
QString Tooltip(const QString& caption, const Item_Look& look);

}  // namespace Library_Grid
