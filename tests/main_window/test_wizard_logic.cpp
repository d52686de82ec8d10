/*
 * Exercises the wizard's step checks, profile building, time zone choice and final saving by
 * calling its functions directly. The check functions hand back an optional error, so an empty
 * result means the input was accepted. Tests that touch files or settings create a Temp_Data_Root
 * first, and the paths they read and write come from it. The saving tests share the global
 * State(): the wizard functions change its Settings, and the tests then compare those settings or
 * the files written to disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <array>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_time_zones.h"
#include "main_window/module_wizard.h"
#include "temp_data_root.h"
#include "ui_test_support.h"
#include "users_settings/module_users.h"

using namespace Module_Wizard;

TEST(Wizard_Logic, User_Step_Checks) {
    const struct {
        // A null title marks a row that must be accepted; otherwise it is the title of the
        // expected error.
        const char *name, *pw, *confirm, *title;
    } cases[] = {{"ann_2", "", "", nullptr},
                 {"Ann0", "x y", "x y", nullptr},
                 {"ann smith", "", "", "Invalid name"},
                 {"ann-smith", "", "", "Invalid name"},
                 {"\xc3\xa9lise", "", "", "Invalid name"},
                 {"ann", "a", "b", "Invalid password"}};
    for (const auto& c : cases) {
        const auto error = Check_User_Step(QString::fromUtf8(c.name), c.pw, c.confirm);
        // Compares presence first, so a row fails both when an error is missing and when an
        // unexpected one appears.
        EXPECT_EQ(error.has_value(), c.title != nullptr) << c.name;
        if (error) {
            EXPECT_EQ(error->Title, c.title);
        }
    }
    EXPECT_EQ(Check_User_Step("a b", "", "")->Text,
              "The name you entered does not meet the required standards.\nTry again.");
    // The name is valid here, so only the password mismatch can produce this text.
    EXPECT_EQ(Check_User_Step("ab", "1", "2")->Text,
              "'Password' must match 'Confirm Password'\nTry again.");
}

TEST(Wizard_Logic, Admin_Step_Checks) {
    EXPECT_FALSE(Check_Admin_Step("Admin_1", "Admin_1"));
    // Both entries match, so the rejection comes from the space and not from the comparison.
    EXPECT_TRUE(Check_Admin_Step("admin 1", "admin 1"));
    EXPECT_TRUE(Check_Admin_Step("", ""));  // could never be typed at the prompt
    EXPECT_EQ(Check_Admin_Step("abc", "abd")->Text,
              "'Password' must match 'Confirm Password'\nTry again.");
}

TEST(Wizard_Logic, User_Profile_Of_The_Step) {
    Temp_Data_Root root;
    const User_Profile p = User_Step_Profile("ann", "", "a@b.c", "0999", "11");
    // An empty password is stored as an empty string, not as the hash of empty text.
    EXPECT_EQ(p.pwh, "");
    EXPECT_EQ(p.lng_code, "en");
    EXPECT_EQ(p.default_db, "11");
    // Only the last of the seven flags, index 6, starts out set.
    EXPECT_EQ(p.vacation_days,
              (std::array<bool, 7>{false, false, false, false, false, false, true}));
    EXPECT_EQ(p.lock_key, "");
    EXPECT_EQ(p.theme_main_clock_style, "arabic numbers");
    EXPECT_EQ(User_Step_Profile("ann", "pw", "", "", "11").pwh, Module_Hash::Hash_Text("pw", ""));
}

// The program's own list, as it stands: its 470 names in their groups, the two that are no
// IANA names among them, whatever the machine's zone database or the data root holds.
TEST(Wizard_Logic, Time_Zone_Preselection) {
    Temp_Data_Root root;
    // With no zone file in the data root, the 470 names below cannot have come from one.
    ASSERT_FALSE(QFileInfo::exists(root.File("files/time_zones.txt")));
    const QStringList zones = Module_Fun::Time_Zone_List();
    ASSERT_EQ(zones.size(), 470);
    EXPECT_EQ(zones.first(), "Africa/Abidjan");
    EXPECT_EQ(zones.last(), "Atlantic/Stanley");
    EXPECT_TRUE(zones.contains("Antarctica/Arctica"));
    // Checks that the two names are neighbours. A missing first name gives -1 + 1 = 0, which is
    // the place of Africa/Abidjan, so the comparison still fails.
    EXPECT_EQ(zones.indexOf("Indian/Pasific/Atlantic") + 1, zones.indexOf("Indian/Antananarivo"));
    // Part of a name is enough to find an entry, and the next line shows that case is ignored.
    EXPECT_EQ(zones.value(Time_Zone_Index(zones, "Cairo")), "Africa/Cairo");
    EXPECT_EQ(zones.value(Time_Zone_Index(zones, "europe/istanbul")), "Europe/Istanbul");
    // Empty text is contained in every name, yet it must select nothing rather than the first
    // zone.
    EXPECT_EQ(Time_Zone_Index(zones, ""), -1);
    EXPECT_EQ(Time_Zone_Index(zones, "Nowhere"), -1);
    // A stored zone not in the list is offered at its end and selects itself.
    for (const QString stored : {"Etc/UTC", "Nowhere"}) {
        const QStringList offered = Module_Fun::Time_Zone_List(stored);
        ASSERT_EQ(offered.size(), 471);
        // Indexes start at 0, so the entry added after the 470 built-in ones sits at 470.
        EXPECT_EQ(Time_Zone_Index(offered, stored), 470) << stored.toStdString();
        EXPECT_EQ(offered.last(), stored);
    }
    // One that an entry contains selects that entry, as it always did.
    EXPECT_EQ(Module_Fun::Time_Zone_List("x"), zones);
    // An exact match adds no duplicate, so the list keeps its 470 entries.
    EXPECT_EQ(Module_Fun::Time_Zone_List("Africa/Cairo"), zones);
}

TEST(Wizard_Logic, Finish_Keeps_The_Currency_In_English) {
    Temp_Data_Root root;
    // A language in which the currency code is shown translated.
    const QString vocabulary = "$" + Module_Base64::Base64_Encode("EUR", false) + "#" +
                               Module_Base64::Base64_Encode("Euro (ar)", false);
    // A vocabulary entry is "$", the encoded original, "#", then the encoded translation; here EUR
    // is paired with "Euro (ar)".
    root.Put("lng/xx.kv1", ("<file_type>language</file_type><code>xx</code><version>1</version>"
                            "<right_to_left>1</right_to_left><vocabulary>" +
                            vocabulary + "</vocabulary>")
                               .toUtf8());
    // The language must be loaded before Finish, which needs its vocabulary to turn the translated
    // currency back into EUR.
    ASSERT_EQ(Module_LNG::LNG_Load("xx"), 0);
    Ensure_Main_Lab();
    EXPECT_EQ(State().Settings.LAB_Name_List.List(0), "unknown");
    EXPECT_EQ(State().Settings.LAB_ID_List.List(0), "0");
    // The currency is passed translated and with spaces around it, yet must be stored as plain
    // EUR.
    ASSERT_TRUE(Finish("Lab One", "0999", "lab@x.y", " Euro (ar) ", "Africa/Cairo"));
    const Practice_Settings& s = State().Settings;
    EXPECT_EQ(s.currency, "EUR");
    EXPECT_EQ(s.time_zone, "Africa/Cairo");
    EXPECT_EQ(s.LAB_Name_List.List(0), "Lab One");
    // Finish replaces the "unknown" entry set up by Ensure_Main_Lab; a count of 2 would mean it
    // had appended a second lab.
    EXPECT_EQ(s.LAB_Name_List.ListCount(), 1);
    // Reads the saved file back, since the checks above only prove that the settings in memory
    // changed.
    const QString file = Module_IO::Read_File(root.File("Info.KV1"), true, true);
    EXPECT_TRUE(file.contains("<time_zone>Africa/Cairo</time_zone>"));
}

TEST(Wizard_Logic, A_Language_Change_Keeps_What_The_Wizard_Does_Not_Edit) {
    Temp_Data_Root root;
    // The same value is passed to User_File_Text below, so the settings and the stored user file
    // agree.
    State().Settings.vostid = "55";
    User_Profile p = User_Step_Profile("ann", "", "a@b.c", "0999", "11");
    // The permission string and two titles stand in the profile; the others are absent.
    p.kept_elements =
        "<per>1010101010101010101</per><def_patient_id_mobile_title>Cell:"
        "</def_patient_id_mobile_title><def_patient_id_note_title>Remarks:"
        "</def_patient_id_note_title>";
    const QString path = Module_Users::User_File("7001");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(Module_IO::Write_File(path, Module_Users::User_File_Text("7001", p, "55"), false));

    // The code is passed in upper case and must be stored as "ar".
    ASSERT_TRUE(Store_User_Language("7001", "AR"));
    const QString text = Module_IO::Read_File(path, true, true);
    const User_Profile stored = Module_Users::Read_User_Profile(text);
    EXPECT_EQ(stored.lng_code, "ar");
    EXPECT_EQ(stored.per, "1010101010101010101");
    EXPECT_EQ(stored.identity_titles.value(1), "Cell:");
    EXPECT_EQ(stored.identity_titles.value(6), "Remarks:");
    EXPECT_EQ(stored.name, "ann");
    // A title that was absent must stay absent; rewriting the file for a new language must not add
    // an element for it.
    EXPECT_FALSE(text.contains("def_patient_id_work_title"));
}
