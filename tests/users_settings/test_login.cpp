/*
 * Exercises logging in, switching users and resetting the session through Module_Users, against
 * profile files written into a test folder. A test writes a profile with Put_Profile, queues
 * password answers in Script, calls Check_User_File or Load_User, then compares the shared
 * State(), the recorded hook calls and the messages gathered in Plain. Load_User returns an empty
 * string even when the password is refused, so its return value alone doesn't prove a login; the
 * user in State() and the contents of Calls and Plain do. Answers must be queued before the call
 * that asks for them.
 */
#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "platform/settings_store.h"
#include "users_fixture.h"
#include "users_settings/module_users.h"
#include "users_settings/users_state.h"

namespace {

// The texts as the interface shows them in the language in force.
QString T(const char* english) {
    // The result depends on the language at the moment of the call, so expected texts have to be
    // built while the language the tested code used is still in force.
    return Module_LNG::Translate(QString::fromUtf8(english));
}

// Fixture that adds one theme, two ready profiles and a log of the main window hooks to what
// Users_Test supplies.
class Login : public Users_Test {
  protected:
    // The line break is added after Seal_Hash has run, so it isn't part of the sealed text.
    Login() {
        // A theme of the practice's own, with pictures of its own.
        Root.Put("theme/blue/info.kv1",
                 (Module_Fun::Seal_Hash("<file_type>vostrika_theme</file_type><file_version>1"
                                        "</file_version><name>Ymx1ZSA=</name><ico>1</ico>") +
                  "\r\n")
                     .toUtf8());
        // The lambdas capture this, so they are valid only as long as this fixture object.
        // GoogleTest builds a new fixture for each test, and the constructor points the hooks at
        // the new Calls each time.
        Users_State& hooks = Module_Users::Users();
        hooks.Main_Reset_Default_LNG = [this] { Calls << "reset_lng"; };
        hooks.Main_Translate_Form = [this] { Calls << "translate:" + Module_LNG::LNG_Code(); };
        // A forced load is logged with an exclamation mark, so that the order checks can tell it
        // from an unforced one.
        hooks.Main_Load_Theme = [this](bool force) { Calls << (force ? "theme!" : "theme"); };
        hooks.Main_Refresh_Main_Window = [this] { Calls << "refresh"; };
        hooks.Main_Show_User = [this](const QString& pin, const QString& name) {
            Calls << "user:" + pin + ":" + name;
        };
    }

    // Dana has no password and the Arabic interface; Omid has a password.
    void Put_Dana() {
        // Name and theme are stored Base64 encoded, while the other fields here are plain text.
        // There is no pwh field, which is what lets this profile load without a prompt.
        Put_Profile("2001",
                    F("pin", "2001") + F("name", Module_Base64::Base64_Encode("Dana", false)) +
                        F("email", "dana@clinic.com") + F("mobile", "0912") + F("lng_code", "ar") +
                        F("theme", Module_Base64::Base64_Encode("blue", false)) +
                        F("lock_key", "76") + F("lock_shift", "6"));
    }
    void Put_Omid() {
        // Only the hash of the password goes into the profile. No theme is given, so loading Omid
        // after Dana also shows whether her theme is dropped.
        Put_Profile("2002",
                    F("pin", "2002") + F("name", Module_Base64::Base64_Encode("Omid", false)) +
                        F("pwh", Module_Hash::Hash_Text("open sesame", "")) + F("lng_code", "en"));
    }

    // Hook calls in the order they happen, some with their arguments, e.g. "user:2001:Dana". A
    // test that wants the calls of one step clears the list just before it.
    QStringList Calls;
};

}  // namespace

