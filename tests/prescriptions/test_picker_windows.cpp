/*
 * Drives the medication picker as a shown window: synthetic clicks and keys go in, and the tests
 * read back the model's rows, the selection, the highlight, the geometry and the string the picker
 * hands over. Medications come from files under Root, so a test that writes new ones reloads the
 * list before it opens a picker. Dialogs that a key brings up are answered by replies queued in
 * Script beforehand, and message boxes are read back from it afterwards. The layout is checked in
 * both reading directions; the editor window appears here just for its screenshot.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "core/app_state.h"
#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "platform/settings_store.h"
#include "presc_fixture.h"
#include "prescriptions/form_presc.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_note.h"
#include "prescriptions/module_med.h"
#include "prescriptions/prescription_text.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_test_support.h"

namespace P = Module_Presc;

namespace {

// Rows are addressed by their place in the list as shown, not by medication index, so a row number
// holds only until the next search.
class Picker_Windows : public Presc_Test {
  protected:
    Picker_Windows() {
        // EXPECT, since a fatal assertion cannot be used in a constructor. The key carries the
        // PIN, so the base class must have set the user by now.
        EXPECT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2",
                                                 "presc_alert_" + State().User.PIN, "0"));
    }
    // The picker for demo patient 0 (50 kg, 30 years, asthma), shown.
    void Open(Form_Presc_All& picker) {
        picker.Load_All("30", "50", "", Slot);
        picker.show();
        // A failed ASSERT returns from Open alone; the calling test runs on with a picker that may
        // not be up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        // Runs the event loop briefly so that queued events are handled before the test looks at
        // focus and geometry.
        QTest::qWait(5);
    }
    // In listing order, so comparing the result checks the order as well as the filtering.
    static QStringList Names(const Form_Presc_All& picker) {
        QStringList out;
        for (const Med_Picker_Row& r : picker.Model().Rows()) out << r.Name;
        return out;
    }
    // Part_Rect gives coordinates inside the frame, which is why the click goes to the frame and
    // not to the window.
    static void Click(Form_Presc_All& picker, int row, Med_Rows_Frame::Part part) {
        QTest::mouseClick(picker.Picture_Frame, Qt::LeftButton, {},
                          picker.Picture_Frame->Part_Rect(row, part).center());
    }
    // Medications of 30 to 200 kg, named "Extra <n>".
    void Add_Medications(int count) {
        for (int n = 0; n < count; ++n) {
            // Names are stored Base64-encoded. The range includes the 50 kg that Open passes, so a
            // file written here adds a row to that picker.
            Med_File f;
            f.Name = Module_Base64::Base64_Encode("Extra " + QString::number(n), false);
            f.Ranges.push_back({"30", "200", ""});
            ASSERT_TRUE(Module_IO::Write_File(Root.File("med/x" + QString::number(n) + ".kv1"),
                                              Module_Med_File::Text(f), false));
        }
        // Files written after the last load are not listed until this call.
        Module_Med::Med_Load_All();
    }
};

TEST_F(Picker_Windows, Search_Keeps_The_Selection_And_Insert_Adds_A_Free_Line) {
    Form_Presc_All picker;
    Open(picker);
    EXPECT_EQ(picker.focusWidget(), picker.Text_LookFor);
    const QStringList all = Names(picker);
    ASSERT_EQ(all.size(), 4);
    Click(picker, 0, Med_Rows_Frame::Part::Text);
    Click(picker, 2, Med_Rows_Frame::Part::Text);
    Click(picker, 2, Med_Rows_Frame::Part::Text);
    // Clicking a row's text toggles it: row 0 goes in, row 2 goes in and out again, which leaves
    // the Med_Index of row 0. The clicks leave the keyboard highlight at -1, meaning none.
    EXPECT_EQ(picker.Model().Selection(), QList<int>{picker.Model().Rows()[0].Med_Index});
    EXPECT_EQ(picker.Picture_Frame->Highlight, -1);

    ASSERT_TRUE(Keyboard::Focus(picker.Text_LookFor));
    // No expected name in the first two searches contains the typed text, so the match has to come
    // from other fields of the medication.
    const struct {
        const char* Typed;
        QStringList Names;
    } searches[] = {
        {"TAB", {"Ibuprofen (demo)", "Metronidazole (demo)"}},
        {"0.12", {"Chlorhexidine mouthwash (demo)"}},
        {"dosing", all},
        {"nothing like it", {}},
    };
    for (const auto& s : searches) {
        // Type adds to what the box holds, so the box is emptied before the next search.
        picker.Text_LookFor->clear();
        Type(picker.Text_LookFor, s.Typed);
        EXPECT_EQ(Names(picker), s.Names) << s.Typed;
    }
    picker.Text_LookFor->clear();
    Type(picker.Text_LookFor, "Custom");
    // Space and Enter belong to the search box.
    Key(&picker, Qt::Key_Space);
    Key(&picker, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    Type(picker.Text_LookFor, ";Drops");
    // The blank comes from the Space key pressed above; Enter added nothing to the text.
    EXPECT_EQ(picker.Text_LookFor->text(), "Custom ;Drops");

    // The hidden selection goes first (its note dialog left with Escape), the typed line last.
    Script.Then("Form_Presc_Note", [](QWidget* n) { Key(n, Qt::Key_Escape); });
    // The typed text splits at the semicolon: "Custom " becomes the name without its blank,
    // "Drops" the type.
    Script.Then("Form_Presc_Note", [](QWidget* n) {
        auto* note = static_cast<Form_Presc_Note*>(n);
        EXPECT_EQ(note->Text_Name->text(), "Custom");
        EXPECT_EQ(note->Text_Type->text(), "Drops");
        note->Label_Ok->click();
    });
    // Both dialogs are over when this call returns, so their replies must be queued before it, in
    // the order in which the dialogs open.
    Key(&picker, Qt::Key_Insert);
    EXPECT_FALSE(picker.isVisible());
    ASSERT_TRUE(picker.Picker_Result().has_value());
    const QStringList lines = P::Split_Lines(*picker.Picker_Result());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], P::Make_Line(picker.Model().Line_Texts(picker.Model().Selection()[0])));
    // Three semicolons part four fields: a note dialog left with Escape adds none. The line
    // confirmed with OK has four semicolons, so five fields, though the script typed no note.
    EXPECT_EQ(lines[0].count(';'), 3);
    EXPECT_EQ(P::Line_Fields(lines[1])[P::Type], "Drops");
    EXPECT_EQ(lines[1].count(';'), 4);
}

TEST_F(Picker_Windows, Keys_Move_The_Highlight_And_Icons_Tell_The_Suitability) {
    Form_Presc_All picker;
    Open(picker);
    // Up does nothing while no row is highlighted; the first Down goes to row 0 and takes the
    // focus out of the search box.
    Key(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.Picture_Frame->Highlight, -1);
    Key(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.Picture_Frame->Highlight, 0);
    EXPECT_EQ(picker.focusWidget(), picker.Picture_Frame);
    // Enter with nothing selected only tells.
    Key(&picker, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    // From row 0 five steps would lead to row 5; the highlight stops at 3, the last of four rows.
    for (int i = 0; i < 5; ++i) Key(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.Picture_Frame->Highlight, 3);
    // With the focus on the list Space selects the highlighted row 3, while in the search box it
    // types a blank.
    Key(&picker, Qt::Key_Space);
    Key(&picker, Qt::Key_F3);
    EXPECT_EQ(picker.focusWidget(), picker.Text_LookFor);
    // A search that leaves fewer rows keeps the highlight past them.
    Type(picker.Text_LookFor, "amox");
    EXPECT_EQ(picker.Picture_Frame->Highlight, 3);
    picker.Text_LookFor->clear();
    // The emptied search lists the four rows again, so rows 0 and 1 are the ones seen on opening.
    Click(picker, 0, Med_Rows_Frame::Part::Icon);
    Click(picker, 1, Med_Rows_Frame::Part::Icon);
    // One message from Enter, then one from each icon; the assertion also guards the indexing
    // below.
    ASSERT_EQ(Script.Messages.size(), 3);
    EXPECT_EQ(Script.Messages[0].Title, "No items selected,");
    EXPECT_EQ(Script.Messages[1].Title, "Looks safe!");
    EXPECT_EQ(Script.Messages[2].Title, "To take knowledge,");
    EXPECT_EQ(Script.Messages[2].Text, "asthma: Demo entry, check before prescribing.");
    // Still selectable though it does not suit.
    Click(picker, 1, Med_Rows_Frame::Part::Text);
    // Row 3 from the Space key and row 1 from this click; clicking the icons selected nothing.
    EXPECT_EQ(picker.Model().Selection().size(), 2);
    Key(&picker, Qt::Key_Escape);
    // Leaving with Escape gives no result at all, although two rows are selected.
    EXPECT_FALSE(picker.Picker_Result().has_value());
}

TEST_F(Picker_Windows, The_Scroll_Bar_Shows_From_15_Rows) {
    Add_Medications(10);
    {
        // The block ends this picker's life before more files are written and the list is loaded
        // again.
        Form_Presc_All picker;
        Open(picker);
        // Four demo medications and ten added. The frame takes 25 pixels a row and 11 more: 14 *
        // 25 + 11 = 361 here, 15 * 25 + 11 = 386 below.
        ASSERT_EQ(picker.Model().Rows().size(), 14u);
        EXPECT_EQ(picker.Picture_Frame->height(), 361);
        EXPECT_FALSE(picker.Scroll1->isVisible());
    }
    // Files are named by their number, so this writes x0 to x9 over again and adds x10: 4 + 11 =
    // 15 rows, not 25.
    Add_Medications(11);
    Form_Presc_All picker;
    Open(picker);
    ASSERT_EQ(picker.Model().Rows().size(), 15u);
    EXPECT_EQ(picker.Picture_Frame->height(), 386);
    EXPECT_TRUE(picker.Scroll1->isVisible());
    // The bar counts in pixels: there is a single step to scroll, and it moves the frame up by
    // one.
    EXPECT_EQ(picker.Scroll1->Max(), 1);
    picker.Scroll1->Set_Value(1);
    EXPECT_EQ(picker.Picture_Frame->y(), -1);
}

TEST_F(Picker_Windows, Screenshots_Left_To_Right_And_Right_To_Left) {
    const QString line = P::Make_Line({"Amoxicillin (demo)", "Capsule", "500 mg",
                                       "Demo entry, not a dosing reference.", "After food"});
    // The lambda returns a rectangle, so fatal assertions cannot stand in its body; EXPECT is used
    // instead.
    const auto shots = [&](const QString& suffix) {
        Form_Presc editor;
        // The # parts prescription lines, so the editor is given two.
        editor.Load_Med_List(line + "#" + line);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        EXPECT_FALSE(Save_Screenshot(&editor, "presc_editor_" + suffix).isEmpty());
        editor.reject();
        Form_Presc_All picker;
        Open(picker);
        Click(picker, 0, Med_Rows_Frame::Part::Text);
        // From no highlight two steps lead to row 1, so the picture shows a selected row and a
        // highlighted one apart.
        Key(&picker, Qt::Key_Down);
        Key(&picker, Qt::Key_Down);
        EXPECT_FALSE(Save_Screenshot(&picker, "presc_picker_" + suffix).isEmpty());
        return picker.Picture_Frame->Part_Rect(0, Med_Rows_Frame::Part::Check);
    };
    const QRect ltr = shots("en");
    EXPECT_EQ(ltr.left(), 8);
    // The shipped Arabic vocabulary.
    Use_Language({});
    const QRect rtl = shots("rtl");
    // The left margin of 8 mirrored in a list 921 wide. QRect::right() is the last pixel inside
    // the rectangle, hence the further 1: 912.
    EXPECT_EQ(rtl.right(), 921 - 8 - 1);
    Form_Presc_All picker;
    Open(picker);
    EXPECT_EQ(picker.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(picker.windowTitle(), "الوصفة الطبية");
    EXPECT_EQ(picker.Label_Caption->text(), "الأدوية المناسبة لمريض وزنه 50كغ:");
    EXPECT_EQ(picker.Model().Rows()[0].Type, "كبسولة");
    // The patient's gender picks the form, as on the printed page.
    for (const auto& [gender, heading] :
         {std::pair{"female", "الأدوية المناسبة لمريضة وزنها 50كغ:"},
          std::pair{"male", "الأدوية المناسبة لمريض وزنه 50كغ:"}}) {
        // The gender is read from the profile while the list is loaded, so a change shows after
        // another Load_All.
        Module_Profile::Patient(Slot)->Patient_ID_Gender = gender;
        picker.Load_All("30", "50", "", Slot);
        EXPECT_EQ(picker.Label_Caption->text(), QString::fromUtf8(heading)) << gender;
    }
    // Searched in the shown form.
    picker.Text_LookFor->setText("كبسولة");
    EXPECT_EQ(picker.Model().Rows().size(), 1u);
}

TEST_F(Picker_Windows, Long_Names_Show_Whole_Or_Whole_In_Their_Tool_Tip) {
    const QString longest =
        "Amoxicillin with clavulanic acid, powder for oral suspension in a bottle for children "
        "(demo)";
    Med_File f;
    f.Name = Module_Base64::Base64_Encode(longest, false);
    f.Type = Module_Base64::Base64_Encode("Powder", false);
    f.Ranges.push_back({"10", "200", ""});
    ASSERT_TRUE(Module_IO::Write_File(Root.File("med/long.kv1"), Module_Med_File::Text(f), false));
    Module_Med::Med_Load_All();
    const auto check = [&](const QString& suffix) {
        Form_Presc_All picker;
        // No weight recorded: every medication is listed.
        picker.Load_All("30", "", "", Slot);
        picker.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        const QFontMetrics metrics(picker.Picture_Frame->font());
        // Stays -1 until the long name is met; the row is asserted before it is used below.
        int long_row = -1;
        for (int row = 0; row < int(picker.Model().Rows().size()); ++row) {
            const QString name = picker.Model().Rows()[size_t(row)].Name;
            if (name == longest) {
                long_row = row;
                continue;
            }
            // "Paracetamol syrup (demo)" and "Chlorhexidine mouthwash (demo)" fit whole.
            EXPECT_FALSE(picker.Picture_Frame->Is_Cut(row, 0)) << name.toStdString();
            // Measures the room against the font itself, independently of what Is_Cut reports.
            EXPECT_GE(picker.Picture_Frame->Text_Rect(row, 0).width(),
                      metrics.horizontalAdvance(name));
            EXPECT_EQ(Shown_Tool_Tip(picker.Picture_Frame,
                                     picker.Picture_Frame->Text_Rect(row, 0).center()),
                      "");
        }
        // Too long for any room: cut, and whole in its tool tip.
        ASSERT_GE(long_row, 0);
        EXPECT_TRUE(picker.Picture_Frame->Is_Cut(long_row, 0));
        EXPECT_EQ(Shown_Tool_Tip(picker.Picture_Frame,
                                 picker.Picture_Frame->Text_Rect(long_row, 0).center()),
                  longest);
        // The columns stay inside the list, the type beside the name.
        const QRect name = picker.Picture_Frame->Text_Rect(0, 0);
        const QRect usage = picker.Picture_Frame->Text_Rect(0, 3);
        // Name and usage swap ends when the layout is mirrored, so both are looked at for either
        // edge. In a list 921 wide the last pixel is 920.
        EXPECT_GE(std::min(name.left(), usage.left()), 0);
        EXPECT_LE(std::max(name.right(), usage.right()), 920);
        Save_Screenshot(&picker, "presc_picker_long_names_" + suffix);
    };
    check("en");
    Use_Language({"Prescription", "وصفة طبية", "Add", "إضافة"});
    check("rtl");
}

}  // namespace
