/*
 * Opens the settings pages as live widgets, fills their boxes, saves, and then compares the places
 * a value can land: the page itself, State().Settings in memory, Info.KV1 on disk and the requests
 * the service double recorded. The fixture's Script answers or records the boxes that come up, so
 * an answer has to be queued before the call that raises its box. State carries over within a
 * test: settings stored by one step are the starting point of the next page, and recorded messages
 * and requests add up until they are cleared.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "platform/secret_store.h"
#include "qt_print.h"
#include "users_fixture.h"
#include "users_settings/form_about.h"
#include "users_settings/form_settings_admin.h"
#include "users_settings/form_settings_advanced.h"
#include "users_settings/form_settings_security.h"
#include "users_settings/form_settings_server.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"
#include "web_client/web_client_state.h"

namespace {

class Pages : public Users_Test {
  protected:
    // Info.KV1 is written once before each test body, so Info() has a file to read and
    // Block_Info_File() has one to remove.
    Pages() {
        // The web client saves settings through this hook; the access key test swaps it for one
        // that fails.
        Web_State().Save_Info_Settings = [] { return Module_Fun::Save_Info_Settings(); };
        EXPECT_TRUE(Module_Fun::Save_Info_Settings());
    }
    // The page fills its boxes while opening, so a test that needs a certain stored value sets
    // State().Settings before calling this. The caller owns the page. It is made non-modal and
    // really shown, because many checks depend on isVisible() and on keyboard focus.
    template <class Page>
    std::unique_ptr<Page> Open() {
        auto w = std::make_unique<Page>();
        w->setWindowModality(Qt::NonModal);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Reads the file afresh on every call, so it shows what was saved and not what memory holds.
    // The default "(absent)" tells a field that was never written from one stored empty.
    QString Info(const char* field) {
        return Module_IO::Get_Tag_Value(Module_IO::Read_File(Root.File("Info.KV1"), true, true),
                                        field, "(absent)");
    }
    // The next standard message box is read and closed.
    void Close_Box(QStringList* texts) {
        // Each call answers one box, so two expected boxes need two calls. The handler keeps the
        // pointer, and the list must therefore live until the box has been closed.
        Script.Then("QMessageBox", [texts](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            *texts << box->text();
            box->accept();
        });
    }
    // Info.KV1 made unwritable: a folder stands where the file is.
    void Block_Info_File() {
        // The inner folder keeps Info.KV1 non-empty, so a plain folder removal cannot clear the
        // way either. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(QFile::remove(Root.File("Info.KV1")));
        ASSERT_TRUE(QDir().mkpath(Root.File("Info.KV1/blocked")));
    }
};

}  // namespace

TEST_F(Pages, Advanced_Delays_Are_Corrected_And_Stored) {
    // Numbers outside the range move to the nearest limit: 5 becomes 10 and 2500 becomes 2000.
    // Text that is no number gives the default, not the value stored before: "abc" yields 100
    // although the previous row left 10. "12.5" stays in the box as typed while 12 is stored.
    const struct {
        const char* Typed;
        const char* Shown;
        int Stored;
    } search[] = {{"5", "10", 10},       {"abc", "100", 100}, {"2500", "2000", 2000},
                  {" 300 ", "300", 300}, {"", "100", 100},    {"12.5", "12.5", 12}},
      notice[] = {{"1000", "1500", 1500},
                  {"", "3000", 3000},
                  {"20000", "10000", 10000},
                  {"abc", "3000", 3000},
                  {"4000", "4000", 4000}};
    for (const auto& c : search) {
        // A new page for each row keeps a corrected text from becoming the next row's input.
        const auto w = Open<Form_Settings_Advanced>();
        w->Text_Main_Look_For_Timer_Delay->setText(c.Typed);
        w->Save();
        EXPECT_EQ(w->Text_Main_Look_For_Timer_Delay->text(), c.Shown) << c.Typed;
        EXPECT_EQ(State().Settings.main_look_for_timer_delay, c.Stored) << c.Typed;
        EXPECT_EQ(Info("main_look_for_timer_delay"), QString::number(c.Stored));
    }
    for (const auto& c : notice) {
        const auto w = Open<Form_Settings_Advanced>();
        w->Text_MSG_Auto_Hide_Delay->setText(c.Typed);
        w->Save();
        EXPECT_EQ(w->Text_MSG_Auto_Hide_Delay->text(), c.Shown) << c.Typed;
        EXPECT_EQ(State().Settings.msg_auto_hide_delay, c.Stored) << c.Typed;
    }
}

TEST_F(Pages, Advanced_Refuses_A_Bad_Login_Password_And_Angle_Brackets) {
    // The first three rows fail on the login password (a blank, a dot, a letter outside ASCII).
    // The last two have a good one and fail on an angle bracket in the room's id or password.
    const char* refused[][3] = {{"with blank", "", ""},
                                {"dot.ted", "", ""},
                                {"\u00e9t\u00e9", "", ""},
                                {"ok_1", "<room>", ""},
                                {"ok_1", "2000", "pw>"}};
    for (const auto& c : refused) {
        const auto w = Open<Form_Settings_Advanced>();
        w->Text_Login_PW->setText(QString::fromUtf8(c[0]));
        w->Text_W_Vostid->setText(c[1]);
        w->Text_W_PW->setText(c[2]);
        // A valid delay typed beside the bad field acts as the witness: it must still read 3000
        // afterwards, so one refused field keeps the whole page from being stored.
        w->Text_MSG_Auto_Hide_Delay->setText("5000");
        Script.Messages.clear();
        w->Save();
        EXPECT_EQ(Script.Titles(), QStringList({"Error,"})) << c[0] << c[1];
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(State().Settings.msg_auto_hide_delay, 3000);
    }
    // Counted over all rows. Rows four and five carry the acceptable password "ok_1", so zero
    // requests shows that every field is checked before anything is sent.
    EXPECT_EQ(Service.Requests_To("Set_Login_PW.php").size(), 0);
    EXPECT_EQ(Service.Requests_To("waiting/waiting_set_pw.php").size(), 0);
}

TEST_F(Pages, Advanced_Waiting_Room_And_Login_Password) {
    // Another account's room: stored without asking the service.
    auto w = Open<Form_Settings_Advanced>();
    w->Text_W_Vostid->setText("2000");
    w->Text_W_PW->setText("other");
    w->Text_Login_PW->setText("Login_1");
    w->Save();
    EXPECT_EQ(State().Settings.w_vost_id, "2000");
    EXPECT_EQ(State().Settings.w_pw, "other");
    EXPECT_EQ(Service.Requests_To("waiting/waiting_set_pw.php").size(), 0);
    EXPECT_EQ(Service.Snapshot().Login_PW, "Login_1");
    // An accepted login password is kept protected; the page shows it in clear.
    EXPECT_TRUE(Secret_Store::Is_Protected(Info("login_pw")));
    EXPECT_EQ(Module_Settings_Pages::Login_PW(), "Login_1");

    // The own account: the service takes the room password first.
    w = Open<Form_Settings_Advanced>();
    EXPECT_EQ(w->Text_Login_PW->text(), "Login_1");
    // The blanks are trimmed before the id is compared with the account's own 1000; otherwise this
    // would count as a foreign room and the service would not be asked.
    w->Text_W_Vostid->setText(" 1000 ");
    w->Text_W_PW->setText("room-2");
    w->Save();
    EXPECT_EQ(Service.Snapshot().W_PW, "room-2");
    EXPECT_EQ(State().Settings.w_pw, "room-2");

    // RESET: the service's password into the boxes, stored only by Save.
    Service.Edit([](Web_Service_Double::Service_State& s) { s.W_PW = "room-9"; });
    w = Open<Form_Settings_Advanced>();
    // A foreign id is typed first so that the reset has to replace the id as well as the password.
    w->Text_W_Vostid->setText("2000");
    w->Reset_Waiting_Room();
    EXPECT_EQ(w->Text_W_Vostid->text(), "1000");
    EXPECT_EQ(w->Text_W_PW->text(), "room-9");
    EXPECT_EQ(State().Settings.w_pw, "room-2");

    // A stored password this computer cannot open shows empty and is not sent.
    State().Settings.login_pw = Secret_Store::Protected_Prefix() + "AAAA";
    // Earlier saves in this test did send a login password, so the record is emptied to count this
    // save alone.
    Service.Clear_Requests();
    w = Open<Form_Settings_Advanced>();
    EXPECT_EQ(w->Text_Login_PW->text(), "");
    w->Save();
    EXPECT_EQ(Service.Requests_To("Set_Login_PW.php").size(), 0);
    // The empty box did not wipe the password the service already holds.
    EXPECT_EQ(Service.Snapshot().Login_PW, "Login_1");
}

TEST_F(Pages, Advanced_Offline_Shows_The_Answers_And_Saves_The_Rest) {
    Go_Offline();
    const auto w = Open<Form_Settings_Advanced>();
    w->Text_W_Vostid->setText("1000");
    w->Text_W_PW->setText("room-2");
    w->Text_MSG_Auto_Hide_Delay->setText("4000");
    QStringList boxes;
    // Two refusals arrive by different ways: the room password's in a standard message box, which
    // must be queued here before Save, and the login password's in Script.Messages.
    Close_Box(&boxes);
    w->Save();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith("error"));
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_TRUE(Script.Messages[0].Text.startsWith("The login password cannot be set because:"));
    EXPECT_EQ(Info("msg_auto_hide_delay"), "4000");
    EXPECT_EQ(State().Settings.w_vost_id, "1000");  // the account's own, as read
    // The room password is stored only once the service has taken it, so offline it stays empty
    // while the delay above is saved.
    EXPECT_EQ(State().Settings.w_pw, "");
}

TEST_F(Pages, Server_Time_Outs_Are_Corrected_And_Stored) {
    const struct {
        const char *Resolve, *Connect, *Send, *Receive;
        int R, C, S, V;
    } cases[] = {
        {"-5", "-1", "200000", "abc", 0, 60000, 100000, 30000},
        {"", "", "", "", 0, 60000, 30000, 30000},
        {"12.5", "13.5", "100000", "0", 12, 14, 100000, 0},
    };
    for (const auto& c : cases) {
        const auto w = Open<Form_Settings_Server>();
        w->Text_Http_Resolve->setText(c.Resolve);
        w->Text_Http_Connect->setText(c.Connect);
        w->Text_Http_Send->setText(c.Send);
        w->Text_Http_Receive->setText(c.Receive);
        // Saving goes through the Return key here instead of Save(), which also checks that a
        // successful save closes the page.
        ASSERT_TRUE(Keyboard::Focus(w->Text_Http_Receive));
        Keyboard::Press(Qt::Key_Return);
        ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
        const Practice_Settings& s = State().Settings;
        EXPECT_EQ(QList<int>({s.http_resolve, s.http_connect, s.http_send, s.http_receive}),
                  QList<int>({c.R, c.C, c.S, c.V}))
            << c.Resolve << c.Connect;
        EXPECT_EQ(Info("http_connect"), QString::number(c.C));
    }
    // The stored name is matched without regard to case, and saving writes it back in the list's
    // own spelling.
    State().Settings.http_protocol = "winhttp.winhttprequest.5.1";
    const auto w = Open<Form_Settings_Server>();
    EXPECT_EQ(w->Combo_HTTP->currentIndex(), 1);
    w->Save();
    EXPECT_EQ(Info("http_protocol"), "WinHttp.WinHttpRequest.5.1");
    // Escape closes without saving.
    const int before = State().Settings.http_connect;
    const auto e = Open<Form_Settings_Server>();
    // 5 is an acceptable time-out, so only the Escape key can be the reason it is not stored.
    e->Text_Http_Connect->setText("5");
    ASSERT_TRUE(Keyboard::Focus(e->Text_Http_Connect));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(State().Settings.http_connect, before);
}

TEST_F(Pages, Region_Sends_The_Zone_And_Stores_It) {
    // A bare city name selects its full zone in the list, and the full name is what gets stored
    // from then on.
    State().Settings.time_zone = "Cairo";
    auto w = Open<Form_Settings_Admin>();
    ASSERT_EQ(w->Combo_TimeZone->currentText(), "Africa/Cairo");
    w->Combo_Cur->setEditText("USD");
    w->Text_Code->setText("+20");
    w->Text_Start_With->setText("01");
    w->Save();
    ASSERT_EQ(Service.Requests_To("Set_timeZone.php").size(), 1);
    // The slash travels to the service as an underscore, while memory and file keep the slash.
    EXPECT_EQ(Service.Requests_To("Set_timeZone.php")[0].Value("newtimezone"), "Africa_Cairo");
    EXPECT_EQ(State().Settings.time_zone, "Africa/Cairo");
    EXPECT_EQ(Info("time_zone"), "Africa/Cairo");
    EXPECT_EQ(Info("mobile_country_code"), "+20");
    EXPECT_EQ(Info("mobile_country_code_start_with"), "01");
    EXPECT_EQ(State().Settings.currency, "USD");

    // Offline: the zone stays, the rest is saved.
    Go_Offline();
    w = Open<Form_Settings_Admin>();
    // The first entry differs from Africa/Cairo, so a zone stored despite the failed request would
    // show up below.
    w->Combo_TimeZone->setCurrentIndex(0);
    w->Text_Code->setText("963");
    w->Save();
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Some thing went wrong,");
    EXPECT_EQ(Script.Messages[0].Text, "Time zone not set.");
    EXPECT_EQ(State().Settings.time_zone, "Africa/Cairo");
    EXPECT_EQ(Info("mobile_country_code"), "963");
}

// The program's own list as it stands, whatever the machine's zone database holds and on a
// data root that has no list of its own (an installation made before the list was built in);
// a stored zone that is not in it still selects itself and is sent again as it is.
TEST_F(Pages, Region_Offers_The_Programs_Zones_And_Keeps_A_Zone_Not_In_Them) {
    ASSERT_FALSE(QFileInfo::exists(Root.File("files/time_zones.txt")));
    State().Settings.time_zone = "Etc/UTC";
    auto w = Open<Form_Settings_Admin>();
    ASSERT_EQ(w->Combo_TimeZone->count(), 471);
    EXPECT_EQ(w->Combo_TimeZone->itemText(0), "Africa/Abidjan");
    // The odd spelling belongs to the list as it stands; its position is pinned so that entries
    // are neither corrected nor moved unnoticed.
    EXPECT_EQ(w->Combo_TimeZone->findText("Indian/Pasific/Atlantic"), 404);
    EXPECT_EQ(w->Combo_TimeZone->currentText(), "Etc/UTC");
    w->Save();
    ASSERT_EQ(Service.Requests_To("Set_timeZone.php").size(), 1);
    EXPECT_EQ(Service.Requests_To("Set_timeZone.php")[0].Value("newtimezone"), "Etc_UTC");
    EXPECT_EQ(State().Settings.time_zone, "Etc/UTC");
}

TEST_F(Pages, Region_Refuses_A_Long_Currency_And_Angle_Brackets) {
    auto w = Open<Form_Settings_Admin>();
    QStringList boxes;
    // "EURO" has four characters against a limit of three and is reported twice, once when the
    // text changes and once by Save, hence two queued answers.
    Close_Box(&boxes);  // while typing
    Close_Box(&boxes);  // at Save
    w->Combo_Cur->setEditText("EURO");
    w->Save();
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.value(1),
              "The maximum number of characters allowed for the currency symbol is 3 characters.");
    EXPECT_TRUE(w->isVisible());

    w = Open<Form_Settings_Admin>();
    w->Text_Code->setText("<963>");
    w->Save();
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_TRUE(w->isVisible());
    // Covers both refusals: neither the long currency nor the bracketed code let the zone request
    // go out.
    EXPECT_EQ(Service.Requests_To("Set_timeZone.php").size(), 0);
    EXPECT_EQ(Info("mobile_country_code"), "(absent)");
}

TEST_F(Pages, A_Settings_File_That_Cannot_Be_Written_Is_Reported) {
    const auto w = Open<Form_Settings_Server>();
    // The file is blocked only after the page has opened, so the failure belongs to Save alone.
    Block_Info_File();
    w->Text_Http_Connect->setText("500");
    w->Save();
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_TRUE(w->isVisible());
    // Memory holds what the file holds: nothing was read, the time-out is back.
    EXPECT_EQ(State().Settings.vostid, "");
}

TEST_F(Pages, Security_Saves_The_Admin_Password_And_Sends_The_Login_Password) {
    auto w = Open<Form_Settings_Security>();
    EXPECT_EQ(w->Label_PW_Show->text(), "Click to change password");
    // The answer to the password prompt is queued first. Escape must leave the hash in Label_PW as
    // it was.
    Script.Password_Escape();
    w->Change_Admin_Password();
    EXPECT_EQ(w->Label_PW, Module_Fun::Initial_Admin_Hash());
    Script.Password("new_admin");
    w->Change_Admin_Password();
    w->Save();
    // The new hash reaches the file through Save, not through the password prompt itself.
    EXPECT_EQ(Info("admin_hsh"), Module_Hash::Hash_Text("new_admin", ""));
    // One request goes out although the login password box was never touched.
    EXPECT_EQ(Service.Requests_To("Set_Login_PW.php").size(), 1);

    // Offline the login password is refused with the answer, the rest still saved.
    Go_Offline();
    w = Open<Form_Settings_Security>();
    w->Text_Login_PW->setText("Login_2");
    w->Save();
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_TRUE(Script.Messages[0].Text.contains("error"));
    EXPECT_EQ(Info("login_pw"), "(absent)");
}

TEST_F(Pages, Security_Renews_The_Server_Access_Key) {
    auto w = Open<Form_Settings_Security>();
    w->Reset_Access_Key();
    // The renewed key is in memory and in the file straight away, with no Save on the page.
    EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    EXPECT_EQ(State().Settings.upload_pw, Service.Snapshot().Upload_PW);
    EXPECT_EQ(Info("upload_pw"), Service.Snapshot().Upload_PW);
    Go_Offline();
    const QString before = State().Settings.upload_pw;
    Script.Messages.clear();
    w->Reset_Access_Key();
    EXPECT_EQ(Script.Titles(), QStringList({"Unexpected error,"}));
    EXPECT_EQ(State().Settings.upload_pw, before);

    // A settings file that cannot take a key: the service is not asked, and the box says why.
    Web_State().Probe_Address = Service.Base_Url();
    const QString settings = State().Data_Root + "Info.KV1";
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup));
    const int asked = int(Service.Requests_To("Change_Upload_PW.php").size());
    Script.Messages.clear();
    w->Reset_Access_Key();
    // Write access returns before the checks, so a failing ASSERT cannot leave the file read-only,
    // and the next part needs it writable.
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Text,
              "The settings file cannot be written now, so the server access key was not "
              "renewed.");
    EXPECT_EQ(int(Service.Requests_To("Change_Upload_PW.php").size()), asked);
    EXPECT_EQ(State().Settings.upload_pw, before);

    // A new key the file does not take: said once, kept; trying again renews nothing and says
    // the same.
    const auto save = Web_State().Save_Info_Settings;
    // The file itself is writable now, so the check made beforehand passes and the service does
    // renew the key; only the saving afterwards fails.
    Web_State().Save_Info_Settings = [] { return false; };
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        Script.Messages.clear();
        Web_Messages.clear();
        w->Reset_Access_Key();
        EXPECT_TRUE(Script.Messages.isEmpty());
        ASSERT_EQ(Web_Messages.size(), 1);
        EXPECT_TRUE(Web_Messages[0].startsWith("Error,|"));
        EXPECT_TRUE(
            Web_Messages[0].endsWith("It is kept on this computer and written at the next start."))
            << Web_Messages[0].toStdString();
        // The count is asked + 1 after both clicks: the first renews the key, and the second only
        // tries again to save the one already held in memory.
        EXPECT_EQ(int(Service.Requests_To("Change_Upload_PW.php").size()), asked + 1);
        EXPECT_EQ(State().Settings.upload_pw, Service.Snapshot().Upload_PW);
    }
    // Until a save succeeds the two differ: the file still has the old key, memory the new one.
    EXPECT_EQ(Info("upload_pw"), before);
    Web_State().Save_Info_Settings = save;
}

TEST_F(Pages, About_Shows_The_Version_And_Memory_Is_A_Byte_Size) {
    // Set before the form is built, because the label is already filled by the constructor; the
    // form is never shown here.
    Module_Users::Settings_Windows().Program_Version = [] { return QStringLiteral("24.12.19"); };
    Form_About about;
    EXPECT_EQ(about.Label_Version->text(), "24.12.19");
    EXPECT_EQ(about.Label1->text(), "VOSTRIKA");
    const struct {
        double Bytes;
        const char* Text;
    } cases[] = {{0, "0 Bytes"},
                 {-3, "0 Bytes"},
                 {512, "512.00 Bytes"},
                 {1536, "1.50 KB"},
                 {10 * 1024, "10.0 KB"},
                 {200.0 * 1024 * 1024, "200.00 MB"},
                 {3.0 * 1024 * 1024 * 1024 * 1024, "3.00 TB"}};
    for (const auto& c : cases)
        EXPECT_EQ(Module_Settings_Pages::Byte_Size_Text(c.Bytes), c.Text) << c.Bytes;
    // The figure changes from run to run, so only the unit is checked.
    EXPECT_TRUE(Module_Settings_Pages::Process_Memory_Text().endsWith(" MB"));
}
