/*
 * Drives the procedures window and its item editor through clicks and keys. The window works on
 * its own copy of the settings, seen through Edited(), and builds Rows from it; the live catalogue
 * and Info.KV1 are meant to change only when a save succeeds, so the tests compare them before and
 * after. Open_Item and Add_Item return once the editor has closed, which is why its handler is
 * queued in Script first and the copy is read right after the call.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "procedures/form_procedures.h"
#include "procedures/module_procedures.h"
#include "procedures_fixture.h"
#include "shown_texts.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_test_support.h"

namespace P = Module_Procedures;

namespace {

class Catalogue_Window : public Procedures_Test {
  protected:
    // Laboratories get their ids by position: "Lab One" is "L1" and "Dental Lab" is "L2", which
    // the tests rely on. Saving puts an Info.KV1 on the disk that can be compared or taken away
    // later.
    Catalogue_Window() {
        Set_Labs({"Lab One", "Dental Lab"});
        EXPECT_TRUE(Module_Fun::Save_Info_Settings());
    }
    // The nine columns of the live catalogue, as one text.
    QString Live() const { return Module_Fun::Build_Procedures_String(); }
    int Row_Of(const Form_Procedures& w, const QString& name) {
        for (size_t i = 0; i < w.Rows.size(); ++i)
            if (w.Rows[i].Label_Name->text() == name) return int(i);
        return -1;
    }
};

}  // namespace

TEST_F(Catalogue_Window, Rows_Show_The_Cells_Ticks_And_Scroll_Bar) {
    const int veneer = P::Find_Procedure("Veneer");
    // Set in the live settings before the window exists, because the window shows a copy of them.
    // "L2" leads to a laboratory, while "gone" below leads to none.
    State().Settings.Proc_LAB_ID_List.Set_List(veneer, "L2");
    const int wax = P::Find_Procedure("Wax bite");
    State().Settings.Proc_LAB_ID_List.Set_List(wax, "gone");
    Form_Procedures w;
    w.show();
    ASSERT_EQ(w.Rows.size(), 66u);
    const Form_Procedures::Row& v = w.Rows[size_t(veneer)];
    EXPECT_EQ(v.Label_Name->text(), "Veneer");
    // The record of Veneer has the price 10 and "0" for all teeth, hence "For every teeth"; Polish
    // further down shows the other ending. The laboratory price takes the same words without the
    // dash.
    EXPECT_EQ(v.Label_Price->text(),
              Module_Fun::Format_Money(QString("10")) + " - For every teeth");
    EXPECT_EQ(v.Label_LAB_Stat->text(), "from");
    EXPECT_EQ(v.Label_LAB->text(), "Dental Lab");
    EXPECT_EQ(v.Label_LAB_PRice->text(),
              Module_Fun::Format_Money(QString("5")) + "For every teeth");
    EXPECT_TRUE(v.Check_Visit->isChecked() && v.Check_Deal->isChecked() &&
                v.Check_LAB->isChecked());
    const Form_Procedures::Row& first = w.Rows[0];
    EXPECT_EQ(first.Label_Price->text(), "-");
    EXPECT_EQ(first.Label_LAB_Stat->text(), "-");
    EXPECT_EQ(first.Label_LAB->text(), "-");
    EXPECT_TRUE(first.Check_Visit->isChecked());
    EXPECT_FALSE(first.Check_Deal->isChecked() || first.Check_LAB->isChecked());
    EXPECT_EQ(w.Rows[size_t(wax)].Label_LAB_Stat->text(), "to");
    // The cell has three forms without a name: empty for an id that no laboratory has, "-----" for
    // Wax ridges as the built-in list has it, and "-" for the first row, which involves no
    // laboratory.
    EXPECT_EQ(w.Rows[size_t(wax)].Label_LAB->text(), "");
    EXPECT_EQ(w.Rows[size_t(P::Find_Procedure("Wax ridges"))].Label_LAB->text(), "-----");
    EXPECT_EQ(w.Rows[size_t(P::Find_Procedure("Polish"))].Label_Price->text(),
              Module_Fun::Format_Money(QString("10")) + " - For all teeth");
    // A tick changes nothing by hand.
    QTest::mouseClick(first.Check_Deal, Qt::LeftButton);
    EXPECT_FALSE(first.Check_Deal->isChecked());

    ASSERT_TRUE(w.Scroll1->isVisible());
    // The content ends one pixel below the last row, and the bar covers what does not fit. With a
    // content of 1000 and a view of 400, Max() is 600; at that value the frame stands at -600 and
    // the last row ends on the lower edge of the view, which the checks below confirm.
    const int content = w.Rows.back().Label_Name->y() + w.Rows.back().Label_Name->height() + 1;
    EXPECT_EQ(w.Scroll1->Max(), content - w.Picture_Back->height());
    w.Scroll1->Set_Value(w.Scroll1->Max());
    EXPECT_EQ(w.Picture_Frame->y(), -w.Scroll1->Max());
    const QPoint last = w.Rows.back().Label_Name->mapTo(w.Picture_Back, QPoint(0, 0));
    EXPECT_EQ(last.y() + w.Rows.back().Label_Name->height() + 1, w.Picture_Back->height());
    Save_Screenshot(&w, "procedures_catalogue");
}

TEST_F(Catalogue_Window, Linked_Ticks_Follow_The_Users_Clicks) {
    Form_Procedures w;
    w.show();
    // Set near the end of the handler and asserted after the call. Without it, an editor that did
    // not open would leave the checks inside the handler unrun and unnoticed.
    bool checked = false;
    Script.Then("Form_Procedures_Item", [&](QWidget* widget) {
        auto* item = static_cast<Form_Procedures_Item*>(widget);
        EXPECT_EQ(item->Text_Name->text(), "Removal of broken file");
        EXPECT_FALSE(item->Check_LAB->isChecked());
        EXPECT_TRUE(item->Option_LAB_To->isChecked());
        EXPECT_EQ(item->Combo_LAB->currentIndex(), -1);
        // Offering a procedure in the laboratory list implies laboratory work of the way "from",
        // so this one click sets both.
        item->Check_Show_LAB->click();
        EXPECT_TRUE(item->Check_LAB->isChecked());
        EXPECT_TRUE(item->Option_LAB_From->isChecked());
        // The way "to" is still laboratory work, so that tick stays, but such a procedure is not
        // offered in the laboratory list.
        item->Option_LAB_To->click();
        EXPECT_TRUE(item->Check_LAB->isChecked());
        EXPECT_FALSE(item->Check_Show_LAB->isChecked());
        item->Option_LAB_From->click();
        EXPECT_TRUE(item->Check_Show_LAB->isChecked());
        // Clearing the laboratory tick takes the list tick with it but leaves the chosen way
        // alone, so ticking it again brings both back.
        item->Check_LAB->click();
        EXPECT_FALSE(item->Check_Show_LAB->isChecked());
        item->Check_LAB->click();  // "from" still chosen
        EXPECT_TRUE(item->Check_Show_LAB->isChecked());
        // Ends on "to", for which no laboratory price is kept: the 9 typed next is missing from
        // the copy. "1x" is no number and is stored as an empty price.
        item->Option_LAB_To->click();
        item->Text_LAB_Price->setText("9");
        item->Text_Price->setText("1x");
        checked = true;
        item->Label_Ok->click();
    });
    w.Open_Item(0);
    ASSERT_TRUE(checked);
    const Practice_Settings& copy = w.Edited();
    EXPECT_EQ(copy.Proc_Price_List.List(0), "");
    EXPECT_EQ(copy.Proc_LAB_List.List(0), "1");
    EXPECT_EQ(copy.Proc_LAB_Way_List.List(0), "to");
    EXPECT_EQ(copy.Proc_LAB_Price_List.List(0), "");
    // None was chosen: the first laboratory.
    EXPECT_EQ(copy.Proc_LAB_ID_List.List(0), "L1");
    // Visit was ticked from the start and agreement was not; the laboratory digit went when "to"
    // was chosen.
    EXPECT_EQ(copy.Proc_Show_In_List.List(0), "100");
    EXPECT_EQ(w.Rows[0].Label_LAB->text(), "Lab One");
}

TEST_F(Catalogue_Window, Escape_Drops_Additions_Removals_Restores_And_Stores) {
    // Both are taken before the window opens, so that the end of the test can show that none of
    // the edits reached the settings or the disk.
    const QString file = Info_File();
    const QString live = Live();
    Form_Procedures w;
    w.show();
    // An added procedure whose editor is closed leaves nothing.
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        EXPECT_TRUE(
            static_cast<Form_Procedures_Item*>(item)->Text_Name->text().startsWith("procedure_"));
        // Keyboard::Press names no widget, so the editor must be active first for Escape to reach
        // it and not the window behind it.
        EXPECT_TRUE(Keyboard::Activate(item));
        Keyboard::Press(Qt::Key_Escape);
    });
    w.Add_Item();
    EXPECT_EQ(w.Rows.size(), 66u);
    EXPECT_EQ(w.Edited().Proc_Name_List.ListCount(), 66);
    // Removed at once, without a question.
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        static_cast<Form_Procedures_Item*>(item)->Label_Remove_Over->click();
    });
    w.Open_Item(0);
    EXPECT_EQ(w.Rows.size(), 65u);
    // "cancel" keeps the rows.
    Script.Then("Form_MSG", [](QWidget* box) { static_cast<Form_MSG*>(box)->Label2->click(); });
    w.Restore_Default();
    EXPECT_EQ(w.Rows.size(), 65u);
    Script.Then("Form_MSG", [](QWidget* box) {
        EXPECT_EQ(static_cast<Form_MSG*>(box)->Label1->text(), "Restore");
        static_cast<Form_MSG*>(box)->Label1->click();
    });
    w.Restore_Default();
    // The procedure removed above is back, but only in the copy of the window; Escape further down
    // drops this as well.
    EXPECT_EQ(w.Rows.size(), 66u);
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        auto* editor = static_cast<Form_Procedures_Item*>(item);
        editor->Text_Name->setText("Renamed");
        editor->Label_Ok->click();
    });
    w.Open_Item(3);
    EXPECT_EQ(w.Rows[3].Label_Name->text(), "Renamed");
    ASSERT_TRUE(Keyboard::Activate(&w));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(Info_File(), file);
    EXPECT_EQ(P::Find_Procedure("Renamed"), -1);
}

TEST_F(Catalogue_Window, Refusals_Keep_The_Editor_Open_And_Save_Writes) {
    Form_Procedures w;
    w.show();
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        auto* editor = static_cast<Form_Procedures_Item*>(item);
        editor->Text_Name->setText("  ");
        editor->Label_Ok->click();
        // The refusal's message box gets its first button and the click returns to this handler.
        // The editor must still be open, since the next steps type into it again.
        ASSERT_TRUE(editor->isVisible());
        // Differs from "Veneer" by case and a leading blank, and is still refused as a duplicate.
        editor->Text_Name->setText(" veneer");
        editor->Label_Ok->click();
        ASSERT_TRUE(editor->isVisible());
        editor->Text_Name->setText("Night guard");
        editor->Text_Price->setText("40");
        editor->Label_Ok->click();
    });
    w.Add_Item();
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[0].Title, "Procedure name,");
    EXPECT_EQ(Script.Messages[1].Title, "Duplicate name,");
    EXPECT_EQ(w.Rows.back().Label_Name->text(), "Night guard");
    // The new row exists only in the copy so far. Return in the window saves it, and the live
    // catalogue then has it at 66, behind the built-in 0 to 65.
    EXPECT_EQ(P::Find_Procedure("Night guard"), -1);
    ASSERT_TRUE(Keyboard::Activate(&w));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(P::Find_Procedure("Night guard"), 66);
    const QString stored = Module_Base64::Base64_Encode("Night guard", false);
    // The name is followed by the price 40, "0" for all teeth, "0" for no laboratory, four empty
    // laboratory fields and the code 111. The closing tag right behind shows that the record is
    // the last and that no ';' follows it.
    EXPECT_TRUE(Info_File().contains(stored + "#40#0#0#####111</procedures>"));
}

TEST_F(Catalogue_Window, A_Failed_Save_Is_Told_And_Changes_Nothing) {
    const QString live = Live();
    Form_Procedures w;
    w.show();
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        static_cast<Form_Procedures_Item*>(item)->Label_Remove_Over->click();
    });
    w.Open_Item(0);
    // A folder where the settings file should be: nothing can be written.
    ASSERT_TRUE(QFile::remove(Root.File("Info.KV1")));
    ASSERT_TRUE(QDir().mkpath(Root.File("Info.KV1")));
    w.Save();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Text, "The settings file could not be written.");
    EXPECT_EQ(Live(), live);
    // The window keeps its edits after the failure: the removed procedure is still missing from
    // the copy, while the live catalogue has all it had before.
    EXPECT_EQ(w.Edited().Proc_Name_List.ListCount(), 65);
}

TEST_F(Catalogue_Window, Without_Laboratories_A_Lab_Procedure_Stores_No_LAB) {
    Set_Labs({});
    Form_Procedures w;
    w.show();
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        auto* editor = static_cast<Form_Procedures_Item*>(item);
        EXPECT_EQ(editor->Combo_LAB->count(), 0);
        // Choosing "from" is enough to mark the procedure as laboratory work; otherwise the way
        // would not be stored.
        editor->Option_LAB_From->click();
        editor->Label_Ok->click();
    });
    w.Open_Item(0);
    // Where laboratories exist, the first one is taken when none was chosen, giving "L1". With an
    // empty list there is none to take, and the id becomes "0".
    EXPECT_EQ(w.Edited().Proc_LAB_ID_List.List(0), "0");
    EXPECT_EQ(w.Edited().Proc_LAB_Way_List.List(0), "from");
    // An id no laboratory has shows as unknown and is kept.
    Script.Then("Form_Procedures_Item", [](QWidget* item) {
        auto* editor = static_cast<Form_Procedures_Item*>(item);
        EXPECT_EQ(editor->Combo_LAB->currentText(), "Unknown LAB(0)");
        editor->Label_Ok->click();
    });
    w.Open_Item(0);
    EXPECT_EQ(w.Edited().Proc_LAB_ID_List.List(0), "0");
}

TEST_F(Catalogue_Window, Screenshot_Right_To_Left) {
    // The list alternates a text and its translation. It is put in use before the window is
    // created, whose title and direction are checked straight after.
    Use_Language({"Procedures", "الإجراءات", "Procedure name:", "اسم الإجراء:", "Save", "حفظ"});
    Form_Procedures w;
    w.show();
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.windowTitle(), "الإجراءات");
    // The name column stands at the right.
    EXPECT_GT(w.Rows[0].Label_Name->x(), w.Rows[0].Label_Price->x());
    Save_Screenshot(&w, "procedures_catalogue_rtl");
}

namespace {
// A fresh demo practice with a few patients.
class Demo_Catalogue : public Procedures_Test {
  protected:
    Demo_Catalogue() : Procedures_Test(3) {}
};
}  // namespace

TEST_F(Demo_Catalogue, A_Fresh_Demo_Practice_Has_The_Built_In_Procedures_And_Its_Laboratories) {
    // Read from its files as at a start of the program, nothing kept from the making.
    State().Settings = Practice_Settings();
    Module_Fun::Load_Info_Settings();
    Form_Procedures w;
    w.show();
    ASSERT_EQ(w.Rows.size(), 66u);
    EXPECT_EQ(w.Rows[0].Label_Name->text(), "Removal of broken file");
    EXPECT_EQ(w.Rows[65].Label_Name->text(), "Direct pulp capping");
    const Class_My_List& labs = State().Settings.LAB_Name_List;
    ASSERT_EQ(labs.ListCount(), 2);
    EXPECT_EQ(labs.List(0), "Smile Dental Laboratory");
    EXPECT_EQ(labs.List(1), "Crown Art Lab");
}

// Under the shipped Arabic the catalogue reads in Arabic but for the names, which it shows as
// stored.
TEST_F(Demo_Catalogue, Under_Arabic_Everything_But_The_Stored_Names_Reads_In_Arabic) {
    // LNG_Load answers 0 when the language was loaded. The test stops otherwise, since all the
    // texts would then count as left in English.
    ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
    Form_Procedures w;
    w.show();
    ASSERT_EQ(w.Rows.size(), 66u);
    EXPECT_EQ(w.Rows[14].Label_Name->text(), "E-max");
    // Procedure and laboratory names are data and are shown as stored, so they are collected as
    // the texts allowed to stay in English. What Left_In_English still finds beyond them is a text
    // of the window without a translation, and the failure message lists it.
    QStringList stored;
    const Practice_Settings& s = State().Settings;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i) stored << s.Proc_Name_List.List(i);
    for (int i = 0; i < s.LAB_Name_List.ListCount(); ++i) stored << s.LAB_Name_List.List(i);
    const QStringList left = Left_In_English(&w, stored);
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    Save_Screenshot(&w, "procedures_catalogue_ar");
}
