/*
 * Runs a first installation against a double of the web service, from the bare
 * Create_New_Installation call up to the whole program with its windows and wizard. The
 * installation writes the settings, one database and one user profile under the test's data root;
 * the wizard then changes that profile and adds the administrator password and the laboratory.
 * Results are read back from the files, from the modules' shared state and from what the double
 * received. That shared state outlives the program object, so a test that starts the program twice
 * has to reset it in between.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_init.h"
#include "core/module_io.h"
#include "keyboard.h"
#include "main_window/form_main_first.h"
#include "main_window/form_main_first_lang.h"
#include "main_window/form_new_installation.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "main_window/module_new_install.h"
#include "modal_script.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"
#include "typed_digits.h"
#include "ui_common/form_msg.h"
#include "ui_test_support.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"
#include "web_client/web_client_state.h"

namespace {

// Builds input that the double accepts, because the account data is taken from its own snapshot.
// Tests that need a refusal copy this and spoil a single field, so the refusal can be put down to
// that field.
Module_New_Install::New_Installation_Input Owner(const Web_Service_Double& service) {
    const Web_Service_Double::Service_State account = service.Snapshot();
    Module_New_Install::New_Installation_Input in;
    in.Vostid = account.Vostid;
    in.Upload_PW = account.Upload_PW;
    // Auth_Code goes in as a hash, while Upload_PW and W_PW go in just as the account holds them.
    in.Auth_Code = Module_Hash::Hash_Text(account.Auth_Code, QString());
    in.W_PW = account.W_PW;
    in.Name = "Ann Smith";
    in.Email = "ann@example.com";
    in.Country = "Saudi Arabia";
    in.Phone = "0999111222";
    return in;
}

// Counts the first-start wizards that open (and closes each at once).
class Wizard_Watch {
  public:
    // A modal dialog runs its own event loop, in which this timer still fires. That lets the watch
    // close a wizard even while the code that opened it is waiting for it to end.
    Wizard_Watch() {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // The class is matched by its name in Qt's meta-object, so other modal dialogs are
                // neither counted nor closed.
                if (w->inherits("Form_Main_First_Lang") || w->inherits("Form_Main_First")) {
                    ++Opened;
                    w->reject();
                }
            }
        });
        Timer.start(10);
    }
    int Opened = 0;

  private:
    // The timer is a member, so it ends together with the watch and its handler cannot run on a
    // destroyed object.
    QTimer Timer;
};

}  // namespace

TEST_F(Start_Test, New_Installation_Set_Up) {
    Module_New_Install::Install_Shipped_Data(Main_State().Shipped_Data, Root.Path());
    Module_Fun::Init_App();
    QStringList status;
    ASSERT_TRUE(Module_New_Install::Create_New_Installation(
        Owner(Service), [&status](const QString& text) { status << text; }));
    // The whole list is compared, so a missing, repeated or reordered status line fails too.
    EXPECT_EQ(status, QStringList({"Create database...", "Create user profile...",
                                   "All steps have been completed successfully\r\nThe program "
                                   "will start running immediately."}));
    const Practice_Settings& s = State().Settings;
    EXPECT_EQ(s.vostid, "1000");
    EXPECT_EQ(s.name, "Ann Smith");
    ASSERT_TRUE(QFileInfo(Root.File("Info.KV1")).isFile());

    // One database named after the owner, blanks and all, in a folder named by its id.
    ASSERT_EQ(Module_DB::DB_Count(), 1);
    const QString db_id = Module_DB::DB_Pin_By_Index(0);
    EXPECT_EQ(Module_DB::DB_Name_By_Index(0), "db_Ann Smith");
    EXPECT_EQ(Module_DB::DB_Folder_By_Index(0), db_id);
    // One profile, of another new number; both numbers begin with the account and "0".
    ASSERT_EQ(Module_Users::Users_Count(), 1);
    // With account 1000 both numbers start with 10000, so they can differ only in what follows
    // that prefix.
    const QString pin = Module_Users::User_Pin_At(0);
    EXPECT_NE(pin, db_id);
    EXPECT_TRUE(pin.startsWith("10000"));
    EXPECT_TRUE(db_id.startsWith("10000"));
    const User_Profile p = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Module_Users::User_File(pin), true, true));
    EXPECT_EQ(p.name, "Ann Smith");
    EXPECT_EQ(p.pwh, "");
    // The profile points to the new database by its id, not by its name or its position in the
    // list.
    EXPECT_EQ(p.default_db, db_id);
    // The installation itself stores ar-sy; the language chosen in the wizard replaces it later,
    // as the test of the whole start shows with en.
    EXPECT_EQ(p.lng_code, "ar-sy");
    EXPECT_TRUE(QFileInfo(Root.File("users/" + pin + "/user_img.png")).isFile());
    EXPECT_EQ(Module_Users::Check_User_File(pin, false), QString());
    // The service holds both before they were written here.
    const Web_Service_Double::Service_State service = Service.Snapshot();
    EXPECT_TRUE(service.Databases.contains(db_id));
    EXPECT_TRUE(service.Users.contains(pin));
}

// Covers two refusals that leave different traces: a malformed account stops before any file or
// request, while a wrong upload password is found out only after the settings file has been
// written.
TEST_F(Start_Test, New_Installation_Refused_By_The_Service_Makes_No_User) {
    Module_Fun::Init_App();
    // The account starts every number the installation issues: one of more than digits is
    // refused before anything is written.
    for (const char* vostid : {"10;0", "10$0", "10#0", "10a0"}) {
        Module_New_Install::New_Installation_Input bad = Owner(Service);
        bad.Vostid = vostid;
        // The empty braces pass no status callback, so the installation has to work without one.
        EXPECT_FALSE(Module_New_Install::Create_New_Installation(bad, {})) << vostid;
        EXPECT_FALSE(QFileInfo::exists(Root.File("Info.KV1"))) << vostid;
    }
    EXPECT_EQ(Service.Count(), 0);
    Module_New_Install::New_Installation_Input in = Owner(Service);
    in.Upload_PW = "not-the-password";
    QStringList messages;
    // Takes the place of the database module's message box, so the text is recorded and no box
    // waits for a click.
    Module_DB::DB_State().Show_MSG = [&messages](const QString& title, const QString& text, int,
                                                 int) {
        messages << title + text;
        return 1;
    };
    EXPECT_FALSE(Module_New_Install::Create_New_Installation(in, {}));
    EXPECT_EQ(Module_DB::DB_Count(), 0);
    EXPECT_EQ(Module_Users::Users_Count(), 0);
    // The settings file is there although no database or user was made, so its presence alone does
    // not prove a finished installation.
    EXPECT_TRUE(QFileInfo(Root.File("Info.KV1")).isFile());
    // The reason may arrive through the database's message hook or in the fixture's own list; one
    // of the two is enough.
    EXPECT_FALSE(messages.isEmpty() && Plain.isEmpty());
}

// The practice's details stand as they are in the settings file and the owner's profile: one
// holding markup is refused in the window, its field named, before anything is written or sent.
TEST_F(Start_Test, New_Installation_Names_A_Value_It_Cannot_Store) {
    Modal_Script script;
    auto* install = new Form_New_Installation;
    install->show();
    const Module_New_Install::New_Installation_Input in = Owner(Service);
    install->Text_Vostid->setText(in.Vostid);
    install->Text_Upload_PW->setText(in.Upload_PW);
    install->Text_Name->setText("Ann");
    // The message names the offending sign itself: "Smile <Dental>" holds both signs and is
    // reported for "<", which comes first, while "0999>1" is reported for ">".
    const struct {
        QLineEdit* Box;
        const char *value, *text;
    } cases[] = {
        {install->Text_Name, "Smile <Dental>", "The field \"Name\" may not contain \"<\"."},
        {install->Text_Email, "<ann@example.com>", "The field \"Email\" may not contain \"<\"."},
        {install->Text_Phone, "0999>1", "The field \"Mobile number\" may not contain \">\"."},
    };
    // Forgets earlier requests, so that the zero expected at the end speaks for the Set_Up calls
    // alone.
    Service.Clear_Requests();
    for (const auto& c : cases) {
        script.Messages.clear();
        const QString before = c.Box->text();
        c.Box->setText(c.value);
        EXPECT_FALSE(install->Set_Up()) << c.text;
        // Has to be an ASSERT, since the next line reads element 0. The list was emptied at the
        // top of the round, so the one message belongs to this case.
        ASSERT_EQ(script.Messages.size(), 1) << c.text;
        EXPECT_EQ(script.Messages[0].Text, c.text);
        // Puts the old value back, so the next case again has just one field holding markup.
        c.Box->setText(before);
    }
    EXPECT_FALSE(QFileInfo::exists(Root.File("Info.KV1")));
    EXPECT_EQ(Service.Count(), 0);
    install->close();
}

// The account and the owner's mobile number typed on the Arabic or the Persian keyboard are the
// Latin digits that the program numbers with and the message services dial; the owner's name
// keeps the digits as typed.
TEST_F(Start_Test, New_Installation_Takes_The_Account_And_The_Number_In_Latin_Digits) {
    auto* install = new Form_New_Installation;
    install->show();
    // The digits are typed as key input into the window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(install));
    for (const Keyboard::Layout layout :
         {Keyboard::Layout::Arabic_Digits, Keyboard::Layout::Persian}) {
        SCOPED_TRACE(layout == Keyboard::Layout::Persian ? "Persian keyboard" : "Arabic keyboard");
        // In the second round the box still holds 1000 from the first. The text expected is again
        // 1000 and not 10001000, so the typing has to replace what is there.
        Type_Number(install->Text_Vostid, layout, Digits_Of(layout, "1000"));
        EXPECT_EQ(install->Text_Vostid->text(), "1000");
        Type_Number(install->Text_Phone, layout, Digits_Of(layout, "0999111222"));
        EXPECT_EQ(install->Text_Phone->text(), "0999111222");
        // The counter-check: the name has to come out in the same digits that were typed, so the
        // conversion must stay limited to the number boxes.
        Type_Number(install->Text_Name, layout, Digits_Of(layout, "2"));
        EXPECT_EQ(install->Text_Name->text(), Digits_Of(layout, "2"));
    }
    install->close();
}

TEST_F(Start_Test, Empty_Data_Root_Sets_Up_Then_Runs_The_Wizard_Once) {
    Form_Main* main = Start_Program();
    // With an empty data root the start yields no main window but the installation window, which
    // is fetched from Start instead.
    EXPECT_EQ(main, nullptr);
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    const Module_New_Install::New_Installation_Input in = Owner(Service);
    install->Text_Vostid->setText(in.Vostid);
    install->Text_Upload_PW->setText(in.Upload_PW);
    install->Text_Name->setText("Ann");
    install->Text_Email->setText(in.Email);

    // The wizard: English, the user "ann" without password, the administrator password,
    // the region as it is, the laboratory.
    When_Modal(
        [](QWidget* w) {
            // This handler is set up before the click on Button_Start, because the window it
            // answers opens modally during that click. The class name given below is what makes
            // the cast valid.
            auto* lang = static_cast<Form_Main_First_Lang*>(w);
            EXPECT_EQ(lang->List1->item(0)->text(), "English (Default)");
            EXPECT_EQ(lang->List2.value(0), "en");
            QTest::mouseClick(lang->Label_Recover_Close, Qt::LeftButton);
        },
        "Form_Main_First_Lang");
    // The checks inside the next handler run only if the wizard opens; without this flag a wizard
    // that never appeared would go unnoticed there.
    bool wizard_seen = false;
    When_Modal(
        [&wizard_seen](QWidget* w) {
            auto* wizard = static_cast<Form_Main_First*>(w);
            wizard_seen = true;
            EXPECT_EQ(wizard->Steps->currentWidget(), wizard->Picture_Username);
            EXPECT_EQ(wizard->Text_User_Name->text(), "Ann");
            // Differs from the "Ann" given to the installation, so finding ann_1 in the profile
            // later proves that the wizard stored it.
            wizard->Text_User_Name->setText("ann_1");
            QTest::mouseClick(wizard->Label_Next_UN, Qt::LeftButton);
            // A failed ASSERT in here leaves only this handler, not the test around it.
            ASSERT_EQ(wizard->Steps->currentWidget(), wizard->Picture_Admin);
            wizard->Text_Admin_PW->setText("Admin_1");
            wizard->Text_Admin_PW_Confirm->setText("Admin_1");
            QTest::mouseClick(wizard->Label_Next_Admin, Qt::LeftButton);
            ASSERT_EQ(wizard->Steps->currentWidget(), wizard->Picture_Region);
            QTest::mouseClick(wizard->Label_Region_Next, Qt::LeftButton);
            ASSERT_EQ(wizard->Steps->currentWidget(), wizard->Picture_LAB);
            EXPECT_EQ(wizard->Text_LAB_Name->text(), State().Settings.LAB_Name_List.List(0));
            wizard->Text_LAB_Name->setText("Lab One");
            QTest::mouseClick(wizard->Label_LAB_Next, Qt::LeftButton);
            EXPECT_FALSE(wizard->isVisible());
        },
        "Form_Main_First");
    install->Button_Start->click();
    main = Start->Main_Window();
    ASSERT_NE(main, nullptr);
    // Both conditions are needed: the splash must be gone and the login finished before the user
    // and the database are settled.
    ASSERT_TRUE(Wait_Until(
        [main] { return !main->Picture_Splash_Over->isVisible() && !main->Login_Running(); }));
    EXPECT_TRUE(wizard_seen);
    EXPECT_FALSE(Main_State().First_Start);

    // What the wizard stored.
    const QString pin = Module_Users::User_Pin_At(0);
    EXPECT_EQ(State().User.PIN, pin);
    EXPECT_FALSE(Module_DB::Current_DB().DB_Pin.isEmpty());
    const User_Profile p = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Module_Users::User_File(pin), true, true));
    EXPECT_EQ(p.name, "ann_1");
    EXPECT_EQ(p.lng_code, "en");
    EXPECT_EQ(p.pwh, "");
    EXPECT_EQ(Module_Users::Check_User_File(pin, false), QString());
    const QString info = Module_IO::Read_File(Root.File("Info.KV1"), true, true);
    // The settings hold the administrator password as its hash, so the expected value is hashed
    // the same way.
    EXPECT_EQ(Module_IO::Get_Tag_Value(info, "admin_hsh", ""),
              Module_Hash::Hash_Text("Admin_1", ""));
    EXPECT_EQ(State().Settings.LAB_Name_List.List(0), "Lab One");

    // The next start goes straight to the logged-in window.
    main->close();
    // The program object is destroyed only after the run has reported its end.
    ASSERT_TRUE(Wait_Until([this] { return Ended; }));
    Start.reset();
    Ended = false;
    // The open database and the current user live in the modules and not in Start. Without this
    // reset the second run would begin with the first one's login and prove nothing about a fresh
    // start.
    Module_DB::Clear_DB();
    State().User = Current_User();
    // Has to exist before the program starts, or a wizard opened during the start would go
    // uncounted.
    Wizard_Watch watch;
    main = Start_Program();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until(
        [main] { return !main->Picture_Splash_Over->isVisible() && !main->Login_Running(); }));
    EXPECT_EQ(watch.Opened, 0);
    EXPECT_EQ(State().User.PIN, pin);
}

TEST_F(Start_Test, Offline_A_New_Installation_And_The_Wizard_Are_Written_Here_And_Sent_Later) {
    Module_Fun::Init_App();
    Web_State().Probe_Address = "http://127.0.0.1:1/";  // the service refuses connections
    ASSERT_TRUE(Module_New_Install::Create_New_Installation(Owner(Service), {}));
    ASSERT_EQ(Module_DB::DB_Count(), 1);
    ASSERT_EQ(Module_Users::Users_Count(), 1);
    const QString db_id = Module_DB::DB_Pin_By_Index(0);
    const QString pin = Module_Users::User_Pin_At(0);
    EXPECT_EQ(Module_Users::Check_User_File(pin, false), QString());
    // Both uploads are remembered as waiting, one by the database's id and one by the user's, and
    // each is asked for separately.
    EXPECT_TRUE(Module_DB::DB_Info_Upload_Waits(db_id));
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits(pin));
    EXPECT_EQ(Service.Count(), 0);

    // The wizard's user step: stored here, and it says the upload waits.
    State().User.PIN = pin;
    Form_Main_First wizard(nullptr);
    // Shown without blocking, so the test can click through the steps itself instead of from a
    // modal handler.
    wizard.setWindowModality(Qt::NonModal);
    wizard.show();
    wizard.Text_User_Name->setText("ann_1");
    QString notice;
    // The message opens modally within the click on Label_Next_UN, so its answer has to be
    // prepared first.
    When_Modal(
        [&notice](QWidget* w) {
            auto* box = static_cast<Form_MSG*>(w);
            notice = box->Label_Title->text() + "|" + box->Label_Text->text();
            box->Label1->click();
        },
        "Form_MSG");
    QTest::mouseClick(wizard.Label_Next_UN, Qt::LeftButton);
    // A waiting upload does not hold the wizard back; it goes on to the administrator step.
    EXPECT_EQ(wizard.Steps->currentWidget(), wizard.Picture_Admin);
    EXPECT_TRUE(notice.startsWith("Saved,|The profile is saved on this computer."))
        << notice.toStdString();
    EXPECT_EQ(Module_Users::Read_User_Profile(
                  Module_IO::Read_File(Module_Users::User_File(pin), true, true))
                  .name,
              "ann_1");
    EXPECT_EQ(Service.Count(), 0);

    // The next start that reaches the service sends both as stored.
    Web_State().Probe_Address = Service.Base_Url();
    // Calling Init_App again stands for the next start; the waiting uploads are sent within it.
    Module_Fun::Init_App();
    const Web_Service_Double::Service_State service = Service.Snapshot();
    // The service has to hold the profile as it reads now, with the name ann_1, and not as it was
    // when the installation first wrote it.
    EXPECT_EQ(service.Users.value(pin),
              Module_IO::Read_File(Module_Users::User_File(pin), true, true));
    EXPECT_EQ(service.Databases.value(db_id),
              Module_IO::Read_File(Root.File("DB/" + db_id + "/info.kv1"), true, true));
    EXPECT_FALSE(Module_DB::DB_Info_Upload_Waits(db_id));
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits(pin));
}

// An installation made before the list of time zones was part of the program has none in its
// data root: the wizard offers every zone all the same.
TEST_F(Start_Test, Wizard_Offers_Every_Zone_On_A_Data_Root_Without_A_List) {
    // The result is not checked, because a file that was never there serves the test just as well.
    QFile::remove(Root.File("files/time_zones.txt"));
    Form_Main_First wizard(nullptr);
    // 470 entries have the indexes 0 to 469. Checking the first and the last also pins the order,
    // which is not alphabetical: a sorted list of every zone would not end with Atlantic/Stanley.
    ASSERT_EQ(wizard.Combo_Region_TimeZone->count(), 470);
    EXPECT_EQ(wizard.Combo_Region_TimeZone->itemText(0), "Africa/Abidjan");
    EXPECT_EQ(wizard.Combo_Region_TimeZone->itemText(469), "Atlantic/Stanley");
}
