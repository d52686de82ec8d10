#include <QDate>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_clock.h"
#include "main_window/form_main_parts.h"
#include "main_window/module_main_layout.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/ui_state.h"

namespace {

// What translating and mirroring may change of a control.
struct Control_State {
    QRect Geometry;
    bool Hidden = false;
    QString Text, Tip;
    int Alignment = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    bool operator==(const Control_State&) const = default;
};

QHash<QWidget*, Control_State> Snapshot(QWidget* window) {
    QHash<QWidget*, Control_State> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        Control_State s{w->geometry(), w->isHidden(), {}, w->toolTip(), 0, w->layoutDirection()};
        if (auto* l = qobject_cast<QLabel*>(w)) {
            s.Text = l->text();
            s.Alignment = int(l->alignment());
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) s.Alignment = int(e->alignment());
        out.insert(w, s);
    }
    return out;
}

void Expect_Same(const QHash<QWidget*, Control_State>& a, const QHash<QWidget*, Control_State>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QString name = it.key()->objectName();
        ASSERT_TRUE(b.contains(it.key())) << name.toStdString();
        const Control_State& x = it.value();
        const Control_State& y = b[it.key()];
        EXPECT_EQ(x.Geometry, y.Geometry) << name.toStdString();
        EXPECT_EQ(x.Hidden, y.Hidden) << name.toStdString();
        EXPECT_EQ(x.Text, y.Text) << name.toStdString();
        EXPECT_EQ(x.Tip, y.Tip) << name.toStdString();
        EXPECT_EQ(x.Alignment, y.Alignment) << name.toStdString();
        EXPECT_EQ(x.Direction, y.Direction) << name.toStdString();
    }
}

// The running window's language switch.
void Switch_Language(Form_Main* main, const QString& code) {
    main->Reset_Default_LNG();
    ASSERT_EQ(Module_LNG::LNG_Load(code), 0);
    main->Translate_Form();
    main->Form_Resize_Fun();
}

QColor Back(const QWidget* w) {
    return w->palette().color(w->backgroundRole());
}

}  // namespace

// The window tests of translation and theme, and of the layout pass.
class Translate_Theme : public Start_Test {
  protected:
    // The main window past its login step, laid out as with a database open.
    Form_Main* Main_Window() {
        Form_Main* main = Start_Without_Splash();
        if (!main) return nullptr;
        Module_DB::Current_DB().DB_Pin = "10";
        main->Form_Resize_Fun();
        return main;
    }
};

// Every caption and tool tip of the main window has its Arabic entry and shows in Arabic.
TEST_F(Translate_Theme, Every_Text_Of_The_Main_Window_Shows_In_Arabic) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    const QStringList english = Shown_Texts(main);
    ASSERT_GT(english.size(), 20);
    // The program's name and version, the status line (written in the language in force
    // when it is set, English before a user is loaded) and today's date (written by the
    // clock's next tick).
    QStringList data{main->Label_Splash_Right->text(), main->Label_Splash_Stat->text().trimmed(),
                     main->Label_Date_Show->text()};
    Switch_Language(main, "ar");
    data << main->Label_Date_Show->text();
    const QStringList no_entry = Without_Entry(english, data);
    EXPECT_TRUE(no_entry.isEmpty()) << "no Arabic entry:\n" << no_entry.join('\n').toStdString();
    const QStringList left = Left_In_English(main, data);
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    Switch_Language(main, "en");
}

// The date under the clock names its month in the language loaded, at once: a user's
// language loads between two ticks of the clock.
TEST_F(Translate_Theme, The_Date_Line_Follows_The_Language_At_Once) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    State().User.date_format_long = "yyyy/mmm/dd";
    ASSERT_TRUE(Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }));
    const QString month = QDate::currentDate().toString("MMM");
    EXPECT_TRUE(main->Label_Date_Show->text().contains(month));
    Switch_Language(main, "ar");
    EXPECT_TRUE(main->Label_Date_Show->text().contains(
        Module_Date::Month_Name(QDate::currentDate().month())))
        << main->Label_Date_Show->text().toStdString();
    EXPECT_FALSE(main->Label_Date_Show->text().contains(month));
    Switch_Language(main, "en");
    EXPECT_TRUE(main->Label_Date_Show->text().contains(month));
}

