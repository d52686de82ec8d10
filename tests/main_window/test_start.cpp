#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/form_command.h"
#include "main_window/form_main_error.h"
#include "main_window/form_new_installation.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "main_window/module_noti.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "platform/settings_store.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "ui_test_support.h"

namespace {

const QString Store = QStringLiteral("Vostrika2");

void Short_Countdown() {
    Main_State().Abnormal_Stop_Countdown = 2;
    Main_State().Abnormal_Stop_Tick_Ms = 40;
}

}  // namespace

TEST_F(Start_Test, Unclean_End_Offers_The_Report_That_Closes_By_Itself) {
    Write_Settings();
    Module_Start::Write_Running("1");
    Short_Countdown();
    QStringList counts;
    bool closed_by_itself = false;
    When_Modal(
        [&](QWidget* w) {
            auto* report = static_cast<Form_Main_Error*>(w);
            EXPECT_EQ(report->windowTitle(), "Vostrika");
            EXPECT_EQ(report->Label1->text(), "Data indicates a sudden stop to the program...");
            closed_by_itself = Wait_Until([&] {
                if (!counts.contains(report->Label2->text())) counts << report->Label2->text();
                return !report->isVisible();
            });
        },
        "Form_Main_Error");
    Form_Main* main = Start_Program();
    EXPECT_TRUE(closed_by_itself);
    EXPECT_TRUE(counts.contains("Continue... (This window will close in 0 seconds)"));
    EXPECT_TRUE(counts.contains("Continue... (This window will close in 1 second)"));
    EXPECT_TRUE(counts.contains("Continue... (This window will close in 2 seconds)"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Module_Start::Read_Running(), "1");

    // The orderly end marks the run as ended.
    Start->Unload_All();
    Start->Unload_All();
    EXPECT_TRUE(Wait_Until([this] { return Ended; }));
    EXPECT_EQ(Module_Start::Read_Running(), "0");
}

// Shown before anyone logs in, the report reads in the language last used on this computer,
// its countdown one whole text; the start screen is English again once it has gone.
TEST_F(Start_Test, The_Report_Reads_In_The_Language_Last_Used) {
    Write_Settings();
    ASSERT_TRUE(Module_LNG::Remember_Language("ar"));
    Module_Start::Write_Running("1");
    Short_Countdown();
    QStringList left;
    QString countdown;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    When_Modal(
        [&](QWidget* w) {
            auto* report = static_cast<Form_Main_Error*>(w);
            EXPECT_EQ(report->Label1->text(), "تشير البيانات إلى توقف مفاجئ للبرنامج...");
            // Two seconds left: the dual, no digit.
            const QString two = QString::fromUtf8("متابعة... (ستُغلق هذه النافذة خلال ثانيتين)");
            EXPECT_TRUE(Wait_Until([&] { return report->Label2->text() == two; }));
            countdown = report->Label2->text();
            direction = report->Label1->layoutDirection();
            left = Latin_Words_Shown(report);
            Save_Screenshot(report, "error_window_rtl");
            // Escape from the text box, which has the focus, closes it.
            ASSERT_TRUE(Wait_Until([report] { return report->Text_MSG->hasFocus(); }));
            Keyboard::Press(Qt::Key_Escape);
            EXPECT_FALSE(report->isVisible());
        },
        "Form_Main_Error");
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(countdown, "متابعة... (ستُغلق هذه النافذة خلال ثانيتين)");
    EXPECT_EQ(direction, Qt::RightToLeft);
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
    EXPECT_TRUE(Module_LNG::LNG_Is_English());
    EXPECT_FALSE(Module_LNG::LNG_Right_To_Left());
}

TEST_F(Start_Test, Typing_Stops_The_Countdown_And_A_Report_Is_Sent) {
    Write_Settings(true);
    Module_Start::Write_Running("1");
    Short_Countdown();
    When_Modal(
        [&](QWidget* w) {
            auto* report = static_cast<Form_Main_Error*>(w);
            ASSERT_TRUE(Wait_Until([report] { return report->Text_MSG->hasFocus(); }));
            Keyboard::Type("x");
            QTest::qWait(300);
            EXPECT_TRUE(report->isVisible());
            EXPECT_EQ(report->Label2->text(), "Continue...");

            // Blanks alone are no report.
            report->Text_MSG->setPlainText("   ");
            When_Modal(
                [](QWidget* box) {
                    EXPECT_TRUE(static_cast<QMessageBox*>(box)->text().contains(
                        "Type something in the text box."));
                    static_cast<QMessageBox*>(box)->accept();
                },
                "QMessageBox");
            report->Label7->click();
            EXPECT_TRUE(report->isVisible());

            report->Text_MSG->setPlainText("It froze while printing.");
            report->Label7->click();
            EXPECT_FALSE(report->isVisible());
        },
        "Form_Main_Error");
    Start_Program();
    EXPECT_EQ(Service.Snapshot().Error_Reports, QStringList({"It froze while printing."}));
}

TEST_F(Start_Test, A_Clean_Last_Run_Opens_The_Main_Window_Directly) {
    Write_Settings();
    for (const char* running : {"", "0", "yes"}) {
        Module_Start::Write_Running(running);
        Form_Main* main = Start_Program();
        ASSERT_NE(main, nullptr) << running;
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(Module_Start::Read_Running(), "1");
        delete main;
        Start.reset();
        Module_Start::Release_Instance_Lock();
    }
}

TEST_F(Start_Test, No_Settings_File_Opens_The_New_Installation) {
    EXPECT_EQ(Start_Program(), nullptr);
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    EXPECT_TRUE(install->isVisible());
    // Its set-up made the folders of the data root.
    EXPECT_TRUE(QFileInfo(Root.File("DB")).isDir());
    // Closed before it is done, it ends the program.
    install->close();
    EXPECT_TRUE(Wait_Until([this] { return Ended; }));
    EXPECT_EQ(Module_Start::Read_Running(), "0");
}

TEST_F(Start_Test, Another_Running_Copy_Stops_The_Start_Up) {
    Write_Settings();
    Module_Start::Write_Running("1");
    QLockFile other(Module_Start::Instance_Lock_Path());
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // The other copy's mark is no sign of an abnormal end: no report window.
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([main] { return main->Splash_Blocked(); }));
    EXPECT_TRUE(Status(main).contains("There is actually another working version of the program"));
    EXPECT_TRUE(Status(main).contains("Cann't start up because of:"));
    EXPECT_FALSE(main->Label_Splash_Continue->isVisible());
    EXPECT_EQ(main->Label_Splash_URL->text(), "what is that mean?");
    EXPECT_FALSE(main->Label_User_Login_Admin->isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(main->Label_User_Login_Admin->isVisible());
    // Its end leaves the other copy's mark as it is.
    main->close();
    EXPECT_TRUE(Wait_Until([this] { return Ended; }));
    EXPECT_EQ(Module_Start::Read_Running(), "1");
}

TEST_F(Start_Test, A_Data_Root_That_Cannot_Be_Written_Stops_The_Start_Up) {
    Root.Put("blocked", "a file");
    State().Data_Root = Root.File("blocked/root/");
    Form_Main* main = Show_Main_Window();
    ASSERT_TRUE(Wait_Until([main] { return main->Splash_Blocked(); }));
    EXPECT_TRUE(Status(main).contains("Failed to write and read"));
    EXPECT_FALSE(Status(main).contains("another working version"));
    EXPECT_FALSE(main->Label_Splash_Continue->isVisible());
}

TEST_F(Start_Test, A_Read_Only_Data_Root_Stops_The_Start_Up) {
    if (geteuid() == 0) GTEST_SKIP() << "an administrator writes anywhere";
    Write_Settings();
    QFile::setPermissions(Root.Path(), QFile::ReadOwner | QFile::ExeOwner);
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(Wait_Until([main] { return main->Splash_Blocked(); }));
    EXPECT_TRUE(Status(main).contains("Failed to write and read"));
    QFile::setPermissions(Root.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Start_Test, Warnings_Are_Listed_And_Continue_Goes_On) {
    const struct {
        const char* name;
        std::function<void(const Temp_Data_Root&)> make;
        const char* warning;
    } cases[] = {
        {"missing tool",
         [](const Temp_Data_Root& r) { QFile::remove(r.File("files/ffmpeg/vostrika2_ffmpeg")); },
         "Important file missed (ffmpeg), some features will not be run"},
        {"free space",
         [](const Temp_Data_Root&) {
             Main_State().Min_Free_Bytes = std::numeric_limits<qint64>::max();
         },
         "The remaining free disk space is very small (less than 100 MB), and you may soon not "
         "be able to write data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Module_Start::Write_Running("0");
        Write_Settings();
        c.make(Root);
        Form_Main* main = Start_Program();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Wait_Until([main] { return main->Label_Splash_Continue->isVisible(); }));
        EXPECT_TRUE(Status(main).contains("We found some problems:"));
        EXPECT_TRUE(Status(main).contains(c.warning));
        EXPECT_EQ(main->Label_Splash_Continue->text(), "  Continue  ");
        QTest::mouseClick(main->Label_Splash_Continue, Qt::LeftButton);
        // The warnings are accepted: with no user profile the administrator may log in.
        ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
        EXPECT_TRUE(Status(main).contains("There are no registered user accounts!"));
        EXPECT_FALSE(main->Label_Splash_Continue->isVisible());
        delete main;
        Start.reset();
        Module_Start::Release_Instance_Lock();
        Main_State().Min_Free_Bytes = 100000000;
        Put_Tool(Root, "files/ffmpeg/vostrika2_ffmpeg");
    }
}

TEST_F(Start_Test, A_Settings_File_With_A_Broken_Seal_Is_Reported_And_Nothing_Crashes) {
    Write_Settings();
    QByteArray info = Root.Get("Info.KV1");
    info.replace("Dental Practice", "Dental Practise");
    Root.Put("Info.KV1", info);
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
    EXPECT_TRUE(Plain.contains("error The data has been changed illegally."));
    // Nothing of the damaged file was taken in, and the file is kept as it was.
    EXPECT_EQ(State().Settings.vostid, QString());
    EXPECT_EQ(Root.Get("Info.KV1"), info);
}

TEST_F(Start_Test, Main_Loop_Runs_Under_A_Modal_Window) {
    Write_Settings();
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));

    // While a modal window is open the agent's change lines are applied, the file goes and
    // the server icon follows the service status.
    const QByteArray message =
        Module_Base64::Base64_Encode("Backup done;msg_info;0;x", false).toUtf8();
    When_Modal(
        [&](QWidget* w) {
            Root.Put("server/server_change.kv1", "update;25\r\n\r\nmsg;" + message + "\r\n");
            Settings_Store::Save_Setting(Store, Store, "http_status", "200");
            EXPECT_TRUE(Wait_Until(
                [this] { return !QFileInfo::exists(Root.File("server/server_change.kv1")); }));
            EXPECT_TRUE(Wait_Until([] { return Module_Noti::Noti_Count() == 1; }));
            static_cast<QMessageBox*>(w)->accept();
        },
        "QMessageBox");
    QMessageBox box(QMessageBox::Information, "Vostrika", "Modal", QMessageBox::Ok, main);
    box.exec();
    ASSERT_EQ(Module_Noti::Noti_Count(), 1);
    EXPECT_EQ(Module_Noti::Noti().Noti_Key.List(0), "6");
    EXPECT_EQ(Module_Noti::Noti().Noti_Text.List(0), "Backup done");
    EXPECT_EQ(Module_Noti::Noti().Noti_Kind.List(0), "7");
    EXPECT_FALSE(main->Label_Date_Show->text().isEmpty());
}

