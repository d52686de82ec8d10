#include <QLabel>
#include <QTest>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "drawn_lines.h"
#include "main_window/module_instance.h"
#include "main_window/module_noti.h"
#include "main_window/module_wizard.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "real_display.h"
#include "start_fixture.h"
#include "text_order.h"
#include "ui_test_support.h"

// The whole main window, logged in on a demo practice of a few dozen patients.
class Main_Screens : public Start_Test {
  protected:
    void SetUp() override { Put_Demo_Practice(40); }

    // The program started in the user's language, past its splash.
    Form_Main* Logged_In(const QString& code) {
        EXPECT_TRUE(Module_Wizard::Store_User_Language(Demo.User_PIN, code));
        Module_Start::Write_Running("0");
        Form_Main* main = Start_Logged_In();
        EXPECT_NE(main, nullptr);
        return main;
    }

    // Ends the run so that the next one starts afresh.
    void End_Run() {
        delete Main.data();
        Start.reset();
        Module_DB::Clear_DB();
        State().User = Current_User();
        Module_Start::Release_Instance_Lock();
    }
};

TEST_F(Main_Screens, Logged_In_In_English_And_Arabic_At_Two_Sizes) {
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        Form_Main* main = Logged_In(code);
        ASSERT_NE(main, nullptr);
        const bool rtl = QString(code) == "ar";
        ASSERT_EQ(Module_LNG::LNG_Right_To_Left(), rtl);
        EXPECT_EQ(Module_Profile::Patient_Count(), 40);
        for (const QSize size : {QSize(1280, 800), QSize(1024, 640)}) {
            SCOPED_TRACE(size.width());
            main->resize(size);
            QTest::qWait(50);  // the size watcher's passes
            ASSERT_EQ(main->size(), size);
            QWidget* const panels[] = {main->Picture_Top, main->Picture_Settings,
                                       main->Picture_All, main->Picture_Noti,
                                       main->Picture_App, main->Picture_Waiting};
            for (QWidget* p : panels) {
                EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
                EXPECT_TRUE(main->rect().contains(p->geometry())) << p->objectName().toStdString();
                for (QWidget* q : panels) {
                    if (p == q) continue;
                    EXPECT_FALSE(p->geometry().intersects(q->geometry()))
                        << p->objectName().toStdString() << " " << q->objectName().toStdString();
                }
            }
            // Together they cover the window.
            int area = 0;
            for (QWidget* p : panels) area += p->width() * p->height();
            EXPECT_EQ(area, size.width() * size.height());
            EXPECT_EQ(main->Picture_Settings->x() == 0, !rtl);
            EXPECT_EQ(main->Picture_Noti->x() == 0, rtl);
            EXPECT_EQ(main->Picture_All->width(), 356);
            // The date under the clock reads day, month, year, in Arabic too.
            EXPECT_TRUE(Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }));
            EXPECT_TRUE(Reads_In_Order(main->Label_Date_Show->text(), main->Label_Date_Show->font(),
                                       main->Label_Date_Show->layoutDirection()))
                << main->Label_Date_Show->text().toStdString();
            Save_Screenshot(main, QStringLiteral("main_window_%1_%2x%3")
                                      .arg(code)
                                      .arg(size.width())
                                      .arg(size.height()));
        }
        End_Run();
    }
}

// Under Arabic as in English, every line of the notices (the laboratory work of the demo
// practice) and every title reads whole at every size, on a real display too: an Arabic
// line that ended in a blank was drawn past the right edge of its row and lost its first
// letters.
TEST_F(Main_Screens, Notices_And_Titles_Read_Whole_At_Every_Size) {
    Real_Display::Also_On_Display(120000);
    const QString display = Real_Display::On_Display() ? "_display" : "";
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        Form_Main* main = Logged_In(code);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->Label_Noti.first()->isVisible());
        EXPECT_TRUE(
            Module_Noti::Noti().Noti_Text.List(0).contains(Module_LNG::Translate("Must send.")));
        for (const QSize size :
             {QSize(1024, 640), QSize(1280, 800), QSize(1600, 1000), QSize(1920, 1200)}) {
            SCOPED_TRACE(size.width());
            main->resize(size);
            QTest::qWait(50);  // the size watcher's passes
            ASSERT_EQ(main->size(), size);
            QStringList cut = Cut_Lines_Of(main->Picture_Noti);
            for (QLabel* title :
                 {main->Label_Title, main->Label_App_Title, main->Label_Waiting_Title})
                cut << Cut_Lines(title);
            EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
            Save_Screenshot(main, QStringLiteral("main_window_lab_notices_%1_%2x%3%4")
                                      .arg(code)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(display));
        }
        End_Run();
    }
}