TEST_F(Translate_Theme, Right_To_Left_And_Back_Restores_Every_Control) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    const auto english = Snapshot(main);
    const int W = main->width();
    const QRect lock = main->Image_Noti_Lock->geometry();
    const QRect right = main->Label_Splash_Right->geometry();
    const int icon_left = main->Image_Splash_Icon->x();

    main->Reset_Default_LNG();
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    main->Translate_Form();
    EXPECT_EQ(main->layoutDirection(), Qt::RightToLeft);
    // Every control's left mirrored within its container, but the splash icon's.
    EXPECT_EQ(main->Image_Noti_Lock->x(), main->Picture_Icons->width() - lock.x() - lock.width());
    EXPECT_EQ(main->Label_Splash_Right->x(), W - right.x() - right.width());
    EXPECT_EQ(main->Image_Splash_Icon->x(), icon_left);
    EXPECT_EQ(main->Picture_Settings->geometry().right() + 1, W);
    EXPECT_EQ(main->Picture_Noti->x(), 0);
    // Left and right swap; centred text stays centred; a text without an entry stays.
    EXPECT_EQ(main->Label_Title->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(main->Label_Splash_Stat->alignment(), english[main->Label_Splash_Stat].Alignment);
    EXPECT_EQ(main->Label_Splash_Right->text(), english[main->Label_Splash_Right].Text);
    EXPECT_NE(main->Label_User_Login_Admin->text(), "Login as admin");
    EXPECT_NE(main->Image_Noti_Refresh->toolTip(), "Refresh");

    // The layout then places what it owns; back in English everything is as it was.
    main->Form_Resize_Fun();
    EXPECT_EQ(main->Picture_All->geometry().right() + 1, W - 128);
    main->Reset_Default_LNG();
    EXPECT_EQ(main->layoutDirection(), Qt::LeftToRight);
    Expect_Same(english, Snapshot(main));
}

TEST_F(Translate_Theme, Translating_Twice_Changes_Nothing) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        Switch_Language(main, code);
        const auto once = Snapshot(main);
        main->Translate_Form();
        Expect_Same(once, Snapshot(main));
    }
}

