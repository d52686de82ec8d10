/*
 * Checks the clinic's list of payment methods, both as stored settings and through the window that
 * shows it. Add and Remove change the list in the shared settings and write it to the info file,
 * so reloading that file shows what was really kept. The window either picks a method for a caller
 * or, after Show_Add_Remove, edits the list. Windows that block their caller are driven by
 * handlers queued in Script, which must be in place before the call or click that opens them.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/window_launchers.h"
#include "visits/form_sel_paymethod.h"
#include "visits/module_pay_methods.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace M = Module_Pay_Methods;

namespace {

class Pay_Methods : public Visits_Test {
  protected:
    // This is the live settings list; changing it directly sets up a test without writing the info
    // file.
    Class_My_List& Methods() { return State().Settings.Pay_Method_List; }
    QStringList Items() {
        QStringList out;
        for (int i = 0; i < Methods().ListCount(); ++i) out << Methods().List(i);
        return out;
    }
    // Only queues the answer, so call it before clicking the add button. The name is captured by
    // value because the handler runs after this function has returned.
    void Type_Name(const QString& name) {
        Script.Then("Form_InputBox", [name](QWidget* d) {
            auto* box = static_cast<Form_InputBox*>(d);
            box->Text_Input->setText(name);
            box->Label_Ok->click();
        });
    }
};

}  // namespace

TEST_F(Pay_Methods, Absent_Reads_As_Cash_And_Names_Round_Trip) {
    // An info file with no payment methods in it, to show that loading then supplies "Cash" alone.
    ASSERT_TRUE(Module_IO::Write_File(
        Root.File("Info.KV1"),
        Module_Fun::Seal_Hash("<file_type>vostrika_info</file_type><file_version>1"
                              "</file_version><contents><name>Clinic</name></contents>"),
        false));
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(Items(), QStringList{"Cash"});
    // The name holds "#" and ";" on purpose: it must come back unchanged from the reload below.
    EXPECT_EQ(M::Add("Card #2; visa"), M::Result::Done);
    // Names may repeat, in the same or another case; only blank ones are refused.
    EXPECT_EQ(M::Add("cash"), M::Result::Done);
    EXPECT_EQ(M::Add("Cash"), M::Result::Done);
    EXPECT_EQ(M::Add("  "), M::Result::Empty_Name);
    EXPECT_EQ(M::Add(""), M::Result::Empty_Name);
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(Items(), (QStringList{"Cash", "Card #2; visa", "cash", "Cash"}));
    // The last entry equal ignoring case is the one preselected.
    EXPECT_EQ(M::Preselect("CASH"), 3);
    // The whole name has to match: "card" does not find "Card #2; visa".
    EXPECT_EQ(M::Preselect("card"), -1);
    EXPECT_EQ(M::Preselect(""), -1);
    EXPECT_EQ(M::Remove(1), M::Result::Done);
    // Three entries are left at this point, so row 9 does not exist and nothing is removed.
    EXPECT_EQ(M::Remove(9), M::Result::No_Row);
    while (Methods().ListCount() > 0) ASSERT_EQ(M::Remove(0), M::Result::Done);
    // Emptying the list takes its element out of the file, so the next load falls back to "Cash"
    // as at the start.
    EXPECT_FALSE(Info_File().contains("payment_methods"));
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(Items(), QStringList{"Cash"});
    while (Methods().ListCount() < Class_My_List::Max_Items) (void)Methods().AddItem("m");
    // The loop above filled the list to Max_Items in memory, and Add refuses to go past that.
    EXPECT_EQ(M::Add("one more"), M::Result::Full);
}

TEST_F(Pay_Methods, Picking_Preselects_And_Hands_Back_The_Choice) {
    Methods().Clear();
    for (const char* m : {"Cash", "Card", "Cheque"}) (void)Methods().AddItem(m);
    const auto& pick = Launchers().Form_Sel_PayMethod;
    ASSERT_TRUE(pick);
    // Queued first because the pick call below does not return until the window has closed.
    Script.Then("Form_Sel_PayMethod", [](QWidget* d) {
        auto* w = static_cast<Form_Sel_PayMethod*>(d);
        // "CARD" finds "Card" in row 1, ignoring case.
        EXPECT_EQ(w->List1->currentRow(), 1);
        EXPECT_TRUE(w->Image_Info->isVisible());
        EXPECT_FALSE(w->Image_Add->isVisible());
        EXPECT_EQ(w->Label_Ok->text(), "Select");
        w->List1->setCurrentRow(2);
        // Return has to reach the list, which then accepts the current row.
        Keyboard::Focus(w->List1);
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(pick("CARD", false), "Cheque");
    // No entry matches: "Select" does nothing, Escape keeps the caller's method.
    Script.Then("Form_Sel_PayMethod", [](QWidget* d) {
        auto* w = static_cast<Form_Sel_PayMethod*>(d);
        EXPECT_EQ(w->List1->selectedItems().size(), 0);
        w->Label_Ok->click();
        EXPECT_TRUE(w->isVisible());
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(pick("Bank", false), "Bank");
    // Nothing left in the queue proves that both windows really opened and ran their handlers.
    EXPECT_EQ(Script.Pending(), 0);
}

// The built-in "Cash" shows in the user's language and is handed back as stored.
TEST_F(Pay_Methods, A_Translated_Method_Is_Shown_Translated_And_Picked_As_Stored) {
    Methods().Clear();
    for (const char* m : {"Cash", "Card"}) (void)Methods().AddItem(m);
    Use_Language({});
    Script.Then("Form_Sel_PayMethod", [](QWidget* d) {
        auto* w = static_cast<Form_Sel_PayMethod*>(d);
        // Only the row's text is translated; the stored name "Cash" is what preselects the row and
        // what comes back.
        EXPECT_EQ(w->List1->item(0)->text(), QString::fromUtf8("نقدًا"));
        EXPECT_EQ(w->List1->currentRow(), 0);
        Keyboard::Focus(w->List1);
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Launchers().Form_Sel_PayMethod("Cash", false), "Cash");
    EXPECT_EQ(Script.Pending(), 0);
    // Goes back to English, as the test switched the language; 0 means it loaded.
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
}

TEST_F(Pay_Methods, The_Editing_Mode_Adds_Duplicates_And_Removes_The_Selected_Row) {
    Methods().Clear();
    (void)Methods().AddItem("Cash");
    // Differs in case from the stored "Cash" and still selects it when the window opens.
    Visits().Sel_Pay_Method = "cash";
    Form_Sel_PayMethod w;
    // Switches to editing before the window is shown, which turns "Select" into "Close" and swaps
    // the info image for the add and remove ones.
    w.Show_Add_Remove();
    w.show();
    EXPECT_EQ(w.Label_Ok->text(), "Close");
    EXPECT_FALSE(w.Image_Info->isVisible());
    EXPECT_TRUE(w.Image_Add->isVisible());
    // The method picked earlier starts selected.
    EXPECT_EQ(w.List1->currentRow(), 0);
    Type_Name("Cash");
    QTest::mouseClick(w.Image_Add, Qt::LeftButton);
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Done,");
    // The second "Cash" gets a row of its own instead of being merged with the first.
    EXPECT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->item(1)->sizeHint().height(), 30);
    EXPECT_TRUE(Info_File().contains("payment_methods"));
    w.List1->setCurrentRow(1);
    QTest::mouseClick(w.Image_Remove, Qt::LeftButton);
    EXPECT_EQ(Items(), QStringList{"Cash"});
    // Adding and removing each gave one message. The blank name below adds none, so the count
    // stays at 2.
    EXPECT_EQ(Script.Messages.size(), 2);
    Type_Name("   ");
    QTest::mouseClick(w.Image_Add, Qt::LeftButton);
    EXPECT_EQ(Items(), QStringList{"Cash"});
    EXPECT_EQ(Script.Messages.size(), 2);
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Pay_Methods, Close_Of_The_Editing_Mode_Closes_At_Once) {
    Methods().Clear();
    for (const char* m : {"Cash", "Card"}) (void)Methods().AddItem(m);
    // Tests the result as well as the visibility, because a rejected window would be hidden too.
    const auto closed_by_close = [](Form_Sel_PayMethod& w) {
        QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
        return !w.isVisible() && w.result() == QDialog::Accepted;
    };
    // Opened from the control center with nothing picked before: nothing is selected.
    Visits().Sel_Pay_Method.clear();
    {
        Form_Sel_PayMethod w;
        w.Show_Add_Remove();
        w.show();
        EXPECT_EQ(w.List1->selectedItems().size(), 0);
        EXPECT_TRUE(closed_by_close(w));
        EXPECT_EQ(Visits().Sel_Pay_Method, "");
    }
    // Right after a removal nothing is selected either.
    {
        Form_Sel_PayMethod w;
        w.Show_Add_Remove();
        w.show();
        // Removes "Card" and leaves one entry, which does not become selected in its place.
        w.List1->setCurrentRow(1);
        QTest::mouseClick(w.Image_Remove, Qt::LeftButton);
        EXPECT_EQ(Items(), QStringList{"Cash"});
        EXPECT_TRUE(closed_by_close(w));
    }
    // Picking still needs an entry.
    Form_Sel_PayMethod pick;
    // Without Show_Add_Remove the window is in picking mode, where the same label leaves it open
    // while nothing is selected.
    pick.show();
    QTest::mouseClick(pick.Label_Ok, Qt::LeftButton);
    EXPECT_TRUE(pick.isVisible());
}
