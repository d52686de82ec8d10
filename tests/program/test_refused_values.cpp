// A value the practice settings file cannot keep is refused in the window that takes it, with
// its field named, and leaves the session able to save everything else.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "main_window/form_main_first.h"
#include "main_window/module_wizard.h"
#include "practice_fixture.h"
#include "sync_cloud/form_backup.h"
#include "ui_common/form_helpers.h"
#include "ui_test_support.h"

namespace {

// The helpers read values back from the settings file, so a test can tell what was stored from
// what State() merely holds in memory.
class Refused_Values : public Practice_Test {
  protected:
    QString Stored_Value(const char* tag) const {
        return Module_IO::Get_Tag_Value(Info_File(), QString::fromLatin1(tag), QString());
    }
    // The lab record's parts are divided by '#' and section counts them from 0, so the phone is
    // the third. A '#' inside it would cut it short: "0100#12" would read back as "0100".
    QString Lab_Phone() const { return Stored_Value("lab").section('#', 2, 2); }
    // The backup window's folder saved through its own Save.
    void Save_Backup_Folder(const QString& folder) {
        Form_Backup backup;
        backup.Pause_Scale = 0;
        backup.show();
        backup.Label_Path->setText(folder);
        QTest::mouseClick(backup.Label_Ok, Qt::LeftButton);
        EXPECT_FALSE(backup.isVisible());
        // Loading again first makes the comparison one with the stored folder, not with what the
        // window left in memory.
        Module_Fun::Load_Info_Settings();
        EXPECT_EQ(State().Settings.backup_local_path, folder);
    }
};

TEST_F(Refused_Values, The_Wizard_Names_A_Refused_Laboratory_Field_And_The_Session_Still_Saves) {
    const QString phone_before = State().Settings.LAB_Phone_List.List(0);
    const QString file_before = Info_File();
    Form_Main_First wizard(nullptr);
    // The backup window is clicked while the wizard is still open, and a modal wizard would keep
    // input from it.
    wizard.setWindowModality(Qt::NonModal);
    wizard.show();
    wizard.Steps->setCurrentWidget(wizard.Picture_LAB);
    wizard.Text_LAB_Name->setText("Nile Lab");
    // Each case has one value at fault, and the other field is empty or acceptable, so the message
    // can name only that field.
    const struct {
        const char *phone, *email, *text;
    } refused[] = {
        {"+20 2 555 0100 #12", "", "The field \"Mobile number\" may not contain \"#\"."},
        {"0100", "lab;1@nile.example", "The field \"Email\" may not contain \";\"."},
        {"0100", "<lab@nile.example>", "The field \"Email\" may not contain \"<\"."},
    };
    for (const auto& c : refused) {
        // Cleared each round, so a size of 1 means this click gave exactly one message.
        Script.Messages.clear();
        wizard.Text_LAB_Phone->setText(c.phone);
        wizard.Text_LAB_Email->setText(c.email);
        QTest::mouseClick(wizard.Label_LAB_Next, Qt::LeftButton);
        ASSERT_EQ(Script.Messages.size(), 1) << c.text;
        EXPECT_EQ(Script.Messages[0].Title, "Error,");
        EXPECT_EQ(Script.Messages[0].Text, c.text);
    }
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.Steps->currentWidget(), wizard.Picture_LAB);
    EXPECT_EQ(Info_File(), file_before);
    EXPECT_EQ(State().Settings.LAB_Phone_List.List(0), phone_before);

    // Another window's save in the same session is written.
    Script.Messages.clear();
    // The wizard still holds a refused email here. Had it reached the shared settings, this save
    // would meet it again.
    Save_Backup_Folder(Root.File("copies/"));
    EXPECT_TRUE(Script.Messages.isEmpty());

