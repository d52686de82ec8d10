/*
 * Turns a patient's visits into the texts and rectangles of a timeline, and finds the row under a
 * y position. Build calls Texts for each visit, sizes the texts with the caller's measure function
 * and stacks the items downwards, each placed from the one above it. x_of mirrors horizontal
 * offsets for right-to-left frames. The Top and Height that Build stores in a row are what Row_At
 * tests later.
 */
#include "patient_file/profile_timeline.h"

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "ui_common/module_date.h"

using Module_LNG::Translate;

namespace Profile_Timeline {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Relative_In_Brackets(const QString& date, const QDateTime& now) {
    return QStringLiteral(" (") + Module_Fun::Relative_Date_Text(date, false, now) +
           QLatin1Char(')');
}

}  // namespace

Row_Texts Texts(const Class_Patient_Info& p, int i, const QDateTime& now) {
    Row_Texts t;
    const QString date = p.Get_Visit_Date(i);
    t.Date = Module_Date::Format_User_Date(date, false);
    t.Time = p.Get_Visit_Time(i) + Relative_In_Brackets(date, now);
    const QString pay = p.Get_Visit_Pay(i);
    // An amount keeps its currency on its right in an Arabic line too.
    if (!pay.isEmpty() && pay != QLatin1String("0")) t.Payed = Module_Fun::Shown_Money(pay);
    t.Payed_Underline = !p.Get_Visit_Pay_Note(i).isEmpty();
    t.Complain = p.Get_Visit_Complain(i);
    t.Proc = p.Get_Visit_Proc_Text(i, true, true, true);
    const QString note = p.Get_Visit_Note(i);
    // The break is added only behind a note. When no prescription text follows, it is left at the
    // end and the next line cuts off its two characters.
    t.Note_Presc = note + (note.isEmpty() ? QString() : CRLF) + p.Get_Visit_Presc_Show(i);
    if (t.Note_Presc.endsWith(CRLF)) t.Note_Presc.chop(2);
    // On call takes precedence: a next date stored beside it is not shown.
    if (p.Get_Visit_Next_OnCall(i) == QLatin1String("1")) {
        t.Next = QLatin1Char('[') + Translate(QStringLiteral("On call")) + QStringLiteral("] ") +
                 p.Get_Visit_Next_OnCall_Note(i);
    } else if (const QString next = p.Get_Visit_Next(i); !next.isEmpty()) {
        // "Next" alone is the wizard's button; here it names the appointment.
        t.Next = Translate(QStringLiteral("Next appointment:")) + QLatin1Char(' ') +
                 Module_Date::Format_User_Date(next, false) + Relative_In_Brackets(next, now);
    }
    // Added in either case, and also when neither applies; Next then begins with the line break.
    if (const QString next_note = p.Shown_Visit_Next_Note(i); !next_note.isEmpty())
        t.Next += CRLF + next_note;
    return t;
}

bool Collapses(Text_Kind kind, const QString& text) {
    // trimmed() removes line breaks as well as spaces, so text made only of these counts as blank.
    const QString blank = text.trimmed();
    if (kind == Text_Kind::Complain) return blank.isEmpty();
    return blank.isEmpty() || text == CRLF || text == QLatin1String("\n");
}

