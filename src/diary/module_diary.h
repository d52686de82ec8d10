#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "core/money.h"

// The diary's logic: the month grid of the chosen day, the chosen-date texts, the keys that
// move the day, and the day list of visits and appointments.
namespace Module_Diary {

// ---- chosen date ----

// The day a chosen-date text names: "yyyy/mm/dd" (the start date and the keys) or
// "d/m/yyyy" (a click in the grid), read day first; an invalid date for anything else.
QDate Chosen_Date(const QString& text);
// "yyyy/mm/dd" of the day.
QString YMD(const QDate& day);
// The text a click on a grid cell writes: "d/m/yyyy" without leading zeros.
QString Click_Text(const QDate& day);
// Days the key moves the chosen date (Qt key code); 0 for a key that moves nothing.
// Left is one day later and Right one earlier, whatever the reading direction.
int Key_Days(int key);

// ---- month grid ----

inline const QColor Previous_Month_Colour{192, 192, 192};
inline const QColor Next_Month_Colour{175, 175, 175};
inline const QColor Month_Colour{255, 255, 255};
inline const QColor Chosen_Colour{0, 0, 255};

struct Grid_Cell {
    int Day = 0;  // day of month; 0 for a cell without a number
    QColor Colour = Month_Colour;
    bool Underline = false;
    int Month_Offset = 0;  // -1 previous month, 0 the shown month, 1 the next
};
constexpr int Grid_Cells = 42;
struct Month_Grid {
    std::array<Grid_Cell, Grid_Cells> Cells;
    int Marker_Cell = -1;  // the chosen day's cell
    int First_Cell = 0;    // the cell of the 1st (weekday of the 1st, Sunday 1 ... Saturday 7)
    int Days = 0;          // length of the month
};
// The 42 cells for the chosen day, weeks from Saturday; today is underlined only when it
// lies in the chosen day's month. An invalid chosen day draws today's month.
Month_Grid Build_Grid(const QDate& chosen, const QDate& today);
// The day a click on a cell chooses; invalid for a cell without a number.
QDate Cell_Date(const Month_Grid& grid, const QDate& chosen, int cell);

// ---- day list ----

enum class Mark { None, On_Time, First_Visit };
struct Day_Item {
    bool Visit = true;     // a visit item, else an appointment item
    QString PIN;           // the click looks the patient up again by it
    int Visit_Index = -1;  // the visit dated on the day, or the one that set the appointment
    QString Name, Nick_Name, Pay, Proc;
    Mark Item_Mark = Mark::None;
};
struct Day_List {
    std::vector<Day_Item> Items;  // visit items first, then appointment items, table order
    Money Total;                  // the exact sum of the visit payments
    QString Proc_Title;           // English: "procedures", or "Notes" without visit items
};
// Every patient of the table with a visit on the day (a visit wins over an appointment, the
// lowest visit index over later ones) or an appointment on it. An empty or invalid date
// lists nothing.
Day_List Build_Day_List(const QString& date);

// The theme picture and the English explanation of a mark; "" for none.
QString Mark_Picture(Mark m);
QString Mark_Text(Mark m);
// What the payment column shows: visit items "" for "0", else the money format;
// appointment items the amount as the record gives it.
QString Pay_Text(const Day_Item& item);

// Places in the list strip, in pixels.
constexpr int Item_Height = 41;
constexpr int Item_Gap = 8;
inline int Item_Top(int i) {
    return i * (Item_Height + Item_Gap);
}
inline int Strip_Height(int items) {
    return items == 0 ? 0 : Item_Top(items - 1) + Item_Height + Item_Gap;
}
// The scroll range of the strip over a viewport of that height; 0 when it fits (no bar).
inline int Scroll_Max(int items, int viewport) {
    const int h = Strip_Height(items);
    return h > viewport ? h - viewport : 0;
}
// Top of the procedures or note label inside its item: 12, but 0 for appointment items
// after the list's first item.
int Proc_Top(const Day_Item& item, int index);

}  // namespace Module_Diary
