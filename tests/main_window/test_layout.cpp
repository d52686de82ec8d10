#include <gtest/gtest.h>

#include <QTime>

#include "main_window/module_clock.h"
#include "main_window/module_login_tiles.h"
#include "main_window/module_main_layout.h"
#include "text_order.h"

using namespace Module_Main_Layout;

namespace {

// Every control of the window present, at its initial size; labels need the text sizes
// given here.
Layout_Input Window(int W, int H, bool rtl = false, bool db = true, int screen = 1920) {
    Layout_Input in;
    in.W = W;
    in.H = H;
    in.Outer_Width = W;
    in.Screen_Width = screen;
    in.Right_To_Left = rtl;
    in.DB_Open = db;
    for (const QString& name : Control_Names()) in.Controls.insert(name, Box{});
    const auto set = [&in](const char* name, QRect r, QSize text = QSize()) {
        Box& b = in.Controls[name];
        b.Rect = r;
        b.Text = text;
    };
    set("Picture_Icons", QRect(0, 0, 100, 30));  // fixed sizes the pass gives
    set("Label_Title", QRect(), QSize(90, 24));
    set("Picture_Search", QRect(0, 0, 356, 62));
    set("Picture_All_Back", QRect(0, 62, 356, 500));
    set("Picture_All_Frame", QRect(0, 0, 356, 500));
    set("Scroll_All", QRect(0, 0, 17, 500));
    set("Scroll_Settings", QRect(119, 0, 9, 500));
    set("Picture_Settings_Frame", QRect(0, 0, 128, 400));
    set("Scroll_Noti", QRect(0, 0, 17, 100));
    set("Scroll_App", QRect(0, 40, 17, 100));
    set("Scroll_Waiting", QRect(0, 40, 17, 100));
    set("Picture_App_Back", QRect(0, 38, 300, 100));
    set("Picture_App_Frame", QRect(0, 0, 300, 2000));
    set("Picture_Waiting_Back", QRect(16, 40, 300, 100));
    set("Picture_Waiting_Frame", QRect(0, 0, 300, 400));
    set("Picture_Waiting_MSG", QRect(0, 40, 300, 40));
    set("Shape_Waiting_MSG", QRect(0, 0, 300, 40));
    set("Label_Waiting_MSG", QRect(0, 10, 200, 20));
    set("Image_Waiting_MSG", QRect(0, 8, 25, 25));
    set("Image_Waiting_More", QRect(0, 12, 17, 17));
    set("Label_Waiting_Title", QRect(0, 12, 10, 10), QSize(120, 18));
    set("Label_App_Title", QRect(0, 12, 10, 10), QSize(140, 18));
    for (const char* no : {"Image_All_No", "Image_App_No", "Image_Waiting_No"})
        set(no, QRect(0, 0, 81, 81));
    set("Label_All_No", QRect(), QSize(80, 18));
    set("Label_App_No", QRect(), QSize(150, 18));
    set("Label_Waiting_No", QRect(), QSize(160, 18));
    set("Picture_Clock", QRect(0, 0, 225, 225));
    set("Label_Date_Show", QRect(), QSize(100, 36));
    set("Image_Splash_Icon", QRect(0, 0, 89, 89));
    set("Label_Splash_Stat", QRect(), QSize(200, 40));
    set("Label_Splash_URL", QRect(), QSize(120, 20));
    set("Label_Splash_Continue", QRect(), QSize(80, 22));
    set("Label_Splash_Right", QRect(), QSize(100, 18));
    set("Label_User_Login_Admin", QRect(), QSize(110, 18));
    set("Picture_User_Sel_Frame", QRect(0, 0, 100, 30));
    set("Picture_User_Sel", QRect(0, 0, 353, 200));
    set("Label_User_Sel_Show", QRect(), QSize(90, 18));
    set("Picture_CTRL", QRect(0, 0, 609, 273));
    set("Image_DB_NO", QRect(0, 0, 57, 57));
    set("Label_DB_NO", QRect(), QSize(140, 18));
    set("Label_DB_NO_URL", QRect(), QSize(60, 18));
    in.Controls["Picture_Noti_List"].Shown = false;
    in.Controls["Label_Splash_PRG"].Shown = false;
    return in;
}

// The panels of a settled arrangement tile the client area below the top bar.
void Expect_Tiled(const Layout& l, const Layout_Input& in) {
    const QRect all = l.Rect("Picture_All"), noti = l.Rect("Picture_Noti");
    const QRect app = l.Rect("Picture_App"), waiting = l.Rect("Picture_Waiting");
    const int M = l.At("Picture_Settings").Visible == 1 ? Side_Menu_Width : 0;
    EXPECT_EQ(all.width() + noti.width() + M, in.W);
    EXPECT_EQ(app.width() + waiting.width(), noti.width());
    EXPECT_EQ(noti.bottom() + 1, app.top());
    EXPECT_EQ(app.bottom() + 1, in.H);
    EXPECT_EQ(all.top(), Top_Height);
    EXPECT_EQ(all.bottom() + 1, in.H);
    if (in.Right_To_Left) {
        EXPECT_EQ(all.right() + 1 + M, in.W);
        EXPECT_EQ(noti.left(), 0);
        EXPECT_EQ(waiting.left(), 0);
        EXPECT_EQ(app.left(), waiting.right() + 1);
    } else {
        EXPECT_EQ(all.left(), M);
        EXPECT_EQ(noti.left(), all.right() + 1);
        EXPECT_EQ(app.left(), noti.left());
        EXPECT_EQ(waiting.left(), app.right() + 1);
    }
}

}  // namespace