    // The phone typed again is kept as typed.
    wizard.Text_LAB_Phone->setText("+20 2 555 0100 x12");
    wizard.Text_LAB_Email->setText("lab@nile.example");
    QTest::mouseClick(wizard.Label_LAB_Next, Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(Script.Messages.isEmpty());
    EXPECT_EQ(Lab_Phone(), "+20 2 555 0100 x12");
    // The wizard saved after the backup window did, and must not have dropped the folder stored in
    // between.
    EXPECT_FALSE(Stored_Value("backup_local_path").isEmpty());
}

// The writer is the last guard: a value it refuses after all is named as refused, never as a
// file that could not be written, and the settings in memory stay as the file holds them.
TEST_F(Refused_Values, A_Value_The_Writer_Refuses_Is_Named_And_Holds_Up_No_Later_Save) {
    const QString file_before = Info_File();
    Module_Fun::Refused_Record_Field refused;
    // Finish is called directly, past the wizard's own check of its boxes, so the line break in
    // the phone gets as far as the writer.
    EXPECT_FALSE(
        Module_Wizard::Finish("Nile Lab", "0100\n12", "lab@nile.example", "EGP", "", &refused));
    EXPECT_EQ(refused.Entry, "Nile Lab");
    EXPECT_EQ(refused.Field, "Phone:");
    EXPECT_EQ(refused.Character, "\n");
    EXPECT_EQ(Info_File(), file_before);
    // The name is acceptable by itself, but the laboratory is refused as a whole, so no part of it
    // may stay in memory.
    EXPECT_NE(State().Settings.LAB_Name_List.List(0), "Nile Lab");

    // The edit is made on a copy. Save_Edited is given the function that carries the phone list
    // over from it.
    Practice_Settings edited = State().Settings;
    edited.LAB_Phone_List.Set_List(0, "0100;12");
    const auto copy_labs = [](const Practice_Settings& from, Practice_Settings& to) {
        to.LAB_Phone_List = from.LAB_Phone_List;
    };
    EXPECT_FALSE(Module_Forms::Save_Edited(edited, copy_labs));
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_EQ(Script.Messages[0].Text, "The settings were not saved: the field \"Phone\" of \"" +
                                           State().Settings.LAB_Name_List.List(0) +
                                           "\" may not contain \";\".");
    EXPECT_EQ(Info_File(), file_before);

    Script.Messages.clear();
    // If "0100;12" had stayed in the shared settings, this save would fail on it too.
    Save_Backup_Folder(Root.File("copies/"));
    EXPECT_TRUE(Script.Messages.isEmpty());
}

// Under Arabic the field is named by its Arabic caption, the character kept left to right.
TEST_F(Refused_Values, A_Refusal_Reads_In_Arabic) {
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    QLineEdit phone;
    phone.setText("0100#12");
    // The box is never shown. The English caption passed here comes back in the message translated
    // and without its colon.
    EXPECT_FALSE(Module_Forms::Record_Fields_Fit({{&phone, "Mobile number:"}}, "Error,"));
    Practice_Settings edited = State().Settings;
    edited.LAB_Phone_List.Set_List(0, "0100\n12");
    EXPECT_FALSE(
        Module_Forms::Save_Edited(edited, [](const Practice_Settings& from, Practice_Settings& to) {
            to.LAB_Phone_List = from.LAB_Phone_List;
        }));
    // English is restored before the checks, since a failed ASSERT leaves the test at once and
    // later tests would run in Arabic.
    Module_LNG::LNG_Load("en");
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[0].Title, QString::fromUtf8("خطأ،"));
    EXPECT_EQ(Script.Messages[0].Text,
              QString::fromUtf8("لا يمكن أن يحتوي الحقل \"رقم الجوال\" على \u2066\"#\"\u2069."));
    // The laboratory's name stands between U+2068 and U+2069, which let it take its own direction
    // inside the Arabic sentence. The line break is named in words.
    EXPECT_EQ(Script.Messages[1].Text,
              QString::fromUtf8("لم تُحفظ الإعدادات: لا يمكن أن يحتوي الحقل \"رقم الهاتف\" في "
                                "\"\u2068") +
                  State().Settings.LAB_Name_List.List(0) +
                  QString::fromUtf8("\u2069\" على فاصل أسطر."));
}

}  // namespace
