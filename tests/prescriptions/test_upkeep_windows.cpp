/*
 * Drives the medication picker, its editor and the disease list through their widgets, then checks
 * the files they leave. Handlers are queued in Script under a window's name before the action that
 * opens it, and the opening call returns once that window has closed, so results are read on the
 * next line. Message boxes are collected in Script.Messages, in the order they came up. The tests
 * share the medication files under med/, the settings file Info.KV1 and the disease list in
 * State().Settings.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "platform/settings_store.h"
#include "presc_fixture.h"
#include "prescriptions/form_med.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_details.h"
#include "prescriptions/form_presc_details_rows.h"
#include "prescriptions/module_med.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/window_launchers.h"

namespace {

QString S(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

class Upkeep_Windows : public Presc_Test {
  protected:
    // The key ends in the PIN of the current user, so the value holds for that user alone.
    Upkeep_Windows() {
        EXPECT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2",
                                                 "presc_alert_" + State().User.PIN, "0"));
    }
    static QStringList Names(const Form_Presc_All* picker) {
        QStringList out;
        for (const Med_Picker_Row& r : picker->Model().Rows()) out << r.Name;
        return out;
    }
    static int Row_Of(const Form_Presc_All* picker, const QString& name) {
        return int(Names(picker).indexOf(name));
    }
    // Has to be called before the action that opens the input box. The text is captured by value
    // because the handler runs after this method has returned.
    void Answer_Input(const QString& text) {
        Script.Then("Form_InputBox", [text](QWidget* w) {
            auto* box = static_cast<Form_InputBox*>(w);
            box->Text_Input->setText(text);
            box->Label_Ok->click();
        });
    }
    // Needed only to decline: a message box with no queued answer gets its first button, which the
    // tests use to confirm a removal or to close a refusal.
    void Press_Second_Button() {
        Script.Then("Form_MSG", [](QWidget* w) { static_cast<Form_MSG*>(w)->Label2->click(); });
    }
};

TEST_F(Upkeep_Windows, A_New_Medication_Is_Written_In_The_Catalogue_Layout_And_Listed) {
    QStringList before, after;
    QString heading;
    // The handlers are queued one after another but run nested: the click on Image_Add in this one
    // opens the editor, whose own clicks open the range and contraindication windows. Capturing by
    // reference works because all of them end before Form_Presc_All() returns, while the locals
    // still exist.
    Script.Then("Form_Presc_All", [&](QWidget* p) {
        auto* picker = static_cast<Form_Presc_All*>(p);
        heading = picker->Label_Caption->text();
        before = Names(picker);
        EXPECT_FALSE(picker->Label_Ok->isVisible());
        ASSERT_TRUE(picker->Image_Add->isVisible());
        QTest::mouseClick(picker->Image_Add, Qt::LeftButton);
        after = Names(picker);
        Key(picker, Qt::Key_Escape);
    });
    Script.Then("Form_Presc_Details", [](QWidget* d) {
        auto* editor = static_cast<Form_Presc_Details*>(d);
        editor->Text_Name->setText("Clindamycin");
        editor->Text_Type->setText("Capsule");
        editor->Text_Dose->setText("150 mg");
        // Two clicks, two range windows: the first ends with a valid range and the second is
        // cancelled, which is why the list then has one row.
        QTest::mouseClick(editor->Image_U_Add, Qt::LeftButton);
        QTest::mouseClick(editor->Image_U_Add, Qt::LeftButton);
        QTest::mouseClick(editor->Image_C_Add, Qt::LeftButton);
        editor->Text_Less->setText("12");
        editor->Text_Less_B->setText("Too young");
        EXPECT_EQ(editor->List_Usage->count(), 1);
        EXPECT_EQ(editor->List_Usage->item(0)->text(), "From 20 kg To 200 kg, Three times a day");
        EXPECT_EQ(editor->List_Contra->item(0)->text(), "latex allergy, Capsule coating");
        Key(editor, Qt::Key_Return);
    });
    // The first range: equal bounds are refused, then a valid one.
    Script.Then("Form_Presc_Details_Usage", [](QWidget* u) {
        auto* usage = static_cast<Form_Presc_Details_Usage*>(u);
        usage->Text_From->setText("20");
        usage->Text_To->setText("20");
        usage->Ok();
        EXPECT_TRUE(usage->isVisible());
        usage->Text_To->setText("200");
        usage->Text_Usage->setText("Three times a day");
        Key(usage, Qt::Key_Return);
    });
    // The second is cancelled: nothing is added.
    Script.Then("Form_Presc_Details_Usage", [](QWidget* u) {
        static_cast<Form_Presc_Details_Usage*>(u)->Text_From->setText("1");
        Key(u, Qt::Key_Escape);
    });
    Script.Then("Form_Presc_Details_Contra", [](QWidget* c) {
        auto* contra = static_cast<Form_Presc_Details_Contra*>(c);
        // The box is filled from the disease list of the settings, so a disease missing there
        // could not be chosen here.
        EXPECT_EQ(contra->Combo1->count(), State().Settings.Disease_List.ListCount());
        contra->Combo1->setCurrentIndex(contra->Combo1->findText("latex allergy"));
        contra->Ok();  // no reason yet
        EXPECT_TRUE(contra->isVisible());
        contra->Text_Reason->setText("Capsule coating");
        Key(contra, Qt::Key_Return);
    });
    const QStringList files = Med_Files();
    Launchers().Form_Presc_All();
    EXPECT_EQ(Script.Pending(), 0);
    // One message for the equal bounds and one for the missing reason; cancelling the second range
    // adds none.
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[0].Title, "Invalid value,");
    EXPECT_EQ(Script.Messages[0].Text, "The upper value must be higher than the lower value");
    EXPECT_EQ(Script.Messages[1].Text, "Contraindications and reason should be entered.");
    EXPECT_EQ(heading, "All medications:");
    EXPECT_EQ(before.size(), 5);
    EXPECT_EQ(after.size(), 6);
    EXPECT_TRUE(after.contains("Clindamycin"));

    // The name of the new file is not known beforehand. Taking the earlier names out of the
    // present ones has to leave exactly one.
    QStringList added = Med_Files();
    for (const QString& f : files) added.removeAll(f);
    ASSERT_EQ(added.size(), 1);
    // The layout is compared to the byte, line ends included. Texts are Base64 while ages and
    // weights stay plain, which keeps the ';' between the two halves of a pair unambiguous. The
    // upper age was left empty, yet its tag is written with a bare ';'. Ranges are numbered from
    // 0, so the only one stands in num_0.
    EXPECT_EQ(QString::fromUtf8(Root.Get("med/" + added[0])),
              "<file_type>medication</file_type>\r\n<file_version>1</file_version>\r\n<name>" +
                  S("Clindamycin") + "</name>\r\n<type>" + S("Capsule") + "</type>\r\n<dose>" +
                  S("150 mg") + "</dose>\r\n<contra_health>" + S("latex allergy") + ";" +
                  S("Capsule coating") + "</contra_health>\r\n<contra_age_less>12;" +
                  S("Too young") + "</contra_age_less>\r\n<contra_age_more>;</contra_age_more>" +
                  "\r\n\r\n<num_0>\r\n<kg_min>20</kg_min>\r\n<kg_max>200</kg_max>\r\n<usage>" +
                  S("Three times a day") + "</usage>\r\n</num_0>\r\n");
}

TEST_F(Upkeep_Windows, Removal_Asks_First_And_The_Menu_And_Click_Open_The_Editor) {
    Form_Presc_All picker;
    picker.Load_All("30", "", "", -1);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const int ibuprofen = Row_Of(&picker, "Ibuprofen (demo)");
    // Row_Of gives -1 for a missing name, and the cast to size_t below would turn that into a huge
    // index, so the test must stop here.
    ASSERT_GE(ibuprofen, 0);
    // Looked up before the removal, since the row and its catalogue index are gone afterwards.
    const QString file =
        Module_Med::Med_File_Name(picker.Model().Rows()[size_t(ibuprofen)].Med_Index);

    // The second button declines, so the file must still be there after the first call.
    Press_Second_Button();
    picker.Remove_Med(ibuprofen);
    EXPECT_TRUE(QFile::exists(Root.File("med/" + file)));
    // The first button removes.
    picker.Remove_Med(ibuprofen);
    EXPECT_FALSE(QFile::exists(Root.File("med/" + file)));
    EXPECT_EQ(Names(&picker).size(), 4);
    EXPECT_EQ(Row_Of(&picker, "Ibuprofen (demo)"), -1);
    ASSERT_GE(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages.last().Title, "Confirm,");
    EXPECT_EQ(Script.Messages.last().Text, "Remove 'Ibuprofen (demo) Tablet 400 mg'?");

    // A file gone behind the window's back is reported; the list stays.
    ASSERT_TRUE(QFile::remove(Root.File("med/" + Module_Med::Med_File_Name(0))));
    // The confirmation is answered by its first button, and only then is the file found missing.
    // The row stays, so four names remain although three files are left; the catalogue is read
    // again when the editor closes further down, and that brings the count to three.
    picker.Remove_Med(0);
    EXPECT_EQ(Script.Messages.last().Text, "File not found!");
    EXPECT_EQ(Names(&picker).size(), 4);

    // Rows count from 0, so this is the second one. The same point serves the right click for the
    // menu and the left click for the editor.
    const QRect text = picker.Picture_Frame->Part_Rect(1, Med_Rows_Frame::Part::Text);
    QTest::mouseClick(picker.Picture_Frame, Qt::RightButton, {}, text.center());
    ASSERT_TRUE(picker.MNU_Fast->isVisible());
    // Escape closes the menu, not the window: the open menu holds the keyboard.
    ASSERT_EQ(QApplication::activePopupWidget(), picker.MNU_Fast);
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(picker.MNU_Fast->isVisible());
    EXPECT_TRUE(picker.isVisible());
    // A left click edits instead of selecting.
    QString opened;
    Script.Then("Form_Presc_Details", [&opened](QWidget* d) {
        opened = static_cast<Form_Presc_Details*>(d)->Text_Name->text();
        Key(d, Qt::Key_Escape);
    });
    // Read before the click: closing the editor reloads the catalogue, the row whose file is gone
    // drops out, and what stands at index 1 now would have moved up to 0.
    const QString second = Names(&picker)[1];
    QTest::mouseClick(picker.Picture_Frame, Qt::LeftButton, {}, text.center());
    EXPECT_EQ(opened, second);
    // The catalogue was read again once the editor closed.
    EXPECT_EQ(Names(&picker).size(), 3);
    EXPECT_TRUE(picker.Model().Selection().isEmpty());
}

TEST_F(Upkeep_Windows, The_Demo_Medications_Save_Back_Byte_For_Byte) {
    const QStringList files = Med_Files();
    ASSERT_EQ(files.size(), 5);
    for (const QString& f : files) {
        // Taken before the editor touches the file. Loading and saving without a change must give
        // the same bytes, so a tag, an order or a line end that the editor wrote differently would
        // show here.
        const QByteArray before = Root.Get("med/" + f);
        Form_Presc_Details editor;
        ASSERT_TRUE(editor.Load_Med_Details(f));
        EXPECT_TRUE(editor.Text_Name->text().endsWith(" (demo)"));
        editor.Save();
        EXPECT_EQ(Root.Get("med/" + f), before) << f.toStdString();
    }
    // Get_Med_Name_Count() bounds the second index of Med_Usage, so the text is checked for all
    // ranges of a medication and not just the first.
    for (int i = 0; i < Module_Med::Med_Count(); ++i)
        for (int r = 0; r < Module_Med::Med(i).Get_Med_Name_Count(); ++r)
            EXPECT_EQ(Module_Med::Med_Usage(i, r), "Demo entry, not a dosing reference.");
}

TEST_F(Upkeep_Windows, The_Editor_Refuses_Foreign_Files_A_22nd_Range_And_Reports_A_Failed_Write) {
    // The file_type tag decides, not the name: full.kv1 has the same ending and is accepted below.
    Root.Put("med/other.kv1", "<file_type>language</file_type>");
    Form_Presc_Details foreign;
    EXPECT_FALSE(foreign.Load_Med_Details("other.kv1"));
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Text, "File is not vostrika medication info");
    EXPECT_EQ(Root.Get("med/other.kv1"), "<file_type>language</file_type>");

    Med_File full;
    full.Name = S("Full");
    // Fills the medication up to its limit with 0 to 1, 1 to 2 and so on up to 20 to 21. The
    // bounds follow from the row number, so row 3 can be recognised later as "3;4;".
    for (int n = 0; n < 21; ++n)
        full.Ranges.push_back({QString::number(n), QString::number(n + 1), ""});
    ASSERT_TRUE(
        Module_IO::Write_File(Root.File("med/full.kv1"), Module_Med_File::Text(full), false));
    Form_Presc_Details editor;
    ASSERT_TRUE(editor.Load_Med_Details("full.kv1"));
    editor.show();
    EXPECT_EQ(editor.List_Usage->count(), 21);
    editor.Add_Usage();
    EXPECT_EQ(Script.Messages.last().Text, "A medication can have at most 21 weight ranges.");
    EXPECT_EQ(editor.List_Usage->count(), 21);
    // Editing a row and cancelling leaves it; removing needs a selection.
    Script.Then("Form_Presc_Details_Usage", [](QWidget* u) { Key(u, Qt::Key_Escape); });
    editor.List_Usage->setCurrentRow(3);
    editor.Edit_Usage();
    // A row is kept as lower bound, upper bound and usage joined by ';'. The usage is empty here,
    // which leaves the ';' at the end.
    EXPECT_EQ(editor.Details().Usage_Rows[3], "3;4;");
    // Row 3 is still selected from the edit, so this call takes it out and 20 remain. No row is
    // selected after that, and the second call changes nothing.
    editor.Remove_Usage();
    EXPECT_EQ(editor.List_Usage->count(), 20);
    editor.Remove_Usage();
    EXPECT_EQ(editor.List_Usage->count(), 20);

    // A folder where the file should go: the failure is told and the window stays.
    const QByteArray before = Root.Get("med/full.kv1");
    ASSERT_TRUE(QFile::remove(Root.File("med/full.kv1")));
    ASSERT_TRUE(QDir().mkpath(Root.File("med/full.kv1")));
    // With the folder already in the way, an empty name still gives the message about the name:
    // that check comes before the write is tried.
    editor.Text_Name->clear();
    editor.Save();
    EXPECT_EQ(Script.Messages.last().Text, "The medicine must have a name!");
    editor.Text_Name->setText("Full");
    editor.Save();
    EXPECT_EQ(Script.Messages.last().Text, "The medication file could not be written.");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.List_Usage->count(), 20);
}

TEST_F(Upkeep_Windows, Diseases_Go_Through_The_Settings_File_And_Back) {
    // The shipped vocabulary has the built-in diseases, the lowercase ones too.
    Use_Language({});
    const int count = State().Settings.Disease_List.ListCount();
    // The position in the list is used below as the row in List1, so both must keep the same
    // order.
    const int asthma = State().Settings.Disease_List.Search_For("asthma");
    ASSERT_GE(asthma, 0);
    Form_Med w;
    w.show();
    ASSERT_EQ(w.List1->count(), count);
    // Only the shown text is translated. The list keeps the English name, which is also what gets
    // written to the file.
    EXPECT_EQ(w.List1->item(asthma)->text(), "الربو");
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);

    Answer_Input("Gum disease, chronic");
    w.Add();
    // An answer of blanks adds nothing, so the two calls of Add() together give one new row.
    Answer_Input("   ");
    w.Add();
    EXPECT_EQ(w.List1->count(), count + 1);
    Answer_Input("AIDS (changed)");
    w.List1->setCurrentRow(0);
    w.Change();
    // The last name goes once its removal is confirmed (first button).
    w.List1->setCurrentRow(count - 1);
    Press_Second_Button();
    w.Remove();
    EXPECT_EQ(w.List1->count(), count + 1);
    w.Remove();
    EXPECT_EQ(w.List1->count(), count);
    Key(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());

    const QString info = Module_IO::Read_File(Root.File("Info.KV1"), true, true);
    // The diseases are Base64 joined by commas. Base64 has no comma of its own, so the one inside
    // "Gum disease, chronic" cannot split that name in two when the list is read back.
    const QString stored = Module_IO::Get_Tag_Value(info, "disease", "");
    EXPECT_TRUE(stored.startsWith(S("AIDS (changed)") + ","));
    EXPECT_TRUE(stored.endsWith("," + S("Gum disease, chronic")));
    EXPECT_TRUE(stored.contains("," + S("asthma") + ","));
    // Read back as at the next start.
    State().Settings.Disease_List.Clear();
    Module_Fun::Load_Info_Settings();
    // A reference to the live list, not a copy: the last two checks of this test use it to see
    // what the failed save left there.
    const Class_My_List& list = State().Settings.Disease_List;
    // One disease added and one removed leave the number as it was at the start.
    ASSERT_EQ(list.ListCount(), count);
    EXPECT_EQ(list.List(0), "AIDS (changed)");
    EXPECT_EQ(list.List(count - 1), "Gum disease, chronic");
    EXPECT_EQ(list.Search_For("Lupus"), -1);

    // A settings file that cannot be written: told, the list put back, the window stays.
    ASSERT_TRUE(QFile::remove(Root.File("Info.KV1")));
    ASSERT_TRUE(QDir().mkpath(Root.File("Info.KV1")));
    Form_Med again;
    again.show();
    again.List1->setCurrentRow(0);
    // No answer is queued, so the confirmation gets its first button and the row goes; the failed
    // save then has a change to undo.
    again.Remove();
    again.Save();
    EXPECT_TRUE(again.isVisible());
    // Messages are recorded as they are shown, and Arabic is still in use, so the expected text
    // has to be translated as well.
    EXPECT_EQ(Script.Messages.last().Text,
              Module_LNG::Translate("The settings file could not be written."));
    EXPECT_EQ(list.ListCount(), count);
    EXPECT_EQ(list.List(0), "AIDS (changed)");
}

}  // namespace