TEST(Layout, Panels_For_Sizes_Directions_And_Database) {
    const struct {
        const char* Name;
        int W, H, Screen;
        bool Rtl, DB, Menu_Before;
        bool Menu;
        QRect All, Noti, App, Waiting;
    } cases[] = {
        // H = 674: the lower panels start at nearest(357.5) = 358; 316.5 px tall each, the
        // notification panel snapped to 317 and the lower ones to 316.
        {"wide", 1280, 674, 1920, false, true, true, true, QRect(128, 41, 356, 633),
         QRect(484, 41, 796, 317), QRect(484, 358, 398, 316), QRect(882, 358, 398, 316)},
        {"wide rtl", 1280, 674, 1920, true, true, true, true, QRect(796, 41, 356, 633),
         QRect(0, 41, 796, 317), QRect(398, 358, 398, 316), QRect(0, 358, 398, 316)},
        // Narrow: the list is 1000 / 3 + 30 = 363.33, the notifications nearest(636.67).
        {"narrow", 1000, 700, 2001, false, true, true, false, QRect(0, 41, 363, 659),
         QRect(363, 41, 637, 329), QRect(363, 370, 318, 330), QRect(681, 370, 319, 330)},
        {"narrow rtl", 1000, 700, 2001, true, true, true, false, QRect(637, 41, 363, 659),
         QRect(0, 41, 637, 329), QRect(319, 370, 318, 330), QRect(0, 370, 319, 330)},
        // Exactly half the screen is still wide.
        {"half screen", 960, 674, 1920, false, true, false, true, QRect(128, 41, 356, 633),
         QRect(484, 41, 476, 317), QRect(484, 358, 238, 316), QRect(722, 358, 238, 316)},
        // No database: the list is 1 px, the side menu keeps its visibility.
        {"no database", 1280, 674, 1920, false, false, true, true, QRect(128, 41, 1, 633),
         QRect(129, 41, 1151, 317), QRect(129, 358, 576, 316), QRect(705, 358, 575, 316)},
        {"no database, menu hidden, rtl", 1280, 674, 1920, true, false, false, false,
         QRect(1279, 41, 1, 633), QRect(0, 41, 1279, 317), QRect(639, 358, 640, 316),
         QRect(0, 358, 639, 316)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Layout_Input in = Window(c.W, c.H, c.Rtl, c.DB, c.Screen);
        in.Controls["Picture_Settings"].Shown = c.Menu_Before;
        const Layout l = Main_Layout(in);
        EXPECT_EQ(l.At("Picture_Settings").Visible, c.Menu ? 1 : 0);
        EXPECT_EQ(l.Rect("Picture_Settings"), QRect(c.Rtl ? c.W - 128 : 0, 41, 128, c.H - 41));
        EXPECT_EQ(l.Rect("Picture_All"), c.All);
        EXPECT_EQ(l.Rect("Picture_Noti"), c.Noti);
        EXPECT_EQ(l.Rect("Picture_App"), c.App);
        EXPECT_EQ(l.Rect("Picture_Waiting"), c.Waiting);
        EXPECT_EQ(l.At("Picture_App").Visible, c.DB ? 1 : 0);
        EXPECT_EQ(l.At("Picture_Waiting").Visible, c.DB ? 1 : 0);
        EXPECT_EQ(l.Rect("Picture_Top"), QRect(0, 0, c.W, 41));
        Expect_Tiled(l, in);
        // The no-database notice lies centred in W below the notification panel.
        const QRect db_no = l.Rect("Image_DB_NO");
        EXPECT_EQ(db_no.left(), Nearest(c.W / 2.0 - 57 / 2.0));
        const int N = c.Noti.height();
        EXPECT_EQ(db_no.top(), Nearest((c.H - N) / 2.0 + N - 57 / 2.0));
        EXPECT_EQ(l.Rect("Label_DB_NO").top(), db_no.bottom() + 1 + 8);
        EXPECT_EQ(l.Rect("Label_DB_NO_URL").top(), l.Rect("Label_DB_NO").bottom() + 1 + 8);
    }
}

TEST(Layout, Right_To_Left_Is_The_Mirror_Image) {
    // Control, and the control that holds it ("" for the window itself).
    const std::pair<const char*, const char*> mirrored[] = {
        {"Picture_Settings", ""},
        {"Picture_All", ""},
        {"Picture_Noti", ""},
        {"Picture_App", ""},
        {"Picture_Waiting", ""},
        {"Label_Title", ""},
        {"Picture_Icons", ""},
        {"Scroll_Noti", "Picture_Noti"},
        {"Picture_Clock", "Picture_Noti"},
        {"Label_Date_Show", "Picture_Noti"},
        {"Picture_Noti_Logo_Frame", "Picture_Noti"},
        {"Picture_Noti_List", "Picture_Noti"},
        {"Label_App_Title", "Picture_App"},
        {"Scroll_App", "Picture_App"},
        {"Label_Waiting_Title", "Picture_Waiting"},
        {"Image_Waiting_More", "Picture_Waiting"},
        {"Scroll_Waiting", "Picture_Waiting"},
        {"Picture_App_Frame", "Picture_App_Back"},
        {"Picture_Waiting_Frame", "Picture_Waiting_Back"},
        {"Image_Waiting_MSG", "Picture_Waiting_Back"},
        {"Label_User_Sel_Show", "Picture_User_Sel_Frame"},
    };
    for (const auto& [W, H, screen] :
         {std::tuple{1280, 674, 1920}, std::tuple{1000, 700, 2001}, std::tuple{1917, 1003, 1920}}) {
        const Layout ltr = Main_Layout(Window(W, H, false, true, screen));
        const Layout rtl = Main_Layout(Window(W, H, true, true, screen));
        for (const auto& [name, holder] : mirrored) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(W));
            const int outer = *holder ? ltr.Rect(holder).width() : W;
            ASSERT_EQ(outer, *holder ? rtl.Rect(holder).width() : W);
            const QRect a = ltr.Rect(name), b = rtl.Rect(name);
            EXPECT_EQ(b.left(), outer - a.left() - a.width());
            EXPECT_EQ(b.size(), a.size());
            EXPECT_EQ(b.top(), a.top());
        }
    }
}

