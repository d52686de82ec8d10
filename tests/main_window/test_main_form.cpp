#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <csignal>

#include "between_keys.h"
#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "patient_db/patient_db_state.h"
#include "real_display.h"
#include "start_fixture.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"

class Main_Form_Test : public Start_Test {};

TEST_F(Main_Form_Test, Lock_Covers_The_Window_Only_When_Nothing_Else_Does) {
    Form_Main* main = Start_Without_Splash();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(main->Picture_Splash_Over->isVisible());
    QTest::mouseClick(main->Image_Noti_Lock, Qt::LeftButton);
    EXPECT_TRUE(Main_State().Main_Window_Locked);
    EXPECT_TRUE(main->Picture_Splash_Over->isVisible());
    EXPECT_EQ(Status(main), "  main window has been locked  \n  press any key to unlock  ");
    EXPECT_TRUE(main->Label_User_Login_Admin->isVisible());
    EXPECT_FALSE(main->Label_Splash_Continue->isVisible());

    // Locking again while covered changes nothing.
    Main_State().Main_Window_Locked = false;
    main->Lock_Main();
    EXPECT_FALSE(Main_State().Main_Window_Locked);
}

TEST_F(Main_Form_Test, Arabic_Mirrors_The_Frame) {
    Form_Main* main = Start_Without_Splash();
    ASSERT_NE(main, nullptr);
    Module_DB::Current_DB().DB_Pin = "10";  // lays the window out as with a database open
    main->Form_Resize_Fun();
    EXPECT_EQ(main->Picture_Settings->x(), 0);
    EXPECT_EQ(main->Label_User_Login_Admin->text(), "Login as admin");

    main->Reset_Default_LNG();
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    main->Translate_Form();
    EXPECT_EQ(main->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(main->Picture_Settings->geometry().right() + 1, main->width());
    EXPECT_EQ(main->Picture_Noti->x(), 0);
    EXPECT_NE(main->Label_User_Login_Admin->text(), "Login as admin");

    // Back to English: the frame is as it was.
    main->Reset_Default_LNG();
    EXPECT_EQ(main->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(main->Picture_Settings->x(), 0);
    EXPECT_EQ(main->Label_User_Login_Admin->text(), "Login as admin");
}

// The date under the clock names its day at the start, before anyone signs in (the built-in
// format names none), and once only after a sign-in whose format names it.
TEST_F(Main_Form_Test, The_Clock_Date_Names_Its_Day_Before_And_After_A_Sign_In) {
    Form_Main* main = Start_Without_Splash();
    ASSERT_NE(main, nullptr);
    const auto days_named = [main] {
        int n = 0;
        for (const char* day :
             {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
            n += int(main->Label_Date_Show->text().count(day));
        return n;
    };
    main->Show_Date();
    EXPECT_EQ(State().User.date_format_long, "yyyy/mmm/dd");
    EXPECT_EQ(days_named(), 1) << main->Label_Date_Show->text().toStdString();
    State().User.date_format_long = "dddd dd/mmmm/yyyy";
    main->Show_Date();
    EXPECT_EQ(days_named(), 1) << main->Label_Date_Show->text().toStdString();
}

TEST_F(Main_Form_Test, Agent_Is_Started_And_Ends_Only_With_Shift_Held) {
    Put_Agent(Root);
    for (const bool shift : {false, true}) {
        Module_Start::Write_Running("0");
        Form_Main* main = Start_Without_Splash();
        ASSERT_NE(main, nullptr);
        const qint64 pid = Main_State().Agent_PID;
        ASSERT_GT(pid, 0);
        if (shift) {
            // Closed with Shift held down: as its release comes.
            ASSERT_TRUE(Keyboard::Focus(main));
            const Between_Keys close([main](int key_event) {
                if (key_event == 1) main->close();
            });
            Keyboard::Press(Qt::Key_Shift);
        } else {
            main->close();
        }
        ASSERT_TRUE(Wait_Until([this] { return Ended; }));
        EXPECT_EQ(Module_Start::Read_Running(), "0");
        if (shift) {
            EXPECT_TRUE(Wait_Until([pid] { return Process_Gone(pid); }));
        } else {
            QTest::qWait(200);
            EXPECT_FALSE(Process_Gone(pid));  // an orderly end leaves the agent running
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        Start.reset();
        Ended = false;
    }
}

namespace {

// How a window opens over the main window while a modifier key is held there.
enum class Opener { F5, Click_On_Diaries };

struct Held_Over_A_Window {
    const char* Name;
    Qt::Key Held;
    Opener Opens;
    // The window is closed with Escape, whose release comes up in the main window; otherwise
    // with the mouse, and no key comes up in the main window.
    bool Escape;
};

}  // namespace

// A key held in the main window that comes up in a window it opened leaves nothing held once
// any key comes up in the main window: the Shift a close would end the companion agent with, the
// Ctrl that shows the shortcuts. Shift counts as held only while the keyboard holds it: the
// main window closed with the mouse after that leaves the agent running.
TEST_F(Main_Form_Test, A_Key_That_Came_Up_In_Another_Window_Holds_Nothing_In_The_Main_Window) {
    Real_Display::Also_On_Display(240000);
    Put_Agent(Root);
    ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(2));
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    const qint64 pid = Main_State().Agent_PID;
    ASSERT_GT(pid, 0);
    // Diaries opens a window of its own over the main window.
    Launchers().Form_Diaries2 = [](QWidget* owner) {
        QDialog diary(owner);
        diary.setObjectName("Diary");
        diary.resize(300, 200);
        diary.exec();
    };
    const Held_Over_A_Window cases[] = {
        {"Shift+F5 answered with Escape", Qt::Key_Shift, Opener::F5, true},
        {"Ctrl+F5 answered with Escape", Qt::Key_Control, Opener::F5, true},
        {"Shift held over a click on Diaries", Qt::Key_Shift, Opener::Click_On_Diaries, true},
        {"Ctrl held over a click on Diaries", Qt::Key_Control, Opener::Click_On_Diaries, true},
        {"Shift held over Diaries closed with the mouse", Qt::Key_Shift, Opener::Click_On_Diaries,
         false},
    };
    for (const Held_Over_A_Window& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Keyboard::Focus(main));
        Keyboard::Down(c.Held);
        EXPECT_EQ(main->Shift_Is_Held(), c.Held == Qt::Key_Shift);
        EXPECT_EQ(main->Picture_CTRL->isVisible(), c.Held == Qt::Key_Control);
        bool closed = false;
        When_Modal([&](QWidget* w) {
            // The keys held come up here; the window closes on Escape's press or on a click.
            ASSERT_TRUE(Keyboard::Activate(w));
            if (c.Opens == Opener::F5) Keyboard::Up(Qt::Key_F5);
            Keyboard::Up(c.Held);
            if (c.Escape) {
                Keyboard::Down(Qt::Key_Escape);
            } else {
                static_cast<QDialog*>(w)->reject();
            }
            EXPECT_FALSE(w->isVisible());
            // The window under it takes the keyboard again, as a desktop gives it back.
            ASSERT_TRUE(Keyboard::Activate(main));
            if (c.Escape) Keyboard::Up(Qt::Key_Escape);
            closed = true;
        });
        if (c.Opens == Opener::F5) {
            Keyboard::Down(Qt::Key_F5);
        } else {
            QTest::mouseClick(main->Label_Settings_Over[3], Qt::LeftButton,
                              c.Held == Qt::Key_Shift ? Qt::ShiftModifier : Qt::ControlModifier);
        }
        ASSERT_TRUE(Wait_Until([&closed] { return closed; }));
        EXPECT_TRUE(Keyboard::Held().isEmpty());
        if (c.Escape) {
            EXPECT_FALSE(main->Shift_Is_Held());
            EXPECT_FALSE(main->Picture_CTRL->isVisible());
        }
        EXPECT_FALSE(Main_State().Main_Window_Locked);
    }

    // The lock woken by Shift: the password prompt opens on its press and Shift comes up there;
    // Enter confirms the password and comes up in the main window.
    const QString pin = State().User.PIN;
    User_Profile profile = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Module_Users::User_File(pin), true, true));
    profile.pwh = Module_Hash::Hash_Text("secret", QString());
    ASSERT_EQ(Module_Users::Save_User(pin, false, profile), 0);
    main->Lock_Main();
    ASSERT_TRUE(Main_State().Main_Window_Locked);
    bool typed = false;
    When_Modal(
        [&](QWidget* w) {
            auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
            ASSERT_TRUE(Keyboard::Focus(prompt->Text1));
            Keyboard::Up(Qt::Key_Shift);
            Keyboard::Type("secret");
            Keyboard::Down(Qt::Key_Return);
            EXPECT_FALSE(prompt->isVisible());
            ASSERT_TRUE(Keyboard::Activate(main));
            Keyboard::Up(Qt::Key_Return);
            typed = true;
        },
        "Form_MSG_PW_Login");
    ASSERT_TRUE(Keyboard::Focus(main));
    Keyboard::Down(Qt::Key_Shift);
    ASSERT_TRUE(Wait_Until([&typed] { return typed; }));
    EXPECT_FALSE(Main_State().Main_Window_Locked);
    EXPECT_FALSE(main->Shift_Is_Held());

    // Closed with the mouse: an orderly end, the agent left running.
    main->close();
    ASSERT_TRUE(Wait_Until([this] { return Ended; }));
    QTest::qWait(200);
    EXPECT_FALSE(Process_Gone(pid));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
}
