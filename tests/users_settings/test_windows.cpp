/*
 * Drives the user-settings windows the way a person would, with keys and clicks, and checks what
 * they hand back, show, send and store. Where a call opens its own modal window, the steps for
 * that window are queued on Script first, because the call returns only after the window has
 * closed; steps are taken in the order queued. Other tests build the window themselves, click, and
 * wait for a message to turn up in Script.Messages. Profiles live in two places, as files under
 * the users folder of Root and as entries in Service, and several tests check that the two agree
 * or differ as they should.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "ui_common/form_ucscrollbar.h"
#include "users_fixture.h"
#include "users_settings/form_msg_key.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/form_msg_pw_login_auth.h"
#include "users_settings/form_msg_user_per.h"
#include "users_settings/form_sel_lng.h"
#include "users_settings/form_sel_user.h"
#include "users_settings/form_user_new.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/web_client_state.h"

namespace {

// Keeps the two homes of a profile apart: one helper writes only the file, the other only the
// service's entry, so a test can set up a profile that the service has not heard of.
class Windows : public Users_Test {
  protected:
    // The name is stored as Base64, unlike the pin. The file is sealed with the account settings
    // in force at the moment of the call, so a test that changes those settings has to do so
    // before it.
    void Put_User(const QString& pin, const QString& name) {
        Put_Profile(pin, F("pin", pin) + F("name", Module_Base64::Base64_Encode(name, false)));
    }
    // Registers the profile with the service, as a profile saved earlier would be.
    void Known_To_Service(const QString& pin) {
        // The removal test looks only at whether the number is a key here, so the text stored
        // under it does not matter to its checks.
        Service.Edit([pin](Web_Service_Double::Service_State& s) { s.Users[pin] = "profile"; });
    }
    // Asks whether a row would show inside the list picture, not whether it is on screen. Rows
    // scrolled out of sight therefore count, while rows hidden explicitly do not.
    int Visible_Rows(const Form_Sel_User& picker) {
        int n = 0;
        for (QLabel* l : picker.Label_User_Sel)
            n += l->isVisibleTo(picker.Picture_User_Sel) ? 1 : 0;
        return n;
    }
};

}  // namespace

// The third argument is what comes back when the prompt is left without confirming, so the calls
// hand in different texts to tell a confirmed answer from a cancelled one.
TEST_F(Windows, Password_Prompt_Hands_Back_What_Was_Typed_Only_On_Enter) {
    Script.Then("Form_MSG_PW_Login", [](QWidget* w) {
        auto* p = static_cast<Form_MSG_PW_Login*>(w);
        EXPECT_EQ(p->Text1->echoMode(), QLineEdit::Password);
        ASSERT_TRUE(Keyboard::Focus(p->Text1));
        Keyboard::Press(Qt::Key_Return);  // an empty box
    });
    // An empty answer is still an answer: Enter on the empty box gives "" and not "preset". A
    // caller that hands in "" cannot tell this from a cancelled prompt.
    EXPECT_EQ(Module_Users::Show_PW_Login("", false, "preset"), "");
    Script.Password_Escape();
    // Password_Escape types some text before it presses Escape, so getting "digest" back shows
    // that typed text is dropped.
    EXPECT_EQ(Module_Users::Show_PW_Login("", false, "digest"), "digest");
    Script.Then("Form_MSG_PW_Login", [](QWidget* w) {
        auto* p = static_cast<Form_MSG_PW_Login*>(w);
        ASSERT_TRUE(Keyboard::Focus(p->Text1));
        Keyboard::Type(" with spaces ");
        QTest::mouseClick(p->Label2, Qt::LeftButton);
    });
    // The blanks at both ends survive, so the prompt must not trim: a password may begin or end
    // with a space. The click on Label2 confirms just as Enter does.
    EXPECT_EQ(Module_Users::Show_PW_Login("", false, ""), " with spaces ");
    Script.Then("Form_MSG_PW_Login", [](QWidget* w) { w->close(); });
    // Closing the window counts as cancelling. The second argument brings up the reset link, which
    // the script records as "+link" behind the caption.
    EXPECT_EQ(Module_Users::Show_PW_Login("Own caption", true, "kept"), "kept");
    // Each opening starts afresh: the caption and the hidden link come back.
    Script.Password_Escape();
    EXPECT_EQ(Module_Users::Show_PW_Login("", false, ""), "");
    // One entry for each of the five openings, in order. Only the fourth asked for a caption and
    // the link of its own.
    EXPECT_EQ(Script.Prompts,
              QStringList({"Enter user password:", "Enter user password:", "Enter user password:",
                           "Own caption+link", "Enter user password:"}));
}

// The captured code is not Qt's key number: Tab and Escape are expected as 9 and 27, their ASCII
// codes, where Qt uses much larger values. For L the two happen to be equal, 76.
TEST_F(Windows, Key_Capture_Takes_A_Key_With_Its_Modifiers) {
    // The window itself has the focus.
    Script.Then("Form_MSG_Key", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(w));
        Keyboard::Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    });
    EXPECT_TRUE(Module_Users::Capture_Key());
    EXPECT_EQ(Module_Users::Users().Captured_Key_Code, 76);
    // Control and Alt held together are reported as 6, and no modifier as 0 further down.
    EXPECT_EQ(Module_Users::Users().Captured_Key_Shift, 6);

    Script.Then("Form_MSG_Key", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(w));
        // A modifier alone must not end the capture, or no combination could ever be entered. It
        // leaves no trace either: the Tab that follows is reported with modifier 0.
        Keyboard::Press(Qt::Key_Shift);
        EXPECT_TRUE(w->isVisible());
        // Tab normally moves the focus, so the window has to catch it before Qt uses it for that.
        Keyboard::Press(Qt::Key_Tab);
    });
    EXPECT_TRUE(Module_Users::Capture_Key());
    EXPECT_EQ(Module_Users::Users().Captured_Key_Code, 9);
    EXPECT_EQ(Module_Users::Users().Captured_Key_Shift, 0);

    Script.Then("Form_MSG_Key", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(w));
        Keyboard::Press(Qt::Key_Escape);
    });
    // Escape is taken as a key like the others and the call succeeds. It does not cancel here,
    // unlike in the password prompt.
    EXPECT_TRUE(Module_Users::Capture_Key());
    EXPECT_EQ(Module_Users::Users().Captured_Key_Code, 27);

    Script.Then("Form_MSG_Key", [](QWidget* w) { w->close(); });
    // Closing the window is the way to cancel, and it resets both fields. Without the reset, the
    // 27 of the capture before would still stand there and look like a new choice.
    EXPECT_FALSE(Module_Users::Capture_Key());
    EXPECT_EQ(Module_Users::Users().Captured_Key_Code, 0);
    EXPECT_EQ(Module_Users::Users().Captured_Key_Shift, 0);
}

// List1 shows the names and List2 holds the codes at the same positions, so row 1 of the list
// means List2[1], "ar". Adding or sorting rows in one without the other would hand back the wrong
// language.
TEST_F(Windows, Language_Picker_Lists_The_Language_Files) {
    Form_Sel_LNG picker;
    picker.show();
    ASSERT_EQ(picker.List1->count(), 2);
    EXPECT_EQ(picker.List1->item(0)->text(), "English (Default)");
    EXPECT_EQ(picker.List2, QStringList({"en", "ar"}));
    // A known value set beforehand, to show that the refused click leaves the earlier choice
    // alone. No row is selected yet, so Label_Ok has nothing to take.
    Module_Users::Users().Selected_LNG_Code = "preset";
    QTest::mouseClick(picker.Label_Ok, Qt::LeftButton);
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Action must be taken,");
    EXPECT_EQ(Script.Messages[0].Text, "Select an item from the list.");
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(Module_Users::Users().Selected_LNG_Code, "preset");
    picker.List1->setCurrentRow(1);
    ASSERT_TRUE(Keyboard::Focus(picker.List1));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(Module_Users::Users().Selected_LNG_Code, "ar");

    Script.Then("Form_Sel_LNG", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(static_cast<Form_Sel_LNG*>(w)->List1));
        Keyboard::Press(Qt::Key_Escape);
    });
    // Escape hands back the code that was passed in.
    EXPECT_EQ(Module_Users::Select_Language("en"), "en");
    Script.Then("Form_Sel_LNG", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_LNG*>(w);
        // A list's mouse events arrive at its viewport, and visualItemRect gives the row in the
        // viewport's coordinates, so the clicks go there and not to List1 itself.
        const QRect row = p->List1->visualItemRect(p->List1->item(1));
        QTest::mouseClick(p->List1->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(p->List1->viewport(), Qt::LeftButton, {}, row.center());
    });
    // Started from an empty code, so "ar" can only have come from the double-clicked row.
    EXPECT_EQ(Module_Users::Select_Language(""), "ar");
}

TEST_F(Windows, Permission_Notice_Says_Why) {
    Form_MSG_User_Per notice;
    notice.show();
    EXPECT_EQ(notice.windowTitle(), "Need permission");
    EXPECT_EQ(notice.Label_Title->text(), "Access denied");
    // Only the beginning of the note is compared; its later wording may change without breaking
    // this test.
    EXPECT_TRUE(notice.Label_Note->text().startsWith(
        "You do not have the necessary permissions to perform the operation.\nFor security"));
    EXPECT_FALSE(notice.Image1->pixmap().isNull());
}

// Follows the whole chain of windows: the password prompt, the reset window behind its link, then
// a password prompt again. The three steps are queued in that order before Ask_Admin_Password
// opens the first window.
TEST_F(Windows, The_Authentication_Code_Resets_The_Administrator_Password) {
    Practice_Settings& s = State().Settings;
    // The password is replaced by one that is never typed below, so the final login can succeed
    // only if the reset took effect.
    s.admin_hsh = Module_Hash::Hash_Text("forgotten", "");
    s.auth_code = Module_Hash::Hash_Text(Service.Snapshot().Auth_Code, "");
    const QString code = Service.Snapshot().Auth_Code;

    Script.Then("Form_MSG_PW_Login", [](QWidget* w) {
        QTest::mouseClick(static_cast<Form_MSG_PW_Login*>(w)->Label_Forget, Qt::LeftButton);
    });
    Script.Then("Form_MSG_PW_Login_Auth", [this, code](QWidget* w) {
        auto* reset = static_cast<Form_MSG_PW_Login_Auth*>(w);
        QTest::mouseClick(reset->Label4, Qt::LeftButton);
        // Read straight after the click without waiting: the request has reached the service by
        // the time the click returns.
        EXPECT_EQ(Service.Requests_To("SendAuthCode.php").size(), 1);
        ASSERT_TRUE(Keyboard::Focus(reset->Text1));
        Keyboard::Type(" " + code);
        QTest::mouseClick(reset->Label2, Qt::LeftButton);
        // One leading space is enough to make the code wrong, so the text of the box is compared
        // untrimmed.
        EXPECT_EQ(Plain, QStringList({"authentication code not correct"}));
        reset->Text1->setText(code);
        // Enter and Escape in the box do nothing.
        ASSERT_TRUE(Keyboard::Focus(reset->Text1));
        Keyboard::Press(Qt::Key_Return);
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_TRUE(reset->isVisible());
        // The right code is in the box at this point, so the unchanged hash proves that neither
        // key submitted it. Only the click on Label2 does.
        EXPECT_EQ(State().Settings.admin_hsh, Module_Hash::Hash_Text("forgotten", ""));
        QTest::mouseClick(reset->Label2, Qt::LeftButton);
        EXPECT_FALSE(reset->isVisible());
    });
    Script.Password(Admin_Password());
    EXPECT_EQ(Module_Users::Ask_Admin_Password(), 1);
    // The variable s refers to the live settings, so it shows the value written by the reset and
    // not a copy from the start of the test.
    EXPECT_EQ(s.admin_hsh, Module_Hash::Hash_Text(Admin_Password(), ""));
    // Memory alone is not enough: the new hash must be in Info.KV1 too, or the old password would
    // be back once the settings are read again.
    EXPECT_EQ(Module_IO::Get_Tag_Value(Module_IO::Read_File(Root.File("Info.KV1"), true, true),
                                       "admin_hsh", ""),
              s.admin_hsh);
    EXPECT_EQ(Web_Messages.size(), 1);
}

TEST_F(Windows, User_Picker_Lists_The_Users_And_Hands_Back_The_Row) {
    Put_User("3001", "Ana");
    Put_User("3002", "Ben");
    Put_User("3003", "Cy");
    Script.Then("Form_Sel_User", [this](QWidget* w) {
        auto* p = static_cast<Form_Sel_User*>(w);
        EXPECT_TRUE(p->Picture_New->isVisibleTo(p));
        EXPECT_EQ(Visible_Rows(*p), 3);
        // The label pads the name with two blanks on each side, so its text is not the bare name.
        EXPECT_EQ(p->Label_User_Sel[1]->text(), "  Ben  ");
        EXPECT_FALSE(p->Image_User_Sel[1]->pixmap().isNull());
        EXPECT_FALSE(p->Scroll1->isVisibleTo(p));
        QTest::mouseClick(p->Label_User_Sel_Over[1], Qt::LeftButton);
    });
    // The answer is the row counted from zero, not the pin: Ben, 3002, is row 1. Leaving by Escape
    // gives -1, which no row can have.
    EXPECT_EQ(Module_Users::Show_Sel_User(), 1);
    Script.Then("Form_Sel_User", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(w));  // nothing in the picker takes the focus
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Users::Show_Sel_User(), -1);

    // More rows than the list shows: the bar moves the rows.
    for (int i = 4; i <= 12; ++i) Put_User(QString::number(3000 + i), "U" + QString::number(i));
    // Pins 3004 to 3012 make nine more profiles, twelve with the first three.
    Form_Sel_User picker;
    picker.Show_New();
    picker.Load_Users();
    picker.show();
    EXPECT_EQ(Visible_Rows(picker), 12);
    ASSERT_TRUE(picker.Scroll1->isVisible());
    EXPECT_EQ(picker.Scroll1->Value(), 0);
    picker.Scroll1->Set_Value(50);
    // The bar's value is an offset in pixels, and the picture holding the rows moves up by it: 50
    // gives y = -50.
    EXPECT_EQ(picker.Picture_User_Sel->y(), -50);
    // Rebuilding leaves no row of the earlier build behind.
    QDir(Root.File("users/3012")).removeRecursively();
    picker.Load_Users();
    // Counts the stored labels and not the visible rows, so a leftover label that was merely
    // hidden would be noticed: 12 - 1 = 11.
    EXPECT_EQ(picker.Label_User_Sel.size(), 11u);
}

TEST_F(Windows, User_Picker_Without_Users_Still_Offers_Creation) {
    Form_Sel_User picker;
    picker.Show_New();
    picker.Load_Users();
    picker.show();
    EXPECT_EQ(Visible_Rows(picker), 0);
    EXPECT_FALSE(picker.Scroll1->isVisible());
    EXPECT_TRUE(picker.Picture_New->isVisible());

    // The delay is in milliseconds and the message cuts it to whole seconds: 2500 is announced as
    // 2, not rounded to 3.
    State().Settings.msg_auto_hide_delay = 2500;
    Script.Password("wrong");
    QTest::mouseClick(picker.Label_New_Name, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return !Script.Messages.isEmpty(); }));
    EXPECT_EQ(Script.Messages[0].Title, "Access denied");
    EXPECT_EQ(Script.Messages[0].Text,
              "The administrator password is incorrect\nTo continue, you must enter the "
              "administrator password\n\nThis message will disappear automatically within 2 "
              "seconds");

    Script.Password(Admin_Password());
    Script.Then("Form_User_New", [](QWidget* w) { w->close(); });
    QTest::mouseClick(picker.Image_New_Ico, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    // An empty queue does not by itself say that the new-user window has gone. The test waits
    // until the picker is the active modal window again before it looks at it.
    ASSERT_TRUE(Wait_Until([&picker] { return QApplication::activeModalWidget() == &picker; }));
    EXPECT_TRUE(picker.isVisible());
}

// Goes through four attempts in turn: own profile, offline, unknown to the service, known to it.
// Script.Messages is not cleared in between, so the expected counts add up: 1, still 1, 2, 3.
TEST_F(Windows, Removing_A_User_Deletes_Only_When_The_Service_Agrees) {
    Put_User("3001", "Ana");
    Put_User("3002", "Ben");
    State().User.PIN = "3001";
    Form_Sel_User picker;
    picker.Show_New();
    picker.Load_Users();
    picker.show();
    // The right click records the row that the menu action works on. The menu is then hidden and
    // its action triggered directly, so the test does not depend on where the menu opens.
    const auto remove_row = [&picker](int row) {
        QTest::mouseClick(picker.Label_User_Sel_Over[static_cast<size_t>(row)], Qt::RightButton);
        EXPECT_EQ(picker.Right_Clicked_Row, row);
        picker.MNU_Fast->hide();
        picker.MNU_Fast_Remove_User->trigger();
    };

    // One's own profile: refused before any password is asked.
    remove_row(0);
    ASSERT_TRUE(Wait_Until([this] { return Script.Messages.size() == 1; }));
    EXPECT_EQ(Script.Messages[0].Text,
              "You cannot delete a user profile while it is in use.\nYou can log in as Admin to "
              "control all user files.");
    EXPECT_TRUE(Script.Prompts.isEmpty());

    // Offline: nothing said, nothing deleted.
    Go_Offline();
    Script.Password(Admin_Password());
    remove_row(1);
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    // Nothing is expected to appear, so there is nothing to wait for. The short pause gives a
    // wrong message or a late deletion time to show up before the checks.
    QTest::qWait(50);
    EXPECT_EQ(Script.Messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Root.File("users/3002/user_info.kv1")));
    // Undoes Go_Offline; the attempts below need the service within reach.
    Web_State().Probe_Address = Service.Base_Url();

    // The service does not know the profile: its answer is shown, the folder stays.
    Script.Password(Admin_Password());
    remove_row(1);
    ASSERT_TRUE(Wait_Until([this] { return Script.Messages.size() == 2; }));
    EXPECT_EQ(Script.Messages[1].Title, "Error,");
    EXPECT_EQ(Script.Messages[1].Text, "error: user not found");
    EXPECT_TRUE(QFileInfo::exists(Root.File("users/3002/user_info.kv1")));

    // The service removes it: then the folder goes and the rows are rebuilt.
    Known_To_Service("3002");
    Script.Password(Admin_Password());
    remove_row(1);
    ASSERT_TRUE(Wait_Until([this] { return Script.Messages.size() == 3; }));
    EXPECT_EQ(Script.Messages[2].Title, "Done,");
    EXPECT_EQ(Script.Messages[2].Text, "User profile has been deleted.");
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/3002")));
    EXPECT_EQ(Visible_Rows(picker), 1);
    EXPECT_FALSE(Service.Snapshot().Users.contains("3002"));
    // The first recorded request comes from the attempt the service turned down. With no request
    // at all, value(0) gives an empty one and the check fails without crashing.
    EXPECT_EQ(Service.Requests_To("Remove_Col.php").value(0).Value("pin"), "3002");
}

TEST_F(Windows, New_User_Window_Refuses_Bad_Input_And_Writes_Nothing) {
    Form_User_New window;
    window.show();
    const QString pin = window.Label_PIN->text();
    ASSERT_FALSE(pin.isEmpty());
    EXPECT_EQ(window.Combo_LNG->currentIndex(), -1);
    EXPECT_EQ(window.List_Lng_Code, QStringList({"en", "ar"}));
    // The code depends on both the address and the user number, which is why it is worked out from
    // the number this window shows, and why it does not fit another address in the table below.
    const QString code = Module_Users::Email_Auth_Code("ana@clinic.com", pin);
    // The range is fixed, and with it the code: one that holds a letter, so that the code
    // typed in capitals is another text.
    ASSERT_NE(code.toUpper(), code) << code.toStdString();

    // Each row spoils one field and keeps the others good, so the title of the message tells which
    // check refused the input.
    const struct {
        const char* what;
        QString name, email, code, mobile, title;
    } cases[] = {
        {"empty name", "", "ana@clinic.com", code, "", "Invalid name"},
        {"long name", QString(65, 'a'), "ana@clinic.com", code, "", "Invalid name"},
        {"name with <", "ana<b", "ana@clinic.com", code, "", "Invalid name"},
        {"name with a space", "ana b", "ana@clinic.com", code, "", "Invalid name"},
        {"no local part", "ana", "@clinic.com", code, "", "Invalid email"},
        {"display name", "ana", "Ana <ana@clinic.com>", code, "", "Invalid email"},
        {"code in capitals", "ana", "ana@clinic.com", code.toUpper(), "",
         "Invalid authentication code"},
        {"code with a space", "ana", "ana@clinic.com", code + " ", "",
         "Invalid authentication code"},
        {"code of another address", "ana", "ben@clinic.com", code, "",
         "Invalid authentication code"},
        {"mobile with an element", "ana", "ana@clinic.com", code, "09<x>", "Invalid mobile number"},
    };
    // Clears the record of requests so that the count of zero after the loop speaks only for the
    // refused attempts.
    Service.Clear_Requests();
    for (const auto& c : cases) {
        // Emptied before each click; otherwise the wait would end at once on the message of the
        // case before.
        Script.Messages.clear();
        window.Text_Name->setText(c.name);
        window.Text_Email->setText(c.email);
        window.Text_Email_Confirm->setText(c.code);
        window.Text_Mobile->setText(c.mobile);
        QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([this] { return !Script.Messages.isEmpty(); })) << c.what;
        EXPECT_EQ(Script.Messages[0].Title, c.title) << c.what;
        EXPECT_TRUE(window.isVisible()) << c.what;
        EXPECT_EQ(window.Text_Name->text(), c.name) << c.what;
    }
    EXPECT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Service.Count(), 0);
    // Not even an empty folder for the number may be left behind by a refused attempt.
    EXPECT_EQ(QDir(Root.File("users")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(window.Label_PIN->text(), pin);

    // The name rule itself: digits only pass.
    Script.Messages.clear();
    // The code is wrong on purpose: a first message about the code, and not about the name, shows
    // that "0" was accepted as a name.
    window.Text_Name->setText("0");
    window.Text_Email->setText("ana@clinic.com");
    window.Text_Email_Confirm->setText("nope");
    window.Text_Mobile->clear();
    QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return !Script.Messages.isEmpty(); }));
    EXPECT_EQ(Script.Messages[0].Title, "Invalid authentication code");
}

// A mobile number and an address pasted from a spreadsheet, each with the cell's line break:
// the profile is created with what the boxes showed.
TEST_F(Windows, New_User_Window_Creates_The_Profile_With_What_Its_Boxes_Show) {
    Form_User_New window;
    window.show();
    const QString pin = window.Label_PIN->text();
    window.Text_Name->setText("ana");
    // Both pairs have the same type, a pointer to a line edit and a pointer to characters,
    // although the two texts differ in length. The list could not be deduced otherwise.
    for (const auto& [box, pasted] : {std::pair{window.Text_Mobile, "0912345678\n"},
                                      std::pair{window.Text_Email, "ana@clinic.com\r\n"}}) {
        ASSERT_TRUE(Keyboard::Focus(box));
        QGuiApplication::clipboard()->setText(pasted);
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
    }
    // Worked out for the bare address. Had the line break stayed in the e-mail box, the address
    // would no longer match this code and the profile would be refused.
    window.Text_Email_Confirm->setText(Module_Users::Email_Auth_Code("ana@clinic.com", pin));
    QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return !Script.Messages.isEmpty(); }));
    EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    const User_Profile p = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Module_Users::User_File(pin), true, true));
    EXPECT_EQ(p.mobile, "0912345678");
    EXPECT_EQ(p.email, "ana@clinic.com");
    // The service must hold the very text of the local file, seal included.
    EXPECT_EQ(Service.Snapshot().Users.value(pin),
              Module_IO::Read_File(Module_Users::User_File(pin), true, true));
}

TEST_F(Windows, New_User_Window_Asks_The_Service_For_The_Code) {
    Form_User_New window;
    window.show();
    window.Text_Email->setText("ana@clinic.com");
    QTest::mouseClick(window.Label_Email_Auth, Qt::LeftButton);
    const auto sent = Service.Requests_To("SendEmailAuthCode.php");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Value("email"), "ana@clinic.com");
    EXPECT_EQ(sent[0].Value("pin"), window.Label_PIN->text());
    EXPECT_EQ(Web_Messages.size(), 1);
    // Every opening takes a number of its own.
    Form_User_New second;
    // The second window is never shown, so the number is taken when the window is built, not when
    // it appears.
    EXPECT_NE(second.Label_PIN->text(), window.Label_PIN->text());
}

TEST_F(Windows, New_User_Window_Offline_Creates_The_Profile_And_Says_The_Upload_Waits) {
    Form_User_New window;
    window.show();
    const QString pin = window.Label_PIN->text();
    // Fills in the boxes and clicks, then returns whether a message came in time. It is used twice
    // on the same window, as a refused attempt leaves the window open with its number.
    const auto create = [&](const QString& name) {
        Script.Messages.clear();
        window.Text_Name->setText(name);
        window.Text_Email->setText("ana@clinic.com");
        window.Text_Email_Confirm->setText(Module_Users::Email_Auth_Code("ana@clinic.com", pin));
        QTest::mouseClick(window.Label_Ok, Qt::LeftButton);
        return Wait_Until([this] { return !Script.Messages.isEmpty(); });
    };
    // Refused by the service: the messages, nothing written.
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    ASSERT_TRUE(create("ana"));
    EXPECT_EQ(Script.Titles(), QStringList({"Error,", "Error,"}));
    EXPECT_EQ(Script.Messages[0].Text, "Failed to write user info");
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/" + pin)));
    Service.Clear_Replies();

    Go_Offline();
    ASSERT_TRUE(create("ana"));
    EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    EXPECT_EQ(Script.Messages[0].Text,
              "The new user profile has been created successfully.\nThe copy on the server "
              "waits for an internet connection.");
    // Being offline is told in the final message only; the web client's own warning box must stay
    // away.
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Module_Users::Check_User_File(pin, false), QString());
    EXPECT_TRUE(QFileInfo::exists(Root.File("users/" + pin + "/user_img.png")));
    // The profile is complete on disk but marked as waiting for its upload, while the service has
    // no entry for it yet.
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits(pin));
    EXPECT_FALSE(Service.Snapshot().Users.contains(pin));
}
