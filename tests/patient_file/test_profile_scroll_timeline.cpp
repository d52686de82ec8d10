#include <gtest/gtest.h>

#include <QDate>

#include "patient_file/profile_scroll_bar.h"
#include "patient_file/profile_timeline.h"
#include "profile_fixture.h"
#include "temp_data_root.h"
#include "time_zone.h"

using Kind = Profile_Scroll_Bar::Kind;

TEST(Profile_Scroll_Bar, Ranges_Thumb_Sizes_And_Clamped_Values) {
    const struct {
        double Max, Value;
        double Thumb_H, Thumb_Top, Value_After;
    } cases[] = {
        {0, 0, 400, 0, 0},                                 // no range: the thumb fills the track
        {100, 0, 300, 0, 0},                               // one pixel of thumb per pixel of frame
        {100, 500, 300, 100, 100},                         // above the maximum: the maximum
        {100, -5, 300, 0, 0},                              // below the minimum: the minimum
        {100, 50, 300, 50, 50},      {1000, 0, 20, 0, 0},  // a range larger than the track less 20
        {1000, 1000, 20, 380, 1000},
    };
    for (const auto& c : cases) {
        Profile_Scroll_Bar bar(Kind::Visits, 400);
        bar.Set_Max(c.Max);
        bar.Set_Value(c.Value);
        EXPECT_DOUBLE_EQ(bar.Thumb_Height(), c.Thumb_H) << c.Max << " " << c.Value;
        EXPECT_DOUBLE_EQ(bar.Thumb_Top(), c.Thumb_Top) << c.Max << " " << c.Value;
        EXPECT_DOUBLE_EQ(bar.Value(), c.Value_After) << c.Max << " " << c.Value;
        EXPECT_DOUBLE_EQ(bar.Frame_Top(), -c.Value_After);
    }
    // A maximum below the value brings the value down with it.
    Profile_Scroll_Bar bar(Kind::Health, 417);
    bar.Set_Max(200);
    bar.Set_Value(150);
    bar.Set_Max(41);
    EXPECT_DOUBLE_EQ(bar.Value(), 41);
    EXPECT_DOUBLE_EQ(bar.Frame_Top(), -41);
}

TEST(Profile_Scroll_Bar, Drags_Wheel_Steps_And_Both_Ends) {
    const auto fresh = [](Kind kind) {
        Profile_Scroll_Bar bar(kind, 400);
        bar.Set_Max(1000);  // thumb 20, room 380
        bar.Set_Shown(true);
        return bar;
    };
    // Down past the bottom: the maximum, for both bars.
    for (Kind kind : {Kind::Health, Kind::Visits}) {
        Profile_Scroll_Bar bar = fresh(kind);
        bar.Press(150);
        bar.Drag(1, 150 + 15 * 1000);
        EXPECT_DOUBLE_EQ(bar.Thumb_Top(), 380);
        EXPECT_DOUBLE_EQ(bar.Value(), 1000);
    }
    // Up past the top: the visits thumb goes to 1, the health thumb stays.
    Profile_Scroll_Bar visits = fresh(Kind::Visits);
    visits.Set_Value(500);
    visits.Press(150);
    visits.Drag(1, 150 - 15 * 1000);
    EXPECT_DOUBLE_EQ(visits.Thumb_Top(), 1);
    EXPECT_DOUBLE_EQ(visits.Value(), 1000.0 / 380);
    Profile_Scroll_Bar health = fresh(Kind::Health);
    health.Set_Value(500);
    const double top = health.Thumb_Top();
    health.Press(150);
    health.Drag(1, 150 - 15 * 1000);
    EXPECT_NEAR(health.Thumb_Top(), top, 1e-9);
    EXPECT_NEAR(health.Value(), 500, 1e-9);
    // Only the left button alone drags; a hidden track takes nothing.
    Profile_Scroll_Bar bar = fresh(Kind::Visits);
    bar.Press(0);
    bar.Drag(2, 1500);
    bar.Drag(3, 1500);
    EXPECT_DOUBLE_EQ(bar.Value(), 0);
    bar.Set_Shown(false);
    bar.Drag(1, 1500);
    bar.Wheel_Step(false);
    EXPECT_DOUBLE_EQ(bar.Value(), 0);
    // A wheel step is 350 twips of thumb: 23.33 pixels of the 380.
    bar.Set_Shown(true);
    bar.Wheel_Step(false);
    EXPECT_NEAR(bar.Thumb_Top(), 350 / 15.0, 1e-9);
    EXPECT_NEAR(bar.Value(), 1000 * (350 / 15.0) / 380, 1e-9);
    bar.Wheel_Step(true);
    EXPECT_NEAR(bar.Thumb_Top(), 0, 1e-9);
    bar.Wheel_Step(true);
    EXPECT_DOUBLE_EQ(bar.Thumb_Top(), 1) << "past the top the visits thumb stops at 1 pixel";
    for (int i = 0; i < 40; ++i) bar.Wheel_Step(false);
    EXPECT_DOUBLE_EQ(bar.Value(), 1000);
    // The health bar's add row follows the frame.
    Profile_Scroll_Bar h(Kind::Health, 417);
    h.Set_Frame_Height(408);
    h.Set_Max(41);
    h.Set_Value(41);
    EXPECT_DOUBLE_EQ(h.Add_Row_Top(), -41 + 408 + 8);
}

