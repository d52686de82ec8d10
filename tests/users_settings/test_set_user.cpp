/*
 * Drives the profile window from a stored profile to the file it writes back. A test puts a
 * profile on disk, opens the window for its PIN, changes controls by code, mouse or keyboard,
 * saves, and reads the file again; many also compare the window with State().User, which a login
 * fills and a save of the running user's profile reloads. The service stands at the other end of
 * the save and may accept, refuse or be out of reach. State().User, the launchers and the loaded
 * language are shared by the process, so tests that switch the language load English again at the
 * end.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <vector>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "messaging/form_sms_auto.h"
#include "messaging/form_sms_template.h"
#include "messaging/messaging_windows.h"
#include "platform/secret_store.h"
#include "qt_print.h"
#include "shown_texts.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_date.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_fixture.h"
#include "users_settings/form_set_user.h"
#include "users_settings/module_users.h"
#include "users_settings/set_user_logic.h"
#include "users_settings/settings_launchers.h"
#include "web_client/web_client_state.h"

namespace {

// Free text such as names, servers and folders is stored encoded, so a "<", a ">" or a line break
// in it cannot disturb the tags of the one-line file. Plain fields such as the mobile number have
// no such cover, which is why a save refuses those signs there.
QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// The element names of a profile file's contents, in file order.
QStringList Tags(const QString& text) {
    // The order of the names is part of the result, so a comparison also notices a field that
    // moved.
    QStringList names;
    const QString contents = Module_IO::Get_Tag_Value(text, "contents", "");
    // A closing tag has a slash after its "<" and does not match, so each element is named once.
    // The values cannot match either as long as they hold no "<", which the profile format
    // requires.
    QRegularExpressionMatchIterator it = QRegularExpression("<([a-z_0-9]+)>").globalMatch(contents);
    while (it.hasNext()) names << it.next().captured(1);
    return names;
}

// Adds to the common fixture a full profile, a login and a way to open and save the window.
// Put_Profile writes the file without logging anyone in: a test that needs a running user calls
// Log_In_With or Load_User, or sets State().User.PIN itself.
class Set_User : public Users_Test {
  protected:
    // The PIN is also the name of the profile's folder under users/ and goes into the e-mail
    // authentication code together with the address, so these two constants have to be used as a
    // pair.
    const QString Pin = "1001";
    const QString Email = "one@example.com";

    // Every field of a profile, as another installation wrote it.
    QString Full_Fields(const QString& lng = "xx") {
        // The values mostly differ from what a login falls back to, so a control that was not
        // filled is noticed. Some are odd on purpose: a language and a template that do not exist,
        // a holiday list with an empty entry, 45 on-call days. The last two fields have no control
        // in the window and must survive a save. The code and the sealed passwords are computed
        // here, as fixed texts would not fit the key of the test's own data folder.
        return F("pin", Pin) + F("name", B64("dr_one")) + F("email", Email) +
               F("email_auth", Module_Users::Email_Auth_Code(Email, Pin)) + F("mobile", "0912") +
               F("lng_code", lng) + F("date_format_long", "dd/mmm/yyyy") +
               F("date_format_short", "dd/mm/yy") + F("currency_format", "#,##0") +
               F("currency_space", "0") + F("default_payment", B64("Card")) +
               F("work_shift_1_start", "07:00:00") + F("work_shift_1_end", "15:00:00") +
               F("work_shift_2_start", "16:00:00") + F("work_shift_2_end", "20:00:00") +
               F("vacation_friday", "1") + F("vacation_list", "2024/01/01;;2024/02/02") +
               F("lock_key", "76") + F("lock_shift", "6") +
               F("email_server", B64("smtp.example.com")) + F("email_port", "587") +
               F("email_un", B64("mailer")) + F("email_pw", Secret_Store::Protect("mailpw")) +
               F("email_template_code", "gone_template") +
               F("bulk_sms_server", B64("sms.example.com")) + F("bulk_sms_un", B64("smsuser")) +
               F("bulk_sms_pw", Secret_Store::Protect("smspw")) + F("default_message_method", "2") +
               F("messages_templates", "a;b") + F("messages_auto", "1;x;;;;") +
               F("rpwh", Secret_Store::Protect("room")) + F("waiting_select", "0") +
               F("waiting_profile", "1") + F("waiting_add_new", "1") +
               F("pwh", Module_Hash::Hash_Text("secret", "")) + F("noti_val_proc_late_days", "12") +
               F("noti_enabled_proc_late", "0") + F("noti_enabled_visit_oncall_days", "45") +
               F("noti_enabled_visit_oncall", "1") + F("noti_enabled_proc_send", "0") +
               F("noti_enabled_server_note", "1") + F("att_place", "2") +
               F("att_copy_to", B64("/srv/att")) + F("att_rename_to", B64("%PatientID%")) +
               F("theme", B64("0")) + F("theme_main_clock_style", B64("arabic numbers")) +
               F("theme_main_clock_show", "0") + F("theme_main_logo_path", B64("/srv/logo.png")) +
               F("per", "1010101010") + F("def_patient_id_nick_name_title", "Nick:");
    }
    // Reads the profile from disk each time, so it shows what the next login would find and not
    // what the window holds. Take it after the window has closed, when the save is done.
    QString File_Text() {
        return Module_IO::Read_File(Root.File("users/" + Pin + "/user_info.kv1"), true, true);
    }
    // The window opened for the PIN, shown and prepared (not modal, so the test drives it).
    std::unique_ptr<Form_Set_User> Open(const QString& pin) {
        auto w = std::make_unique<Form_Set_User>();
        w->setWindowModality(Qt::NonModal);
        // The PIN is set before show(), so that it is there when the window prepares its controls.
        // A PIN without a profile can be opened too; such a window is refused at the save.
        w->Label_User_IN->setText(pin);
        w->show();
        // The controls hold the profile's values from here on, and a change made earlier could be
        // overwritten. A failure is recorded with EXPECT because the ASSERT macros cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(Wait_Until([&w] { return w->Prepared; }));
        return w;
    }
    // The identity a save needs, in English, and the fields given, logged in as the
    // running user.
    void Log_In_With(const QString& fields) {
        // The name, address, matching code and mobile number let a later save pass its checks, so
        // a test can judge the extra fields alone. An empty argument adds nothing to them.
        Put_Profile(Pin, F("pin", Pin) + F("name", B64("dr_one")) + F("email", Email) +
                             F("email_auth", Module_Users::Email_Auth_Code(Email, Pin)) +
                             F("mobile", "0912") + F("lng_code", "en") + fields);
        // Load_User returns an empty text on success and the reason otherwise. A failed ASSERT
        // leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(Module_Users::Load_User(Pin, false, false, false), "");
        ASSERT_EQ(State().User.PIN, Pin);
    }
    // The mobile number typed over (the box offers its text whole as it gets the focus) and
    // the Save button clicked: nothing else changes.
    static void Save_Only_The_Mobile(Form_Set_User& w, const QString& mobile) {
        // Focus has to come first: it selects the text, and the typing then replaces "0912"
        // instead of adding to it.
        ASSERT_TRUE(Keyboard::Focus(w.Text_Mobile));
        Keyboard::Type(mobile);
        QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
        // The window hides after a save that went through and stays open after a refused one, so
        // this wait is also the check that the save was accepted.
        ASSERT_TRUE(Wait_Until([&w] { return !w.isVisible(); }));
    }
};

}  // namespace

// No login takes place here: the window reads the profile file by itself, and State().User plays
// no part in what is expected.
TEST_F(Set_User, A_Profile_Fills_Every_Control) {
    Put_Profile(Pin, Full_Fields());
    const auto w = Open(Pin);
    // The texts are taken from the window while the table is built. Ticks become "1" or "0", and
    // lists are joined, so that one comparison serves them all. The list "2024/01/01;;2024/02/02"
    // must come out as two days with its empty entry dropped, and key 76 with mask 6 as CTRL + Alt
    // + L.
    const struct {
        const char* Tag;
        QString Shown;
        QString Expected;
    } cases[] = {
        {"pin", w->Label_PIN, "1001"},
        {"name", w->Text_Name->text(), "dr_one"},
        {"email", w->Text_Email->text(), Email},
        {"email_auth", w->Text_Email_Confirm->text(), Module_Users::Email_Auth_Code(Email, Pin)},
        {"mobile", w->Text_Mobile->text(), "0912"},
        {"lng_code", w->Combo_LNG->currentText(), "Unknown language (xx)"},
        {"lng_code holder", w->Label_LNG, "xx"},
        {"date_format_long", w->Text_Format_Date_Long->text(), "dd/mmm/yyyy"},
        {"date_format_short", w->Text_Format_Date_Short->text(), "dd/mm/yy"},
        {"currency_format", w->Text_Format_Currency->text(), "#,##0"},
        {"currency_space", QString::number(w->Check_Currency_Space->isChecked()), "0"},
        {"default_payment", w->Label_Format_Default_PAyment->text(), "Card"},
        {"work_shift_1_start", w->Label_Work_From[0]->text(), "07:00:00"},
        {"work_shift_2_end", w->Label_Work_To[1]->text(), "20:00:00"},
        {"work_shift_2 box", QString::number(w->Check_Work2->isChecked()), "1"},
        {"work_shift_3 box", QString::number(w->Check_Work3->isChecked()), "0"},
        {"vacation_friday", QString::number(w->Check_Vacation_Weekly[6]->isChecked()), "1"},
        {"vacation_saturday", QString::number(w->Check_Vacation_Weekly[0]->isChecked()), "0"},
        {"vacation_list", w->List_Vacation.join(";"), "2024/01/01;2024/02/02"},
        {"vacation_list shown", QString::number(w->List_Vacation_Show->count()), "2"},
        {"lock_key", w->Label_Lock_Key_Show->text(), "CTRL + Alt + L"},
        {"email_server", w->Text_Email_Server->text(), "smtp.example.com"},
        {"email_port", w->Text_Email_Port->text(), "587"},
        {"email_un", w->Text_Email_UN->text(), "mailer"},
        {"email_pw", w->Text_Email_PW->text(), "mailpw"},
        {"email_template_code", w->Combo_Email_Template->currentText(),
         "Unknown template (gone_template)"},
        {"bulk_sms_server", w->Text_SMS_Server->text(), "sms.example.com"},
        {"bulk_sms_un", w->Text_SMS_Username->text(), "smsuser"},
        {"bulk_sms_pw", w->Text_SMS_PW->text(), "smspw"},
        {"default_message_method", QString::number(w->Combo_SMS_Def->currentIndex()), "2"},
        {"messages_templates", w->Label_msg_Template, "a;b"},
        {"messages_auto", w->Label_Auto_Template, "1;x;;;;"},
        {"rpwh", w->Text_Reception_PW->text(), "room"},
        {"waiting_select", QString::number(w->Check_Reception_Select->isChecked()), "0"},
        {"waiting_profile", QString::number(w->Check_Reception_Profile->isChecked()), "1"},
        {"waiting_add_new", QString::number(w->Check_Reception_AddNew->isChecked()), "1"},
        {"pwh", w->Label_PW_Show->text(), "click to change password"},
        {"noti_val_proc_late_days", w->Combo_Noti_Recieve_Days->currentText(), "12"},
        {"noti_enabled_proc_late", QString::number(w->Check_Noti_Recieve->isChecked()), "0"},
        // Outside 1 to 30: shown and kept as it is.
        {"noti_enabled_visit_oncall_days", w->Combo_OnCall_Days->currentText(), "45"},
        {"noti_enabled_proc_send", QString::number(w->Check_Noti_Send->isChecked()), "0"},
        {"noti_enabled_server_note", QString::number(w->Check_Noti_ServerNotes->isChecked()), "1"},
        {"att_place", QString::number(w->Option_Att[2]->isChecked()), "1"},
        {"att_copy_to", w->Label_Att_CopyTo->text(), "/srv/att"},
        {"att_rename_to", w->Text_Att_RenameTo->text(), "%PatientID%"},
        {"theme", w->Combo_Theme->currentText(), "Default"},
        {"theme_main_clock_style", w->Combo_Theme_ClockStyle->currentText(), "arabic numbers"},
        {"theme_main_clock_show", QString::number(w->Check_Theme_ShowClock->isChecked()), "0"},
        {"theme_main_logo_path", w->Text_Theme_Logo_Path->text(), "/srv/logo.png"},
    };
    // The rows do not stop at a mismatch, so one run names each control that is wrong.
    for (const auto& c : cases) EXPECT_EQ(c.Shown, c.Expected) << c.Tag;
}

// Absent or odd fields show what the login made of them, so a save keeps what runs.
TEST_F(Set_User, Absent_Or_Odd_Fields_Show_What_The_Login_Uses) {
    // Each value is unreadable, out of range or incomplete: "9.6" days is rounded to 10, "abc"
    // days falls back to 7, place 7 to place 1, a name of blanks to the default name, and a shift
    // with a start but no end is dropped.
    Put_Profile(Pin, F("pin", Pin) + F("lock_key", "x") + F("noti_val_proc_late_days", "abc") +
                         F("noti_enabled_visit_oncall_days", "9.6") + F("currency_space", "x") +
                         F("waiting_add_new", "1.6") + F("att_rename_to", B64("  ")) +
                         F("att_place", "7") + F("work_shift_2_start", "10:00:00"));
    // The payment list belongs to the shared settings, so it is emptied and given one known method
    // before the login and the window look at it.
    State().Settings.Pay_Method_List.Clear();
    ASSERT_TRUE(State().Settings.Pay_Method_List.AddItem("Cash"));
    ASSERT_EQ(Module_Users::Load_User(Pin, false, false, false), "");
    const Current_User& u = State().User;
    const auto w = Open(Pin);
    // Each row carries what the window shows, what the login put into force and the fixed value.
    // Comparing with the login alone would miss both sides being wrong in the same way; comparing
    // with the fixed value alone would not show that the two agree.
    const struct {
        const char* What;
        QString Shown, In_Effect, Expected;
    } cases[] = {
        {"language", w->Label_LNG, u.LNG_Code, "ar"},
        {"language entry", w->List_Lng_Code.value(w->Combo_LNG->currentIndex()), u.LNG_Code, "ar"},
        {"long date", w->Text_Format_Date_Long->text(), u.date_format_long, "dddd dd/mmmm/yyyy"},
        {"short date", w->Text_Format_Date_Short->text(), u.date_format_short, "dd/mm/yyyy"},
        {"currency format", w->Text_Format_Currency->text(), u.currency_format, "###,###"},
        {"currency space", QString::number(w->Check_Currency_Space->isChecked()), u.currency_space,
         "1"},
        {"first shift", w->Label_Work_From[0]->text() + "-" + w->Label_Work_To[0]->text(),
         u.Work_Shift_1_Start + "-" + u.Work_Shift_1_End, "08:00:00-16:00:00"},
        {"lock key", w->Label_Lock_Key, QString::number(u.Lock_Key_Code), "0"},
        {"late days", w->Combo_Noti_Recieve_Days->currentText(),
         QString::number(u.Noti_Proc_Late_Days), "7"},
        {"on-call days", w->Combo_OnCall_Days->currentText(),
         QString::number(u.Noti_Visit_Oncall_Days), "10"},
        // Read 2, which the waiting room does not act on.
        {"add new", QString::number(w->Check_Reception_AddNew->isChecked()),
         QString::number(u.Waiting_Add_New), "0"},
        {"attachment place", QString::number(w->Option_Att[1]->isChecked()),
         QString::number(u.Att_Place == 1), "1"},
        {"rename to", w->Text_Att_RenameTo->text(), u.Att_Rename_To, "%PatientCompleteName%"},
        {"clock style", w->Combo_Theme_ClockStyle->currentText(), u.Main_Clock_Style,
         "arabic numbers"},
        {"clock shown", QString::number(w->Check_Theme_ShowClock->isChecked()),
         QString::number(u.Main_Clock_Show), "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Shown, c.In_Effect) << c.What;
        EXPECT_EQ(c.Shown, c.Expected) << c.What;
    }
    EXPECT_FALSE(w->Check_Work2->isChecked());  // a start without an end
    // The profile names no language, so the login loaded Arabic. The expected captions go through
    // Translate for that reason.
    EXPECT_EQ(w->Label_Lock_Key_Show->text(), Module_LNG::Translate("Click to set"));
    EXPECT_TRUE(w->Check_Reception_Select->isChecked());
    // Six empty slots, parted by five semicolons, stand for a profile without automatic messages.
    EXPECT_EQ(w->Label_Auto_Template, ";;;;;");
    // The missing template code shows as an unknown template with nothing between the brackets,
    // not as the first entry of the list.
    EXPECT_EQ(w->Combo_Email_Template->currentText(),
              Module_LNG::Translate("Unknown template") + " ()");
    EXPECT_EQ(w->Label_PW_Show->text(), Module_LNG::Translate("no password, click to add"));
    // The login above left Arabic loaded for the whole process; the tests that follow expect
    // English captions.
    Module_LNG::LNG_Load("en");
}

// A profile without its date formats, or without its language too, runs with the login's;
// changing only the mobile number keeps them, in the file and in the running program.
TEST_F(Set_User, Saving_One_Field_Keeps_The_Formats_And_Language_In_Effect) {
    // The date is a Thursday in December, so its long form shows the name of the day and of the
    // month, and both change with the language.
    const QDate thursday(2026, 12, 24);
    const QString head = F("pin", Pin) + F("name", B64("dr_one")) + F("email", Email) +
                         F("email_auth", Module_Users::Email_Auth_Code(Email, Pin)) +
                         F("mobile", "0912");
    // Neither case stores a date format. The first has no language either and must run in Arabic;
    // the second isolates the formats by naming English.
    const struct {
        const char* Case;
        QString Fields;
        QString Language;
        QString Date_Shown;  // "" where the day's name reads in the profile's language
    } cases[] = {
        {"no language", head, "ar", ""},
        {"English", head + F("lng_code", "en"), "en", "Thursday 24/December/2026"},
    };
    for (const auto& c : cases) {
        Put_Profile(Pin, c.Fields);
        ASSERT_EQ(Module_Users::Load_User(Pin, false, false, false), "") << c.Case;
        // This is a reference to the running user, which the save reloads. The formats are
        // therefore copied below before the save; read through it afterwards, they would be
        // compared with themselves.
        const Current_User& u = State().User;
        const QString date_long = u.date_format_long;
        const QString date_short = u.date_format_short;
        ASSERT_EQ(Module_LNG::LNG_Code(), c.Language) << c.Case;
        const QString shown = Module_Date::Format_User_Date_With_Day(thursday);
        // For the Arabic case there is no fixed text, but the text in use now is still compared
        // with the one after the save.
        if (!c.Date_Shown.isEmpty()) {
            EXPECT_EQ(shown, c.Date_Shown) << c.Case;
        }

        // What the window shows is what it will write, so the fallbacks of the login must already
        // stand in its boxes. An empty format box here would be saved over the format in use.
        const auto w = Open(Pin);
        EXPECT_EQ(w->Text_Format_Date_Long->text(), date_long) << c.Case;
        EXPECT_EQ(w->Text_Format_Date_Short->text(), date_short) << c.Case;
        EXPECT_EQ(w->Label_LNG, c.Language) << c.Case;
        EXPECT_EQ(w->List_Lng_Code.value(w->Combo_LNG->currentIndex()), c.Language) << c.Case;
        ASSERT_NO_FATAL_FAILURE(Save_Only_The_Mobile(*w, "0999")) << c.Case;

        // The file held no formats before. Now they are written out, with the values that were in
        // effect.
        const User_Profile stored = Module_Users::Read_User_Profile(File_Text());
        EXPECT_EQ(stored.mobile, "0999") << c.Case;
        EXPECT_EQ(stored.date_format_long, date_long) << c.Case;
        EXPECT_EQ(stored.date_format_short, date_short) << c.Case;
        EXPECT_EQ(stored.lng_code, c.Language) << c.Case;
        // The save reloaded the running user: the same formats, language and date text.
        EXPECT_EQ(u.Mobile, "0999") << c.Case;
        EXPECT_EQ(u.date_format_long, date_long) << c.Case;
        EXPECT_EQ(u.date_format_short, date_short) << c.Case;
        EXPECT_EQ(u.LNG_Code, c.Language) << c.Case;
        EXPECT_EQ(Module_LNG::LNG_Code(), c.Language) << c.Case;
        EXPECT_EQ(Module_Date::Format_User_Date_With_Day(thursday), shown) << c.Case;
        // Puts English back before the next profile is loaded, so that its language is proved by
        // its own login.
        Module_LNG::LNG_Load("en");
    }
}

// The tick is what the waiting room acts on, and a save of another field keeps it so.
TEST_F(Set_User, Add_New_Ticks_And_Saves_As_The_Waiting_Room_Runs_It) {
    // The stored text is read as a number and rounded, and the result counts as on when it is 1:
    // "1.4" is on, "1.6" becomes 2 and is off, "0.4" becomes 0 and is off. Text that is no number,
    // an empty field and an absent one are off.
    const struct {
        const char* Stored;  // nullptr: no such field
        bool On;
    } cases[] = {{"1", true},  {"0", false},  {"", false},    {nullptr, false},
                 {"x", false}, {"2", false},  {"1.6", false}, {"0.4", false},
                 {" 1", true}, {"1.4", true}, {"-1", false}};
    for (const auto& c : cases) {
        // A null pointer cannot be printed as text, so the absent field gets a name of its own in
        // the trace.
        SCOPED_TRACE(c.Stored ? c.Stored : "(absent)");
        ASSERT_NO_FATAL_FAILURE(Log_In_With(c.Stored ? F("waiting_add_new", c.Stored) : QString()));
        // Being a reference, it follows the reload by the save and the second login below; the
        // checks after them read fresh values.
        const Current_User& u = State().User;
        EXPECT_EQ(u.Waiting_Add_New, c.On);
        auto w = Open(Pin);
        EXPECT_EQ(w->Check_Reception_AddNew->isChecked(), c.On);
        ASSERT_NO_FATAL_FAILURE(Save_Only_The_Mobile(*w, "0999"));

        // The save writes the meaning and not the old text: "1.4" goes back as "1", and "1.6" as
        // "0". The default "?" matches neither, so a field that was not written fails too.
        EXPECT_EQ(Module_IO::Get_Tag_Value(File_Text(), "waiting_add_new", "?"), c.On ? "1" : "0");
        EXPECT_EQ(u.Mobile, "0999");  // the save reloaded the running user
        EXPECT_EQ(u.Waiting_Add_New, c.On);
        // The file is loaded once more, which shows that a later login reaches the same answer
        // from the rewritten value.
        ASSERT_EQ(Module_Users::Load_User(Pin, false, false, false), "");
        EXPECT_EQ(u.Waiting_Add_New, c.On);
        w = Open(Pin);
        EXPECT_EQ(w->Check_Reception_AddNew->isChecked(), c.On);
    }
}

// Every flag the window shows from the profile, odd values included: the tick is what the
// program does with the stored value, before and after a save of only the mobile number.
TEST_F(Set_User, Every_Flag_Ticks_And_Saves_As_The_Program_Runs_It) {
    // Two readings of a stored flag. Under Unless_Zero just the exact text "0" switches off, so
    // "", "x", "0.4" and an absent field are on. Under Exactly_One just "1" switches on, and even
    // " 1" is off.
    enum class Rule { Unless_Zero, Exactly_One };
    struct Flag {
        const char* Field;
        Rule On;
        // A pointer to a data member can be stored here too: called with a window, it yields that
        // member. The fixed boxes use this, while the weekday boxes need a lambda to pick their
        // index.
        std::function<QCheckBox*(const Form_Set_User&)> Box;
        // What the running program does with it; empty where only the waiting-room page
        // reads it.
        std::function<bool(const Current_User&)> Runs;
    };
    using W = Form_Set_User;
    using U = Current_User;
    // Where the user has no plain member to ask, the effect is tested instead: with the currency
    // space on, a formatted "0" begins with "0 ". Such a lambda ignores its argument and works on
    // the shared user, which is the same object. A nullptr makes an empty function, which the
    // checks skip.
    std::vector<Flag> flags = {
        {"currency_space", Rule::Unless_Zero, &W::Check_Currency_Space,
         [](const U&) { return Module_Fun::Format_Money(QStringLiteral("0")).startsWith("0 "); }},
        {"waiting_select", Rule::Unless_Zero, &W::Check_Reception_Select, nullptr},
        {"waiting_profile", Rule::Unless_Zero, &W::Check_Reception_Profile, nullptr},
        {"noti_enabled_proc_send", Rule::Unless_Zero, &W::Check_Noti_Send,
         &U::Noti_Proc_Send_Enabled},
        {"noti_enabled_proc_late", Rule::Unless_Zero, &W::Check_Noti_Recieve,
         &U::Noti_Proc_Late_Enabled},
        {"noti_enabled_server_note", Rule::Unless_Zero, &W::Check_Noti_ServerNotes,
         &U::Noti_Server_Note_Enabled},
        {"noti_enabled_visit_oncall", Rule::Unless_Zero, &W::Check_Noti_OnCall,
         &U::Noti_Visit_Oncall_Enabled},
        {"theme_main_clock_show", Rule::Unless_Zero, &W::Check_Theme_ShowClock,
         &U::Main_Clock_Show},
    };
    // Saturday 2024/01/06 to Friday 2024/01/12: only exactly "1" makes a holiday.
    const char* const weekdays[] = {"vacation_saturday", "vacation_sunday",    "vacation_monday",
                                    "vacation_tuesday",  "vacation_wednesday", "vacation_thursday",
                                    "vacation_friday"};
    // The order of the names has to match the boxes of Check_Vacation_Weekly, as one index picks
    // both.
    for (size_t i = 0; i < std::size(weekdays); ++i) {
        // Index 0 gives 2024/01/06, a Saturday, and index 6 gives 2024/01/12, a Friday. The
        // logged-in profile lists no dates, so Is_Holiday can answer from the weekday flag alone.
        const QString day = QString("2024/01/%1").arg(6 + i, 2, 10, QChar('0'));
        // The index and the day are captured by value, since the lambdas are called long after
        // this pass of the loop has ended.
        flags.push_back({weekdays[i], Rule::Exactly_One,
                         [i](const W& w) { return w.Check_Vacation_Weekly[i]; },
                         [day](const U&) { return Module_Users::Is_Holiday(day); }});
    }

    // A shift as stored, and whether it runs: a time the login cannot read drops the shift.
    const struct {
        // "S" and "E" stand for the start and end of the shift under test, so one table serves
        // both shifts. A nullptr leaves the field out of the profile. A blank before the time is
        // still readable; "25:00" is not.
        const char *Start, *End;
        bool Runs;
    } shifts[] = {{"S", "E", true},         {" S", "E", true},     {"x", "E", false},
                  {"S", "y", false},        {"S", nullptr, false}, {nullptr, "E", false},
                  {"25:00", "26:00", false}};
    // For the second shift " S" becomes " 16:00:00", while "x", "y" and "25:00" contain no
    // placeholder and pass unchanged. A null pointer becomes a null QString, by which the caller
    // tells an absent field from an empty one.
    const auto shift_text = [](const char* v, const char* start, const char* end) {
        return !v ? QString() : QString(v).replace("S", start).replace("E", end);
    };
    // The second shift holds 18:00 when it runs, the third 22:00; the first neither.
    const struct {
        // The hours do not overlap one another or the first shift's 07:00 to 15:00, so the answer
        // for 18:00 or 22:00 depends on one shift.
        int Number;
        const char *Start, *End, *Inside;
    } shift_of[] = {{2, "16:00:00", "20:00:00", "18:00"}, {3, "21:00", "23:00", "22:00"}};

    const Current_User& u = State().User;
    // The last entry is a null QString and means that the field is left out. It is not the same
    // case as the empty text in third place.
    const QStringList values = {"1", "0", "", "x", "2", "-1", " 1", "1.6", "0.4", QString()};
    const qsizetype n = values.size();
    for (qsizetype run = 0; run < n; ++run) {
        SCOPED_TRACE(run);
        // Each field meets every value over the runs, and its neighbours other values.
        QString fields = F("work_shift_1_start", "07:00") + F("work_shift_1_end", "15:00");
        // The expected state of each flag, in the order of flags. It is worked out from the stored
        // text here, without asking the program.
        std::vector<bool> on;
        for (size_t k = 0; k < flags.size(); ++k) {
            // The values shift by one place from flag to flag: in run 3, flag 0 gets value 3, "x",
            // and flag 8 gets value 11 % 10 = 1, "0". Ten runs over ten values bring each flag to
            // each value once.
            const QString v = values[(run + static_cast<qsizetype>(k)) % n];
            if (!v.isNull()) fields += F(flags[k].Field, v);
            // A null QString differs from "0" and from "1", so an absent field is on under the
            // first rule and off under the second.
            on.push_back(flags[k].On == Rule::Exactly_One ? v == "1" : v != "0");
        }
        bool shift_runs[2];
        for (size_t s = 0; s < 2; ++s) {
            // The same shifting for the seven kinds of shift: in run 2 the second shift gets an
            // unreadable start and the third an unreadable end. Ten runs are enough for both to
            // meet the seven kinds.
            const auto& kind = shifts[(static_cast<size_t>(run) + s) % std::size(shifts)];
            const auto& at = shift_of[s];
            const QString start = shift_text(kind.Start, at.Start, at.End);
            const QString end = shift_text(kind.End, at.Start, at.End);
            const QByteArray name = "work_shift_" + QByteArray::number(at.Number);
            if (!start.isNull()) fields += F((name + "_start").constData(), start);
            if (!end.isNull()) fields += F((name + "_end").constData(), end);
            shift_runs[s] = kind.Runs;
        }
        ASSERT_NO_FATAL_FAILURE(Log_In_With(fields));

        // Called before and after the save with the same expectations, since a save of another
        // field must change neither the ticks nor the behaviour. It returns its window, so the
        // first caller can go on to save from it.
        const auto expect_as_run = [&](const char* stage) {
            SCOPED_TRACE(stage);
            auto w = Open(Pin);
            for (size_t k = 0; k < flags.size(); ++k) {
                EXPECT_EQ(flags[k].Box(*w)->isChecked(), on[k]) << flags[k].Field;
                // An empty function means that State().User has no answer to give for this flag;
                // the tick and the saved text are still checked.
                if (flags[k].Runs) {
                    EXPECT_EQ(flags[k].Runs(u), on[k]) << flags[k].Field;
                }
            }
            const QCheckBox* boxes[] = {w->Check_Work2, w->Check_Work3};
            for (size_t s = 0; s < 2; ++s) {
                EXPECT_EQ(boxes[s]->isChecked(), shift_runs[s]) << "shift " << shift_of[s].Number;
                // The box and the running program are held to the same answer: a shift that the
                // login dropped must show without its tick, or the next save would store it again.
                EXPECT_EQ(Module_Users::Is_Work_Time(shift_of[s].Inside), shift_runs[s])
                    << "shift " << shift_of[s].Number;
            }
            return w;
        };
        {
            // The inner block closes this window before the file is read and a second window is
            // opened for the same profile.
            auto w = expect_as_run("logged in");
            ASSERT_NO_FATAL_FAILURE(Save_Only_The_Mobile(*w, "0999"));
        }
        const QString text = File_Text();
        // The flags come back as a plain "1" or "0", including those that the profile left out, so
        // a fallback becomes an explicit value at the first save.
        for (size_t k = 0; k < flags.size(); ++k)
            EXPECT_EQ(Module_IO::Get_Tag_Value(text, flags[k].Field, "?"), on[k] ? "1" : "0")
                << flags[k].Field;
        // A shift that does not run is left out of the file altogether, and not written with its
        // unreadable times.
        EXPECT_EQ(text.contains("<work_shift_2_start>"), shift_runs[0]);
        EXPECT_EQ(text.contains("<work_shift_3_start>"), shift_runs[1]);
        EXPECT_EQ(u.Mobile, "0999");  // the save reloaded the running user
        // There is no new login before this call: the state comes from the reload that the save
        // did, and the window reads the rewritten file.
        expect_as_run("saved");
    }
}

// The profile is edited while no one is logged in, so this covers the file and the upload but no
// reload of the running user.
TEST_F(Set_User, Save_Writes_The_Windows_Fields_And_Keeps_The_Rest_Of_The_File) {
    Put_Profile(Pin, Full_Fields());
    const auto w = Open(Pin);
    w->Text_Mobile->setText("0999");
    // Unticking the box must remove both elements of the second shift, although its times are
    // known.
    w->Check_Work2->setChecked(false);
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));

    const QString text = File_Text();
    // The window writes its own fields in a fixed order, whatever the order in the old file; the
    // two it has no control for follow at the end. The old file named one weekday, and now the
    // seven are there.
    EXPECT_EQ(Tags(text), QStringList({"pin",
                                       "name",
                                       "email",
                                       "email_auth",
                                       "mobile",
                                       "pwh",
                                       "lng_code",
                                       "lock_key",
                                       "lock_shift",
                                       "date_format_short",
                                       "date_format_long",
                                       "currency_format",
                                       "currency_space",
                                       "default_payment",
                                       "default_message_method",
                                       "email_server",
                                       "email_port",
                                       "email_un",
                                       "email_pw",
                                       "email_template_code",
                                       "bulk_sms_server",
                                       "bulk_sms_un",
                                       "bulk_sms_pw",
                                       "messages_templates",
                                       "messages_auto",
                                       "rpwh",
                                       "waiting_select",
                                       "waiting_profile",
                                       "waiting_add_new",
                                       "work_shift_1_start",
                                       "work_shift_1_end",
                                       "vacation_saturday",
                                       "vacation_sunday",
                                       "vacation_monday",
                                       "vacation_tuesday",
                                       "vacation_wednesday",
                                       "vacation_thursday",
                                       "vacation_friday",
                                       "vacation_list",
                                       "noti_enabled_proc_late",
                                       "noti_enabled_visit_oncall",
                                       "noti_enabled_visit_oncall_days",
                                       "noti_val_proc_late_days",
                                       "noti_enabled_proc_send",
                                       "noti_enabled_server_note",
                                       "att_place",
                                       "att_copy_to",
                                       "att_rename_to",
                                       "theme",
                                       "theme_main_clock_style",
                                       "theme_main_clock_show",
                                       "theme_main_logo_path",
                                       "per",
                                       "def_patient_id_nick_name_title"}));
    // The default "?" keeps an absent field apart from one that is stored empty.
    const auto v = [&text](const char* tag) { return Module_IO::Get_Tag_Value(text, tag, "?"); };
    EXPECT_EQ(v("mobile"), "0999");
    EXPECT_EQ(v("lng_code"), "xx");  // the unknown language goes back unchanged
    EXPECT_EQ(v("email_template_code"), "gone_template");
    EXPECT_EQ(v("noti_enabled_visit_oncall_days"), "45");
    // The empty entry between the two semicolons of the old list is gone after the save.
    EXPECT_EQ(v("vacation_list"), "2024/01/01;2024/02/02");
    EXPECT_EQ(v("per"), "1010101010");
    EXPECT_EQ(v("def_patient_id_nick_name_title"), "Nick:");
    EXPECT_EQ(Module_Users::Check_User_File(Pin, false), "");
    // Another user's profile: the running user stays who it was.
    EXPECT_EQ(State().User.PIN, "");
    // The profile also reached the service; writing the local file is half of a save.
    EXPECT_EQ(Service.Snapshot().Users.size(), 1);
}

// Follows two edits through the chain: an editor window hands its text to the profile window, the
// save writes it to the file, and the reload turns it into the lists and flags of the running
// user.
TEST_F(Set_User, The_Message_Editors_Change_What_The_Save_Writes_And_The_Login_Reads) {
    // Installed before the profile window is opened; the two editor buttons must then be enabled,
    // which is checked first.
    Messaging_Windows::Install();
    Put_Profile(Pin, Full_Fields());
    // Makes the edited profile that of the running user. Without it the save would not reload
    // State().User, and the last checks would look at an empty user.
    State().User.PIN = Pin;
    const auto w = Open(Pin);
    ASSERT_TRUE(w->Label38->isEnabled());
    ASSERT_TRUE(w->Label39->isEnabled());
    // The handler is queued before the click, as it must be waiting when the editor opens. The
    // cast relies on the name given to Then, which selects the window it is called for.
    Script.Then("Form_SMS_Template", [](QWidget* window) {
        auto* t = static_cast<Form_SMS_Template*>(window);
        QTest::mouseClick(t->Label_Add, Qt::LeftButton);
        QTest::mouseClick(t->Label_Ok, Qt::LeftButton);
    });
    QTest::mouseClick(w->Label38, Qt::LeftButton);
    // No step left in the script means that the editor was opened and answered; without this check
    // a button that opens nothing would go unnoticed.
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    Script.Then("Form_SMS_Auto", [](QWidget* window) {
        auto* a = static_cast<Form_SMS_Auto*>(window);
        QTest::mouseClick(a->Label1, Qt::LeftButton);  // "1;x;;;;" was on
        QTest::mouseClick(a->Label_Ok, Qt::LeftButton);
    });
    QTest::mouseClick(w->Label39, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    // The click turned the first message off, and its "x" went with it. The text is held by the
    // profile window and reaches the file at the save below.
    EXPECT_EQ(w->Label_Auto_Template, "0;;;;;");
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));

    const QString text = File_Text();
    // A template is stored as its encoded title, a semicolon and its text, which is empty here.
    // The old "a;b" leaves no template behind, so the new one is the only one in the list.
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "messages_templates", ""), B64("new template") + ";");
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "messages_auto", ""), "0;;;;;");
    const Current_User& u = State().User;
    ASSERT_EQ(u.Message_Template_Titles.ListCount(), 1);
    EXPECT_EQ(u.Message_Template_Titles.List(0), "new template");
    EXPECT_EQ(u.Message_Template_Texts.List(0), "");
    EXPECT_FALSE(u.Auto_Messages_Enabled);
}

// The counterpart of saving another user's profile: the PIN in State().User equals the edited one,
// so the save takes effect in the running program at once.
TEST_F(Set_User, Saving_The_Logged_In_Profile_Applies_It_And_Keeps_The_Session) {
    Put_Profile(Pin, Full_Fields("ar"));
    State().User.PIN = Pin;
    // Stands for a permission from the database string. The reload works those flags out again, so
    // the 1 must not outlive the save.
    State().User.Permission_Flags[12] = 1;
    const auto w = Open(Pin);
    w->Text_Name->setText("dr_two");
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    EXPECT_EQ(State().User.Name, "dr_two");
    EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
    EXPECT_EQ(State().User.Permission_Flags[12], 0);  // no database is open
    // The reload switched the process to the profile's Arabic.
    Module_LNG::LNG_Load("en");
}

// Goes through the refusals one after the other in a single window: the identity, plain fields
// with a forbidden sign, and last the service. After them the file must be the same byte for byte,
// and the window must stay open with what was typed.
TEST_F(Set_User, Refused_Saves_Change_Nothing) {
    Put_Profile(Pin, Full_Fields());
    const QByteArray before = Root.Get("users/" + Pin + "/user_info.kv1");
    const auto w = Open(Pin);
    // Each row breaks one rule: a blank in the name, no address, a code made for another address,
    // a code in capitals. The last shows that the code is compared with regard to case.
    const struct {
        const char* Name;
        const char* Email;
        QString Code;
        const char* Title;
    } cases[] = {
        {"dr one", "one@example.com", Module_Users::Email_Auth_Code(Email, Pin), "Invalid name"},
        {"dr_one", "", "", "Invalid email"},
        {"dr_one", "two@example.com", Module_Users::Email_Auth_Code(Email, Pin),
         "Invalid authentication code"},
        {"dr_one", "one@example.com", Module_Users::Email_Auth_Code(Email, Pin).toUpper(),
         "Invalid authentication code"},
    };
    // The messages are cleared for each row, so the title found is that of this save and exactly
    // one was shown.
    for (const auto& c : cases) {
        Script.Messages.clear();
        w->Text_Name->setText(c.Name);
        w->Text_Email->setText(c.Email);
        w->Text_Email_Confirm->setText(c.Code);
        w->Save();
        ASSERT_EQ(Script.Titles(), QStringList({c.Title})) << c.Name << c.Email;
        EXPECT_TRUE(w->isVisible());
    }
    // A value the one-line profile file cannot keep is named in the window.
    const struct {
        QLineEdit* Box;
        const char *value, *text;
    } plain[] = {
        {w->Text_Mobile, "09<12>", "The field \"mobile number\" may not contain \"<\"."},
        {w->Text_Format_Date_Short, "dd>mm",
         "The field \"Date short format\" may not contain \">\"."},
        {w->Text_Email_Port, "<587>", "The field \"SMTP port\" may not contain \"<\"."},
    };
    // The last row left a wrong code in its box. The identity has to be right again, or its
    // refusal would come in place of the message about the field.
    w->Text_Email->setText(Email);
    w->Text_Email_Confirm->setText(Module_Users::Email_Auth_Code(Email, Pin));
    for (const auto& c : plain) {
        Script.Messages.clear();
        // The good value is put back after the check, so the next save has one faulty field and
        // the message must name that one.
        const QString kept = c.Box->text();
        c.Box->setText(c.value);
        w->Save();
        ASSERT_EQ(Script.Messages.size(), 1) << c.text;
        EXPECT_EQ(Script.Messages[0].Text, c.text);
        EXPECT_TRUE(w->isVisible());
        c.Box->setText(kept);
    }
    EXPECT_EQ(Root.Get("users/" + Pin + "/user_info.kv1"), before);
    // A refused value is stopped before the upload, so the service has not seen the profile.
    EXPECT_EQ(Service.Snapshot().Users.size(), 0);
    // Refused by the service: Save_User's own message, the window stays as typed.
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    Script.Messages.clear();
    w->Text_Email->setText(Email);
    w->Text_Email_Confirm->setText(Module_Users::Email_Auth_Code(Email, Pin));
    w->Save();
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_EQ(Script.Messages.value(0).Text, "Failed to write user info");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text_Email->text(), Email);
    // The service refused, so the local copy was not replaced either: a save that cannot reach
    // both places through a refusal changes neither.
    EXPECT_EQ(Root.Get("users/" + Pin + "/user_info.kv1"), before);
    // A refusal is final and leaves no upload pending, unlike the offline save, which does.
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits(Pin));
}

// Without a connection a save counts as done: the file is written, the window closes, and the
// upload is remembered for later. The user is told by one message and by no warning.
TEST_F(Set_User, Offline_The_Save_Is_Kept_Here_And_Says_The_Upload_Waits) {
    Put_Profile(Pin, Full_Fields("en"));
    const auto w = Open(Pin);
    Go_Offline();
    w->Text_Format_Date_Short->setText("dd-mm-yyyy");
    // Index 2 is Monday, as the weekday boxes start at Saturday.
    w->Check_Vacation_Weekly[2]->setChecked(true);
    // The language is picked by its name in its own script, and the file must receive its code
    // "ar".
    w->Combo_LNG->setCurrentIndex(w->Combo_LNG->findText(QString::fromUtf8("العربية")));
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    EXPECT_EQ(Script.Titles(), QStringList({"Saved,"}));
    EXPECT_EQ(
        Script.Messages.value(0).Text,
        "The profile is saved on this computer.\nThe copy on the server waits for an internet "
        "connection.");
    EXPECT_TRUE(Warnings.isEmpty());
    const QString text = File_Text();
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "date_format_short", ""), "dd-mm-yyyy");
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "vacation_monday", ""), "1");
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "lng_code", ""), "ar");
    EXPECT_EQ(Module_Users::Check_User_File(Pin, false), QString());
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits(Pin));
    // No request was tried, so the pending mark above is the one trace of the upload still to be
    // made.
    EXPECT_TRUE(Service.Requests_To("UploadUserInfo.php").isEmpty());
}

// An empty password box has two meanings: no password, or one that cannot be read. The window must
// tell them apart, or a save of something else would wipe a password that another computer can
// still read.
TEST_F(Set_User, A_Password_This_Computer_Cannot_Read_Stays_Stored_Unless_A_New_One_Is_Typed) {
    Put_Profile(Pin, Full_Fields());
    // The sealed texts are kept as stored, since they must come back unchanged and not merely open
    // to the same password.
    const QString sealed_mail = Module_IO::Get_Tag_Value(File_Text(), "email_pw", "");
    const QString sealed_sms = Module_IO::Get_Tag_Value(File_Text(), "bulk_sms_pw", "");
    // Sealed for another key: this computer's key is a new one now.
    ASSERT_TRUE(QFile::remove(Secret_Store::Key_File()));
    auto w = Open(Pin);
    // The box stays empty and the placeholder gives the reason, so no unreadable text can be taken
    // for the password itself.
    EXPECT_EQ(w->Text_Email_PW->text(), "");
    EXPECT_EQ(w->Text_Email_PW->placeholderText(),
              "Saved, but it could not be read on this computer");
    EXPECT_EQ(w->Text_SMS_PW->placeholderText(),
              "Saved, but it could not be read on this computer");
    // This password was unreadable as well. The typed one is sealed with the new key, while the
    // two boxes left alone keep their old sealed texts.
    w->Text_Reception_PW->setText("new room");
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    const QString text = File_Text();
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "email_pw", ""), sealed_mail);
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "bulk_sms_pw", ""), sealed_sms);
    EXPECT_EQ(Module_Users::Read_Protected(Module_IO::Get_Tag_Value(text, "rpwh", "")), "new room");
    EXPECT_EQ(Module_Users::Check_User_File(Pin, false), QString());

    // A password typed replaces the one that could not be read.
    w = Open(Pin);
    // Sealed with the present key, this password can be read again and its box needs no notice.
    EXPECT_EQ(w->Text_Reception_PW->placeholderText(), "");
    w->Text_Email_PW->setText("typed");
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    EXPECT_EQ(Module_Users::Read_Protected(Module_IO::Get_Tag_Value(File_Text(), "email_pw", "")),
              "typed");
    // Replacing one unreadable password does not touch the other, which is now through its second
    // save.
    EXPECT_EQ(Module_IO::Get_Tag_Value(File_Text(), "bulk_sms_pw", ""), sealed_sms);
}

// PIN "0" is the administrator, and "4040" has no profile file. The window opens for both, but a
// save must end with an error and create neither a folder nor an upload.
TEST_F(Set_User, The_Administrator_And_A_Missing_Profile_Are_Not_Saved) {
    for (const QString pin : {"0", "4040"}) {
        const auto w = Open(pin);
        Script.Messages.clear();
        w->Save();
        ASSERT_EQ(Script.Titles(), QStringList({"Error,"})) << pin;
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(QDir(Root.File("users/" + pin)).exists());
    }
    EXPECT_EQ(Service.Requests_To("UploadUserInfo.php").size(), 0);
}

// The picture follows the profile: as long as the profile is not written, the old picture stays,
// whether it is to be replaced or removed.
TEST_F(Set_User, A_New_Picture_Replaces_The_Old_One_Only_Once_The_Profile_Is_Written) {
    Put_Profile(Pin, Full_Fields());
    // The old picture is a plain word and no image, so its bytes show at once whether the file was
    // touched.
    Root.Put("users/" + Pin + "/user_img.png", "old");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString chosen = Root.File("chosen.png");
    ASSERT_TRUE(red.save(chosen));

    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    auto w = Open(Pin);
    // The path is set directly, in place of the choice in a file dialog.
    w->Label_User_Img_FN = chosen;
    w->Save();
    EXPECT_EQ(Root.Get("users/" + Pin + "/user_img.png"), "old");

    // With its usual answer back, the service accepts. The same window saves again, so the chosen
    // picture must have outlived the refused attempt.
    Service.Clear_Replies();
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    // A pixel is compared and not the file's bytes, so the test does not depend on how the PNG was
    // written.
    EXPECT_EQ(QImage(Root.File("users/" + Pin + "/user_img.png")).pixelColor(0, 0),
              QColor(Qt::red));

    // "Reset default image" takes the picture away on Save, not at the click.
    w = Open(Pin);
    QTest::mouseClick(w->Label_Reset_Image, Qt::LeftButton);
    // Lets the events after the click run, so a removal done by the click itself would show in the
    // next check.
    QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(Root.File("users/" + Pin + "/user_img.png")));
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    EXPECT_FALSE(QFile::exists(Root.File("users/" + Pin + "/user_img.png")));
}

// A value pasted from a spreadsheet brings a line break the box does not show: the profile is
// written with what the box showed, never refused for it.
TEST_F(Set_User, A_Pasted_Line_Break_Is_Saved_As_The_Box_Shows_It) {
    Put_Profile(Pin, Full_Fields());
    const auto w = Open(Pin);
    ASSERT_TRUE(Keyboard::Focus(w->Text_Mobile));  // which offers its text whole
    QGuiApplication::clipboard()->setText("0912345678\n");
    // The focus selected the old number, so the paste replaces it. This is the real way in through
    // the keyboard; the fields below get their line breaks through setText.
    Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
    w->Text_Email_Port->setText("587\r\n");
    w->Text_Format_Date_Short->setText("\rdd/mm/yyyy");
    // A break inside the text becomes one blank, also where it is the pair "\r\n": the subject
    // must be stored as "Your visit". Breaks at the start or end of a value are dropped.
    w->Text_Email_Subject->setText("Your\r\nvisit");
    w->Text_SMS_PW->setText("sms pw\n");
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    // An empty list of messages shows that the breaks did not count as forbidden signs; the titles
    // are printed if one did.
    EXPECT_TRUE(Script.Messages.isEmpty()) << Script.Titles().join('|').toStdString();

    const QString text = File_Text();
    const auto v = [&text](const char* tag) { return Module_IO::Get_Tag_Value(text, tag, "?"); };
    EXPECT_EQ(v("mobile"), "0912345678");
    EXPECT_EQ(v("email_port"), "587");
    EXPECT_EQ(v("date_format_short"), "dd/mm/yyyy");
    // The subject and the password are stored encoded and sealed, so they have to be opened before
    // the comparison. A break left inside them would not show in the raw file.
    EXPECT_EQ(Module_Base64::Base64_Decode(v("email_subject")), "Your visit");
    EXPECT_EQ(Secret_Store::Unprotect(v("bulk_sms_pw")), "sms pw");
    EXPECT_EQ(Module_Users::Check_User_File(Pin, false), "");
}

TEST(Set_User_Menu, The_Current_Entry_Follows_The_Scroll_Value) {
    // Group tops of a page: every entry's first group.
    const QList<int> tops{0, 220, 340, 460, 580, 700, 896, 939, 990, 1050, 1300, 1500, 1650};
    // The second argument is the end of the scroll bar. Nine of the thirteen tops begin a menu
    // entry; 460, 700, 939 and 990 belong to further groups of the entry before them.
    const QList<int> positions = Module_Set_User::Menu_Positions(tops, 1700);
    EXPECT_EQ(positions, QList<int>({0, 220, 340, 580, 896, 1050, 1300, 1500, 1650}));
    // An entry becomes current one step before its position: with 220 as the second position, 218
    // still gives entry 0 and 219 gives entry 1. A value beyond the last position stays with the
    // last entry, as 1700 does.
    const struct {
        int Value, Entry;
    } cases[] = {{0, 0},    {218, 0},  {219, 1},  {339, 2},  {578, 2},  {579, 3}, {895, 4},
                 {1000, 4}, {1049, 5}, {1299, 6}, {1499, 7}, {1649, 8}, {1700, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(Module_Set_User::Menu_Entry_At(c.Value, positions), c.Entry) << c.Value;
    // A bar shorter than a group's top: the position is the bar's end.
    EXPECT_EQ(Module_Set_User::Menu_Positions(tops, 1000).last(), 1000);
}

TEST(Set_User_Menu, The_Lock_Key_Caption_Names_Modifiers_And_Key) {
    // The mask is a sum of 1 for shift, 2 for CTRL and 4 for Alt, and the caption names them in
    // the order CTRL, shift, Alt. So 7 names the three of them and 5 leaves out CTRL. Key code 0
    // means that no key is set.
    const struct {
        const char* Code;
        const char* Mask;
        const char* Caption;
    } cases[] = {{"0", "0", "Click to set"},
                 {"116", "0", "F5"},
                 {"76", "1", "shift + L"},
                 {"76", "2", "CTRL + L"},
                 {"76", "6", "CTRL + Alt + L"},
                 {"76", "7", "CTRL + shift + Alt + L"},
                 {"40", "5", "shift + Alt + Arrow Down"}};
    for (const auto& c : cases)
        EXPECT_EQ(Module_Set_User::Lock_Key_Caption(c.Code, c.Mask), c.Caption) << c.Code << c.Mask;
}

TEST_F(Set_User, Each_Section_Request_Scrolls_To_Its_Section) {
    Put_Profile(Pin, Full_Fields());
    // Starts at 1, since entry 0 is the top of the page, where a window stands without any
    // request.
    for (int entry = 1; entry < Module_Set_User::Menu_Count; ++entry) {
        // The request is left in the shared settings before the window opens. The window takes it
        // back to -1, so the next opening does not scroll by itself.
        Module_Users::Settings_Windows().Set_User_Start_Page = entry;
        const auto w = Open(Pin);
        // The scroll value settles some time after the window is prepared, so it is waited for and
        // not read once.
        ASSERT_TRUE(Wait_Until([&] { return w->Scroll1->Value() == w->Positions[entry]; }))
            << entry;
        EXPECT_EQ(w->Current_Entry, entry);
        EXPECT_EQ(Module_Users::Settings_Windows().Set_User_Start_Page, -1);
        // Exactly one pointer may be visible, so the others are checked as well as the requested
        // one.
        for (int other = 0; other < Module_Set_User::Menu_Count; ++other)
            EXPECT_EQ(w->Image_Pointer[static_cast<size_t>(other)]->isVisible(), other == entry);
    }
}

TEST_F(Set_User, Screenshots) {
    Put_Profile(Pin, Full_Fields("en"));
    {
        // The window lives in a block of its own and is gone before the language changes; the
        // right-to-left picture needs a window built under Arabic.
        const auto w = Open(Pin);
        Save_Screenshot(w.get(), "set_user_en");
    }
    // LNG_Load returns 0 when the language was loaded.
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    {
        const auto w = Open(Pin);
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        Save_Screenshot(w.get(), "set_user_rtl");
    }
    Module_LNG::LNG_Load("en");
}

// Every caption, tool tip and list item of the user settings has its Arabic entry and shows
// in Arabic; what the profile holds stays as it is.
TEST_F(Set_User, Every_Text_Shows_In_Arabic) {
    Put_Profile(Pin, Full_Fields("ar"));
    QStringList english;
    {
        // Opening the window does not load the profile's language: English is still in force,
        // although the profile says "ar". That makes the collected texts the English originals.
        const auto w = Open(Pin);
        english = Shown_Texts(w.get());
    }
    // A lower bound on the texts found. If the search came back nearly empty, the two checks below
    // would pass without having looked at anything.
    ASSERT_GT(english.size(), 50);
    // The profile's own values, the keys as the keyboard names them and the sample dates.
    const QStringList data{"CTRL + Alt + L",
                           "Card",
                           "/srv/att",
                           "_%UniqueID%",
                           "Unknown template (gone_template)",
                           "Monday 01 January 2024",
                           "Friday 02 February 2024"};
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    // The check is made twice on purpose: first that the table has an entry for each English text,
    // then that a window opened under Arabic uses it. A caption set without translation passes the
    // first and fails the second.
    const QStringList no_entry = Without_Entry(english, data);
    EXPECT_TRUE(no_entry.isEmpty()) << "no Arabic entry:\n" << no_entry.join('\n').toStdString();
    const auto w = Open(Pin);
    const QStringList left = Left_In_English(w.get(), data);
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    // Pictures further down the page, to read them.
    for (const int entry : {2, 4}) {
        // A section near the end may lie below the last reachable scroll value, so the target is
        // held to the end of the bar.
        w->Scroll1->Set_Value(qMin(w->Positions[entry], w->Scroll1->Max()));
        QTest::qWait(50);
        Save_Screenshot(w.get(), "set_user_rtl_section_" + QString::number(entry));
    }
    Module_LNG::LNG_Load("en");
}

// The shipped e-mail template ("Standard") and the built-in payment method ("Cash") show in
// Arabic; the profile keeps the template's file and the method as stored.
TEST_F(Set_User, Shipped_Template_And_Payment_Method_Show_In_Arabic_And_Are_Stored_As_They_Were) {
    // The template has to be in the data folder before the window opens, or its code would show as
    // unknown.
    Install_Shipped(Root, "email_template");
    QString fields = Full_Fields("ar");
    // The fields are exchanged in place within the full profile, so the rest of it stays as in the
    // other tests.
    fields.replace(F("default_payment", B64("Card")), F("default_payment", B64("Cash")));
    fields.replace(F("email_template_code", "gone_template"),
                   F("email_template_code", "standard_vostrika_email_template"));
    Put_Profile(Pin, fields);
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const auto w = Open(Pin);
    EXPECT_EQ(w->Combo_Email_Template->currentText(), QString::fromUtf8("قياسي"));
    EXPECT_EQ(w->Label_Format_Default_PAyment->text(), QString::fromUtf8("نقدًا"));
    QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
    const QString text = File_Text();
    // The file must keep "Cash" and the template's code. Were the Arabic captions written back, a
    // program running in another language could not find either again.
    EXPECT_TRUE(text.contains(F("default_payment", B64("Cash")))) << text.toStdString();
    EXPECT_TRUE(text.contains(F("email_template_code", "standard_vostrika_email_template")));
    Module_LNG::LNG_Load("en");
}

// A default database needs a grant for the edited profile and for the person logged in. The three
// databases cover one grant, the other, and both; their owner is a third PIN, so ownership cannot
// open them.
TEST_F(Set_User, The_Default_Database_Must_Be_Open_To_Both_Users) {
    const QString head = "<file_type>vostrika_db_info</file_type><file_version>1</file_version>";
    // The seal is taken over the head and the fields, grants included, so the text must be
    // complete before Seal_Hash. The line break is added after it.
    const auto put_db = [&](const QString& id, const QString& grants) {
        Root.Put("DB/" + id + "/info.kv1",
                 (Module_Fun::Seal_Hash(head + F("name", "db" + id) + F("type", "local") +
                                        F("pin", id) + F("owner", "1000") + grants) +
                  "\r\n")
                     .toUtf8());
    };
    const QString full = "1111111111111111111";
    put_db("101", F("per_2002", full));                        // not the edited profile's
    put_db("102", F("per_1001", full));                        // not the logged-in user's
    put_db("103", F("per_1001", full) + F("per_2002", full));  // both
    Put_Profile(Pin, Full_Fields());
    State().User.PIN = "2002";
    int row = -1;
    // The choice in the database window is replaced by a number: the lambda reads row at each
    // call, so the loop sets the answer before Choose_DB. It is in place before the window opens,
    // and the button must then be enabled.
    Launchers().Form_Sel_DB = [&row] { return row; };
    const auto w = Open(Pin);
    ASSERT_TRUE(w->Label_DB_Default->isEnabled());
    // Row -1 is a choice given up and gives no message. Rows 0 to 2 stand for databases 101 to
    // 103. The accepted one comes last, so the empty id after the earlier rows shows that a
    // refusal sets nothing.
    const struct {
        int Row;
        const char* Message;
        const char* Id;
    } cases[] = {{-1, nullptr, ""},
                 {0, "This user does not have permission", ""},
                 {1, "You do not have permission", ""},
                 {2, nullptr, "103"}};
    for (const auto& c : cases) {
        row = c.Row;
        Script.Messages.clear();
        w->Choose_DB();
        EXPECT_EQ(w->Label_DB_Default_IN, c.Id) << c.Row;
        if (c.Message) {
            ASSERT_EQ(Script.Messages.size(), 1) << c.Row;
            EXPECT_EQ(Script.Messages[0].Title, "Access denied,");
            EXPECT_TRUE(Script.Messages[0].Text.startsWith(c.Message)) << c.Row;
        } else {
            EXPECT_TRUE(Script.Messages.isEmpty()) << c.Row;
        }
    }
    EXPECT_EQ(w->Label_DB_Default->text(), "db103");
    // The launcher holds a reference to the local row and outlives this test, so it has to be
    // taken away here.
    Launchers().Form_Sel_DB = nullptr;
}
