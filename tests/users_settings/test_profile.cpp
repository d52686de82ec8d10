/*
 * Saves user profiles through Module_Users::Save_User, reads users/<pin>/user_info.kv1 back and
 * checks what was kept, refused or left waiting for upload. Full_Profile supplies the usual
 * starting value, and Expect_Same compares it with what Read_User_Profile returns. The fixture's
 * Root gives the bytes on disk, Service holds what was uploaded and counts requests, and Script
 * records the messages shown. The tests check these together, because a save has to agree on disk,
 * at the service and in its return value, where 0 is success and 1 is failure. Order matters
 * within a test: requests and messages accumulate until they are cleared.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "full_disk.h"
#include "platform/secret_store.h"
#include "users_fixture.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"
#include "web_client/web_client_state.h"

namespace {

// A profile with a value of its own in every field, the optional shifts included.
User_Profile Full_Profile() {
    User_Profile p;
    p.name = QString::fromUtf8("Dr Ana Mäki");
    p.email = "ana@clinic.com";
    p.mobile = "0912 345 678";
    p.pwh = Module_Hash::Hash_Text("s3cret", "");
    p.default_db = "";
    p.lng_code = "fr";
    p.lock_key = "76";
    p.lock_shift = "6";
    p.date_format_short = "yy-mm-dd";
    p.date_format_long = "dddd d mmmm yyyy";
    p.currency_format = "#,##0.00";
    // False is the opposite of the default that Read_User_Profile falls back to, so a lost element
    // shows up as a difference. The on-call days (10 against 7), att_place (2 against 1) and the
    // clock switch work the same way.
    p.currency_space = false;
    p.default_payment = "Card & cash";
    p.default_message_method = "2";
    p.email_server = "smtp.clinic.com";
    p.email_port = "465";
    p.email_un = "ana@clinic.com";
    // Tag-like characters are allowed in a password because the file holds it in protected form.
    // In a plain value such as the e-mail, an element makes the save fail.
    p.email_pw = "Zq<pw>&1";
    p.email_template_code = "standard_vostrika_email_template";
    p.email_from = "Ana <ana@clinic.com>";
    p.email_subject = "Your visit";
    p.bulk_sms_server = "sms.example.net";
    p.bulk_sms_un = "ana";
    p.bulk_sms_pw = "sms pw";
    // The list is joined with ";", which the Base64 alphabet does not contain, so a text can never
    // be split in the wrong place.
    p.messages_templates = Module_Base64::Base64_Encode("Hello", false) + ";" +
                           Module_Base64::Base64_Encode("Hi there", false);
    // Five semicolons make six slots, the same number as the default ";;;;;". Here the first two
    // are filled and the last four are empty.
    p.messages_auto = "1;" + Module_Base64::Base64_Encode("a", false) + ";;;;";
    p.rpwh = "reception";
    p.waiting_select = true;
    p.waiting_profile = true;
    p.waiting_add_new = true;
    p.work_shift_1_start = "09:00:00";
    p.work_shift_1_end = "13:00:00";
    p.work_shift_2_start = "14:00:00";
    p.work_shift_2_end = "18:00:00";
    // The third shift has no seconds, unlike the first two. It must come back exactly as typed and
    // not be brought to the longer form.
    p.work_shift_3_start = "19:00";
    p.work_shift_3_end = "21:00";
    // The values alternate, so swapping two neighbouring days or shifting the list by one place
    // would fail the comparison.
    p.vacation_days = {true, false, true, false, true, false, true};
    p.vacation_list = "2025/01/01;2025/03/21";
    p.noti_enabled_proc_late = false;
    p.noti_enabled_visit_oncall = false;
    p.noti_enabled_visit_oncall_days = 10;
    p.noti_val_proc_late_days = 12;
    p.noti_enabled_proc_send = false;
    p.noti_enabled_server_note = false;
    p.att_place = 2;
    p.att_copy_to = "/srv/att/";
    p.att_rename_to = "%PatientCompleteName%_x";
    p.theme = "blue";
    p.theme_main_clock_style = "roman";
    p.theme_main_clock_show = false;
    p.theme_main_logo_path = "/srv/logo.png";
    return p;
}

// The tags in the order the file must hold them; the first test walks this list and needs each
// position to be greater than the last. It includes pin and email_auth, which the save fills in,
// and has one entry per weekday where the profile has a single array. A field added to the file
// belongs here at its written place, as well as in Full_Profile and Expect_Same.
const char* const Field_Order[] = {"pin",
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
                                   "email_from",
                                   "email_subject",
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
                                   "work_shift_2_start",
                                   "work_shift_2_end",
                                   "work_shift_3_start",
                                   "work_shift_3_end",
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
                                   "theme_main_logo_path"};

// Compares with EXPECT rather than ASSERT, so one run reports every differing field by name. The
// fields pin and email_auth are left out because Full_Profile does not set them while a profile
// read back has them; tests that care check them separately. The kept_elements and kept_protected
// members are not compared either.
void Expect_Same(const User_Profile& a, const User_Profile& b) {
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
    SAME(name);
    SAME(email);
    SAME(mobile);
    SAME(pwh);
    SAME(default_db);
    SAME(lng_code);
    SAME(lock_key);
    SAME(lock_shift);
    SAME(date_format_short);
    SAME(date_format_long);
    SAME(currency_format);
    SAME(currency_space);
    SAME(default_payment);
    SAME(default_message_method);
    SAME(email_server);
    SAME(email_port);
    SAME(email_un);
    SAME(email_pw);
    SAME(email_template_code);
    SAME(email_from);
    SAME(email_subject);
    SAME(bulk_sms_server);
    SAME(bulk_sms_un);
    SAME(bulk_sms_pw);
    SAME(messages_templates);
    SAME(messages_auto);
    SAME(rpwh);
    SAME(waiting_select);
    SAME(waiting_profile);
    SAME(waiting_add_new);
    SAME(work_shift_1_start);
    SAME(work_shift_1_end);
    SAME(work_shift_2_start);
    SAME(work_shift_2_end);
    SAME(work_shift_3_start);
    SAME(work_shift_3_end);
    SAME(vacation_days);
    SAME(vacation_list);
    SAME(noti_enabled_proc_late);
    SAME(noti_enabled_visit_oncall);
    SAME(noti_enabled_visit_oncall_days);
    SAME(noti_val_proc_late_days);
    SAME(noti_enabled_proc_send);
    SAME(noti_enabled_server_note);
    SAME(att_place);
    SAME(att_copy_to);
    SAME(att_rename_to);
    SAME(theme);
    SAME(theme_main_clock_style);
    SAME(theme_main_clock_show);
    SAME(theme_main_logo_path);
#undef SAME
}

using Profile_File = Users_Test;

}  // namespace

// Proves the layout on the raw bytes first, then the values through the reader, so a writer and
// reader that share the same mistake in order or line ending would still be caught.
TEST_F(Profile_File, Every_Field_Round_Trips_In_Order_On_One_Sealed_Line) {
    const User_Profile p = Full_Profile();
    ASSERT_EQ(Module_Users::Save_User("1005", true, p), 0);
    EXPECT_TRUE(Script.Messages.isEmpty());

    // The raw bytes are needed here to see the line ending. One CR and one LF in total, both at
    // the end, mean no value brought a break of its own into the line.
    const QByteArray bytes = Root.Get("users/1005/user_info.kv1");
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_EQ(bytes.count('\r'), 1);
    // Drops the closing CR LF, leaving the text that the reader, the hash and the service work
    // with.
    const QString text = QString::fromUtf8(bytes).chopped(2);
    EXPECT_TRUE(
        text.startsWith("<file_type>user_info</file_type><file_version>1</file_version>"
                        "<contents><pin>1005</pin>"));
    EXPECT_TRUE(text.contains("</theme_main_logo_path></contents><hash>"));

    // Each tag is searched with both brackets, so looking for email does not stop at email_auth. A
    // missing tag gives -1, which cannot be greater than the previous position, not even for the
    // first entry, where last is also -1.
    qsizetype last = -1;
    for (const char* field : Field_Order) {
        const qsizetype at = text.indexOf(QStringLiteral("<%1>").arg(field));
        EXPECT_GT(at, last) << field;
        last = at;
    }

    const User_Profile back = Module_Users::Read_User_Profile(text);
    Expect_Same(back, p);
    EXPECT_EQ(back.pin, "1005");
    EXPECT_EQ(back.email_auth, Module_Hash::Hash_Text("ana@clinic.com1005", "").right(6));
    // The name is stored encoded, and any line feeds the encoder puts in are removed because the
    // file is a single line.
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "name", ""),
              Module_Base64::Base64_Encode(p.name, false).remove('\n'));
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "currency_space", ""), "0");

    // The three passwords stay reversible but never readable in the file.
    for (const char* field : {"email_pw", "bulk_sms_pw", "rpwh"}) {
        const QString stored = Module_IO::Get_Tag_Value(text, field, "");
        EXPECT_TRUE(Secret_Store::Is_Protected(stored)) << field;
    }
    // Searches the whole text and not just the three elements, so a password copied into some
    // other field would be found too.
    for (const char* secret : {"Zq<pw>&1", "sms pw", "reception", "c21zIHB3"})
        EXPECT_FALSE(text.contains(secret)) << secret;

    // What the service keeps is what the file holds; a new profile got its picture.
    EXPECT_EQ(Service.Snapshot().Users.value("1005"), text);
    EXPECT_EQ(Root.Get("users/1005/user_img.png"), Root.Get("icons/user.png"));
}

// The hash is taken over the text without its hash element, followed by the account's vostid. The
// test rebuilds it by hand, then damages the file in one way at a time and expects Check_User_File
// to name the reason; an empty string means the file is accepted.
TEST_F(Profile_File, The_Seal_Covers_The_Text_And_The_Account) {
    ASSERT_EQ(Module_Users::Save_User("1006", true, Full_Profile()), 0);
    const QString path = Root.File("users/1006/user_info.kv1");
    const QString text = Module_IO::Read_File(path, true, true);
    const QString body = Module_IO::Remove_Tag(text, "hash");
    EXPECT_EQ(Module_IO::Get_Tag_Value(text, "hash", ""),
              Module_Hash::Hash_Text(body + State().Settings.vostid, ""));
    EXPECT_EQ(Module_Users::Check_User_File("1006", false), "");

    // The type and version cases keep the old hash, which no longer fits their text, yet the error
    // names the type or version. Those two are therefore checked before the seal, and changing
    // that order would change the messages expected here.
    const struct {
        const char* what;
        QString file;
        QString error;
    } cases[] = {
        {"a character changed", QString(text).replace("<lng_code>fr", "<lng_code>fa"),
         "Error, invalid user information file data: security code"},
        {"sealed without the account",
         body + "<hash>" + Module_Hash::Hash_Text(body, "") + "</hash>",
         "Error, invalid user information file data: security code"},
        {"no seal", body, "Error, invalid user information file data: no hash"},
        {"empty seal", body + "<hash></hash>",
         "Error, invalid user information file data: no hash"},
        {"another type", QString(text).replace("user_info</file_type>", "patient_info</file_type>"),
         "Error, invalid user information file data: type"},
        {"another version", QString(text).replace("<file_version>1<", "<file_version>2<"),
         "Error, invalid user information file data: version"},
        {"no file", QString(), "Error, invalid user information file data: type"},
    };
    for (const auto& c : cases) {
        // A null string stands for a missing file and removes it. The checker then reports the
        // type error, as there is no text to find a type in.
        if (c.file.isNull())
            QFile::remove(path);
        else
            ASSERT_TRUE(Module_IO::Write_File(path, c.file, false));
        EXPECT_EQ(Module_Users::Check_User_File("1006", false), c.error) << c.what;
    }
    // Another account's practice cannot use the profile either.
    ASSERT_TRUE(Module_IO::Write_File(path, text, false));
    // The sound text was written back just before, so the changed vostid is the one thing that can
    // make the check fail now.
    State().Settings.vostid = "2000";
    EXPECT_EQ(Module_Users::Check_User_File("1006", false),
              "Error, invalid user information file data: security code");
}

// Covers both ends of the same rule: the writer leaves out an element that has no value, and the
// reader supplies a default for an element it does not find.
TEST_F(Profile_File, Empty_Values_Are_Left_Out_And_Read_With_Their_Defaults) {
    User_Profile p = Full_Profile();
    p.mobile.clear();
    p.work_shift_2_start.clear();  // an end alone drops the shift
    p.work_shift_3_start.clear();
    p.work_shift_3_end.clear();
    ASSERT_EQ(Module_Users::Save_User("1007", true, p), 0);
    const QString text = Module_IO::Read_File(Root.File("users/1007/user_info.kv1"), true, true);
    EXPECT_FALSE(text.contains("<mobile>"));
    // Shift 2 still had its end of 18:00:00 in the profile, but a shift is written as a pair, so
    // neither of its tags may appear.
    EXPECT_FALSE(text.contains("work_shift_2_"));
    EXPECT_FALSE(text.contains("work_shift_3_"));
    // The back reference \1 matches a tag that is closed straight after it opens, whatever its
    // name, so this covers fields the test does not list.
    EXPECT_FALSE(text.contains(QRegularExpression("<(\\w+)></\\1>")));  // no empty element

    // A null text has no elements at all, so each value below is the reader's own default.
    // Changing a default changes how existing files that lack the element are read.
    const User_Profile none = Module_Users::Read_User_Profile(QString());
    EXPECT_EQ(none.lng_code, "ar");
    EXPECT_EQ(none.date_format_short, "dd/mm/yyyy");
    EXPECT_EQ(none.date_format_long, "dddd dd/mmmm/yyyy");
    EXPECT_EQ(none.currency_format, "###,###");
    EXPECT_TRUE(none.currency_space);
    EXPECT_EQ(none.messages_auto, ";;;;;");
    EXPECT_EQ(none.work_shift_1_start, "08:00:00");
    EXPECT_EQ(none.work_shift_1_end, "16:00:00");
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments. The expected value is seven times false.
    EXPECT_EQ(none.vacation_days, (std::array<bool, 7>{}));
    EXPECT_EQ(none.noti_enabled_visit_oncall_days, 7);
    EXPECT_EQ(none.att_place, 1);
    EXPECT_EQ(none.att_rename_to, "%PatientCompleteName%");
    EXPECT_EQ(none.theme, "0");
    EXPECT_EQ(none.theme_main_clock_style, "arabic numbers");
    EXPECT_TRUE(none.theme_main_clock_show);
}

// A profile from elsewhere whose values hold markup: they read as absent, so the profile saves
// and reads back as it was taken.
TEST_F(Profile_File, Values_Holding_Markup_Read_As_Absent_And_The_Profile_Saves) {
    // Three kinds of markup inside a value: a complete element in mobile, an opening tag alone in
    // lng_code, and an unclosed one in theme. The elements between and after them are sound and
    // must still be read.
    const QString text =
        "<pin>1007</pin><mobile><b>0912</b></mobile><lng_code>fr<x></lng_code>"
        "<email>ana@clinic.com</email><name>" +
        Module_Base64::Base64_Encode("Ana", false) +
        "</name><theme><i>2</theme><currency_format>#,##0</currency_format>";
    const User_Profile p = Module_Users::Read_User_Profile(text);
    // Absent means the field's default, which is empty for mobile, "ar" for the language and "0"
    // for the theme. No part of the damaged value is kept.
    EXPECT_EQ(p.mobile, "");
    EXPECT_EQ(p.lng_code, "ar");
    EXPECT_EQ(p.theme, "0");
    EXPECT_EQ(p.name, "Ana");
    EXPECT_EQ(p.currency_format, "#,##0");
    const QString written = Module_Users::User_File_Text("1007", p, "55");
    ASSERT_FALSE(written.isEmpty());
    const User_Profile back = Module_Users::Read_User_Profile(written);
    // Writing the profile again must give the identical text. This also covers the fields not
    // checked one by one above.
    EXPECT_EQ(Module_Users::User_File_Text("1007", back, "55"), written);
}

// A password that is merely encoded is still accepted by the reader, and the next save replaces it
// with the protected form. The value seen by the caller stays the same on both sides of that
// change.
TEST_F(Profile_File, An_Older_Stored_Text_Password_Reads_And_Is_Protected_On_The_Next_Save) {
    Put_Profile("1008", F("pin", "1008") + F("name", Module_Base64::Base64_Encode("Old", false)) +
                            F("email_pw", Module_Base64::Base64_Encode("legacy pw", false)));
    const QString text = Module_IO::Read_File(Root.File("users/1008/user_info.kv1"), true, true);
    User_Profile p = Module_Users::Read_User_Profile(text);
    EXPECT_EQ(p.email_pw, "legacy pw");
    // The second argument is false for a profile that already exists and true for a new one; only
    // the new one is given a picture.
    ASSERT_EQ(Module_Users::Save_User("1008", false, p), 0);
    const QString saved = Module_IO::Read_File(Root.File("users/1008/user_info.kv1"), true, true);
    EXPECT_TRUE(Secret_Store::Is_Protected(Module_IO::Get_Tag_Value(saved, "email_pw", "")));
    EXPECT_EQ(Module_Users::Read_User_Profile(saved).email_pw, "legacy pw");
    // Saving an existing profile does not give it a picture.
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/1008/user_img.png")));
}

// Removing the key file after the save leaves sealed values that can no longer be opened, as on a
// machine with a different key. The save has to come first, since the removal is asserted and
// needs the file to be there.
TEST_F(Profile_File, A_Password_Sealed_On_Another_Machine_Reads_Empty) {
    ASSERT_EQ(Module_Users::Save_User("1009", true, Full_Profile()), 0);
    ASSERT_TRUE(QFile::remove(Secret_Store::Key_File()));
    const QString text = Module_IO::Read_File(Root.File("users/1009/user_info.kv1"), true, true);
    // The reader adds the name of each field it could not open. This lets a caller tell a password
    // that was never set from one that is present but unreadable, as both read as empty.
    QStringList unreadable;
    const User_Profile p = Module_Users::Read_User_Profile(text, &unreadable);
    EXPECT_EQ(p.email_pw, "");
    EXPECT_EQ(p.bulk_sms_pw, "");
    EXPECT_EQ(unreadable, QStringList({"email_pw", "bulk_sms_pw", "rpwh"}));
    // Losing the key costs only the sealed values; the plain fields of the same file still read.
    EXPECT_EQ(p.email_un, "ana@clinic.com");
}

// A service that answers with a refusal must leave the disk as it was, both for an existing
// profile and for a new one.
TEST_F(Profile_File, A_Refused_Save_Writes_Nothing) {
    ASSERT_EQ(Module_Users::Save_User("1010", true, Full_Profile()), 0);
    const QByteArray before = Root.Get("users/1010/user_info.kv1");
    User_Profile changed = Full_Profile();
    changed.name = "Changed";

    // The status is 200, so the refusal lies in the body alone. A save that looked just at the
    // status would take this for success.
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    EXPECT_EQ(Module_Users::Save_User("1010", false, changed), 1);
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_EQ(Script.Messages.value(0).Text, "Failed to write user info");
    EXPECT_EQ(Root.Get("users/1010/user_info.kv1"), before);
    EXPECT_EQ(Module_Users::Save_User("1011", true, changed), 1);
    // For a new profile not even the folder may remain, otherwise an account the service refused
    // would leave a trace among the users.
    EXPECT_FALSE(QFileInfo::exists(Root.File("users/1011")));
    Service.Clear_Replies();

    // A refusal is a final answer and is not queued. Only an upload that could not reach the
    // service waits for a later try.
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits("1010"));
}

// Follows one profile that exists and one that is new through an offline save, the return of the
// service, and a failed local write. Offline saves count as successes, so Profile_Upload_Waits is
// what tells that the service is still behind.
TEST_F(Profile_File, Unreached_The_Profile_Is_Written_Here_And_Its_Upload_Waits) {
    ASSERT_EQ(Module_Users::Save_User("1010", true, Full_Profile()), 0);
    User_Profile changed = Full_Profile();
    changed.name = "Changed";
    Go_Offline();
    // Clears the request made by the first save, so the counts below cover only what follows.
    Service.Clear_Requests();
    EXPECT_EQ(Module_Users::Save_User("1010", false, changed), 0);
    EXPECT_EQ(Module_Users::Save_User("1011", true, changed), 0);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(Script.Messages.isEmpty());  // the windows tell it
    EXPECT_EQ(Module_Users::Read_User_Profile(
                  Module_IO::Read_File(Root.File("users/1010/user_info.kv1"), true, true))
                  .name,
              "Changed");
    EXPECT_TRUE(QFileInfo::exists(Root.File("users/1011/user_img.png")));
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits("1010"));
    EXPECT_TRUE(Module_Users::Profile_Upload_Waits("1011"));
    EXPECT_EQ(Service.Count(), 0);

    // The next save that reaches the service sends both, each once.
    Web_State().Probe_Address = Service.Base_Url();
    changed.name = "Again";
    EXPECT_EQ(Module_Users::Save_User("1010", false, changed), 0);
    // Two requests, not three: one for 1011, which was waiting, and one for 1010, whose waiting
    // "Changed" text is superseded by "Again" and not sent on its own.
    EXPECT_EQ(Service.Requests_To("UploadUserInfo.php").size(), 2);
    // The file ends with CR LF and the service's copy does not, so the ending is trimmed before
    // comparing.
    EXPECT_EQ(Service.Snapshot().Users.value("1010"),
              QString::fromUtf8(Root.Get("users/1010/user_info.kv1")).trimmed());
    EXPECT_EQ(Service.Snapshot().Users.value("1011"),
              QString::fromUtf8(Root.Get("users/1011/user_info.kv1")).trimmed());
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits("1010"));
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits("1011"));

    // A full disk during the local write: nothing written, nothing waits.
    Go_Offline();
    const QByteArray before = Root.Get("users/1010/user_info.kv1");
    {
        // The full disk lasts only for this block, so the checks after it run on a disk that works
        // again.
        const Full_Disk full(100);
        EXPECT_EQ(Module_Users::Save_User("1010", false, Full_Profile()), 1);
    }
    // This is the only message of the whole test, so none of the earlier offline or catching-up
    // saves showed an error.
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_EQ(Root.Get("users/1010/user_info.kv1"), before);
    EXPECT_FALSE(Module_Users::Profile_Upload_Waits("1010"));
}

// Each case must fail with exactly one error message, before any request and before any file or
// folder is made. All are tried as new profiles, so a folder left behind would show in the final
// listing.
TEST_F(Profile_File, Unsafe_Profiles_Are_Refused_Before_Anything_Is_Sent) {
    // Takes a lambda without captures as a plain function pointer and applies it to a fresh full
    // profile, so each case differs from a valid one by a single change.
    const auto with = [](void (*change)(User_Profile&)) {
        User_Profile p = Full_Profile();
        change(p);
        return p;
    };
    // The one-line file would drop a line break, and the e-mail's code would no longer
    // match the address saved.
    const struct {
        const char* what;
        QString pin;
        User_Profile profile;
    } cases[] = {
        {"the administrator", "0", Full_Profile()},
        {"no PIN", "", Full_Profile()},
        {"a PIN that leaves the folder", "../x", Full_Profile()},
        {"a plain value with an element in it", "1012",
         with([](User_Profile& p) { p.email = "a@b.com</email><pwh>x"; })},
        {"an e-mail holding a line feed", "1012",
         with([](User_Profile& p) { p.email = "dana\n@smile.example"; })},
        {"a mobile number holding CR LF", "1012",
         with([](User_Profile& p) { p.mobile = "0912\r\n345"; })},
        {"a holiday list holding a lone CR", "1012",
         with([](User_Profile& p) { p.vacation_list = "2025/01/01\r2025/03/21"; })},
        {"a kept permission string holding a line feed", "1012",
         with([](User_Profile& p) { p.kept_elements = "<per>1;1\n0</per>"; })},
        {"a kept password holding a line feed", "1012", with([](User_Profile& p) {
             // With the plain password empty, the break sits only in the kept protected text, so
             // that map has to be checked as well as the ordinary fields.
             p.email_pw.clear();
             p.kept_protected.insert("email_pw", "sbx1:abc\ndef");
         })},
    };
    Service.Clear_Requests();
    for (const auto& c : cases) {
        // Messages pile up across saves; without this, the second case would already see two
        // titles.
        Script.Messages.clear();
        EXPECT_EQ(Module_Users::Save_User(c.pin, true, c.profile), 1) << c.what;
        EXPECT_EQ(Script.Titles(), QStringList({"Error,"})) << c.what;
    }
    EXPECT_EQ(Service.Count(), 0);
    // The users folder must be completely empty, which also covers the PINs that are refused for
    // themselves and not for the profile's content.
    EXPECT_EQ(QDir(Root.File("users")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// A profile from elsewhere whose value holds a line break reads whole; the writer cannot keep
// it as it stands, so no save stores it changed, and once mended it reads back as written.
TEST_F(Profile_File, A_Value_Holding_A_Line_Break_Is_Kept_Until_Mended) {
    Put_Profile("1013", F("pin", "1013") + F("email", "dana\n@smile.example") +
                            F("name", Module_Base64::Base64_Encode("Dana", false)));
    const QString path = Root.File("users/1013/user_info.kv1");
    const QByteArray before = Root.Get("users/1013/user_info.kv1");
    const QString text = Module_IO::Read_File(path, true, true);
    User_Profile p = Module_Users::Read_User_Profile(text);
    EXPECT_EQ(p.email, "dana\n@smile.example");
    // An empty text is how User_File_Text refuses a profile. Save_User then fails as well, with
    // nothing sent and the file's bytes unchanged.
    EXPECT_EQ(Module_Users::User_File_Text("1013", p, "55"), "");
    Service.Clear_Requests();
    EXPECT_EQ(Module_Users::Save_User("1013", false, p), 1);
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_EQ(Script.Messages.value(0).Text, "Failed to write user info");
    EXPECT_EQ(Root.Get("users/1013/user_info.kv1"), before);
    EXPECT_EQ(Service.Count(), 0);

    // Correcting the one value is enough to make the same profile object saveable; the other
    // fields are those read from the file.
    p.email = "dana@smile.example";
    ASSERT_EQ(Module_Users::Save_User("1013", false, p), 0);
    const User_Profile back =
        Module_Users::Read_User_Profile(Module_IO::Read_File(path, true, true));
    Expect_Same(back, p);
    // The code must follow the mended address, not stay as it was for the broken one.
    EXPECT_EQ(back.email_auth, Module_Users::Email_Auth_Code("dana@smile.example", "1013"));
}

// The one-line file loses only CR and LF: a value holding any other break (a number or a
// title copied from a web page) is saved as it stands and reads back the same.
TEST_F(Profile_File, A_Break_The_File_Keeps_Is_Saved_As_It_Stands) {
    User_Profile p = Full_Profile();
    // U+2029 is the Unicode paragraph separator and U+2028 below is the line separator. Neither is
    // CR or LF, so a check that refused every kind of line break would wrongly reject this
    // profile.
    p.mobile = "0912\u2029345";
    p.kept_elements = "<def_patient_id_note_title>Note:\u2028</def_patient_id_note_title>";
    ASSERT_EQ(Module_Users::Save_User("1014", true, p), 0);
    EXPECT_TRUE(Script.Messages.isEmpty());
    const User_Profile back = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Root.File("users/1014/user_info.kv1"), true, true));
    Expect_Same(back, p);
    // Expect_Same does not look at kept elements, so the title is checked here; the reader places
    // this element at index 6 of identity_titles.
    EXPECT_EQ(back.identity_titles.value(6), "Note:\u2028");
}

// The message lists hold stored-text parts, whose long lines are broken by the encoding: the
// breaks carry nothing, so the lists save without them and read back as the same texts.
TEST_F(Profile_File, Message_Lists_Of_Long_Texts_Save_And_Read_Back_The_Same) {
    // Repeated to be long enough for the encoder to break lines: the title's 92 characters become
    // 124 in Base64, and the text's 186 become 248.
    const QString title = QString("Reminder of your visit ").repeated(4);
    const QString text = QString("Please come ten minutes early. ").repeated(6);
    User_Profile p = Full_Profile();
    p.messages_templates = Module_Base64::Base64_Encode(title, false) + ";" +
                           Module_Base64::Base64_Encode(text, false);
    p.messages_auto = "1;" + Module_Base64::Base64_Encode(text, false) + ";;;;";
    // Makes sure the input really holds a break. If the encoder stopped adding them, the rest of
    // the test would pass without proving anything.
    ASSERT_TRUE(p.messages_templates.contains('\n'));
    ASSERT_EQ(Module_Users::Save_User("1014", true, p), 0);
    const User_Profile back = Module_Users::Read_User_Profile(
        Module_IO::Read_File(Root.File("users/1014/user_info.kv1"), true, true));
    // The line feeds are the only difference allowed between what was given and what is read back;
    // the ";" between the parts must stay.
    EXPECT_EQ(back.messages_templates, QString(p.messages_templates).remove('\n'));
    const QStringList parts = back.messages_templates.split(';');
    ASSERT_EQ(parts.size(), 2);
    // The repeated text ends in a space that does not survive encoding and decoding, hence the
    // trimmed comparison.
    EXPECT_EQ(Module_Base64::Base64_Decode(parts[0]), title.trimmed());
    EXPECT_EQ(Module_Base64::Base64_Decode(parts[1]), text.trimmed());
    // Slot 1, counted from zero, holds the text; slot 0 is the "1" in front of it.
    EXPECT_EQ(Module_Base64::Base64_Decode(back.messages_auto.section(';', 1, 1)), text.trimmed());
    // Read, written and read again, nothing changes.
    EXPECT_EQ(Module_Users::Read_User_Profile(Module_Users::User_File_Text("1014", back, "55"))
                  .messages_templates,
              back.messages_templates);
}