TEST_F(Translate_Theme, One_Right_To_Left_Language_After_Another_Mirrors_Once) {
    // A second right-to-left language with the same texts under another code.
    QString other = QString::fromUtf8(Root.Get("lng/ar.kv1"));
    ASSERT_TRUE(other.contains("<code>ar</code>"));
    other.replace("<code>ar</code>", "<code>xr</code>");
    Root.Put("lng/xr.kv1", other.toUtf8());
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    const QRect lock = main->Image_Noti_Lock->geometry();

    Switch_Language(main, "ar");
    const auto arabic = Snapshot(main);
    Switch_Language(main, "xr");
    EXPECT_EQ(Module_LNG::LNG_Code(), "xr");
    EXPECT_EQ(main->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(main->Image_Noti_Lock->x(), main->Picture_Icons->width() - lock.x() - lock.width());
    Expect_Same(arabic, Snapshot(main));
}

TEST_F(Translate_Theme, Theme_Applies_Until_Once_Done_While_Shown_Unless_Forced) {
    Main = new Form_Main;  // its load applies the theme once, not yet shown
    const QColor top = Main_Parts::Top_Back, red(255, 0, 0);
    const auto paint_red = [this, red] {
        QPalette pal = Main->Picture_Top->palette();
        pal.setColor(QPalette::Window, red);
        Main->Picture_Top->setPalette(pal);
    };
    EXPECT_EQ(Back(Main->Picture_Top), top);
    EXPECT_FALSE(Main->Image_Noti_Lock->pixmap().isNull());

    const struct {
        bool Show, Force, Applied;
    } steps[] = {
        {false, false, true},  // before the window is shown: again
        {true, false, true},   // the first call while shown
        {true, false, false},  // then nothing
        {true, true, true},    // unless forced
    };
    for (const auto& s : steps) {
        if (s.Show) Main->show();
        paint_red();
        Main->Load_Theme(s.Force);
        EXPECT_EQ(Back(Main->Picture_Top), s.Applied ? top : red);
    }
}

TEST_F(Translate_Theme, Theme_Scripts_Run_And_The_Listed_Colours_Win) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    Ui_State().Theme_Scripts.insert("form_main_load",
                                    "Form_Main.Picture_Top.BackColor = &HFF&\n"
                                    "Form_Main.Picture_Noti.BackColor = &HFF&\n"
                                    "Form_Main.Label_Title.ForeColor = &HFF&\n");
    Ui_State().Theme_Scripts.insert("form_main_reset", "Form_Main.Label_Title.Caption = \"Reset\"");
    main->Load_Theme(true);
    EXPECT_EQ(Back(main->Picture_Top), Module_GDI::Win_Color(0x643B00));
    EXPECT_EQ(Back(main->Picture_Icons), Module_GDI::Win_Color(0x643B00));
    EXPECT_EQ(Back(main->Picture_Noti), Module_GDI::Win_Color(0xE6E6E6));
    EXPECT_EQ(Back(main->Picture_Noti_List), Module_GDI::Win_Color(0xE6E6E6));
    EXPECT_EQ(Back(main), Module_GDI::Win_Color(0xF0F0F0));
    // What the table does not list keeps what the script set.
    EXPECT_EQ(main->Label_Title->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    EXPECT_NE(main->Label_Title->text(), "Reset");
    main->Theme_Reset();
    EXPECT_EQ(main->Label_Title->text(), "Reset");
}

namespace {

// Geometry and visibility of every control of a window, by object.
QHash<QWidget*, QPair<QRect, bool>> Geometries(QWidget* window) {
    QHash<QWidget*, QPair<QRect, bool>> all;
    for (QWidget* w : window->findChildren<QWidget*>())
        all.insert(w, {w->geometry(), w->isHidden()});
    return all;
}

}  // namespace

// The layout pass on the same window.
using Layout_Window = Translate_Theme;

TEST_F(Layout_Window, Placed_As_Computed_And_A_Second_Pass_Changes_Nothing) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->size(), QSize(1280, 800));
    EXPECT_EQ(main->Picture_All->geometry(), QRect(128, 41, 356, 759));
    // The lower panels start at nearest(420.5) = 420.
    EXPECT_EQ(main->Picture_Noti->geometry(), QRect(484, 41, 796, 379));
    EXPECT_EQ(main->Picture_App->geometry(), QRect(484, 420, 398, 380));
    EXPECT_EQ(main->Picture_Waiting->geometry(), QRect(882, 420, 398, 380));
    EXPECT_TRUE(main->Picture_Settings->isVisible());
    EXPECT_TRUE(main->Picture_Clock->isVisible());
    EXPECT_EQ(main->Label_Splash_PRG->height(), Module_Main_Layout::Progress_Height);
    EXPECT_EQ(main->Picture_Icons->geometry(), QRect(1007, 0, 273, 41));
    EXPECT_EQ(main->Picture_User_Sel_Frame->geometry(), QRect(452, 0, 377, 755));

    const auto before = Geometries(main);
    main->Form_Resize_Fun();
    QTest::qWait(20);
    const auto after = Geometries(main);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key()->objectName().toStdString();
}

TEST_F(Layout_Window, Sizes_Below_The_Fixed_Parts_Are_Skipped_And_Restored) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    QHash<QWidget*, QRect> before;
    for (QWidget* w : main->findChildren<QWidget*>()) before.insert(w, w->geometry());
    main->setMinimumSize(0, 0);
    main->resize(300, 20);  // as when minimised: the panels' heights go negative
    ASSERT_EQ(main->height(), 20);
    EXPECT_EQ(main->Picture_All->height(), 759);  // not applied, kept
    EXPECT_EQ(main->Picture_Top->width(), 300);
    main->resize(1280, 800);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(it.key()->geometry(), it.value()) << it.key()->objectName().toStdString();
}