TEST_F(Login, A_Profile_Without_Password_Logs_In_With_Its_Language_And_Theme) {
    Put_Dana();
    EXPECT_EQ(Module_Users::Check_User_File("2001", true), "");
    EXPECT_TRUE(Script.Prompts.isEmpty());
    Module_Users::Reset_User_Session();
    EXPECT_EQ(Module_Users::Load_User("2001", false, false, false), "");

    const Current_User& u = State().User;
    EXPECT_EQ(u.PIN, "2001");
    EXPECT_EQ(u.Name, "Dana");
    EXPECT_EQ(u.Email, "dana@clinic.com");
    EXPECT_EQ(u.Mobile, "0912");
    EXPECT_EQ(u.Folder, Root.File("users/2001/"));
    EXPECT_EQ(u.Theme, "blue");
    EXPECT_EQ(State().Picture_Theme, "blue");
    EXPECT_EQ(u.Lock_Key_Code, 76);
    EXPECT_EQ(u.Lock_Key_Shift, 6);
    EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
    EXPECT_TRUE(Module_LNG::LNG_Right_To_Left());
    EXPECT_NE(Module_LNG::Translate("Ok"), "Ok");
    // The order matters: the language is reset and the form translated before the user is shown,
    // and the forced theme load and the refresh come last. The unforced "theme" precedes the login
    // itself; the administrator test clears the list before Load_User and sees only the other
    // five.
    EXPECT_EQ(Calls, QStringList({"theme", "reset_lng", "translate:ar", "user:2001:Dana", "theme!",
                                  "refresh"}));
    EXPECT_TRUE(Plain.isEmpty());
    EXPECT_TRUE(Script.Prompts.isEmpty());
}

TEST_F(Login, A_Profile_With_A_Password_Asks_For_It_And_Refuses_A_Wrong_One) {
    Put_Omid();
    Put_Dana();
    ASSERT_EQ(Module_Users::Load_User("2001", false, false, false), "");
    // Drops the calls of Dana's login, so that the later emptiness check covers the two refused
    // attempts alone.
    Calls.clear();

    Script.Password("wrong");
    // The refusal is reported through Plain, with "2_" in front of the text, and not through the
    // return value.
    EXPECT_EQ(Module_Users::Load_User("2002", false, true, false), "");
    EXPECT_EQ(Plain, QStringList({"2_" + T("Error, password is not correct")}));
    Script.Password_Escape();
    EXPECT_EQ(Module_Users::Load_User("2002", false, true, false), "");
    EXPECT_EQ(Plain.value(1), "2_" + T("Error, no password"));
    // Translated now, while Dana's language is in force. All three prompts are shown before Omid's
    // login switches to "en", so calling T after that login would give the wrong expected text.
    const QString prompt = T("Enter user password:");
    // Nothing of the logged-in user changed.
    EXPECT_EQ(State().User.PIN, "2001");
    EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
    EXPECT_TRUE(Calls.isEmpty());

    Script.Password("open sesame");
    EXPECT_EQ(Module_Users::Load_User("2002", false, true, false), "");
    EXPECT_EQ(State().User.PIN, "2002");
    EXPECT_EQ(State().User.Name, "Omid");
    EXPECT_EQ(Module_LNG::LNG_Code(), "en");
    // Omid's profile names no theme, so the picture theme goes from "blue" back to "0" instead of
    // staying with the previous user's.
    EXPECT_EQ(State().Picture_Theme, "0");
    EXPECT_EQ(Script.Prompts, QStringList({prompt, prompt, prompt}));
    EXPECT_EQ(Plain.size(), 2);
}

TEST_F(Login, The_Administrator_Logs_In_With_No_Database_Open) {
    Put_Dana();
    ASSERT_EQ(Module_Users::Load_User("2001", false, false, false), "");
    // Sets the flags to a value the administrator's login must overwrite; otherwise the zero check
    // below could pass without anything having been cleared.
    State().User.Permission_Flags.fill(1);

    Script.Password("not it");
    // Unlike Load_User, Check_User_File hands the refusal back as its return value, without the
    // "2_" prefix.
    EXPECT_EQ(Module_Users::Check_User_File("0", true), T("Error, admin password is not correct"));
    Script.Password_Escape();
    EXPECT_EQ(Module_Users::Check_User_File("0", false), T("Error, no admin password"));
    Script.Password(Admin_Password());
    EXPECT_EQ(Module_Users::Check_User_File("0", true), "");
    EXPECT_EQ(Script.Prompts.value(0), T("Enter admin password") + "+link");

    Calls.clear();
    EXPECT_EQ(Module_Users::Load_User("0", true, true, true), "");
    const Current_User& u = State().User;
    EXPECT_EQ(u.PIN, "0");
    EXPECT_EQ(u.Name, "admin");
    EXPECT_EQ(u.Email, "owner@example.com");
    EXPECT_EQ(u.Folder, "");
    EXPECT_EQ(u.Mobile, "");
    EXPECT_EQ(u.LNG_Code, "ar");
    EXPECT_EQ(u.Theme, "0");
    EXPECT_EQ(State().Picture_Theme, "0");
    for (int flag : u.Permission_Flags) EXPECT_EQ(flag, 0);
    EXPECT_EQ(Calls,
              QStringList({"reset_lng", "translate:ar", "user:0:admin", "theme!", "refresh"}));
    EXPECT_TRUE(Plain.isEmpty());
    // Still the three prompts of the checks above: this Load_User call didn't ask for the password
    // again.
    EXPECT_EQ(Script.Prompts.size(), 3);
}

