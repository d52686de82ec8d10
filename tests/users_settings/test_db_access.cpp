#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/window_launchers.h"
#include "users_fixture.h"
#include "users_settings/form_user_new.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"
#include "users_settings/users_state.h"

namespace {

const QString Full = QStringLiteral("1111111111111111111");

class DB_Access : public Users_Test {
  protected:
    DB_Access() {
        Module_Users::Install_Users_Hooks();
        // The administrator creates the profiles.
        State().User.PIN = "0";
        DB_Id = Module_DB::Create_Local_DB("Main clinic", "0");
        Launchers().Form_Sel_DB = [this] { return Module_DB::DB_Index_By_Pin(Chosen).toInt(); };
        Chosen = DB_Id;
    }
    QString Info() const {
        return Module_IO::Read_File(Root.File("DB/" + DB_Id + "/info.kv1"), true, true);
    }
    QString Per(const QString& pin) const {
        return Module_IO::Get_Tag_Value(Info(), "per_" + pin, "");
    }
    void Fill(Form_User_New& w, const QString& name) {
        w.Text_Name->setText(name);
        w.Text_Email->setText(name + "@clinic.com");
        w.Text_Email_Confirm->setText(
            Module_Users::Email_Auth_Code(name + "@clinic.com", w.Label_PIN->text()));
        w.Text_Mobile->setText("0912 000");
        w.Text_Password->setText("pw " + name);
    }

    QString DB_Id;
    QString Chosen;
};

}  // namespace

TEST_F(DB_Access, A_New_User_Gets_A_Folder_A_Profile_A_Picture_And_Full_Access) {
    ASSERT_FALSE(DB_Id.isEmpty());
    Form_User_New window;
    window.show();
    const QString pin = window.Label_PIN->text();
    Fill(window, "ana");
    window.Combo_LNG->setCurrentIndex(1);
    EXPECT_EQ(window.Label_LNG->text(), "ar");
    QTest::mouseClick(window.Label_DB_Default, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return window.Label_DB_Default_IN->text() == DB_Id; }));
    EXPECT_EQ(window.Label_DB_Default->text(), "Main clinic");

    QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return !window.isVisible(); }));
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Done,");
    EXPECT_EQ(Script.Messages[0].Text, "The new user profile has been created successfully.");

    const QString text =
        Module_IO::Read_File(Root.File("users/" + pin + "/user_info.kv1"), true, true);
    EXPECT_EQ(Module_Users::Check_User_File(pin, false), "");
    const User_Profile p = Module_Users::Read_User_Profile(text);
    EXPECT_EQ(p.name, "ana");
    EXPECT_EQ(p.default_db, DB_Id);
    EXPECT_EQ(p.lng_code, "ar");
    EXPECT_EQ(p.pwh, Module_Hash::Hash_Text("pw ana", ""));
    EXPECT_EQ(p.email_template_code, "standard_vostrika_email_template");
    EXPECT_EQ(p.vacation_days,
              (std::array<bool, 7>{false, false, false, false, false, false, true}));
    EXPECT_EQ(p.date_format_long, "yyyy/mmm/dd");
    EXPECT_EQ(Root.Get("users/" + pin + "/user_img.png"), Root.Get("icons/user.png"));
    EXPECT_EQ(Per(pin), Full);
    EXPECT_TRUE(Module_Fun::Verify_Seal(Info(), ""));
    const auto account = Service.Snapshot();
    EXPECT_EQ(account.Users.value(pin), text);
    EXPECT_EQ(account.Databases.value(DB_Id), Info());

    // The new user logs in with the password and lands in the default database.
    Script.Password("pw ana");
    ASSERT_EQ(Module_Users::Load_User(pin, false, true, true), "");
    EXPECT_EQ(State().User.PIN, pin);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, DB_Id);
    EXPECT_EQ(State().User.Permission_Flags[10], 1);
    EXPECT_TRUE(Plain.isEmpty());
}