TEST(Layout, Clock_Shows_While_The_Panel_Is_Two_And_A_Half_Times_As_Wide) {
    // Side menu and list take 484 px: W = 1284 gives a notification panel of 800.
    const struct {
        int W, Clock;
        bool Flag, Shown;
    } cases[] = {{1284, 320, true, true},
                 {1283, 320, true, false},
                 {1284, 321, true, false},
                 {1600, 225, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W * 1000 + c.Clock);
        Layout_Input in = Window(c.W, 674);
        in.Clock_Shown = c.Flag;
        in.Controls["Picture_Clock"].Rect = QRect(0, 0, c.Clock, c.Clock);
        const Layout l = Main_Layout(in);
        const int w = l.Rect("Picture_Noti").width();
        EXPECT_EQ(l.At("Picture_Clock").Visible, c.Shown ? 1 : 0);
        EXPECT_EQ(l.At("Label_Date_Show").Visible, c.Shown ? 1 : 0);
        const QRect clock = l.Rect("Picture_Clock");
        EXPECT_EQ(clock,
                  QRect(w - c.Clock - 50, Nearest(317 / 2.0 - c.Clock / 2.0), c.Clock, c.Clock));
        EXPECT_EQ(l.Rect("Label_Date_Show"), QRect(clock.left(), clock.bottom() + 17, c.Clock, 36));
        // The logo area reaches up to the clock while it is shown, else across the panel.
        EXPECT_EQ(l.Rect("Picture_Noti_Logo_Frame"), QRect(0, 0, c.Shown ? clock.left() : w, 317));
    }
}

