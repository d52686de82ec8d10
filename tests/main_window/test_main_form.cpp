#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "between_keys.h"
#include "core/app_state.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"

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
