#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "platform/settings_store.h"
#include "presc_fixture.h"
#include "prescriptions/form_presc.h"
#include "prescriptions/form_presc_alert.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_import.h"
#include "prescriptions/form_presc_note.h"
#include "prescriptions/presc_print.h"
#include "prescriptions/prescription_text.h"
#include "read_only_folder.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_test_support.h"
#include "users_settings/module_users.h"
#include "visits/form_patient_visit.h"

namespace P = Module_Presc;

namespace {

class Editor_Windows : public Presc_Test {
  protected:
    // The picker's rows as "name|usage|icon".
    static QStringList Rows_Of(const Form_Presc_All* picker) {
        QStringList out;
        for (const Med_Picker_Row& r : picker->Model().Rows())
            out << r.Name + "|" + r.Usage + "|" + (r.Contra.isEmpty() ? "ok" : r.Contra);
        return out;
    }
    QStringList Heading, Listed, Editor_Rows;
};

// Rows 0 and 1 for the patient of 50 kg with asthma: the demo's Amoxicillin and Ibuprofen.
TEST_F(Editor_Windows, A_Demo_Visit_Gets_Two_Medications_By_Keyboard_And_Keeps_Them) {
    Form_Patient_Visit w;
    Open_Visit(w);
    const QString before = Patient(Slot).Get_Visit_Presc(0);
    Confirm_Disclaimer(true);
    Script.Then("Form_Presc_All", [this](QWidget* p) {
        auto* picker = static_cast<Form_Presc_All*>(p);
        Heading << picker->Label_Caption->text();
        Listed = Rows_Of(picker);
        for (int key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
            Key(picker, key);
    });
    Script.Then("Form_Presc_Note", [](QWidget* n) {
        auto* note = static_cast<Form_Presc_Note*>(n);
        // The name box holds the focus with its text selected.
        EXPECT_EQ(note->Text_Name->selectedText(), "Amoxicillin (demo)");
        note->Text_Note->setPlainText("After food\nwith water");
        Save_Screenshot(note, "presc_note_dialog");
        note->Label_Ok->click();
    });
    Script.Then("Form_Presc_Note", [](QWidget* n) { Key(n, Qt::Key_Return); });
    Script.Then("Form_Presc", [this](QWidget* e) {
        auto* editor = static_cast<Form_Presc*>(e);
        for (int i = 0; i < editor->List1->count(); ++i)
            Editor_Rows << editor->List1->item(i)->text();
        Key(editor, Qt::Key_Return);
    });
    Click_And_Wait(w.Label_Persc_Show);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Disclaimer_Value(), "0");

    EXPECT_EQ(Heading, QStringList{"Suitable medications for a patient weighing 50kg:"});
    const QString usage = "Demo entry, not a dosing reference.";
    EXPECT_EQ(Listed, QStringList({"Amoxicillin (demo)|" + usage + "|ok",
                                   "Ibuprofen (demo)|" + usage +
                                       "|asthma: Demo entry, check before prescribing.",
                                   "Chlorhexidine mouthwash (demo)|" + usage + "|ok",
                                   "Metronidazole (demo)|" + usage + "|ok"}));
    EXPECT_EQ(Editor_Rows, QStringList({"Amoxicillin (demo) (Capsule)  - 500 mg - " + usage +
                                            " | After food\nwith water",
                                        "Ibuprofen (demo) (Tablet)  - 400 mg - " + usage}));
    const QStringList lines = P::Split_Lines(w.Label_Persc->text());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(P::Line_Fields(lines[0])[P::Note], "After food\nwith water");
    // The picked line confirmed without changes still carries its (empty) note field.
    EXPECT_EQ(lines[1].count(';'), 4);
    EXPECT_EQ(w.Label_Persc_Show->text(), "Amoxicillin (demo) + Ibuprofen (demo)");
    // Nothing is stored before the visit is.
    EXPECT_EQ(Patient(Slot).Get_Visit_Presc(0), before);
    w.Save_Click();
    EXPECT_EQ(Patient(Slot).Get_Visit_Presc(0), w.Label_Persc->text());
    EXPECT_EQ(Patient(Slot).Get_Visit_Presc_Show(0), "Amoxicillin (demo) + Ibuprofen (demo)");
}

TEST_F(Editor_Windows, A_New_Visit_Of_A_Patient_Without_Weight_Or_Age_Lists_Everything) {
    Class_Patient_Info& r = Patient(Slot);
    r.Health_Weight = "";
    r.Patient_ID_Birthday = "";
    Presc_Print_Request printed;
    State().Slot<Presc_Printing>().Print = [&printed](QWidget*, const Presc_Print_Request& q) {
        printed = q;
        return false;
    };
    Form_Patient_Visit w;
    Open_Visit(w, true);
    Confirm_Disclaimer(false);
    Script.Then("Form_Presc_All", [this](QWidget* p) {
        auto* picker = static_cast<Form_Presc_All*>(p);
        Heading << picker->Label_Caption->text();
        Listed = Rows_Of(picker);
        // The icon of an age-limited medication tells why instead of "Looks safe!".
        QTest::mouseClick(picker->Picture_Frame, Qt::LeftButton, {},
                          picker->Picture_Frame->Part_Rect(1, Med_Rows_Frame::Part::Icon).center());
        Key(picker, Qt::Key_Escape);
    });
    Script.Then("Form_Presc", [](QWidget* e) {
        auto* editor = static_cast<Form_Presc*>(e);
        EXPECT_TRUE(editor->Label_No->isVisible());
        EXPECT_FALSE(editor->List1->isVisible());
        // Print hands over the new visit's date, then the editor stays.
        EXPECT_TRUE(editor->Image_Opt_Over_Print->isEnabled());
        Key(editor, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(editor->isVisible());
        Key(editor, Qt::Key_Escape);
    });
    Click_And_Wait(w.Label_Persc_Show);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Disclaimer_Value(), "");
    EXPECT_EQ(Heading, QStringList{"Weight not recorded, all medications:"});
    ASSERT_EQ(Listed.size(), 5);
    EXPECT_EQ(Listed[0], "Amoxicillin (demo)||ok");
    EXPECT_EQ(Listed[1],
              "Ibuprofen (demo)||Age not recorded\r\nasthma: Demo entry, check before "
              "prescribing.");
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "To take knowledge,");
    EXPECT_EQ(printed.Date, "2024/06/03");
    EXPECT_EQ(printed.Slot, QString::number(Slot));
    EXPECT_EQ(w.Draft().Values.Presc, "");
    EXPECT_EQ(w.Label_Persc_Show->text(), "Click to add a prescription");
    State().Slot<Presc_Printing>().Print = nullptr;
}

