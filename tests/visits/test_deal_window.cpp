/*
 * Tests the agreement editor on a patient who already has two agreements, at positions 0 and 1.
 * Open queues the steps for the editor and then launches it, so the steps run while the window is
 * open and the checks on the record come after it has closed. Results are compared in three
 * places: the boxes of the window, the patient record in memory and the patient file on disk.
 * Tests of a refusal or a cancel compare the bytes of the file before and after.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <string>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"
#include "typed_digits.h"
#include "ui_common/form_msg.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_deal.h"
#include "visits/form_payer_all.h"
#include "visits/form_sel_proc.h"
#include "visits/form_teeth_chart.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace {

// Ann with two stored agreements: a finished crown on 11.12 and an open veneer.
class Deal_Window : public Visits_Test {
  protected:
    Deal_Window() {
        Ann = Add_Patient("7301", "Ann", "2024/05/10");
        // The values are uneven on purpose: 99 is no tooth, the others are out of the chart's
        // order, and "odd" is no status the editor knows. The loading test shows what becomes of
        // each.
        EXPECT_TRUE(Patient(Ann).Add_New_Deal("d1", "Crown work", "11.48.99.18.85", "2024/05/01",
                                              "odd", "100", "-10%", "first"));
        EXPECT_TRUE(
            Patient(Ann).Add_New_Deal("d2", "Veneer", "", "2024/05/02", "warning", "50", "0", ""));
        // The record has to be on disk before a test starts, as several of them compare the bytes
        // of the file.
        EXPECT_EQ(Module_DB::Write_Patient_File("7301", true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    QString File_Path() const { return Module_DB::Current_DB().DB_Folder + "7301.kv1"; }
    QByteArray File() const { return Root.Get(QDir(Root.Path()).relativeFilePath(File_Path())); }
    // Opens the editor through its launcher and runs the steps on it.
    void Open(const QString& deal, std::function<void(Form_Patient_Deal*)> steps) {
        // Queued before the launch, since the launcher returns only once the window is closed. An
        // empty deal opens a new agreement, otherwise it is the position of a stored one, as text.
        // The check for no pending steps proves that the window did open.
        Script.Then("Form_Patient_Deal",
                    [steps](QWidget* w) { steps(static_cast<Form_Patient_Deal*>(w)); });
        Launchers().Form_Patient_Deal(nullptr, QString::number(Ann), deal);
        EXPECT_EQ(Script.Pending(), 0);
    }
    // Into a box given the focus: it selects its whole text as it gets it.
    static void Type(QWidget* box, const QString& text) {
        ASSERT_TRUE(Keyboard::Focus(box));
        Keyboard::Type(text);
    }
    // The number by which Patient() finds her. The file is named after her id, 7301, so the two
    // must not be mixed up.
    int Ann = 0;
};

}  // namespace

TEST_F(Deal_Window, A_New_Agreement_Cancelled_Leaves_No_Trace) {
    const QByteArray before = File();
    Open("", [](Form_Patient_Deal* w) {
        EXPECT_FALSE(w->Label_Remove_Over->isVisible());
        EXPECT_EQ(w->Label_Title->text(), "Agreement with Ann");
        w->Combo_Proc->setEditText("Crown work");
        ASSERT_TRUE(Keyboard::Focus(w->Combo_Proc));
        Keyboard::Press(Qt::Key_Escape);
    });
    Open("", [](Form_Patient_Deal* w) {
        w->Combo_Proc->setEditText("Crown work");
        w->close();
    });
    // An empty procedure closes a new agreement without storing it.
    Open("", [](Form_Patient_Deal* w) { w->Label_Ok->click(); });
    // Comparing bytes also catches a rewrite that keeps both agreements but changes something else
    // in the file.
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Patient(Ann).Get_Deal_Count(), 2);
}

TEST_F(Deal_Window, Saving_A_New_Agreement_Stores_What_The_Window_Shows) {
    Open("", [this](Form_Patient_Deal* w) {
        EXPECT_EQ(w->Label_Date->text(), Record_Values::Date_To_YMD("\r\n"));
        EXPECT_GT(w->Combo_Proc->count(), 0);
        // Digits typed into a text box stay there and tick nothing.
        Type(w->Text_Price, "2*150=");
        // The equals sign makes the box work out the formula and replace it with the result.
        EXPECT_EQ(w->Text_Price->text(), "300");
        Type(w->Text_Discount, "12");
        w->Text_Discount->setText("-5%");
        // A minus sign lowers the price: 5% of 300 is 15, so the net is 285. The label follows the
        // replaced discount at once, without the box being left.
        EXPECT_EQ(w->Label_Net->text(), "285");
        Type(w->Text_Note, "48");
        // 48 is a tooth number, so this would tick a tooth if the window read the digits as meant
        // for the chart.
        EXPECT_EQ(w->Chart->Teeth(), "");
        // Delete in a text box edits the text.
        ASSERT_TRUE(Keyboard::Focus(w->Text_Note));
        Keyboard::Press(Qt::Key_Home);
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_EQ(w->Text_Note->text(), "8");
        // Delete elsewhere in the window asks to remove the agreement. No message here means that
        // the text box kept the key for itself.
        EXPECT_TRUE(Script.Messages.isEmpty());
        // A name, then tooth numbers, typed in the procedure box: the chart takes the numbers.
        Type(w->Combo_Proc, "My own work2136");
        // The digits are read in pairs, 2136 as 21 and 36, and are taken out of the text, which
        // leaves only the name.
        EXPECT_EQ(w->Chart->Teeth(), "21.36");
        EXPECT_EQ(w->Combo_Proc->currentText(), "My own work");
        // Delete in the procedure box edits its text too.
        Keyboard::Press(Qt::Key_Home);
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_EQ(w->Combo_Proc->currentText(), "y own work");
        EXPECT_TRUE(Script.Messages.isEmpty());
        Keyboard::Type("M");
        EXPECT_EQ(w->Combo_Proc->currentText(), "My own work");
        w->Combo_Icon->setCurrentIndex(2);
        // Return in the procedure box saves and closes, as the click on Label_Ok does.
        Keyboard::Press(Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    Class_Patient_Info& p = Patient(Ann);
    ASSERT_EQ(p.Get_Deal_Count(), 3);
    // New agreements go to the end, so this one is at position 2 behind the two stored ones.
    const QString in = p.Get_Deal_IN(2);
    EXPECT_FALSE(in.isEmpty());
    // The number given to the agreement must also be entered in IN_Info.KV1 together with the
    // patient it was taken for.
    EXPECT_TRUE(
        QString::fromUtf8(Root.Get("IN_Info.KV1")).contains(in + " new deal for patient 7301"));
    EXPECT_EQ(p.Get_Deal_Proc(2), "My own work");
    EXPECT_EQ(p.Get_Deal_Teeth(2), "21.36");
    EXPECT_EQ(p.Get_Deal_Price(2), "300");
    EXPECT_EQ(p.Get_Deal_Discount(2), "-5%");
    EXPECT_EQ(p.Get_Deal_Note(2), "8");
    EXPECT_EQ(p.Get_Deal_Status(2), "warning");
    EXPECT_EQ(Change_Log_Lines("deal_change"), 1);
}

TEST_F(Deal_Window, Loading_And_Saving_Keeps_Statuses_And_Orders_The_Teeth) {
    Open("0", [](Form_Patient_Deal* w) {
        EXPECT_TRUE(w->Label_Remove_Over->isVisible());
        // A stored status that is none of the three shows the empty entry.
        EXPECT_EQ(w->Combo_Icon->currentIndex(), 0);
        // Stored as 11.48.99.18.85: the chart drops 99 and gives the rest in its own order, so 18
        // comes before 11.
        EXPECT_EQ(w->Chart->Teeth(), "18.11.48.85");
        EXPECT_EQ(w->Label_Net->text(), "90");
        EXPECT_EQ(w->Label_Date->text(), "2024/05/01");
        // Emptied boxes are not refused; both are stored as "0".
        w->Text_Price->clear();
        w->Text_Discount->clear();
        w->Label_Ok->click();
    });
    Open("1", [](Form_Patient_Deal* w) {
        EXPECT_EQ(w->Combo_Icon->currentIndex(), 2);
        w->Combo_Icon->setCurrentIndex(1);
        w->Label_Ok->click();
    });
    const Class_Patient_Info& p = Patient(Ann);
    // The unknown status "odd" was shown as the empty entry, and saving stores what is shown, so
    // it ends up empty.
    EXPECT_EQ(p.Get_Deal_Status(0), "");
    EXPECT_EQ(p.Get_Deal_Teeth(0), "18.11.48.85");
    EXPECT_EQ(p.Get_Deal_Price(0), "0");
    EXPECT_EQ(p.Get_Deal_Discount(0), "0");
    EXPECT_EQ(p.Get_Deal_Status(1), "finish");
    // Only the second agreement is finished now, and one open agreement is enough to keep this
    // false.
    EXPECT_FALSE(p.Get_Deal_Finished_All);
    EXPECT_TRUE(QString::fromUtf8(File()).contains("18.11.48.85"));
}

TEST_F(Deal_Window, Bad_Values_Are_Refused_And_Nothing_Is_Written) {
    const QByteArray before = File();
    // 12a is no number, 1e400 is beyond the range of a double, and 5%3 has something behind the
    // percent sign.
    const struct {
        const char *Price, *Discount, *Message;
    } refused[] = {
        {"12a", "0", "Invalid price value"},
        {"1e400", "0", "Invalid price value"},
        {"10", "5%3", "Invalid discount/tax value"},
    };
    for (const auto& r : refused) {
        Open("1", [this, r](Form_Patient_Deal* w) {
            w->Text_Price->setText(r.Price);
            w->Text_Discount->setText(r.Discount);
            // Queued inside the step, because the box opens during the click on Label_Ok and
            // blocks it until it is answered.
            Script.Then("QMessageBox", [r](QWidget* box) {
                EXPECT_EQ(static_cast<QMessageBox*>(box)->text(), r.Message);
                static_cast<QMessageBox*>(box)->accept();
            });
            w->Label_Ok->click();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->Text_Price->text(), r.Price);
            EXPECT_EQ(w->Text_Discount->text(), r.Discount);
            // A refusal leaves the window open, so it has to be closed here or Open would never
            // return.
            w->reject();
        });
    }
    EXPECT_EQ(File(), before);
}

TEST_F(Deal_Window, A_Failed_Write_Keeps_The_Window_And_The_Record) {
    const QByteArray kept = File();
    ASSERT_TRUE(QFile::remove(File_Path()));
    // A folder now stands where the file should be, so writing the file must fail.
    ASSERT_TRUE(QDir().mkpath(File_Path()));
    Open("", [](Form_Patient_Deal* w) {
        w->Combo_Proc->setEditText("Bridge");
        w->Label_Ok->click();
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    Open("1", [](Form_Patient_Deal* w) {
        w->Combo_Proc->setEditText("Bridge");
        w->Label_Ok->click();
        // The window stays so that the input is not lost and saving can be tried again.
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    ASSERT_TRUE(QDir(File_Path()).removeRecursively());
    const Class_Patient_Info& p = Patient(Ann);
    // The failed saves must be undone in memory as well: the new agreement is not left in the
    // list, and the second one has its old procedure back.
    EXPECT_EQ(p.Get_Deal_Count(), 2);
    EXPECT_EQ(p.Get_Deal_Proc(1), "Veneer");
    // Each failure told by the save path.
    ASSERT_EQ(Plain.size(), 2);
    for (const QString& m : Plain) EXPECT_TRUE(m.startsWith("Error,")) << m.toStdString();
    // The folder had to go first, as the file takes its name. Putting the kept bytes back leaves
    // the patient file as the test found it.
    Root.Put(QDir(Root.Path()).relativeFilePath(File_Path()), kept);
}

TEST_F(Deal_Window, Removal_Asks_And_Writes_The_Removed_IN) {
    // Delete on the chart asks; "Cancel" keeps the agreement.
    Open("0", [this](Form_Patient_Deal* w) {
        // A tooth's check box has no text to edit, so here Delete means the agreement and not a
        // character.
        ASSERT_TRUE(Keyboard::Focus(w->Chart->Check_Teeth.value(21)));
        Script.Then("Form_MSG", [](QWidget* box) { static_cast<Form_MSG*>(box)->Label2->click(); });
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    EXPECT_EQ(Patient(Ann).Get_Deal_Count(), 2);
    // An existing agreement saved with an empty procedure asks first, then confirms.
    Open("0", [this](Form_Patient_Deal* w) {
        w->Combo_Proc->setEditText("");
        Script.Then("QMessageBox", [](QWidget* box) {
            auto* b = static_cast<QMessageBox*>(box);
            EXPECT_EQ(b->text(), "Remove this agreement?");
            b->button(QMessageBox::Yes)->click();
        });
        w->Label_Ok->click();
    });
    ASSERT_EQ(Patient(Ann).Get_Deal_Count(), 1);
    // The agreements behind a removed one move up, so d2 is now at position 0. A position noted
    // before a removal is no longer valid after it.
    EXPECT_EQ(Patient(Ann).Get_Deal_IN(0), "d2");
    // The log names the agreement by its own number, not its position, so the line stays true
    // after the others have moved up.
    EXPECT_EQ(Change_Log_Lines("deal_remove_d1"), 1);
    EXPECT_EQ(Change_Log_Lines("deal_remove_d2"), 0);
    // Delete on a new agreement finds nothing to remove.
    Open("", [](Form_Patient_Deal* w) {
        ASSERT_TRUE(Keyboard::Focus(w->Combo_Icon));
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_TRUE(w->isVisible());
        w->reject();
    });
    ASSERT_GE(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages.back().Title, "Failed to remove this agreement,");
    EXPECT_EQ(Patient(Ann).Get_Deal_Count(), 1);
}

TEST_F(Deal_Window, Keypad_Plus_Chooses_A_Procedure_Outside_The_Price_And_Note) {
    Open("", [this](Form_Patient_Deal* w) {
        for (QLineEdit* box : {w->Text_Note, w->Text_Price}) {
            ASSERT_TRUE(Keyboard::Focus(box));
            Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        }
        // In the note the key types its character. The discount box below does not take it, and
        // there it opens the picker.
        EXPECT_EQ(w->Text_Note->text(), "+");
        EXPECT_EQ(Script.Pending(), 0);
        Script.Then("Form_Sel_Proc", [](QWidget* d) {
            auto* picker = static_cast<Form_Sel_Proc*>(d);
            picker->Combo_Proc->setEditText("Veneer");
            picker->Set_Teeth("11.12");
            picker->Label_Ok->click();
        });
        ASSERT_TRUE(Keyboard::Focus(w->Text_Discount));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_EQ(w->Combo_Proc->currentText(), "Veneer");
        // Picked as 11.12 but given back in the chart's order, 12.11.
        EXPECT_EQ(w->Chart->Teeth(), "12.11");
        EXPECT_TRUE(w->Chart->Check_Teeth.value(12)->isChecked());
        // Taking over a picked procedure replaces the note, so the plus typed earlier is gone.
        EXPECT_EQ(w->Text_Note->text(), "");
        // The catalogue price per tooth, for two teeth.
        EXPECT_EQ(w->Text_Price->text(), "20");
        w->Label_Ok->click();
    });
    const Class_Patient_Info& p = Patient(Ann);
    ASSERT_EQ(p.Get_Deal_Count(), 3);
    EXPECT_EQ(p.Get_Deal_Proc(2), "Veneer");
    EXPECT_EQ(p.Get_Deal_Teeth(2), "12.11");
}

TEST_F(Deal_Window, Screenshots_Left_To_Right_And_Right_To_Left) {
    // Gives the payers window one entry to list; without a payer its list would not hold the one
    // row expected below.
    Patient(Ann).Patient_Deal_Payer = "payer";
    for (bool rtl : {false, true}) {
        // The left-to-right pass comes first because the language, once switched, stays for the
        // rest of the test. The windows are built anew in each pass, after the switch.
        if (rtl)
            Use_Language({"Agreements", "الاتفاقيات", "Save", "حفظ",
                          "Price:", "السعر:", "All payers", "كل الدافعين"});
        Form_Patient_Deal w;
        w.Load_deal(QString::number(Ann), "0");
        w.show();
        EXPECT_EQ(w.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        Save_Screenshot(&w, rtl ? "agreement_editor_rtl" : "agreement_editor");
        Form_Payer_All all;
        all.show();
        EXPECT_EQ(all.List1->count(), 1);
        Save_Screenshot(&all, rtl ? "payers_overview_rtl" : "payers_overview");
    }
}

// An agreement's price and discount typed on the Arabic and the Persian keyboard, or pasted, in
// English and in Arabic, are what the Latin digits give: the net follows them and they are stored
// so. A formula typed so is worked out as one in Latin digits; a price with the thousands
// separator is refused, as one with "," is.
TEST_F(Deal_Window, Digits_Of_The_Arabic_And_Persian_Keyboards_Are_Stored_As_Latin_Digits) {
    int deals = Patient(Ann).Get_Deal_Count();
    // The body runs once for each keyboard layout and way of entering the digits, and each run
    // stores one more agreement, which is why the expected count is raised along the way.
    On_Each_Keyboard([&](Keyboard::Layout layout, Brought how) {
        Open("", [&](Form_Patient_Deal* w) {
            w->Combo_Proc->setEditText("Crown work");
            Enter_Number(w->Text_Price, layout, "2*150=", how);
            EXPECT_EQ(w->Text_Price->text(), "300");
            Enter_Number(w->Text_Price, layout, "300", how);
            Enter_Number(w->Text_Discount, layout, "-50", how);
            EXPECT_EQ(w->Text_Price->text(), "300");
            EXPECT_EQ(w->Text_Discount->text(), "-50");
            // Without a percent sign the discount is an amount: 300 - 50 = 250, where 50% would
            // have given 150.
            EXPECT_EQ(w->Label_Net->text(), "250");
            // The thousands separator, typed, is refused as "," is.
            Type_Number(w->Text_Price, layout,
                        Digits_Of(layout, "3") + u'\u066C' + Digits_Of(layout, "000"));
            Script.Then("QMessageBox", [](QWidget* box) {
                // Some runs are in Arabic, so the expected text has to go through the translation
                // too.
                EXPECT_EQ(static_cast<QMessageBox*>(box)->text(),
                          Module_LNG::Translate("Invalid price value"));
                static_cast<QMessageBox*>(box)->accept();
            });
            w->Label_Ok->click();
            EXPECT_TRUE(w->isVisible());
            // The digits are turned into Latin ones as they are typed, but the separator stays in
            // the box, and that is what makes the price invalid.
            EXPECT_EQ(w->Text_Price->text(), QString::fromUtf16(u"3\u066C000"));
            // The same window accepts the corrected price. The count below rises by exactly one,
            // so the refused attempt stored nothing.
            Enter_Number(w->Text_Price, layout, "300", how);
            w->Label_Ok->click();
            EXPECT_FALSE(w->isVisible());
        });
        const Class_Patient_Info& p = Patient(Ann);
        ASSERT_EQ(p.Get_Deal_Count(), ++deals);
        EXPECT_EQ(p.Get_Deal_Price(deals - 1), "300");
        EXPECT_EQ(p.Get_Deal_Discount(deals - 1), "-50");
        EXPECT_EQ(p.Get_Deal_Price_After_Discount(deals - 1), "250");
    });
}
