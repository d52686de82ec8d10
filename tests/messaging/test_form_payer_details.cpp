// The payer details window: Enter stores the texts as typed ("#" and ";" included) in the
// settings file; a failed write puts the columns back, tells the user and keeps the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "core/app_state.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "messaging/form_payer_details.h"
#include "messaging/messaging_windows.h"
#include "practice_fixture.h"
#include "ui_common/window_launchers.h"

namespace {

// Opens the payer details window on one seeded payer, changes its fields from a queued action and
// then compares the settings in memory and on disk. The action must be queued before the launcher
// is called, because it runs while the window is open. The last test uses the same fixture for the
// code picker, whose launcher returns the chosen code as a string.
class Payer_Details_Test : public Practice_Test {
  protected:
    Payer_Details_Test() {
        Messaging_Windows::Install();
        Practice_Settings& s = State().Settings;
        (void)s.Payer_ID_List.AddItem(QStringLiteral("501"));
        (void)s.Payer_Name_List.AddItem(QStringLiteral("Insurer"));
        (void)s.Payer_Mobile_List.AddItem(QStringLiteral("0999"));
        (void)s.Payer_Telephone_List.AddItem(QString());
        (void)s.Payer_Email_List.AddItem(QString());
    }
};

}  // namespace

TEST_F(Payer_Details_Test, EnterStoresTextsAsTyped) {
    Script.Then("Form_Payer_Details", [](QWidget* w) {
        auto* d = static_cast<Form_Payer_Details*>(w);
        EXPECT_EQ(d->Text_Name->text(), QStringLiteral("Insurer"));
        d->Text_Name->setText(QStringLiteral("A#B;C"));
        d->Text_Email->setText(QStringLiteral("pay@x.test"));
        // The cursor is in a field that was not edited: Enter there has to save the whole form and
        // also close it, as nothing else here does.
        ASSERT_TRUE(Keyboard::Focus(d->Text_Mobile));
        Keyboard::Press(Qt::Key_Return);
    });
    // The second argument is the payer's index in the parallel lists.
    Launchers().Form_Payer_Details(nullptr, 0);
    const Practice_Settings& s = State().Settings;
    EXPECT_EQ(s.Payer_Name_List.List(0), QStringLiteral("A#B;C"));
    EXPECT_EQ(s.Payer_Email_List.List(0), QStringLiteral("pay@x.test"));
    EXPECT_EQ(s.Payer_ID_List.List(0), QStringLiteral("501"));
    // The file read back gives the same payer.
    State().Settings.Payer_Name_List.Clear();
    // The name list was emptied just before, so the name checked next can only come from the file.
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(State().Settings.Payer_Name_List.List(0), QStringLiteral("A#B;C"));
    EXPECT_EQ(State().Settings.Payer_Mobile_List.List(0), QStringLiteral("0999"));
}

TEST_F(Payer_Details_Test, FailedWriteRestoresAndStays) {
    // The file has to go first, since mkpath cannot create a folder where a file of that name
    // exists.
    QFile(Root.File(QStringLiteral("Info.KV1"))).remove();
    QDir().mkpath(Root.File(QStringLiteral("Info.KV1")));  // a folder where the file goes
    // Set inside the action before reject(), because the window is closed by the time the launcher
    // returns.
    bool still_open = false;
    Script.Then("Form_Payer_Details", [&](QWidget* w) {
        auto* d = static_cast<Form_Payer_Details*>(w);
        d->Text_Name->setText(QStringLiteral("Changed"));
        d->Save();
        still_open = d->isVisible();
        d->reject();
    });
    Launchers().Form_Payer_Details(nullptr, 0);
    EXPECT_TRUE(still_open);
    // "Changed" must not remain in memory when it could not be written.
    EXPECT_EQ(State().Settings.Payer_Name_List.List(0), QStringLiteral("Insurer"));
    ASSERT_FALSE(Script.Messages.isEmpty());
    EXPECT_EQ(Script.Messages.last().Title, QStringLiteral("Error,"));
}

// The placeholder picker: a click on a description gives the row's code; closed, nothing.
TEST_F(Payer_Details_Test, CodePickerGivesTheCodeOfTheRow) {
    Script.Then("Form_Sel_Code", [](QWidget* w) {
        auto* t = w->findChild<QTableWidget*>(QStringLiteral("Table_Codes"));
        // Pins the size of the list, and stops before the item access below if the table was not
        // filled.
        ASSERT_EQ(t->rowCount(), 39);
        // Row 5 counts from zero. The click lands on column 1, the description, yet the launcher
        // returns the code of that row.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(5, 1)).center());
    });
    EXPECT_EQ(Launchers().Form_Sel_Code(), QStringLiteral("%PatientCompleteName%"));
    // Rejecting gives an empty string, which callers can tell from a code.
    Script.Then("Form_Sel_Code", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(Launchers().Form_Sel_Code(), QString());
}
