/*
 * Checks the rules of the user settings that need no window: working hours, holidays, permission
 * flags, e-mail addresses and key codes. The first three act on the shared State().User: a test
 * writes the stored texts or flags there and then asks Module_Users for the verdict, so each sets
 * the fields it relies on and takes a Temp_Data_Root of its own. Working hours need one step more,
 * since Check_Work_Shifts has to go over the texts before Is_Work_Time is asked. The address and
 * key tests compare plain inputs with expected outputs.
 */
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "temp_data_root.h"
#include "time_zone.h"
#include "users_settings/key_codes.h"
#include "users_settings/module_check_email.h"
#include "users_settings/module_users.h"

namespace {

// Writes six fields on each call, the ones left out as empty text, so nothing of an earlier row
// stays in the shared user. Check_Work_Shifts comes last because it rewrites what it finds: the
// empty first shift of the table below then holds 08:00 to 16:00.
void Shifts(const QString& s1, const QString& e1, const QString& s2 = {}, const QString& e2 = {},
            const QString& s3 = {}, const QString& e3 = {}) {
    Current_User& u = State().User;
    u.Work_Shift_1_Start = s1;
    u.Work_Shift_1_End = e1;
    u.Work_Shift_2_Start = s2;
    u.Work_Shift_2_End = e2;
    u.Work_Shift_3_Start = s3;
    u.Work_Shift_3_End = e3;
    Module_Users::Check_Work_Shifts();
}

}  // namespace

// Both ends belong to a shift and the end counts by its whole minute: with 16:00 as the end,
// 16:00:45 is inside and 16:01 is not. A shift whose end lies before its start, 22:00 to 02:00,
// covers neither 23:00 nor 01:00.
TEST(Working_Hours, Boundaries_Of_Each_Shift) {
    Temp_Data_Root root;
    const struct {
        const char* what;
        std::array<const char*, 6> shifts;
        const char* time;
        bool inside;
    } cases[] = {
        {"one minute before the start", {"", "", "", "", "", ""}, "07:59:59", false},
        {"the start", {"", "", "", "", "", ""}, "08:00", true},
        {"the end", {"", "", "", "", "", ""}, "16:00:00", true},
        {"seconds after the end minute", {"", "", "", "", "", ""}, "16:00:45", true},
        {"one minute after the end", {"", "", "", "", "", ""}, "16:01", false},
        {"twelve-hour text", {"", "", "", "", "", ""}, "3:30 PM", true},
        {"empty", {"", "", "", "", "", ""}, "", false},
        {"no time", {"", "", "", "", "", ""}, "lunch", false},
        {"second shift", {"08:00", "12:00", "14:00", "18:00", "", ""}, "15:00", true},
        {"between the shifts", {"08:00", "12:00", "14:00", "18:00", "", ""}, "13:00", false},
        {"a second start without end", {"08:00", "12:00", "14:00", "", "", ""}, "15:00", false},
        {"a third shift that is no time", {"08:00", "12:00", "", "", "x", "y"}, "20:00", false},
        {"third shift", {"08:00", "12:00", "", "", "19:00", "21:00:00"}, "21:00", true},
        {"across midnight", {"22:00", "02:00", "", "", "", ""}, "23:00", false},
        {"across midnight, after it", {"22:00", "02:00", "", "", "", ""}, "01:00", false},
        {"an unreadable first start", {"soon", "10:00", "", "", "", ""}, "08:00", true},
        {"an unreadable first start, before", {"soon", "10:00", "", "", "", ""}, "07:59", false},
    };
    // The shifts are set anew for each row, as the verdict depends on the shared user and not on
    // the time alone.
    for (const auto& c : cases) {
        Shifts(c.shifts[0], c.shifts[1], c.shifts[2], c.shifts[3], c.shifts[4], c.shifts[5]);
        EXPECT_EQ(Module_Users::Is_Work_Time(c.time), c.inside) << c.what;
    }
    // An unreadable time is emptied on its own: the start "x" becomes "" while the readable end
    // beside it stays. A first shift is treated otherwise, as the rows with "soon" show: 07:59 is
    // outside and 08:00 inside.
    Shifts("08:00", "12:00", "", "", "x", "21:00");
    EXPECT_EQ(State().User.Work_Shift_3_Start, "");
    EXPECT_EQ(State().User.Work_Shift_3_End, "21:00");
}

