/*
 * Checks the work the main loop does on its timers: noticing a changed waiting room, choosing the
 * picture for the service's HTTP status, and turning a version note into an update notice. Input
 * comes as a file under a temporary data root, as a stored setting or as bytes passed in. Results
 * are read from return values and from the notice list, and the parser and the timer are fed notes
 * of the same format.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "main_window/main_window_state.h"
#include "main_window/module_main_loop.h"
#include "main_window/module_noti.h"
#include "platform/settings_store.h"
#include "temp_data_root.h"

using namespace Module_Main_Loop;

namespace {

QByteArray B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false).toUtf8();
}

// A version note as the agent writes it: English first, Arabic second.
QByteArray Note(const char* version) {
    // Semicolons part the fields, @ parts the languages and # parts a language code from its text.
    // The texts are Base64, whose alphabet has none of these three signs, so no text can break the
    // format.
    return "last_version;" + QByteArray(version) + ";https://example.com/get;en#" +
           B64("New version") + "@ar#" + B64(QString::fromUtf8("\u0625\u0635\u062f\u0627\u0631"));
}

}  // namespace

TEST(Main_Loop, Waiting_Room_Redraws_Only_On_A_Change) {
    Temp_Data_Root root;
    QString last;
    EXPECT_FALSE(Waiting_Changed(last));
    root.Put("server/waiting.kv1", B64("1#p#100#2024/01/01 10:00:00#"));
    // The caller keeps the decoded text in last; the next call compares the file with it and so
    // returns false.
    EXPECT_TRUE(Waiting_Changed(last));
    EXPECT_EQ(last, "1#p#100#2024/01/01 10:00:00#");
    EXPECT_FALSE(Waiting_Changed(last));
    EXPECT_TRUE(QFileInfo::exists(root.File("server/waiting.kv1")));
}

TEST(Main_Loop, Server_Icon_From_Http_Status) {
    Temp_Data_Root root;
    // The status is matched exactly as text: " 200" with its leading blank is already red.
    const struct {
        const char* status;
        const char* picture;
    } cases[] = {{"200", "server_green"},
                 {"0", "server_red"},
                 {"404", "server_red"},
                 {"", "server_red"},
                 {" 200", "server_red"}};
    for (const auto& c : cases) {
        Settings_Store::Save_Setting("Vostrika2", "Vostrika2", "http_status", c.status);
        EXPECT_EQ(Http_Status_Picture(), c.picture) << c.status;
    }
    Settings_Store::Delete_Setting("Vostrika2", "Vostrika2", "http_status");
    EXPECT_EQ(Http_Status_Picture(), "server_red");
}

TEST(Main_Loop, Version_Notes) {
    const QString own = "24.12.19";
    // Without the dots 241220 is greater than 241219, so the note counts as newer.
    const auto notice = Parse_Last_Version(Note("24.12.20"), own);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Text("en"), "New version");
    EXPECT_EQ(notice->Link, "https://example.com/get");
    EXPECT_EQ(notice->Text("ar"), QString::fromUtf8("\u0625\u0635\u062f\u0627\u0631"));
    EXPECT_EQ(notice->Text("AR"), QString::fromUtf8("\u0625\u0635\u062f\u0627\u0631"));
    // A language the note lacks, or an empty code, falls back to the English text.
    EXPECT_EQ(notice->Text("fr"), "New version");
    EXPECT_EQ(notice->Text(""), "New version");
    // Digits compared as text: 30 is greater than 241219.
    EXPECT_TRUE(Parse_Last_Version(Note("3.0"), own));
    EXPECT_FALSE(Parse_Last_Version(Note("24.12.19"), own));
    EXPECT_FALSE(Parse_Last_Version(Note("24.12.18"), own));
    // The keyword is matched in either case, and 25 beats 241219 because 5 is greater than 4 at
    // the second character.
    EXPECT_TRUE(Parse_Last_Version("LAST_VERSION;25;x;en#" + B64("a"), own));
    // In turn: a wrong keyword, no text field, a language without its # and text, and an empty
    // note.
    for (const char* bad :
         {"version;25;x;en#YQ==", "last_version;25;x", "last_version;25;x;en", ""})
        EXPECT_FALSE(Parse_Last_Version(bad, own)) << bad;
}

TEST(Main_Loop, Update_Notice_Timer) {
    Temp_Data_Root root;
    Update_Notice u;
    root.Put("server/last_version.kv1", Note("24.12.20"));
    // Nothing while the splash is up; then one 100 ms tick before the first look.
    EXPECT_FALSE(u.Tick(false));
    EXPECT_EQ(u.Interval(), 100);
    EXPECT_FALSE(u.Tick(true));
    EXPECT_EQ(u.Interval(), 1500);
    EXPECT_TRUE(u.Tick(true));
    EXPECT_EQ(u.Interval(), 5000);
    EXPECT_FALSE(QFileInfo::exists(root.File("server/last_version.kv1")));
    ASSERT_EQ(Module_Noti::Noti_Count(), 1);
    const Noti_State& n = Module_Noti::Noti();
    EXPECT_EQ(n.Noti_Key.List(0), "5");
    EXPECT_EQ(n.Noti_Text.List(0), "New version");
    EXPECT_EQ(n.Noti_Icon.List(0), "update");
    EXPECT_EQ(n.Noti_Kind.List(0), "6");
    EXPECT_EQ(n.Noti_Param.List(0), "https://example.com/get");

    // The same note again raises nothing; after a tick without a file it counts as new.
    root.Put("server/last_version.kv1", Note("24.12.20"));
    EXPECT_FALSE(u.Tick(true));
    EXPECT_FALSE(QFileInfo::exists(root.File("server/last_version.kv1")));
    EXPECT_FALSE(u.Tick(true));
    root.Put("server/last_version.kv1", Note("24.12.20"));
    EXPECT_TRUE(u.Tick(true));
    // The count stays 1 because key 5 is already listed and is updated in place.
    EXPECT_EQ(Module_Noti::Noti_Count(), 1);

    // A note that is not newer is consumed all the same.
    root.Put("server/last_version.kv1", Note("24.12.19"));
    EXPECT_FALSE(u.Tick(true));
    EXPECT_FALSE(QFileInfo::exists(root.File("server/last_version.kv1")));
}