TEST_F(Editor_Windows, Escape_Keeps_The_Visit_Prescription_And_Remove_Edit_Work_On_Lines) {
    const QString a = P::Make_Line({"A", "t", "", "u"});
    const QString b = P::Make_Line({"B", "t", "", "u", "n"});
    const QString c = P::Make_Line({"C", "", "", ""});
    Form_Presc editor;
    editor.Set_Patient(QString::number(Slot), "0", "2024/05/01", "30", "50");
    editor.Load_Med_List(P::Join_Lines({a, b, c}));
    editor.show();
    // Lines are there, so no picker opens.
    QTest::qWait(20);
    ASSERT_EQ(editor.List1->count(), 3);
    EXPECT_EQ(editor.List1->item(2)->text(), "C () ");

    editor.Remove();  // no selection
    editor.List1->setCurrentRow(1);
    Key(&editor, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(editor.Lines(), QStringList({a, c}));
    // The main keyboard's minus and Delete do nothing.
    editor.List1->setCurrentRow(0);
    Key(&editor, Qt::Key_Minus);
    Key(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.Lines().size(), 2);

    Script.Then("Form_Presc_Note", [](QWidget* n) {
        auto* note = static_cast<Form_Presc_Note*>(n);
        EXPECT_EQ(note->Text_Name->text(), "A");
        note->Text_Dose->setText("1 g");
        Key(note, Qt::Key_Return);
    });
    editor.Edit(0);
    EXPECT_EQ(P::Line_Fields(editor.Lines()[0])[P::Dose], "1 g");
    Script.Then("Form_Presc_Note", [](QWidget* n) { Key(n, Qt::Key_Escape); });
    editor.Edit(1);
    EXPECT_EQ(editor.Lines()[1], c);
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "No item seleted,");

    Key(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.Saved().has_value());
}