TEST(Layout, Notification_List_Scrolls_Only_When_Too_Tall) {
    const struct {
        int List_H, Value;
        bool Scrolls;
        int Top, Max;
    } cases[] = {
        {307, 0, false, 5, -1},  // 10 px shorter than the panel (317): centred
        {308, 0, true, 0, 0},    // one more: at the top, scroll bar shown
        {400, 50, true, -50, 83},
        {400, 200, true, -83, 83},  // a value past the new range is bounded
        {100, 30, false, 108, -1},  // nearest(108.5): halves to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List_H * 1000 + c.Value);
        Layout_Input in = Window(1280, 674);
        Box& list = in.Controls["Picture_Noti_List"];
        list.Shown = true;
        list.Rect = QRect(8, 0, 500, c.List_H);
        in.Controls["Scroll_Noti"].Value = c.Value;
        const Layout l = Main_Layout(in);
        EXPECT_EQ(l.At("Scroll_Noti").Visible, c.Scrolls ? 1 : 0);
        EXPECT_EQ(l.Rect("Picture_Noti_List").top(), c.Top);
        EXPECT_EQ(l.At("Scroll_Noti").Max, c.Max);
        EXPECT_EQ(l.Rect("Scroll_Noti"), QRect(0, 0, 17, 317));
    }
    // A hidden list never shows the scroll bar.
    Layout_Input in = Window(1280, 674);
    in.Controls["Picture_Noti_List"].Rect = QRect(0, 0, 500, 900);
    EXPECT_EQ(Main_Layout(in).At("Scroll_Noti").Visible, 0);
}

TEST(Layout, Side_Menu_Scrolls_Only_When_Taller_Than_The_Column) {
    const struct {
        int Frame_H, Value, Top, Max;
    } cases[] = {
        {633, 0, 0, 0}, {633, 5, 0, 0}, {634, 0, 0, 1}, {700, 30, -30, 67}, {700, 90, -67, 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame_H * 1000 + c.Value);
        Layout_Input in = Window(1280, 674);  // column 633 tall
        in.Controls["Picture_Settings_Frame"].Rect = QRect(0, 12, 119, c.Frame_H);
        in.Controls["Scroll_Settings"].Value = c.Value;
        const Layout l = Main_Layout(in);
        EXPECT_EQ(l.Rect("Picture_Settings_Frame"), QRect(0, c.Top, 119, c.Frame_H));
        EXPECT_EQ(l.At("Scroll_Settings").Max, c.Max);
        EXPECT_EQ(l.Rect("Scroll_Settings"), QRect(119, 0, 9, 633));
    }
}