TEST_F(Login, A_Broken_Seal_Asks_The_Password_First_Then_Refuses) {
    Put_Omid();
    QString text = QString::fromUtf8(Root.Get("users/2002/user_info.kv1"));
    // Changes the language code inside the finished file without sealing it again.
    // QString::replace edits text in place and returns it, so the altered text is what gets
    // written.
    Root.Put("users/2002/user_info.kv1", text.replace("<lng_code>en", "<lng_code>ar").toUtf8());
    Script.Password("open sesame");
    EXPECT_EQ(Module_Users::Check_User_File("2002", true),
              "Error, invalid user information file data: security code");
    // One prompt despite the damaged file shows that the password is asked before the security
    // code is judged. With the opposite order the count would be 0.
    EXPECT_EQ(Script.Prompts.size(), 1);

    Script.Password("open sesame");
    EXPECT_EQ(Module_Users::Load_User("2002", false, true, false), "");
    EXPECT_EQ(Plain, QStringList({"2_Error, invalid user information file data: security code"}));
    EXPECT_EQ(State().User.PIN, "");
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(Login, Missing_And_Odd_Fields_Take_Their_Defaults) {
    // Templates are stored as title;text pairs joined by "#". Each part is Base64, whose alphabet
    // has neither sign, so the separators can't occur inside a part.
    const QString templates = Module_Base64::Base64_Encode("T1", false) + ";" +
                              Module_Base64::Base64_Encode("Text 1", false) + "#" +
                              Module_Base64::Base64_Encode("T2", false) + ";" +
                              Module_Base64::Base64_Encode("Text 2", false);
    // The leading "1" is the on switch; the five encoded texts follow in the order new patient,
    // new visit, appointment, reminder, payment.
    QString autos = "1";
    for (const char* t : {"np", "nv", "ap", "re", "pa"})
        autos += ";" + Module_Base64::Base64_Encode(t, false);
    Put_Profile("2003", F("pin", "2003") + F("noti_enabled_visit_oncall_days", "soon") +
                            F("noti_val_proc_late_days", "10.4") + F("att_place", "5") +
                            F("per", "0101010101") + F("messages_templates", templates) +
                            F("messages_auto", autos) + F("work_shift_1_start", "early") +
                            F("work_shift_3_start", "x") + F("work_shift_3_end", "y") +
                            F("vacation_friday", "1") + F("vacation_monday", "2") +
                            F("def_patient_id_note_title", "Remark:") + F("currency_space", "0") +
                            F("theme_main_clock_show", "0"));
    // Here "$" separates the entries and "@" the title from the text. Only the titles are encoded,
    // so "take 2" is stored as it reads.
    Root.Put("users/2003/user_presc.kv1",
             (Module_Base64::Base64_Encode("Pain", false) + "@take 2$" +
              Module_Base64::Base64_Encode("Cold", false) + "@rest")
                 .toUtf8());
    // Leaves "Cash" as the sole method, which the profile, having no such field, is then expected
    // to take as its default.
    State().Settings.Pay_Method_List.Clear();
    ASSERT_TRUE(State().Settings.Pay_Method_List.AddItem("Cash"));
    ASSERT_EQ(Module_Users::Load_User("2003", false, false, false), "");

    const Current_User& u = State().User;
    EXPECT_EQ(u.LNG_Code, "ar");
    EXPECT_EQ(u.date_format_long, "dddd dd/mmmm/yyyy");
    EXPECT_EQ(u.date_format_short, "dd/mm/yyyy");
    EXPECT_EQ(u.currency_space, "0");
    EXPECT_FALSE(u.Main_Clock_Show);
    EXPECT_EQ(u.Main_Clock_Style, "arabic numbers");
    // "soon" is not a number, so the default of 7 days applies, while "10.4" just below is
    // accepted and becomes 10.
    EXPECT_EQ(u.Noti_Visit_Oncall_Days, 7);
    EXPECT_EQ(u.Noti_Proc_Late_Days, 10);
    EXPECT_TRUE(u.Noti_Proc_Late_Enabled);
    // The stored 5 is not kept; the value falls back to 1.
    EXPECT_EQ(u.Att_Place, 1);
    EXPECT_EQ(u.Att_Rename_To, "%PatientCompleteName%");
    // Each digit of "per" sets the flag at its own position, so "0101010101" turns on the odd
    // indexes. The index is streamed to name the flag that fails.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(u.Permission_Flags[i], static_cast<int>(i % 2)) << i;
    EXPECT_EQ(u.Message_Template_Titles.ListCount(), 2);
    EXPECT_EQ(u.Message_Template_Titles.List(1), "T2");
    EXPECT_EQ(u.Message_Template_Texts.List(1), "Text 2");
    EXPECT_TRUE(u.Auto_Messages_Enabled);
    EXPECT_EQ(
        QStringList({u.Auto_Message_New_Patient, u.Auto_Message_New_Visit,
                     u.Auto_Message_Appointment, u.Auto_Message_Reminder, u.Auto_Message_Payment}),
        QStringList({"np", "nv", "ap", "re", "pa"}));
    // An unreadable start such as "early" becomes "08:00" for shift 1, but the unreadable times of
    // shift 3 become empty.
    EXPECT_EQ(u.Work_Shift_1_Start, "08:00");
    EXPECT_EQ(u.Work_Shift_1_End, "16:00:00");
    EXPECT_EQ(u.Work_Shift_3_Start, "");
    EXPECT_EQ(u.Work_Shift_3_End, "");
    // Friday is the last of the seven entries. Monday's "2" doesn't count as set; only "1" does.
    EXPECT_EQ(u.Holiday_Weekdays, (std::array<int, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(u.Title_Note, "Remark:");
    EXPECT_EQ(u.Title_Mobile, "Mobile:");
    EXPECT_EQ(u.Default_Payment_Method, "Cash");
    EXPECT_EQ(u.Saved_Presc_Titles.ListCount(), 2);
    EXPECT_EQ(u.Saved_Presc_Titles.List(0), "Pain");
    EXPECT_EQ(u.Saved_Presc_Texts.List(0), "take 2");
    EXPECT_EQ(u.Saved_Presc_Texts.List(1), "rest");

    // The same profile with a non-numeric "per" keeps every flag off.
    Put_Profile("2004", F("pin", "2004") + F("per", "01x1"));
    ASSERT_EQ(Module_Users::Load_User("2004", false, false, false), "");
    for (int flag : State().User.Permission_Flags) EXPECT_EQ(flag, 0);
    // Profile 2004 is loaded straight after 2003 with no reset between, so these checks also show
    // that messages and saved texts of the earlier user don't carry over.
    EXPECT_EQ(State().User.Auto_Message_Payment, "");
    EXPECT_FALSE(State().User.Auto_Messages_Enabled);
    EXPECT_EQ(State().User.Saved_Presc_Titles.ListCount(), 0);
}

TEST_F(Login, A_Missing_Theme_Falls_Back_With_Its_Messages) {
    Put_Profile("2005", F("pin", "2005") + F("theme", Module_Base64::Base64_Encode("gone", false)));
    ASSERT_EQ(Module_Users::Load_User("2005", false, false, false), "");
    // Both messages appear, yet the login completes and the theme becomes "0".
    EXPECT_EQ(Plain,
              QStringList({"error theme not found", "Cann't load theme\r\nerror file type"}));
    EXPECT_EQ(State().User.Theme, "0");
    EXPECT_EQ(State().Picture_Theme, "0");
}

TEST_F(Login, A_Password_That_Cannot_Be_Opened_Here_Is_Reported) {
    Put_Profile("2006", F("pin", "2006") +
                            F("email_pw",
                              "sbx1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") +
                            F("bulk_sms_pw", Module_Base64::Base64_Encode("old sms", false)));
    ASSERT_EQ(Module_Users::Load_User("2006", false, false, false), "");
    // The unreadable value is emptied and the login goes on, while the plain Base64 one beside it
    // is still decoded.
    EXPECT_EQ(State().User.Email_PW, "");
    EXPECT_EQ(State().User.Bulk_SMS_PW, "old sms");
    // An ASSERT, because the next check indexes the first message and needs it to exist.
    ASSERT_EQ(Script.Messages.size(), 1);
    // In the language of the profile just loaded.
    EXPECT_TRUE(Script.Messages[0].Text.contains(Module_LNG::Translate(
        "A saved password of this profile cannot be read on this computer.")));
}

TEST_F(Login, The_Session_Reset_Clears_The_User) {
    Put_Dana();
    ASSERT_EQ(Module_Users::Load_User("2001", false, false, false), "");
    ASSERT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2", "advsearch", "criteria"));
    // Dana's profile sets neither flags nor a second shift, so they get values here that the reset
    // has to remove.
    State().User.Permission_Flags.fill(1);
    State().User.Work_Shift_2_Start = "17:00";
    Module_Users::Reset_User_Session();
    const Current_User& u = State().User;
    EXPECT_EQ(QStringList({u.PIN, u.Name, u.Email, u.Mobile, u.Folder, u.LNG_Code}),
              QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(State().Picture_Theme, "0");
    EXPECT_TRUE(Module_LNG::LNG_Is_English());
    EXPECT_EQ(u.Work_Shift_1_Start, "08:00");
    // The reset gives "16:00", whereas a loaded profile without this field gets "16:00:00".
    EXPECT_EQ(u.Work_Shift_1_End, "16:00");
    EXPECT_EQ(u.Work_Shift_2_Start, "");
    for (int flag : u.Permission_Flags) EXPECT_EQ(flag, 0);
    // "unset" is the fallback for a missing entry. Getting an empty string instead means the reset
    // keeps the entry and blanks its value.
    EXPECT_EQ(Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "advsearch", "unset"), "");
}

TEST_F(Login, The_User_List_Is_The_Folder_Listing) {
    Put_Dana();
    Put_Omid();
    Root.Put("users/notes.txt", "stray");
    // Counts whatever lies in the users folder, so the stray file is listed too; index 3, one past
    // the end, gives an empty string.
    EXPECT_EQ(Module_Users::Users_Count(), 3);
    EXPECT_EQ(QStringList({Module_Users::User_Pin_At(0), Module_Users::User_Pin_At(1),
                           Module_Users::User_Pin_At(2), Module_Users::User_Pin_At(3)}),
              QStringList({"2001", "2002", "notes.txt", ""}));
    EXPECT_EQ(Module_Users::User_Name("2001"), "Dana");
    EXPECT_EQ(Module_Users::User_Name("notes.txt"), "");
    // Joined to the users folder this path would lead to Dana's profile, yet no name is returned.
    EXPECT_EQ(Module_Users::User_Name("../users/2001"), "");
    EXPECT_EQ(Module_Users::User_Picture_File("2001"), Root.File("icons/user.png"));
    EXPECT_EQ(Module_Users::User_Picture_File("0"), Root.File("icons/admin.png"));
    Root.Put("users/2001/user_img.png", Root.Get("icons/admin.png"));
    // The same call gave the general icon a moment ago, so the folder is looked at on each call
    // and the user's own picture wins once it exists.
    EXPECT_EQ(Module_Users::User_Picture_File("2001"), Root.File("users/2001/user_img.png"));
}