TEST_F(DB_Access, A_Failed_Create_Keeps_The_Window_And_Tries_Again_With_The_Same_PIN) {
    Form_User_New window;
    window.show();
    const QString pin = window.Label_PIN->text();
    Fill(window, "ben");
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 2; }));
    EXPECT_EQ(Script.Messages[0].Text, "Failed to write user info");
    EXPECT_EQ(Script.Messages[1].Text,
              "An unexpected error occurred during the process of creating the new user profile.");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Text_Name->text(), "ben");
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/" + pin)));

    Service.Clear_Replies();
    QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return !window.isVisible(); }));
    EXPECT_TRUE(QFileInfo::exists(Root.File("users/" + pin + "/user_info.kv1")));
    EXPECT_EQ(Module_Users::Read_User_Profile(
                  Module_IO::Read_File(Root.File("users/" + pin + "/user_info.kv1"), true, true))
                  .lng_code,
              "en");
}

TEST_F(DB_Access, A_Database_Without_Access_Cannot_Become_The_Default) {
    State().User.PIN = "4004";  // a user with no entry in the database
    Form_User_New window;
    window.show();
    QTest::mouseClick(window.Label_DB_Default, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return !Script.Messages.isEmpty(); }));
    EXPECT_EQ(Script.Messages[0].Title, "Access denied,");
    EXPECT_EQ(window.Label_DB_Default_IN->text(), "");
    EXPECT_EQ(window.Label_DB_Default->text(), "Default databse");
    // A picker closed without a choice keeps what was there.
    Launchers().Form_Sel_DB = [] { return -1; };
    QTest::mouseClick(window.Label_DB_Default, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(Script.Messages.size(), 1);
}

TEST_F(DB_Access, Saving_A_Profile_Never_Raises_Access) {
    User_Profile p = Module_Users::New_User_Profile("cy", "cy@clinic.com", "", "", DB_Id, "en");
    // An existing profile saved with a default database it has no entry in.
    Put_Profile("4005", F("pin", "4005"));
    ASSERT_EQ(Module_Users::Save_User("4005", false, p), 0);
    EXPECT_EQ(Per("4005"), "");
    // A new profile whose entry is already there keeps it as it is.
    ASSERT_TRUE(Module_DB::Set_DB_User_Permission(DB_Id, "4006", "1000000000000000000"));
    ASSERT_EQ(Module_Users::Save_User("4006", true, p), 0);
    EXPECT_EQ(Per("4006"), "1000000000000000000");
    // The grant that fails stops the save before the profile is sent.
    Chosen.clear();
    p.default_db = "no-such-db";
    Service.Clear_Requests();
    EXPECT_EQ(Module_Users::Save_User("4007", true, p), 1);
    EXPECT_TRUE(Service.Requests_To("UploadUserInfo.php").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/4007")));
}

TEST_F(DB_Access, The_Default_Database_At_Login) {
    const auto put = [this](const QString& pin, const QString& db) {
        Put_Profile(pin, F("pin", pin) + F("default_db", db) + F("lng_code", "en"));
    };
    put("4010", "");
    ASSERT_EQ(Module_Users::Load_User("4010", false, false, true), "");
    EXPECT_EQ(Plain, QStringList({"Failed to find Database"}));

    Plain.clear();
    put("4011", "987654");
    ASSERT_EQ(Module_Users::Load_User("4011", false, false, true), "");
    EXPECT_TRUE(Plain.isEmpty());
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, "");

    put("4012", DB_Id);
    ASSERT_EQ(Module_Users::Load_User("4012", false, false, true), "");
    EXPECT_EQ(Plain, QStringList({"you don't have permission to load this DB"}));
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, "");

    // Without the open flag the database is left alone.
    Plain.clear();
    put("4013", "");
    ASSERT_EQ(Module_Users::Load_User("4013", false, false, false), "");
    EXPECT_TRUE(Plain.isEmpty());
}
