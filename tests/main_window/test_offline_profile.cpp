/*
 * Drives one profile through three starts of the program: a change saved while no connection
 * succeeds, a restart still offline, and a restart with the service answering. The fixture
 * switches between the two conditions by swapping the probe address. The upload counter of the
 * test service and the waiting mark of the PIN show, at each stage, whether the profile has left
 * the computer.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "start_fixture.h"
#include "ui_common/form_msg.h"
#include "ui_test_support.h"
#include "users_settings/form_set_user.h"
#include "users_settings/module_users.h"
#include "web_client/web_client_state.h"

namespace {

// The demo practice, its settings changed in the user settings window while the service
// refuses every connection.
class Offline_Profile : public Start_Test {
  protected:
    void SetUp() override { Put_Demo_Practice(3); }

    // Port 1 of the local machine normally has no listener, so a connection fails without leaving
    // the computer.
    void Refuse_Connections() { Web_State().Probe_Address = QStringLiteral("http://127.0.0.1:1/"); }
    void Answer() { Web_State().Probe_Address = Service.Base_Url(); }
};

}  // namespace

TEST_F(Offline_Profile, Settings_Saved_Offline_Are_Kept_And_Reach_The_Service_At_The_Next_Start) {
    Refuse_Connections();
    ASSERT_NE(Start_Logged_In(), nullptr);
    // A copy, so the PIN from before the restarts can be compared with the one loaded after them.
    const QString pin = State().User.PIN;
    const QString email = "ann@example.com";
    QString notice;
    {
        // The inner block destroys this window before the program is restarted; notice is declared
        // outside because it is read afterwards.
        Form_Set_User w;
        w.setWindowModality(Qt::NonModal);
        w.Label_User_IN->setText(pin);
        w.show();
        ASSERT_TRUE(Wait_Until([&w] { return w.Prepared; }));
        w.Text_Email->setText(email);
        // The code is computed from the same address and PIN, so no mail has to be read.
        w.Text_Email_Confirm->setText(Module_Users::Email_Auth_Code(email, pin));
        w.Text_Format_Date_Short->setText("dd-mm-yyyy");
        w.Check_Vacation_Weekly[2]->setChecked(true);  // Monday
        // Looked up by its text, so the order of the list does not matter; findText gives -1 when
        // the entry is absent.
        const int arabic = w.Combo_LNG->findText("العربية");
        ASSERT_GE(arabic, 0);
        w.Combo_LNG->setCurrentIndex(arabic);
        // Registered before Save, so the handler is in place when the message box opens.
        When_Modal(
            [&notice](QWidget* box) {
                auto* m = static_cast<Form_MSG*>(box);
                notice = m->Label_Title->text() + "|" + m->Label_Text->text();
                m->Label1->click();
            },
            "Form_MSG");
        w.Save();
        ASSERT_TRUE(Wait_Until([&w] { return !w.isVisible(); }));
    }
    notice.replace("\r\n", "\n");
    EXPECT_EQ(notice, Module_LNG::Translate("Saved,") + "|" +
                          Module_LNG::Translate("The profile is saved on this computer.") + "\n" +
                          Module_LNG::Translate(
                              "The copy on the server waits for an internet connection."));
    EXPECT_TRUE(Service.Requests_To("UploadUserInfo.php").isEmpty());
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits(pin));
    EXPECT_EQ(Main->layoutDirection(), Qt::RightToLeft);

    // The next start, offline still: everything as saved.
    ASSERT_NE(Restart_Logged_In(), nullptr);
    EXPECT_EQ(State().User.PIN, pin);
    EXPECT_EQ(State().User.date_format_short, "dd-mm-yyyy");
    EXPECT_TRUE(Module_Users::Is_Holiday("2026/12/14"));  // a Monday
    EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
    EXPECT_EQ(Main->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(Service.Requests_To("UploadUserInfo.php").isEmpty());

    // And with the service answering, the profile reaches it once.
    Answer();
    ASSERT_NE(Restart_Logged_In(), nullptr);
    const QString stored = Module_IO::Read_File(Module_Users::User_File(pin), true, true);
    EXPECT_EQ(Service.Snapshot().Users.value(pin), stored);
    // The count was still zero after the second start, so this single request belongs to the
    // third.
    EXPECT_EQ(Service.Requests_To("UploadUserInfo.php").size(), 1);
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits(pin));
    EXPECT_EQ(State().User.date_format_short, "dd-mm-yyyy");
}