TEST(Holidays, Weekdays_And_Listed_Dates) {
    Temp_Data_Root root;
    Current_User& u = State().User;
    // The array starts at Saturday, so index 6 is Friday. The dates below that are holidays
    // without being on the list, such as 2025/01/03, come from this entry.
    u.Holiday_Weekdays = {0, 0, 0, 0, 0, 0, 1};  // Friday
    // Entries are parted by semicolons and written year first. A date asked about is compared as a
    // day and not as text, so "1/1/2025" meets the entry 2025/01/01.
    u.Holiday_List = "2025/03/21;2025/01/01";
    const struct {
        const char* date;
        bool holiday;
    } cases[] = {
        {"2025/01/03", true},        // a Friday
        {"2025/01/10 09:30", true},  // a Friday with a time
        {"2025/01/04", false},       // Saturday
        {"2025/01/09", false},       // Thursday
        {"2025/01/01", true},        // listed, a Wednesday
        {"1/1/2025", true},          // listed, written day first
        {"2025/03/22", false},      {"", false}, {"holiday", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Module_Users::Is_Holiday(c.date), c.holiday) << c.date;
    u.Holiday_Weekdays = {1, 0, 0, 0, 0, 0, 2};  // Saturday; only exactly 1 counts
    EXPECT_TRUE(Module_Users::Is_Holiday("2025/01/04"));
    EXPECT_FALSE(Module_Users::Is_Holiday("2025/01/03"));
}

// A listed day whose clocks go forward at 00:00 (Africa/Cairo), beside the day after.
TEST(Holidays, A_Listed_Day_Without_Midnight) {
    Temp_Data_Root root;
    Time_Zone cairo("Africa/Cairo");
    // Without this zone in force midnight would exist on both days, and the checks below would
    // pass without trying the case.
    ASSERT_TRUE(cairo.In_Force());
    Current_User& u = State().User;
    u.Holiday_Weekdays = {0, 0, 0, 0, 0, 0, 0};
    u.Holiday_List = "2027/04/30;2027/05/01";
    // For 2027/04/30 the text with 00:30 names a time that the clocks jump over, yet the day must
    // still be found in the list. 2027/05/01 has its midnight and serves as the control.
    for (const QDate& day : {QDate(2027, 4, 30), QDate(2027, 5, 1)}) {
        ASSERT_EQ(Skips_Midnight(day), day.day() == 30);
        for (const QString& text : {day.toString("yyyy/MM/dd"), day.toString("d/M/yyyy"),
                                    day.toString("yyyy/MM/dd") + " 00:30"})
            EXPECT_TRUE(Module_Users::Is_Holiday(text)) << text.toStdString();
    }
    EXPECT_FALSE(Module_Users::Is_Holiday("2027/05/02"));
    // With the list empty, the weekday rule alone has to recognise the day without midnight.
    u.Holiday_List.clear();
    u.Holiday_Weekdays = {0, 0, 0, 0, 0, 0, 1};  // Friday, as 2027/04/30 is
    EXPECT_TRUE(Module_Users::Is_Holiday("2027/04/30"));
    EXPECT_FALSE(Module_Users::Is_Holiday("2027/05/01"));
}

// The database string governs the flags from index 10 on, character i setting flag i. Its
// characters 0 to 9 are passed over: character 3 is "0" here and flag 3 keeps its 1.
TEST(Permission_Flags, From_The_Database_String) {
    Temp_Data_Root root;
    Current_User& u = State().User;
    u.PIN = "7";
    u.Permission_Flags.fill(0);
    u.Permission_Flags[3] = 1;
    Module_Users::Set_DB_Permissions("0000000000101010101");
    EXPECT_EQ(u.Permission_Flags[3], 1);  // the profile's part stays
    for (size_t i = 10; i < 19; ++i) EXPECT_EQ(u.Permission_Flags[i], i % 2 == 0 ? 1 : 0) << i;
    // The string has 19 characters, so indexes 19 to 30 have none and must read 0.
    for (size_t i = 19; i < 31; ++i) EXPECT_EQ(u.Permission_Flags[i], 0) << i;
    // A string longer than the flags is accepted: 40 characters fill indexes 10 to 30.
    Module_Users::Set_DB_Permissions(QString(40, '1'));
    for (size_t i = 10; i < 31; ++i) EXPECT_EQ(u.Permission_Flags[i], 1) << i;
    // One character other than a digit voids the whole string: the eleven ones before the "x"
    // grant nothing, just as an empty string does.
    for (const char* none : {"", "11111111111x1"}) {
        Module_Users::Set_DB_Permissions(none);
        for (size_t i = 10; i < 31; ++i) EXPECT_EQ(u.Permission_Flags[i], 0) << none << i;
    }
    // For PIN "0" the string does not matter: even an empty one sets the flags from 10 to 30.
    u.PIN = "0";
    Module_Users::Set_DB_Permissions("");
    for (size_t i = 10; i < 31; ++i) EXPECT_EQ(u.Permission_Flags[i], 1) << i;
}

// An address may stand in angle brackets after a name, but not in brackets alone. Blanks around a
// bare address are refused rather than trimmed.
TEST(Email_Check, Addresses) {
    // Any ending of two or more letters passes; the other rules stay.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"ana@clinic.com", true},     {"Ana.Maki@Clinic.COM", true},
        {"a_b-c@my-host_x.io", true}, {"o'neil@clinic.ie", true},
        {"desk@smile.dental", true},  {"ana@clinic.info", true},
        {"ana@clinic.xyz", true},     {"dentist@demo-practice.example", true},
        {"ana@clinic.a", false},      {"ana@clinic.c0m", false},
        {"ana@clinic.co-m", false},   {"ana@clinic.com_", false},
        {"ana@clinic.123", false},    {"ana@clinic.\xc3\xa4t", false},
        {"ana@localhost", false},     {"ana..b@clinic.com", false},
        {".ana@clinic.com", false},   {"ana.@clinic.com", false},
        {"ana@.clinic.com", false},   {"ana@clinic.com.", false},
        {"ana@o'clinic.com", false},  {"a@b@clinic.com", false},
        {"ana.clinic.com", false},    {"", false},
        {"@clinic.com", false},       {"Ana <ana@clinic.com>", true},
        {"<ana@clinic.com>", false},  {"Ana <@clinic.com>", false},
        {"ana @clinic.com", false},   {" ana@clinic.com", false},
        {"ana@clinic.com ", false},   {"\xc3\xa4na@clinic.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Check_Email::Is_Email_Valid(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// The keypad flag tells apart keys that Qt reports alike: Key_5 gives 53 on the main row and 101
// on the keypad. A shifted sign gives the code of its key, so Key_Exclam is 49, the code of "1". A
// key outside the table gives 0.
TEST(Key_Codes, Qt_Keys_Give_The_Named_Windows_Codes) {
    const struct {
        int key;
        bool keypad;
        int code;
    } cases[] = {
        {Qt::Key_L, false, 76},      {Qt::Key_5, false, 53},      {Qt::Key_5, true, 101},
        {Qt::Key_F5, false, 116},    {Qt::Key_Down, false, 40},   {Qt::Key_Escape, false, 27},
        {Qt::Key_Return, false, 13}, {Qt::Key_Enter, true, 13},   {Qt::Key_Plus, true, 107},
        {Qt::Key_Plus, false, 187},  {Qt::Key_Exclam, false, 49}, {Qt::Key_Home, true, 36},
        {Qt::Key_Backtab, false, 9}, {Qt::Key_Shift, false, 16},  {Qt::Key_VolumeUp, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Users::Win_Key_Code(c.key, c.keypad), c.code) << c.key;
    // Every code the table gives has its name.
    for (int code : Module_Users::Win_Key_Codes())
        EXPECT_FALSE(Module_Fun::Key_Name(QString::number(code)).isEmpty()) << code;
    // The mask adds 1 for Shift, 2 for Control and 4 for Alt, so Control with Alt is 6. The keypad
    // modifier adds nothing.
    EXPECT_EQ(Module_Users::Win_Shift_Mask(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(Module_Users::Win_Shift_Mask(Qt::ShiftModifier | Qt::KeypadModifier), 1);
}
