/*
 * Checks how prescription lines are built and shown, and how saved prescriptions reach
 * user_presc.kv1 and come back from it. Titles and texts sit in two parallel lists in State().User
 * that mirror the file of the user whose PIN is set, so the tests compare lists and file after a
 * save, a failed save or a login. In the file the entries are joined by '$'; an entry is the
 * Base64 title, '@' and the text, whose lines are joined by '#'.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "full_disk.h"
#include "prescriptions/prescription_text.h"
#include "read_only_folder.h"
#include "temp_data_root.h"
#include "users_settings/module_users.h"

namespace P = Module_Presc;

namespace {

QString S(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

QStringList Items(const Class_My_List& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

TEST(Prescription_Lines, Shown_As_Name_Type_And_The_Parts_Present) {
    const struct {
        QStringList Fields;
        const char* Shown;
    } cases[] = {
        {{"Amox", "Capsule", "500 mg", "Twice a day", "After food"},
         "Amox (Capsule)  - 500 mg - Twice a day | After food"},
        {{"Amox", "Capsule", "", "Twice a day"}, "Amox (Capsule)  - Twice a day"},
        {{"Amox", "", "", "", ""}, "Amox () "},
        {{"Amox", "Capsule", "500 mg", "", "Note"}, "Amox (Capsule)  - 500 mg | Note"},
    };
    for (const auto& c : cases) EXPECT_EQ(P::Show_Line(P::Make_Line(c.Fields)), c.Shown);
    // A note of several lines and separators stays inside its one field.
    const QString line = P::Make_Line({"a;b", "t", "d", "u", "line 1\nline 2 # $ @"});
    // Five fields need exactly four ';', so the one inside the name must be stored in another
    // form. A raw '#', '$' or '@' would likewise cut the text into lines, end the entry or part
    // title from text.
    EXPECT_EQ(line.count(';'), 4);
    EXPECT_FALSE(line.contains('#') || line.contains('$') || line.contains('@'));
    EXPECT_EQ(P::Line_Fields(line)[P::Note], "line 1\nline 2 # $ @");
    EXPECT_EQ(P::Line_Fields(line)[P::Name], "a;b");
    // Even an empty line gives enough fields to be indexed at Note.
    EXPECT_EQ(P::Line_Fields("")[P::Note], "");
    EXPECT_EQ(P::Split_Lines(""), QStringList());
    EXPECT_EQ(P::Split_Lines("a#b"), QStringList({"a", "b"}));
}

class Store : public ::testing::Test {
  protected:
    // The PIN picks the folder the store goes to. Root is a member, so it is ready before this
    // body runs.
    Store() {
        State().User.PIN = "7";
        QDir().mkpath(Root.File("users/7"));
    }
    QString File_Text(const QString& pin) const {
        return QString::fromUtf8(Root.Get("users/" + pin + "/user_presc.kv1"));
    }
    Temp_Data_Root Root;
};

TEST_F(Store, Saved_Entries_Go_After_The_Others_Same_Titles_Included) {
    ASSERT_TRUE(P::Save_Prescription("Cold", "L1#L2"));
    ASSERT_TRUE(P::Save_Prescription("Cold", "L3"));
    // The titles are encoded, the texts stand as given, and the single line end comes after the
    // last entry.
    EXPECT_EQ(File_Text("7"), S("Cold") + "@L1#L2$" + S("Cold") + "@L3\r\n");
    EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList({"Cold", "Cold"}));
    EXPECT_EQ(Items(State().User.Saved_Presc_Texts), QStringList({"L1#L2", "L3"}));
}

TEST_F(Store, A_Store_That_Cannot_Be_Written_Leaves_Memory_As_The_File_Is) {
    ASSERT_TRUE(P::Save_Prescription("First", "L1"));
    const QByteArray before = Root.Get("users/7/user_presc.kv1");
    {
        const Read_Only_Folder unwritable(Root.File("users/7"));
        EXPECT_FALSE(P::Save_Prescription("Second", "L2"));
        EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList{"First"});
        EXPECT_EQ(Items(State().User.Saved_Presc_Texts), QStringList{"L1"});
    }
    EXPECT_EQ(Root.Get("users/7/user_presc.kv1"), before);
    // A full disk: the same.
    {
        // Four bytes beyond the present size cannot take an entry with a text of 200 characters.
        const Full_Disk full(before.size() + 4);
        EXPECT_FALSE(P::Save_Prescription("Second", QString(200, 'L')));
        EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList{"First"});
    }
    EXPECT_EQ(Root.Get("users/7/user_presc.kv1"), before);
    // The next save that the file takes holds only what was saved.
    ASSERT_TRUE(P::Save_Prescription("Third", "L3"));
    EXPECT_EQ(File_Text("7"), S("First") + "@L1$" + S("Third") + "@L3\r\n");
    EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList({"First", "Third"}));
}

TEST_F(Store, The_Administrator_Keeps_Its_Own_And_Finds_Them_At_The_Next_Login) {
    State().User.PIN = "0";
    ASSERT_TRUE(P::Save_Prescription("Admin's", "A1"));
    EXPECT_EQ(File_Text("0"), S("Admin's") + "@A1\r\n");
    // The administrator's folder is no profile of the user list.
    EXPECT_EQ(Module_Users::Users_Count(), 1);
    EXPECT_EQ(Module_Users::User_Pin_At(0), "7");

    // Emptied first, so that what the lists hold after the login can only come from the file.
    State().User.Saved_Presc_Titles.Clear();
    State().User.Saved_Presc_Texts.Clear();
    (void)Module_Users::Load_User("0", true, false, false);
    EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList({"Admin's"}));
    EXPECT_EQ(Items(State().User.Saved_Presc_Texts), QStringList({"A1"}));
}

TEST_F(Store, A_Damaged_Store_Keeps_Titles_And_Texts_In_Step) {
    State().User.PIN = "0";
    // Split at '$' this gives a title without '@', an empty piece, a whole entry and one without a
    // title. The empty piece is dropped; the others fill the missing half with "", so index 0 is
    // "No at sign" with no text and index 2 is "L3" with no title.
    Root.Put("users/0/user_presc.kv1",
             (S("No at sign") + "$$" + S("Good") + "@L1#L2$@L3\r\n").toUtf8());
    (void)Module_Users::Load_User("0", true, false, false);
    EXPECT_EQ(Items(State().User.Saved_Presc_Titles), QStringList({"No at sign", "Good", ""}));
    EXPECT_EQ(Items(State().User.Saved_Presc_Texts), QStringList({"", "L1#L2", "L3"}));
}

}  // namespace