TEST_F(Editor_Windows, Save_Prescription_Import_And_A_New_Login) {
    const QString a = P::Make_Line({"A", "t", "d", "u", ""});
    const QString b = P::Make_Line({"B", "t", "d", "u", ""});
    ASSERT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2",
                                             "presc_alert_" + State().User.PIN, "0"));
    {
        // Empty, the editor opens the picker at once; left, Save prescription only warns.
        Form_Presc editor;
        Script.Then("Form_Presc_All", [](QWidget* p) { Key(p, Qt::Key_Escape); });
        editor.show();
        QTest::qWait(30);
        EXPECT_EQ(Script.Pending(), 0);
        QStringList warnings;
        Script.Then("QMessageBox", [&warnings](QWidget* m) {
            warnings << static_cast<QMessageBox*>(m)->text();
            static_cast<QMessageBox*>(m)->accept();
        });
        Key(&editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(warnings,
                  QStringList{"Click 'Add' to add new medicine to the list before saving."});

        editor.Load_Med_List(P::Join_Lines({a, b}));
        // Cancelled, then an empty title: nothing either.
        Script.Then("Form_InputBox",
                    [](QWidget* i) { static_cast<Form_InputBox*>(i)->Label_Cancel->click(); });
        Script.Then("Form_InputBox",
                    [](QWidget* i) { static_cast<Form_InputBox*>(i)->Label_Ok->click(); });
        Script.Then("Form_InputBox", [](QWidget* i) {
            auto* box = static_cast<Form_InputBox*>(i);
            box->Text_Input->setText("Cold");
            box->Label_Ok->click();
        });
        // Ctrl with Shift is no command.
        Key(&editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i) Key(&editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Script.Pending(), 0);
        editor.reject();
    }
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Done,");
    const QString file = "users/" + State().User.PIN + "/user_presc.kv1";
    EXPECT_EQ(QString::fromUtf8(Root.Get(file)),
              Module_Base64::Base64_Encode("Cold", false) + "@" + P::Join_Lines({a, b}) + "\r\n");

    // A new login reads the store again.
    State().User.Saved_Presc_Titles.Clear();
    State().User.Saved_Presc_Texts.Clear();
    const QString pin = State().User.PIN;
    (void)Module_Users::Load_User(pin, false, false, false);
    ASSERT_EQ(State().User.Saved_Presc_Titles.ListCount(), 1) << Plain.join("|").toStdString();
    EXPECT_EQ(State().User.Saved_Presc_Titles.List(0), "Cold");

    Form_Presc editor;
    editor.Load_Med_List(P::Make_Line({"Old", "", "", ""}));
    editor.show();
    QStringList shown;
    Script.Then("Form_Presc_Import", [](QWidget* i) {
        auto* picker = static_cast<Form_Presc_Import*>(i);
        // Import without a choice keeps the window open.
        picker->Label_Ok->click();
        EXPECT_TRUE(picker->isVisible());
        Key(picker, Qt::Key_Escape);
    });
    Script.Then("Form_Presc_Import", [&shown](QWidget* i) {
        auto* picker = static_cast<Form_Presc_Import*>(i);
        for (int r = 0; r < picker->List1->count(); ++r) shown << picker->List1->item(r)->text();
        picker->List1->setCurrentRow(0);
        Key(picker, Qt::Key_Return);
    });
    Key(&editor, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(editor.Lines().size(), 1);
    Key(&editor, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringList{"Cold : A + B"});
    // An import replaces the lines.
    EXPECT_EQ(editor.Lines(), QStringList({a, b}));
    Key(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.Saved(), P::Join_Lines({a, b}));
}

TEST_F(Editor_Windows, The_Disclaimer_Goes_On_By_Its_Button_And_Stays_Off_Once_Ticked) {
    const QString line = P::Make_Line({"A", "t", "d", "u", ""});
    Form_Presc editor;
    editor.Load_Med_List(line);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const auto add = [&](bool tick, const QString& shot) {
        Script.Then("Form_Presc_Alert", [tick, shot](QWidget* w) {
            auto* alert = static_cast<Form_Presc_Alert*>(w);
            EXPECT_EQ(alert->Image3->text(),
                      Module_LNG::Translate("I understand that, continue..."));
            EXPECT_FALSE(alert->Image3->icon().isNull());
            EXPECT_TRUE(alert->Image3->isVisible());
            EXPECT_GT(alert->Image3->width(), 100);
            if (tick) QTest::mouseClick(alert->Check1, Qt::LeftButton);
            Save_Screenshot(alert, shot);
            // Escape does not close it.
            Key(alert, Qt::Key_Escape);
            EXPECT_TRUE(alert->isVisible());
            QTest::mouseClick(alert->Image3, Qt::LeftButton);
        });
        Script.Then("Form_Presc_All", [](QWidget* p) { Key(p, Qt::Key_Escape); });
        Key(&editor, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
    };
    // Unticked, it only goes on and comes again.
    add(false, "presc_disclaimer_en");
    EXPECT_EQ(Disclaimer_Value(), "");
    Use_Language({"Attention", "تنبيه", "I understand that, continue...", "فهمت، متابعة...",
                  "Don't show this message again", "لا تظهر هذه الرسالة مرة أخرى"});
    add(true, "presc_disclaimer_rtl");
    EXPECT_EQ(Disclaimer_Value(), "0");
    // The next Add goes straight to the picker.
    Script.Then("Form_Presc_All", [](QWidget* p) { Key(p, Qt::Key_Escape); });
    Key(&editor, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Script.Messages.size(), 0);
    EXPECT_EQ(editor.Lines(), QStringList{line});
}

TEST_F(Editor_Windows, A_Store_That_Cannot_Be_Written_Offers_Nothing_New_To_Import) {
    ASSERT_TRUE(Settings_Store::Save_Setting("Vostrika2", "Vostrika2",
                                             "presc_alert_" + State().User.PIN, "0"));
    Form_Presc editor;
    editor.Load_Med_List(P::Make_Line({"A", "t", "d", "u", ""}));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const int before = State().User.Saved_Presc_Titles.ListCount();
    const QString folder = Root.File("users/" + State().User.PIN);
    QDir().mkpath(folder);
    {
        const Read_Only_Folder unwritable(folder);
        Script.Then("Form_InputBox", [](QWidget* i) {
            auto* box = static_cast<Form_InputBox*>(i);
            box->Text_Input->setText("Cold");
            box->Label_Ok->click();
        });
        Key(&editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Script.Pending(), 0);
    }
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Something went wrong!");
    EXPECT_EQ(State().User.Saved_Presc_Titles.ListCount(), before);
    EXPECT_FALSE(QFile::exists(folder + "/user_presc.kv1"));
    QStringList offered;
    Script.Then("Form_Presc_Import", [&offered](QWidget* i) {
        auto* picker = static_cast<Form_Presc_Import*>(i);
        for (int r = 0; r < picker->List1->count(); ++r) offered << picker->List1->item(r)->text();
        Save_Screenshot(picker, "presc_import_empty");
        Key(picker, Qt::Key_Escape);
    });
    Key(&editor, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(offered.filter("Cold"), QStringList());
}

}  // namespace