Layout Build(const Class_Patient_Info& p, int frame_width, bool right_to_left,
             const Measure& measure, int viewport_height) {
    Layout l;
    const int n = p.Get_Visit_Count().toInt();
    l.Count_Text =
        Module_LNG::Translate_Count(n, QStringLiteral("%1 Visit:"), QStringLiteral("%1 Visits:"));
    l.Empty = n == 0;
    // A negative count would turn into a huge size_t, hence the lower bound of 0.
    l.Rows.reserve(size_t(std::max(n, 0)));
    // x of an item of that width at x from the leading edge.
    const auto x_of = [&](int x, int width) { return right_to_left ? frame_width - x - width : x; };
    const auto sized = [&](Text_Kind kind, const QString& text) {
        QSize s = measure(kind, text);
        // Date, time and payment keep their measured height even when empty; the other texts
        // shrink to one pixel so that a blank one takes almost no room in the stack.
        if (kind != Text_Kind::Date && kind != Text_Kind::Time && kind != Text_Kind::Payed &&
            Collapses(kind, text))
            s.setHeight(1);
        return s;
    };
    int top = 8;
    for (int i = 0; i < n; ++i) {
        Row r;
        r.Text = Texts(p, i);
        r.Top = top;
        const QSize date = sized(Text_Kind::Date, r.Text.Date);
        // In a frame 500 wide, a date 60 wide sits at 24 when reading left to right and at 500 -
        // 24 - 60 = 416 when reading right to left.
        r.Date = QRect(x_of(24, date.width()), top, date.width(), date.height());
        const QSize time = sized(Text_Kind::Time, r.Text.Time);
        // The date's place stands in for the reading direction: left to right it is at 24, so the
        // time follows 4 pixels after it. Further right than 40 it is taken as mirrored, and the
        // time ends 4 pixels before it.
        const int time_left = r.Date.left() > 40 ? r.Date.left() - time.width() - 4
                                                 : r.Date.left() + date.width() + 4;
        r.Time = QRect(time_left, top + (date.height() - time.height()) / 2, time.width(),
                       time.height());
        const QSize payed = sized(Text_Kind::Payed, r.Text.Payed);
        // The payment is right-aligned at its designed right end.
        r.Payed = QRect(x_of(440, payed.width()), top, payed.width(), payed.height());
        const QSize complain = sized(Text_Kind::Complain, r.Text.Complain);
        // An empty complaint moves the procedures up by 17 pixels. The test is on the raw text, so
        // one of spaces alone is collapsed in height but still starts at 25.
        const int complain_top = top + (r.Text.Complain.isEmpty() ? 8 : 25);
        r.Complain =
            QRect(x_of(40, complain.width()), complain_top, complain.width(), complain.height());
        const QSize proc = sized(Text_Kind::Proc, r.Text.Proc);
        r.Proc = QRect(x_of(56, proc.width()), r.Complain.top() + complain.height() + 8,
                       proc.width(), proc.height());
        const QSize note = sized(Text_Kind::Note_Presc, r.Text.Note_Presc);
        r.Note_Presc = QRect(x_of(40, note.width()), r.Proc.top() + proc.height() + 2, note.width(),
                             note.height());
        const QSize next = sized(Text_Kind::Next, r.Text.Next);
        const int next_top =
            r.Note_Presc.top() + note.height() + (r.Text.Note_Presc.isEmpty() ? 0 : 4);
        r.Next = QRect(x_of(24, next.width()), next_top, next.width(), next.height());
        r.Separator =
            QRect(x_of(75, Separator_Width), next_top + next.height() + 12, Separator_Width, 1);
        // The row ends 14 pixels below the next-appointment text, one pixel past the separator
        // drawn at 12.
        r.Height = next_top + next.height() - top + 14;
        r.Ring = QRect(x_of(0, Ring_Width), top + 1, Ring_Width, Ring_Height);
        const int line_top = r.Ring.top() + Ring_Height;
        // The next row starts 8 pixels after this one and its ring one pixel lower, so 9 makes the
        // line meet that ring. The last line stops 4 pixels short of its row's bottom, and the add
        // icon is placed at that end.
        const int line_bottom = top + r.Height + (i == n - 1 ? -4 : 9);
        r.Line = QRect(x_of(7, 3), line_top, 3, line_bottom - line_top);
        top = top + r.Height + 8;
        l.Rows.push_back(std::move(r));
    }
    const int add_top = l.Rows.empty() ? 0 : l.Rows.back().Line.top() + l.Rows.back().Line.height();
    l.Add_Icon = QRect(x_of(0, Add_Icon_Size), add_top, Add_Icon_Size, Add_Icon_Size);
    const int last_bottom = l.Rows.empty() ? 0 : l.Rows.back().Top + l.Rows.back().Height;
    // The 60 pixels leave room below the last row for the add icon; with no visits they are the
    // whole height.
    l.Frame_Height = last_bottom + 60;
    if (l.Frame_Height > viewport_height) {
        l.Scrolls = true;
        l.Scroll_Max = l.Frame_Height - viewport_height;
        // A negative top opens the list at its end: a frame of 1000 in a viewport of 400 gives a
        // maximum of 600 and a top of -600.
        l.Frame_Top = viewport_height - l.Frame_Height;
    }
    return l;
}

int Row_At(const Layout& layout, int y) {
    for (size_t i = 0; i < layout.Rows.size(); ++i) {
        const Row& r = layout.Rows[i];
        // The bottom edge is excluded, and the 8 pixels between two rows belong to neither, so a
        // press there gives -1.
        if (y >= r.Top && y < r.Top + r.Height) return int(i);
    }
    return -1;
}

}  // namespace Profile_Timeline