namespace {

using Profile_Timeline::Text_Kind;

// Every line 16 pixels high and 7 pixels a character wide.
QSize Fixed(Text_Kind, const QString& text) {
    const QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, int(l.size()) * 7);
    return {w, int(lines.size()) * 16};
}

QString Days_From_Today(int days) {
    return QDate::currentDate().addDays(days).toString("yyyy/MM/dd");
}

}  // namespace

TEST(Profile_Timeline, No_One_And_Many_Visits) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1");
    Profile_Timeline::Layout l = Profile_Timeline::Build(p, 480, false, Fixed);
    EXPECT_TRUE(l.Empty);
    EXPECT_EQ(l.Count_Text, "0 Visits:");
    EXPECT_TRUE(l.Rows.empty());
    EXPECT_FALSE(l.Scrolls);

    // A bare visit: the collapsed labels at T+8, T+17, T+20, T+21, 36 pixels high.
    const int v = Add_Paid_Visit(p, Days_From_Today(0), "0");
    l = Profile_Timeline::Build(p, 480, false, Fixed);
    ASSERT_EQ(l.Rows.size(), 1u);
    const Profile_Timeline::Row& r = l.Rows[0];
    EXPECT_EQ(r.Top, 8);
    EXPECT_EQ(r.Complain.top(), 16);
    EXPECT_EQ(r.Proc.top(), 25);
    EXPECT_EQ(r.Note_Presc.top(), 28);
    EXPECT_EQ(r.Next.top(), 29);
    EXPECT_EQ(r.Next.height(), 1);
    EXPECT_EQ(r.Separator.top(), 8 + 34);
    EXPECT_EQ(r.Height, 36);
    EXPECT_EQ(r.Text.Payed, "");
    EXPECT_EQ(r.Text.Time, "10:00:00 (Today)");
    EXPECT_EQ(r.Line.top() + r.Line.height(), 8 + 36 - 4) << "the last line ends 4 above";
    EXPECT_EQ(l.Add_Icon.top(), 8 + 36 - 4);
    EXPECT_EQ(l.Frame_Height, 8 + 36 + 60);
    EXPECT_EQ(r.Time.left(), r.Date.right() + 1 + 4);

    // A recall with an empty note; a next appointment with a note; procedures and a note.
    p.Set_Visit_Next_OnCall(v, "1");
    p.Set_Visit_Pay_Note(v, "cash");
    const int w = Add_Paid_Visit(p, Days_From_Today(-3), "1500");
    p.Set_Visit_Next(w, Days_From_Today(5));
    p.Set_Visit_Next_Note(w, "bring x-ray");
    p.Set_Visit_Complain(w, "pain");
    p.Set_Visit_Note(w, "calm");
    ASSERT_TRUE(p.Add_Visit_Proc(w, "Endo", "16", "canal 2", "", "", "", "", "", "", "", "", "", "",
                                 "", ""));
    ASSERT_TRUE(
        p.Add_Visit_Proc(w, "Filling", "", "", "", "", "", "", "", "", "", "", "", "", "", ""));
    const int x = Add_Paid_Visit(p, Days_From_Today(-1), "");
    p.Set_Visit_Next_Note(x, "call first");
    l = Profile_Timeline::Build(p, 480, false, Fixed);
    ASSERT_EQ(l.Rows.size(), 3u);
    EXPECT_EQ(l.Count_Text, "3 Visits:");
    EXPECT_EQ(l.Rows[0].Text.Next, "[On call] ");
    EXPECT_TRUE(l.Rows[0].Text.Payed_Underline) << "a payment note underlines even without money";
    const Profile_Timeline::Row_Texts& t = l.Rows[1].Text;
    EXPECT_EQ(t.Payed, "1,500 $");
    EXPECT_EQ(t.Proc, "Endo.16 [canal 2]\r\nFilling");
    EXPECT_EQ(t.Note_Presc, "calm");
    EXPECT_TRUE(t.Next.startsWith("Next appointment: "));
    EXPECT_TRUE(t.Next.endsWith("(After 5 days)\r\nbring x-ray")) << t.Next.toStdString();
    EXPECT_EQ(l.Rows[1].Proc.height(), 32);
    EXPECT_EQ(l.Rows[1].Complain.top(), l.Rows[1].Top + 25);
    EXPECT_EQ(l.Rows[1].Next.top(), l.Rows[1].Note_Presc.bottom() + 1 + 4);
    EXPECT_EQ(l.Rows[2].Text.Next, "\r\ncall first") << "an empty first line, then the note";
    EXPECT_EQ(l.Rows[0].Height, 36 + 16 - 1) << "the recall line replaces the collapsed label";
    EXPECT_EQ(l.Rows[1].Top, l.Rows[0].Top + l.Rows[0].Height + 8);
    EXPECT_EQ(l.Rows[0].Line.bottom() + 1, l.Rows[1].Ring.top()) << "lines meet the next ring";

    // Many visits: the bar shows and the view starts at the end.
    for (int i = 0; i < 20; ++i) Add_Paid_Visit(p, Days_From_Today(-i), "10");
    l = Profile_Timeline::Build(p, 480, false, Fixed);
    ASSERT_TRUE(l.Scrolls);
    EXPECT_EQ(l.Scroll_Max, l.Frame_Height - 473);
    EXPECT_EQ(l.Frame_Top, 473 - l.Frame_Height);
    EXPECT_EQ(Profile_Timeline::Row_At(l, l.Rows[5].Top + 2), 5);
    EXPECT_EQ(Profile_Timeline::Row_At(l, l.Rows[5].Top - 4), -1) << "the gap between rows";

    // Right to left: the date at the right, the time to its left.
    l = Profile_Timeline::Build(p, 480, true, Fixed);
    const Profile_Timeline::Row& m = l.Rows[0];
    EXPECT_EQ(m.Date.left(), 480 - 24 - m.Date.width());
    EXPECT_EQ(m.Time.right() + 1, m.Date.left() - 4);
}

