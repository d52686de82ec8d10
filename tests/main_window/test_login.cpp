#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "main_window/module_wizard.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"
#include "ui_common/form_msg.h"
#include "ui_test_support.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"

namespace {

// Types into the password prompt once it is up and confirms.
void Answer_Password(const QString& password) {
    When_Modal(
        [password](QWidget* w) {
            auto* prompt = static_cast<Form_MSG_PW_Login*>(w);
            prompt->Text1->setText(password);
            prompt->Label2->click();
        },
        "Form_MSG_PW_Login");
}

}  // namespace

// A demo data root (one practice, one database of a few patients, one profile without a
// password), with the state left as a fresh start finds it.
class Login_Test : public Start_Test {
  protected:
    void SetUp() override { Put_Demo_Practice(5); }

    // Another profile of the same practice with full access to the demo database, saved as
    // the new-user window saves one (the service takes it first).
    void Add_Profile(const QString& pin, const QString& name, const QString& password) {
        const User_Profile p = Module_Users::New_User_Profile(
            name, QString(), QString(),
            password.isEmpty() ? QString() : Module_Hash::Hash_Text(password, QString()),
            Demo.DB_ID, "en");
        ASSERT_EQ(Module_Users::Save_User(pin, true, p), 0);
    }

    // The program started with a second profile, at its two login tiles.
    Form_Main* Start_At_Two_Tiles(const QString& second_password) {
        Add_Profile("10009", "Second Dentist", second_password);
        Form_Main* main = Start_Program();
        const bool at_tiles =
            Wait_Until([this, main] { return At_Login(main) && main->Label_User_Sel.size() == 2; });
        EXPECT_TRUE(at_tiles);
        return at_tiles ? main : nullptr;
    }
};

TEST_F(Login_Test, One_Profile_Without_Password_Logs_In_With_Its_Database) {
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(State().User.PIN, Demo.User_PIN);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
    EXPECT_EQ(Module_Profile::Patient_Count(), 5);
    EXPECT_EQ(main->Label_User_Name->text(), "Demo_Dentist");
    EXPECT_EQ(main->Label_DB_Name->text(), "Demo");
    EXPECT_TRUE(main->Picture_App->isVisible());
    EXPECT_EQ(main->Picture_All->width(), 356);
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join("|").toStdString();
    // No wizard on a practice that was not made by this run.
    EXPECT_FALSE(Main_State().First_Start);
}

TEST_F(Login_Test, Two_Profiles_Give_Two_Tiles_And_The_Administrator_Link) {
    Add_Profile("10009", "Second Dentist", "");
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
    QTest::qWait(200);
    EXPECT_TRUE(main->Picture_Splash_Over->isVisible());
    ASSERT_EQ(main->Label_User_Sel.size(), 2);
    EXPECT_EQ(main->Label_User_Sel[0]->text(), "  Demo_Dentist  ");
    EXPECT_EQ(main->Label_User_Sel[1]->text(), "  Second Dentist  ");
    EXPECT_EQ(main->Image_User_Sel[1]->y(), 8 + 49 + 16);
    EXPECT_TRUE(main->Picture_User_Sel_Frame->isVisible());
    EXPECT_TRUE(main->Label_User_Login_Admin->isVisible());
    EXPECT_EQ(main->Label_User_Login_Admin->text(), "Login as admin");
    EXPECT_EQ(State().User.PIN, QString());

    QTest::mouseClick(main->Label_User_Sel_Over[1], Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(State().User.PIN, "10009");
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
}

// While a user loads, the start screen reads in the language last used on this computer;
// that user's own language is then the one remembered.
TEST_F(Login_Test, The_Loading_Line_Reads_In_The_Language_Last_Used) {
    ASSERT_TRUE(Module_LNG::Remember_Language("ar"));
    Form_Main* main = Start_At_Two_Tiles("");
    ASSERT_NE(main, nullptr);
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = main->Label_Splash_Stat->text().trimmed();
        if (!text.isEmpty() && !shown.contains(text)) shown << text;
    });
    watch.start(1);
    QTest::mouseClick(main->Label_User_Sel_Over[1], Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    watch.stop();
    EXPECT_TRUE(shown.contains("جارٍ تحميل إعدادات المستخدم...")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("Loading user settings..."));
    EXPECT_TRUE(Module_LNG::LNG_Is_English());
    EXPECT_EQ(Module_LNG::Last_Language(), "en");
}

