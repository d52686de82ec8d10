#pragma once

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class Class_Patient_Info;

// The visit timeline of the patient file window: one row per visit in record order, its
// texts and the places of its parts, worked out from the record, the frame's width, the
// reading direction and the size of each text as its label would show it.
namespace Profile_Timeline {

// The labels of a row, each with its own face.
enum class Text_Kind { Date, Time, Payed, Complain, Proc, Note_Presc, Next };
// The size of a self-sizing label showing the text (lines split at CR LF or LF).
using Measure = std::function<QSize(Text_Kind kind, const QString& text)>;

inline constexpr int Viewport_Width = 497;
inline constexpr int Viewport_Height = 473;
inline constexpr int Track_Width = 17;
inline constexpr int Frame_Width = Viewport_Width - Track_Width;
inline constexpr int Ring_Width = 17;
inline constexpr int Ring_Height = 16;
inline constexpr int Add_Icon_Size = 17;
inline constexpr int Separator_Width = 315;

struct Row_Texts {
    QString Date, Time, Payed, Complain, Proc, Note_Presc, Next;
    bool Payed_Underline = false;
};
// The texts of visit i, its dates told relative to now.
Row_Texts Texts(const Class_Patient_Info& p, int i,
                const QDateTime& now = QDateTime::currentDateTime());

struct Row {
    Row_Texts Text;
    int Top = 0;
    int Height = 0;
    QRect Date, Time, Payed, Complain, Proc, Note_Presc, Next;
    QRect Ring, Line, Separator;
};

struct Layout {
    std::vector<Row> Rows;
    QString Count_Text;  // "<n> Visits:"
    bool Empty = true;   // the empty-state panel shows; the add icon does not
    QRect Add_Icon;
    int Frame_Height = 0;
    // The frame is taller than the viewport: the bar shows, its maximum is set and the view
    // starts at the end.
    bool Scrolls = false;
    int Scroll_Max = 0;
    int Frame_Top = 0;
};

// An empty label is 1 pixel high: the complaint when blank, the other blocks when blank or
// a single line break.
bool Collapses(Text_Kind kind, const QString& text);

Layout Build(const Class_Patient_Info& p, int frame_width, bool right_to_left,
             const Measure& measure, int viewport_height = Viewport_Height);

// The row under a point of the frame, -1 for none.
int Row_At(const Layout& layout, int y);

}  // namespace Profile_Timeline