TEST_F(Start_Test, An_Empty_Change_File_Waits_For_The_Line_The_Agent_Writes_Next) {
    ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(2));
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
    Root.Put("DB/" + Demo.DB_ID + "/" + pin + "_server_note.kv1", "Please call the lab\r\n");
    State().User.Noti_Server_Note_Enabled = false;
    const auto note_notifications = [] {
        int count = 0;
        for (int i = 0; i < Module_Noti::Noti_Count(); ++i)
            if (Module_Noti::Noti().Noti_Key.List(i) == "7") ++count;
        return count;
    };

    // The agent has made the file and not yet written its line: ticks pass it by.
    const QString file = Root.File("server/server_change.kv1");
    Root.Put("server/server_change.kv1", "");
    QTest::qWait(1300);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(Root.File("server/server_change_applying.kv1")));
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "");

    // Its line follows: the next tick applies it and the file goes.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(("server_note;" + Demo.DB_ID + ";" + pin + "\r\n").toUtf8());
    }
    ASSERT_TRUE(Wait_Until([&file] { return !QFileInfo::exists(file); }));
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "Please call the lab");
    // The user switched server-note notifications off.
    EXPECT_EQ(note_notifications(), 0);
}

TEST_F(Start_Test, Update_Notice_Appears_Once_The_Splash_Has_Ended) {
    Write_Settings();
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
    Root.Put("server/last_version.kv1",
             "last_version;25.1.1;https://example.com/download;en#TmV3IHZlcnNpb24gcmVhZHkg");
    QTest::qWait(300);
    EXPECT_TRUE(QFileInfo::exists(Root.File("server/last_version.kv1")));  // splash still up
    main->Splash_End();
    ASSERT_TRUE(Wait_Until([] { return Module_Noti::Noti_Count() == 1; }, 8000));
    EXPECT_FALSE(QFileInfo::exists(Root.File("server/last_version.kv1")));
    EXPECT_EQ(Module_Noti::Noti().Noti_Text.List(0), "New version ready");
    // The panel shows it.
    ASSERT_TRUE(Wait_Until([main] { return main->Picture_Noti_List->isVisible(); }));
    QLabel* text = main->Picture_Noti_List->findChild<QLabel*>("Label_Noti");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "New version ready");
}

TEST_F(Start_Test, Command_Line_File_Is_Shown_Once) {
    Write_Settings();
    Main_State().Command_Line_Argument = "/home/ann/scans/tooth 11.png";
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
    int shown = 0;
    When_Modal(
        [&shown](QWidget* w) {
            auto* window = static_cast<Form_Command*>(w);
            EXPECT_EQ(window->windowTitle(), "Open");
            EXPECT_EQ(window->Label_File_Title->text(), "tooth 11.png");
            EXPECT_EQ(window->Label_File_Path->text(), "/home/ann/scans/");
            ++shown;
            window->accept();
        },
        "Form_Command");
    main->Splash_End();
    ASSERT_TRUE(Wait_Until([&shown] { return shown == 1; }));
    main->Splash_End();
    QTest::qWait(100);
    EXPECT_EQ(shown, 1);
}