// A visit of a day whose clocks go forward at 00:00 (Africa/Cairo, 2027/04/30) reads as one of
// today on that day, as the day after's does.
TEST(Profile_Timeline, A_Visit_Of_A_Day_Without_Midnight) {
    Temp_Data_Root root;
    Time_Zone cairo("Africa/Cairo");
    ASSERT_TRUE(cairo.In_Force());
    Class_Patient_Info& p = Add_Patient("1");
    for (const QDate& day : {QDate(2027, 4, 30), QDate(2027, 5, 1)}) {
        ASSERT_EQ(Skips_Midnight(day), day.day() == 30);
        const QString ymd = day.toString("yyyy/MM/dd");
        const int v = Add_Paid_Visit(p, ymd, "0");
        const int w = Add_Paid_Visit(p, day.addDays(-7).toString("yyyy/MM/dd"), "0");
        p.Set_Visit_Next(w, ymd);
        const QDateTime now(day, QTime(10, 0));
        EXPECT_EQ(Profile_Timeline::Texts(p, v, now).Time, "10:00:00 (Today)") << ymd;
        EXPECT_TRUE(Profile_Timeline::Texts(p, w, now.addDays(-1)).Next.endsWith("(After 1 day)"))
            << ymd;
    }
}

TEST(Profile_Record, Remove_Visit_Proc_Text_And_Remove_Health) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1");
    for (int i = 0; i < 3; ++i) {
        Add_Paid_Visit(p, "2024/05/0" + QString::number(i + 1), QString::number(i));
        ASSERT_TRUE(p.Add_Visit_Proc(i, QStringLiteral("P%1").arg(i), "", "", "", "", "", "", "",
                                     "", "", "", "", "", "", ""));
        ASSERT_TRUE(p.Add_Visit_Att(i, QStringLiteral("A%1").arg(i)));
    }
    p.Remove_Visit(0);
    ASSERT_EQ(p.Get_Visit_Count(), "2");
    EXPECT_EQ(p.Get_Visit_IN(0), "V1");
    EXPECT_EQ(p.Get_Visit_Proc_Text(0, true, true, false), "P1");
    EXPECT_EQ(p.Get_Visit_Att_IN(1, 0), "A2");
    p.Remove_Visit(5);
    EXPECT_EQ(p.Get_Visit_Count(), "2");
    // Visits beyond the 101st keep their procedures.
    while (p.Get_Visit_Count().toInt() < 150) Add_Paid_Visit(p, "2024/05/01", "");
    ASSERT_TRUE(
        p.Add_Visit_Proc(140, "Late", "", "", "", "", "", "", "", "", "", "", "", "", "", ""));
    EXPECT_EQ(p.Get_Visit_Proc_Text(140, true, true, true), "Late");

    ASSERT_TRUE(p.Add_Health("A", "", ""));
    ASSERT_TRUE(p.Add_Health("B", "n", ""));
    p.Remove_Health(0);
    EXPECT_EQ(p.Get_Health_Count(), 1);
    EXPECT_EQ(p.Get_Health_Name(0), "B");
    p.Remove_Health(3);
    p.Remove_Health(0);
    p.Remove_Health(0);
    EXPECT_EQ(p.Get_Health_Count(), 0);
}