TEST(Layout, Inside_The_Lower_Panels_And_The_List) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        const Layout l = Main_Layout(Window(1280, 674, rtl));
        // Appointments, 398 x 316: viewport at the panel's left edge beside the scroll bar.
        EXPECT_EQ(l.Rect("Scroll_App"), QRect(rtl ? 381 : 0, 40, 17, 276));
        EXPECT_EQ(l.Rect("Picture_App_Back"), QRect(0, 38, 381, 278));
        EXPECT_EQ(l.Rect("Picture_App_Frame").left(), rtl ? 81 : 0);
        EXPECT_EQ(l.Rect("Label_App_Title"), QRect(rtl ? 398 - 140 - 8 : 8, 12, 140, 18));
        EXPECT_EQ(l.Rect("Image_App_No"), QRect(158, 88, 81, 81));  // nearest(158.5 - 70.5)
        EXPECT_EQ(l.Rect("Label_App_No"), QRect(124, 177, 150, 18));
        // Waiting room, 398 x 316: the viewport keeps its left of 16 right of the scroll bar.
        EXPECT_EQ(l.Rect("Scroll_Waiting"), QRect(rtl ? 381 : 0, 40, 17, 276));
        EXPECT_EQ(l.Rect("Picture_Waiting_Back"), QRect(rtl ? 0 : 16, 40, 381, 276));
        EXPECT_EQ(l.Rect("Image_Waiting_More"), QRect(rtl ? 8 : 373, 12, 17, 17));
        EXPECT_EQ(l.Rect("Picture_Waiting_MSG"), QRect(0, 40, 398, 40));
        EXPECT_EQ(l.Rect("Shape_Waiting_MSG"), QRect(0, 0, 381, 40));
        EXPECT_EQ(l.Rect("Image_Waiting_MSG"), QRect(rtl ? 8 : 348, 8, 25, 25));
        EXPECT_EQ(l.Rect("Label_Waiting_MSG"),
                  rtl ? QRect(41, 10, 357, 20) : QRect(0, 10, 340, 20));
        EXPECT_EQ(l.Waiting_MSG_Right, !rtl);
        EXPECT_EQ(l.Rect("Image_Waiting_No"), QRect(158, 88, 81, 81));
        // Patient list, 356 x 633: the row area under the 62 px search bar.
        EXPECT_EQ(l.Rect("Picture_Search"), QRect(0, 0, 356, 62));
        EXPECT_EQ(l.Rect("Picture_All_Back"), QRect(0, 62, 356, 571));
        EXPECT_EQ(l.Rect("Picture_All_Frame"), QRect(0, 0, 356, 571));
        EXPECT_EQ(l.Rect("Scroll_All"), QRect(0, 0, 17, 571));
        EXPECT_EQ(l.Rect("Image_All_No"), QRect(138, 195, 81, 81));  // 285.5 - 40.5 - 50
        EXPECT_EQ(l.Rect("Label_All_No"), QRect(138, 284, 80, 18));
        // Top bar.
        EXPECT_EQ(l.Rect("Picture_Icons"), QRect(rtl ? 0 : 1007, 0, 273, 41));
        EXPECT_EQ(l.Rect("Label_Title"), QRect(rtl ? 1182 : 8, 8, 90, 24));
    }
}

TEST(Layout, Splash_Login_And_Shortcut_Box) {
    Layout_Input in = Window(1000, 700);
    const Layout l = Main_Layout(in);
    EXPECT_EQ(l.Rect("Picture_Splash_Over"), QRect(0, 0, 1000, 700));
    EXPECT_EQ(l.Rect("Image_Splash_Icon"), QRect(456, 266, 89, 89));  // nearest(265.5): even
    const QRect stat = l.Rect("Label_Splash_Stat");
    EXPECT_EQ(stat, QRect(400, 266 + 89 + 16, 200, 40));
    EXPECT_EQ(l.Rect("Label_Splash_URL"), QRect(440, stat.bottom() + 9, 120, 20));
    EXPECT_EQ(l.Rect("Label_Splash_Continue").top(), l.Rect("Label_Splash_URL").bottom() + 17);
    EXPECT_EQ(l.Rect("Label_Splash_Right"), QRect(450, 700 - 18 - 8, 100, 18));
    EXPECT_EQ(l.Rect("Label_User_Login_Admin"), QRect(445, 674 - 18 - 8, 110, 18));
    EXPECT_EQ(l.Rect("Picture_User_Sel_Frame"), QRect(312, 0, 377, 655));
    EXPECT_EQ(l.Rect("Picture_User_Sel"), QRect(12, 228, 353, 200));  // nearest(327.5 - 100)
    EXPECT_EQ(l.Rect("Label_User_Sel_Show"), QRect(12, 228 - 18 - 8, 90, 18));
    EXPECT_EQ(l.Rect("Picture_CTRL"), QRect(196, 214, 609, 273));  // 195.5 to even; 213.5
    // The progress bar: full width while hidden; while a load shows it, its share stays.
    EXPECT_EQ(l.Rect("Label_Splash_PRG"), QRect(380, stat.bottom() + 17, 240, Progress_Height));
    in.Controls["Label_Splash_PRG"] = Box{QRect(0, 0, 60, 30), QSize(), true, 0};
    EXPECT_EQ(Main_Layout(in).Rect("Label_Splash_PRG"),
              QRect(380, stat.bottom() + 17, 60, Progress_Height));
}