TEST_F(Login_Test, A_Wrong_Password_Leaves_The_Tile_For_Another_Try) {
    Form_Main* main = Start_At_Two_Tiles("secret");
    ASSERT_NE(main, nullptr);
    Answer_Password("wrong");
    QString failure;
    When_Modal(
        [&failure](QWidget* w) {
            auto* box = static_cast<Form_MSG*>(w);
            failure = box->Label_Title->text() + "|" + box->Label_Text->text();
            box->Label1->click();
        },
        "Form_MSG");
    QTest::mouseClick(main->Label_User_Sel_Over[1], Qt::LeftButton);
    EXPECT_EQ(failure, "Login failed,|Error, password is not correct");
    EXPECT_TRUE(main->Picture_User_Sel_Frame->isVisible());
    EXPECT_EQ(State().User.PIN, QString());

    Answer_Password("secret");
    QTest::mouseClick(main->Label_User_Sel_Over[1], Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(State().User.PIN, "10009");
}

TEST_F(Login_Test, The_Administrator_Opens_No_Database) {
    Form_Main* main = Start_At_Two_Tiles("");
    ASSERT_NE(main, nullptr);
    Answer_Password("pelto");  // the installation's initial administrator password
    QTest::mouseClick(main->Label_User_Login_Admin, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(State().User.PIN, "0");
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, QString());
    EXPECT_EQ(main->Picture_All->width(), 1);
    EXPECT_FALSE(main->Picture_App->isVisible());
    EXPECT_TRUE(main->Label_DB_NO->isVisible());
}

TEST_F(Login_Test, Lock_And_Unlock) {
    Form_Main* main = Start_At_Two_Tiles("secret");
    ASSERT_NE(main, nullptr);
    Answer_Password("secret");
    QTest::mouseClick(main->Label_User_Sel_Over[1], Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));

    main->Lock_Main();
    ASSERT_TRUE(Main_State().Main_Window_Locked);
    // The window itself holds the focus, as after a click on it.
    ASSERT_TRUE(Keyboard::Focus(main));
    // Cancelled: still locked, no message.
    When_Modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, "Form_MSG_PW_Login");
    Keyboard::Press(Qt::Key_A);
    EXPECT_TRUE(Main_State().Main_Window_Locked);
    // Wrong: "Error password", still locked.
    Answer_Password("nope");
    QString shown;
    When_Modal(
        [&shown](QWidget* w) {
            shown = static_cast<Form_MSG*>(w)->Label_Text->text();
            static_cast<Form_MSG*>(w)->Label1->click();
        },
        "Form_MSG");
    ASSERT_TRUE(Keyboard::Focus(main));  // back on the window once the prompt has closed
    Keyboard::Press(Qt::Key_A);
    EXPECT_EQ(shown, "Error password");
    EXPECT_TRUE(Main_State().Main_Window_Locked);
    // Right: the overlay goes.
    Answer_Password("secret");
    QTest::mouseClick(main->Label_Splash_Stat, Qt::LeftButton);
    EXPECT_FALSE(Main_State().Main_Window_Locked);
    EXPECT_TRUE(Wait_Until([main] { return !main->Picture_Splash_Over->isVisible(); }));
}

TEST_F(Login_Test, Screenshots_Of_The_Logged_In_Main_Window) {
    for (const char* code : {"en", "ar"}) {
        ASSERT_TRUE(Module_Wizard::Store_User_Language(Demo.User_PIN, code));
        Module_Start::Write_Running("0");
        Form_Main* main = Start_Program();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
        EXPECT_EQ(Module_LNG::LNG_Code(), code);
        const bool rtl = QString(code) == "ar";
        EXPECT_EQ(main->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(main->Picture_Settings->x() == 0, !rtl);
        Save_Screenshot(main, QStringLiteral("main_logged_in_%1").arg(code));
        delete main;
        Start.reset();
        Module_DB::Clear_DB();
        State().User = Current_User();
        Module_Start::Release_Instance_Lock();
    }
}

TEST_F(Login_Test, From_The_Lock_The_Demo_User_Signs_In_As_The_Administrator) {
    // One profile: signed in as it at once.
    Form_Main* main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(main->Label_User_Name->text(), "Demo_Dentist");
    // The lock at the top of the window, then "Login as admin".
    QTest::mouseClick(main->Image_Noti_Lock, Qt::LeftButton);
    ASSERT_TRUE(main->Label_User_Login_Admin->isVisible());
    Answer_Password("pelto");
    QTest::mouseClick(main->Label_User_Login_Admin, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this, main] { return Past_Splash(main); }));
    EXPECT_EQ(State().User.PIN, "0");
    EXPECT_FALSE(Main_State().Main_Window_Locked);
}