TEST_F(Layout_Window, The_Watcher_Keeps_The_Database_Label_And_Draws_New_Notifications) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    const auto make = [](const char* id, const char* name, const char* type) {
        ASSERT_TRUE(Module_DB::Make_DB_Folder(
            id, Module_DB::New_DB_Info_Text(name, type, id, State().User.PIN)));
    };
    make("10", "Main", "local");
    make("11", "Main", "cloud");
    make("12", "Shared", "related");
    make("13", "Stick", "flash");
    const auto open = [main](const char* id, const char* name) {
        Current_Database& db = Module_DB::Current_DB();
        db.DB_Pin = id;
        db.DB_Name = name;
        return Wait_Until([main, name] { return main->Label_DB_Name->text() == name; });
    };
    const auto colour = [main] {
        return Module_GDI::To_Win_Color(main->Label_DB_Name->palette().color(QPalette::WindowText));
    };
    ASSERT_TRUE(open("12", "Shared"));
    EXPECT_EQ(colour(), 32896);
    EXPECT_EQ(main->Label_DB_Name->toolTip(), "Remote database");
    ASSERT_TRUE(open("10", "Main"));
    EXPECT_EQ(colour(), 8421504);
    EXPECT_EQ(main->Label_DB_Name->toolTip(), "Local database");
    // Another database of the same name: only a change of name renews colour and tip.
    Module_DB::Current_DB().DB_Pin = "11";
    QTest::qWait(50);
    EXPECT_EQ(colour(), 8421504);
    // A removable database keeps the colour and tip shown before.
    ASSERT_TRUE(open("13", "Stick"));
    EXPECT_EQ(colour(), 8421504);
    EXPECT_EQ(main->Label_DB_Name->toolTip(), "Local database");
    ASSERT_TRUE(open("11", "Cloud"));
    EXPECT_EQ(colour(), 8388608);
    EXPECT_EQ(main->Label_DB_Name->toolTip(), "Cloud database");
    // A database no entry has: only the caption changes.
    ASSERT_TRUE(open("99", "Gone"));
    EXPECT_EQ(colour(), 8388608);

    // A new notification is drawn at the next tick.
    ASSERT_FALSE(main->Picture_Noti_List->isVisibleTo(main->Picture_Noti));
    Module_Noti::Noti_Add(1, "Something to see", "info", "0", "0", "", false);
    EXPECT_TRUE(
        Wait_Until([main] { return main->Picture_Noti_List->isVisibleTo(main->Picture_Noti); }));
    EXPECT_TRUE(main->Picture_Noti_Logo_Frame->isHidden());
}

TEST_F(Layout_Window, The_Logo_Is_Fitted_Into_Its_Area_While_No_Notification_Shows) {
    Form_Main* main = Main_Window();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(main->Picture_Noti_Logo_Frame->isHidden());
    const QSize frame = main->Picture_Noti_Logo_Frame->size();
    const struct {
        QSize Logo;
        bool Fits;
    } cases[] = {{QSize(2000, 500), false}, {QSize(120, 60), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Logo.width());
        QImage logo(c.Logo, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QString path = Root.File(QStringLiteral("logo_%1.png").arg(c.Logo.width()));
        ASSERT_TRUE(logo.save(path));
        State().User.Main_Logo_Path = path;
        main->Form_Resize_Fun();
        const QRect shown = main->Picture_Noti_Logo_IMG->geometry();
        // Scaled down with its proportions kept until it fits, or kept; centred either way.
        EXPECT_EQ(shown, Module_FitPicToPic::Fit_Rect(c.Logo, frame, false));
        EXPECT_EQ(shown.size() == c.Logo, c.Fits);
        EXPECT_NEAR(shown.left() + shown.width() / 2.0, frame.width() / 2.0, 1);
        EXPECT_EQ(main->Picture_Noti_Logo_IMG->pixmap().size(), shown.size());
    }
    // A file that cannot be read leaves the logo empty.
    State().User.Main_Logo_Path = Root.File("missing.png");
    main->Form_Resize_Fun();
    EXPECT_TRUE(main->Picture_Noti_Logo_IMG->pixmap().isNull());
}