TEST(Layout, Missing_Controls_Are_Not_Placed) {
    Layout_Input in = Window(1280, 674);
    for (const char* name : {"Picture_App_Back", "Scroll_App", "Picture_Noti_List"})
        in.Controls.remove(name);
    const Layout l = Main_Layout(in);
    EXPECT_FALSE(l.Places.contains("Picture_App_Back"));
    EXPECT_FALSE(l.Places.contains("Scroll_App"));
    // Their neighbours are placed from the initial sizes.
    EXPECT_EQ(l.Rect("Picture_App_Frame").left(), 0);
    EXPECT_EQ(l.Rect("Picture_App"), QRect(484, 358, 398, 316));
    EXPECT_EQ(l.At("Scroll_Noti").Visible, 0);
}

TEST(Layout, Minimised_Window_Gives_Sizes_That_Are_Skipped) {
    const Layout l = Main_Layout(Window(0, 0));
    EXPECT_LT(l.Rect("Picture_All").height(), 0);
    EXPECT_LT(l.Rect("Picture_Settings").height(), 0);
    EXPECT_LT(l.Rect("Picture_All_Back").height(), 0);
}

TEST(Login_Tiles, Three_Profiles) {
    const Module_Login_Tiles::Tile_Strip s = Module_Login_Tiles::Tile_Places(3, 49);
    ASSERT_EQ(s.Tiles.size(), 3u);
    const int h = 49;
    const int tops[] = {8, 8 + h + 16, 8 + 2 * (h + 16)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Tiles[i].Picture_Top, tops[i]);
        EXPECT_EQ(s.Tiles[i].Label_Top, tops[i] + 16);
        EXPECT_EQ(s.Tiles[i].Frame_Top, tops[i] - 4);
        EXPECT_EQ(s.Tiles[i].Frame_Height, 57);
    }
    EXPECT_EQ(s.Height, tops[2] - 4 + 57 + 20);
}

TEST(Clock, Hands_At_A_Quarter_Past_Twelve) {
    const QTime t(12, 15, 30);
    EXPECT_DOUBLE_EQ(Module_Clock::Hour_Angle(t), 277.5);
    EXPECT_DOUBLE_EQ(Module_Clock::Minute_Angle(t), 3.0);
    EXPECT_DOUBLE_EQ(Module_Clock::Second_Angle(t), 90.0);
    const Module_Clock::Hands h = Module_Clock::Clock_Hands(t, QPointF(100, 100), 350);
    // The second hand points straight down, 100 long; the minute hand almost at three.
    EXPECT_NEAR(h.Second.x(), 100, 1e-9);
    EXPECT_NEAR(h.Second.y(), 200, 1e-9);
    EXPECT_GT(h.Minute.x(), 100 + 83);
    EXPECT_LT(h.Hour.y(), 100);
}

TEST(Clock, Date_Keeps_The_Order_Of_Its_Parts_In_Both_Directions) {
    const QString december = QString::fromUtf8("ديسمبر");
    const QString wednesday = QString::fromUtf8("الأربعاء");
    const QString cases[] = {
        "Wednesday 16/" + december + "/2026",  // the weekday untranslated, the month in Arabic
        wednesday + " 16/" + december + "/2026",
        "2026/" + december + "/16",
        "2026/Dec/16",  // a short month name the language leaves in English
        "Wednesday 16 December 2026",
        wednesday + " 16 " + QString::fromUtf8("كانون الأول") + " 2026",
    };
    const QFont font;
    // Laid out plainly in right to left, the parts around an Arabic month name change places.
    EXPECT_FALSE(Reads_In_Order(cases[0], font, Qt::RightToLeft));
    for (const QString& date : cases) {
        SCOPED_TRACE(date.toStdString());
        const QString shown = Module_Clock::Isolated_Date(date);
        EXPECT_TRUE(Reads_In_Order(shown, font, Qt::LeftToRight));
        EXPECT_TRUE(Reads_In_Order(shown, font, Qt::RightToLeft));
        QString bare = shown;
        for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
            bare.remove(QChar(mark));
        EXPECT_EQ(bare, date);  // only the isolates are added
    }
    EXPECT_EQ(Module_Clock::Isolated_Date(""), "");
}
