#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "visits/visit_draft.h"

// Dates, times, the next appointment's checks, the mode rules and the attachment strip of
// the visit editor, apart from its widgets.
namespace Visit_Editor {

// The visit date as its label shows it: one blank, the user's long date (led by the weekday
// when that format has none), one blank.
QString Date_Show(const QString& date);
// A picked date keeps only its day ("yyyy/mm/dd"); a text that is no date stays as it is.
QString Date_Part(const QString& picked);
// "45 minutes" (translated word) from the start to the end, seconds ignored, negative when
// the end is earlier; "" when either is empty or no time (the length is then hidden).
QString Period_Text(const QString& from, const QString& to);
// The visit date plus the days typed (rounded); "" when the days are no number, the visit
// date is none or the result is no date.
QString Next_Date_After(const QString& visit_date, const QString& days);
// Calendar days from the visit date to the next date; "" when either is no date.
QString Days_Between(const QString& visit_date, const QString& next_date);

// The conflicting appointments of other patients for an appointment on the date at the
// time lasting that many minutes (a length that is no number counts 0), one line each, in
// patient and visit order; the patient with the PIN is left out.
QStringList Conflict_Lines(const QString& pin, const QString& date, const QString& time,
                           const QString& length);
// The heading and the lines joined by CR LF; "" without lines.
QString Conflict_Text(const QStringList& lines);

// The controls the mode timer keeps consistent.
struct Mode_Controls {
    Next_Mode Mode = Next_Mode::None;
    QString Next_Date, Next_Time, Days;
    int Period_Index = 0;
    bool Check_Time = false;
    bool Status_Visible = false;
};
// One tick: without an appointment the date, time and days are emptied and the first
// length chosen; the time box is ticked exactly while an appointment has a time; the status
// list shows only on call.
void Apply_Mode_Rules(Mode_Controls& c);

// The attachment strip: items 104 x 70 in one column, 8 pixels apart.
inline constexpr int Strip_Item_Width = 104;
inline constexpr int Strip_Item_Height = 70;
inline constexpr int Strip_Gap = 8;
inline constexpr int Strip_Panel_Height = 431;
struct Strip_Layout {
    std::vector<int> Tops;
    int Height = 0;
    bool Visible = false;  // false without attachments (the scroll bar is hidden too)
    bool Scroll = false;
    int Scroll_Max = 0;
};
Strip_Layout Layout_Strip(int count, int panel_height = Strip_Panel_Height);

}  // namespace Visit_Editor
