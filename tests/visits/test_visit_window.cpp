/*
 * Drives the patient visit editor through its widgets and keys, then compares three places: what
 * the widgets show, what the patient record in memory holds and what bytes the stored patient file
 * holds. The fixture writes a patient with one known visit and keeps the file's bytes as the
 * baseline. A test then shows the editor without its modal loop, or opens it through the launcher
 * with a scripted step that works the window from inside. Such steps must be queued before the
 * call that opens the dialog, because that call blocks until the dialog closes.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include "core/app_state.h"
#include "core/current_user.h"
#include "core/module_base64.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "qt_print.h"
#include "typed_dates.h"
#include "typed_digits.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_sel_date.h"
#include "ui_common/form_sel_time.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_visit.h"
#include "visits/form_sel_proc.h"
#include "visits_fixture.h"
#include "web_service_account.h"
#include "web_service_double.h"

using Column = Class_Patient_Info::Proc_Column;

namespace {

// Shared state of the tests below. Pin and V name the patient and the prepared visit, Before holds
// the file's bytes as first written, and Sent, Boxes and Shown collect what would otherwise reach
// a user: message windows, plain message boxes and the database module's notices. A test that
// saves successfully moves the file away from Before, so tests that save in a loop read the file
// afresh in each round instead.
class Visit_Window : public Visits_Test {
  protected:
    Visit_Window() : Visits_Test(2) {
        // A demo patient with one more visit of known contents.
        Slot = 0;
        Class_Patient_Info& r = Patient(Slot);
        Pin = r.Patient_PIN.Get();
        // Add_Visit returns the index of the added visit, which is the record's last one. The
        // tests rely on this: V + 1 is both the visit count and the index a further new visit
        // takes.
        V = r.Add_Visit();
        EXPECT_GE(V, 0);
        r.Set_Visit_IN(V, "VISIT-T1");
        r.Set_Visit_Date(V, "2024/05/01");
        r.Set_Visit_Time(V, "09:00:00");
        r.Set_Visit_Note(V, "stored note");
        r.Set_Visit_Pay(V, "15");
        r.Set_Visit_Pay_Methode(V, "Card");
        // The two procedures differ in which argument is filled, so that both forms of the list's
        // text get covered: the first shows as "Crown.16.17", the second as "Scaling [upper jaw]".
        EXPECT_TRUE(r.Add_Visit_Proc(V, "Crown", "16.17", "", "", "", "", "", "", "", "", "", "",
                                     "", "", "P1"));
        EXPECT_TRUE(r.Add_Visit_Proc(V, "Scaling", "", "upper jaw", "", "", "", "", "", "", "", "",
                                     "", "", "", "P2"));
        // An attachment is added to the patient first and then linked to the visit by its IN. The
        // editor finds the title through that IN, so ATT1 shows the tip "title ATT1". The strip
        // test links an IN that was not added here to get an item with no title.
        for (const char* in : {"ATT1", "ATT2"}) {
            EXPECT_TRUE(r.Add_New_Att(in, "", "", "", "jpg", "", QString("title ") + in,
                                      "2024/05/01", "", "", "", "", "", ""));
            EXPECT_TRUE(r.Add_Visit_Att(V, in));
        }
        // The baseline is read only after this write has succeeded. Read earlier, it would lack
        // the visit just built, and later comparisons with Before would report a change the editor
        // did not make.
        EXPECT_EQ(Module_DB::Write_Patient_File(Pin, true, "id_change"),
                  Module_DB::Save_Result::Stored);
        Before = File_Of();
        // The handler is kept so the destructor can put it back, since the database state outlives
        // the fixture. The replacement notes "title|text" and returns 1 at once, so a notice from
        // the writer does not hold up the test.
        Kept_Show_MSG = Module_DB::DB_State().Show_MSG;
        Module_DB::DB_State().Show_MSG = [this](const QString& title, const QString& text, int,
                                                int) {
            Shown << title + "|" + text;
            return 1;
        };
        // One call becomes one string, "slot|visit|recipient|text", with "|book" added when that
        // flag is set. An empty recipient leaves two bars side by side, as in "0|4||Welcome Ann"
        // for slot 0 and visit 4, which is the form the message test compares with.
        Launchers().Open_Message_Window = [this](const QString& slot, int visit,
                                                 const QString& recipient, const QString& text,
                                                 bool book) {
            Sent << slot + "|" + QString::number(visit) + "|" + recipient + "|" + text +
                        (book ? "|book" : "");
        };
    }
    // Both lambdas hold a pointer to this fixture and sit in objects that live longer than it
    // does. They must be taken out here, or a later call would write into lists that are gone.
    ~Visit_Window() override {
        Launchers().Open_Message_Window = nullptr;
        Module_DB::DB_State().Show_MSG = Kept_Show_MSG;
    }
    QByteArray File_Of() const {
        // Reads the file from disk on each call, so a comparison with Before sees what was really
        // written and not what the record in memory holds.
        return Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/" + Pin + ".kv1");
    }
    // The editor of visit 0 (or a new visit), shown without its modal loop.
    // A new visit's own start (its picker) runs only when asked.
    void Open(Form_Patient_Visit& w, bool new_visit = false, bool start = false) {
        Window_Launchers::New_Visit_Values nv;
        nv.IN = "NEWV1";
        nv.Date = "2024/06/03";
        nv.Time = "10:00:00";
        // A new visit is opened at V + 1, one past the last stored index, with the values in nv as
        // its IN, date and time. An existing one is opened at V.
        ASSERT_TRUE(w.Open_Visit(Pin, QString::number(new_visit ? V + 1 : V), new_visit, nv));
        // The label's "1" marks the new visit's start as already done, and it has to be set before
        // the window is shown. Without it the procedure picker would open over the editor, with no
        // step queued to answer it.
        if (!start) w.Label_New->setText("1");
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // The picker's answer: the name typed into its box, confirmed.
    void Pick(const QString& name) {
        // Only queues the answer, so it must be called before whatever opens the picker. The name
        // is set as edit text and need not be an entry of the list: "My own work" is added just as
        // "Crown" is. It is captured by value because the step runs after Pick has returned.
        Script.Then("Form_Sel_Proc", [name](QWidget* w) {
            auto* p = static_cast<Form_Sel_Proc*>(w);
            p->Combo_Proc->setEditText(name);
            p->Label_Ok->click();
        });
    }
    void Answer_Plain_Box() {
        // Answers one message box, so a test needs one call for each box it expects. The text is
        // noted before accept() ends the box's loop, and the test reads it from Boxes once the
        // blocking call has returned.
        Script.Then("QMessageBox", [this](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            Boxes << box->text();
            box->accept();
        });
    }
    int Slot = -1, V = -1;
    QString Pin;
    QByteArray Before;
    QStringList Sent, Boxes, Shown;
    decltype(Module_DB::DB_State().Show_MSG) Kept_Show_MSG;
};

// Changes the draft in several ways, the note, the procedures, a lab price and the attachments,
// and then leaves with Escape. None of it may reach the record, the file or the change log.
TEST_F(Visit_Window, Escape_After_Changes_Leaves_File_And_Record_As_They_Were) {
    // A failed ASSERT inside the step returns from the lambda alone and the test would go on. The
    // flag is set on the step's last line, so it proves that the step ran to its end.
    bool ran = false;
    Script.Then("Form_Patient_Visit", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        ASSERT_EQ(w->List_Proc->count(), 2);
        EXPECT_EQ(w->List_Proc->item(0)->text(), "Crown.16.17");
        EXPECT_EQ(w->List_Proc->item(1)->text(), "Scaling [upper jaw]");
        w->Text_Note->setPlainText("typed, not saved");
        Pick("My own work");
        w->Add_Proc_Click();
        ASSERT_EQ(w->List_Proc->count(), 3);
        EXPECT_EQ(w->List_Proc->currentRow(), 2);
        EXPECT_EQ(w->List_Proc->item(2)->text(), "My own work");
        w->List_Proc->setCurrentRow(0);
        // Removing row 0 takes "Crown" out, so of three rows "Scaling" moves up to row 0 and "My
        // own work" to row 1. The lab order placed next at row 0 therefore belongs to "Scaling".
        w->Remove_Proc_Click();
        ASSERT_EQ(w->List_Proc->count(), 2);
        Script.Then("Form_Patient_Visit_Proc_LAB", [](QWidget* d) {
            auto* lab = static_cast<Form_Patient_Visit_Proc_LAB*>(d);
            lab->Text_Price->setText("99");
            lab->Label_Ok->click();
        });
        w->List_Proc->setCurrentRow(0);
        w->Lab_Click();
        EXPECT_EQ(w->Draft().Procs[0][size_t(Column::Lab_Price)], "99");
        // The refill after the order comes from the draft: typed text stays.
        EXPECT_EQ(w->Text_Note->toPlainText(), "typed, not saved");
        ASSERT_EQ(w->Image_Att_Item.size(), 2);
        // Sets the item the attachment menu acts on, without opening the menu. Index 0 is ATT1, so
        // the one item left must carry the title of ATT2.
        w->Att_Menu_Index = 0;
        w->Remove_From_List_Click();
        ASSERT_EQ(w->Image_Att_Item.size(), 1);
        EXPECT_EQ(w->Image_Att_Item[0]->toolTip(), "title ATT2");
        Keyboard::Focus(w->Text_Complain);
        Keyboard::Press(Qt::Key_Escape);
        ran = true;
    });
    Launchers().Open_Patient_Visit(Pin, QString::number(V), false);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(File_Of(), Before);
    const Class_Patient_Info& r = Patient(Slot);
    EXPECT_EQ(r.Get_Visit_Proc_Count(V), 2);
    // The stored record still has "Crown" at index 0, so the procedure given the price 99 in the
    // draft is index 1 here. An empty price shows that the draft is a copy and the order stayed in
    // it.
    EXPECT_EQ(r.Get_Visit_Proc_Lab_Price(V, 1), "");
    EXPECT_EQ(r.Get_Visit_Att_Count(V), 2);
    EXPECT_EQ(r.Get_Visit_Note(V), "stored note");
    EXPECT_EQ(Change_Log_Lines("visit_change"), 0);
}

// A new visit whose picker is refused and whose editor is left with Escape. The launcher takes the
// start values from Launchers().New_Visit, so they are set before the call. Afterwards the IN
// there is empty, which keeps a later new visit from picking up this one's values. The count stays
// at V + 1, the number of visits the fixture left.
TEST_F(Visit_Window, Cancelled_New_Visit_Leaves_No_Trace) {
    Window_Launchers::New_Visit_Values nv;
    nv.IN = "NEWV2";
    nv.Date = "2024/06/03";
    nv.Time = "10:00:00";
    Launchers().New_Visit = nv;
    Script.Then("Form_Sel_Proc", [](QWidget* picker) { static_cast<QDialog*>(picker)->reject(); });
    Script.Then("Form_Patient_Visit", [](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        EXPECT_EQ(w->Label_Date->text(), "2024/06/03");
        EXPECT_EQ(w->Label_Time_From->text(), "10:00:00");
        EXPECT_TRUE(w->Option_Appointment_NO->isChecked());
        EXPECT_EQ(w->List_Proc->count(), 0);
        EXPECT_TRUE(w->Picture_Att_Frame->isHidden());
        Keyboard::Focus(w->List_Proc);
        Keyboard::Press(Qt::Key_Escape);
    });
    Launchers().Open_Patient_Visit(Pin, QString::number(V + 1), true);
    EXPECT_EQ(Launchers().New_Visit.IN, "");
    EXPECT_EQ(Patient(Slot).Get_Visit_Count().toInt(), V + 1);
    EXPECT_EQ(File_Of(), Before);
}

// Return and the keypad's Enter are tried in the two note boxes, where they must leave the window
// open and the file alone. From the payment box the same key saves and closes with Accepted. The
// payment is stored as a number without trailing zeros, so "12.50" becomes "12.5", and one save
// makes one line in the change log.
TEST_F(Visit_Window, Enter_Saves_Once_But_Not_From_The_Note_Boxes) {
    Form_Patient_Visit w;
    Open(w);
    EXPECT_EQ(w.Label_Pay_Method->text(), "Card");
    w.Text_Pay->setText("12.50");
    Keyboard::Focus(w.Text_Note);
    Keyboard::Press(Qt::Key_Return);
    Keyboard::Focus(w.Text_Next_Note);
    Keyboard::Press(Qt::Key_Enter);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(File_Of(), Before);
    Keyboard::Focus(w.Text_Pay);
    Keyboard::Press(Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(Change_Log_Lines("visit_change"), 1);
    EXPECT_EQ(Patient(Slot).Get_Visit_Pay(V), "12.5");
    EXPECT_EQ(Patient(Slot).Get_Visit_Pay_Methode(V), "Card");
    EXPECT_EQ(Patient(Slot).Get_Visit_Presc_Show(V), "");
    // An existing visit opens no automatic message.
    EXPECT_TRUE(Sent.isEmpty());
}

TEST_F(Visit_Window, Bad_Input_Is_Refused_Before_Anything_Is_Written) {
    Form_Patient_Visit w;
    Open(w);
    struct Case {
        const char *Pay, *Next, *Message;
    };
    // The first two rows are payments that are no number, one of letters and one of blanks. The
    // third has a valid payment, so the save gets past that check and stops at the date, whose
    // month 13 does not exist.
    const Case cases[] = {
        {"abc", "", "Payment value must be numeric!"},
        {"   ", "", "Payment value must be numeric!"},
        {"5", "2024/13/40", "Invalid appointment date!"},
    };
    for (const Case& c : cases) {
        w.Text_Pay->setText(c.Pay);
        w.Option_Appointment->setChecked(true);
        w.Label_Next_Date->setText(c.Next);
        Answer_Plain_Box();
        w.Save_Click();
        ASSERT_FALSE(Boxes.isEmpty());
        // takeLast empties the list again, so the check above it holds for the box of the current
        // round and not for one left from the round before.
        EXPECT_EQ(Boxes.takeLast(), c.Message);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_EQ(File_Of(), Before);
    EXPECT_EQ(Patient(Slot).Get_Visit_Pay(V), "15");
}

// Automatic messages are switched on so that an empty Sent means something: the same settings send
// a welcome after a save that works. When the write fails, the new visit must also be gone from
// the record in memory, which is why the count is still V + 1, and the user gets exactly one
// notice.
TEST_F(Visit_Window, A_Failed_Write_Keeps_The_Editor_Open_Without_Messages) {
    State().User.Auto_Messages_Enabled = true;
    State().User.Auto_Message_New_Visit = "Welcome %PatientFirstName%";
    Form_Patient_Visit w;
    Open(w, true);
    w.Text_Pay->setText("10");
    // The database folder turns into a file: no patient file can be written there.
    const QString folder = Root.File("DB/" + Module_DB::Current_DB().DB_Pin);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Root.Put("DB/" + Module_DB::Current_DB().DB_Pin, "not a folder");
    w.Save_Click();
    // Lets the event loop run for a moment, so that a message window opened with a delay would be
    // in Sent before it is checked.
    QTest::qWait(50);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(Sent.isEmpty());
    EXPECT_EQ(Patient(Slot).Get_Visit_Count().toInt(), V + 1);
    EXPECT_EQ(Change_Log_Lines("visit_change"), 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains("could not be saved")) << Shown[0].toStdString();
    w.reject();
}

TEST_F(Visit_Window, New_Visit_Opens_Its_Automatic_Messages_After_Saving) {
    Current_User& u = State().User;
    u.Auto_Messages_Enabled = true;
    u.Auto_Message_New_Visit = "Welcome %PatientFirstName%";
    u.Auto_Message_Payment = "Paid, thank you";
    struct Case {
        const char* Pay;
        int Messages;
    };
    // The welcome goes out for each of these new visits, the payment message only when the amount
    // is not zero. "12.50" therefore gives two messages, while "0", "0.00" and "-0.0" give one:
    // the amount is judged as a number and not by its text.
    for (const Case c : {Case{"12.50", 2}, Case{"0", 1}, Case{"0.00", 1}, Case{"-0.0", 1}}) {
        Sent.clear();
        Form_Patient_Visit w;
        Open(w, true);
        w.Text_Pay->setText(c.Pay);
        w.Save_Click();
        ASSERT_FALSE(w.isVisible()) << c.Pay;
        ASSERT_EQ(Sent.size(), c.Messages) << c.Pay;
        const QString slot = QString::number(Slot);
        const QString visit = QString::number(V + 1);
        EXPECT_EQ(Sent[0], slot + "|" + visit + "||Welcome " + Patient(Slot).Patient_ID_First_Name);
        if (c.Messages == 2) {
            EXPECT_EQ(Sent[1], slot + "|" + visit + "||Paid, thank you");
        }
        // Takes the saved visit out of the record again, so that the next round's new visit gets
        // the index V + 1 once more. Otherwise Open would name an index that is already in use.
        Patient(Slot).Remove_Visit(V + 1);
    }
}

// Follows the three modes of the next appointment: a day count, none, and on call. Days are
// counted from the visit's date and not from today, so 7 after 2024/05/01 gives 2024/05/08 and 8
// gives 2024/05/09.
TEST_F(Visit_Window, Days_Mode_Rules_And_The_Call_Note) {
    Form_Patient_Visit w;
    Open(w);
    Keyboard::Focus(w.Text_Next_After);
    Keyboard::Type("7");
    EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/08");
    EXPECT_TRUE(w.Option_Appointment->isChecked());
    EXPECT_TRUE(w.Image_Holiday->isHidden());
    // A holiday shows its icon and its reminder; the date stays.
    State().User.Holiday_List = "2024/05/09";
    Keyboard::Focus(w.Text_Next_After);
    Keyboard::Press(Qt::Key_Backspace);
    Keyboard::Type("8");
    EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/09");
    EXPECT_FALSE(w.Image_Holiday->isHidden());
    ASSERT_FALSE(Script.Messages.isEmpty());
    EXPECT_EQ(Script.Messages.last().Title, "This day will be a holiday!");
    // Typing no number leaves the date.
    Keyboard::Focus(w.Text_Next_After);
    Keyboard::Type("x");
    EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/09");
    // Gives the length an entry other than the first, so that its return to index 0 shows the
    // clearing. The reset is done by the window's periodic tick and not by the option's click,
    // hence the wait before the checks.
    w.Combo_Next_Per->setCurrentIndex(3);
    w.Option_Appointment_NO->setChecked(true);
    QTest::qWait(400);
    EXPECT_EQ(w.Label_Next_Date->text(), "");
    EXPECT_EQ(w.Text_Next_After->text(), "");
    EXPECT_EQ(w.Combo_Next_Per->currentIndex(), 0);
    EXPECT_TRUE(w.Combo_Next_Oncall_Status->isHidden());
    // Typing a call note switches to on call; the status list follows within a tick.
    Keyboard::Focus(w.Text_OnCall_Note);
    Keyboard::Type("c");
    EXPECT_TRUE(w.Option_OnCall->isChecked());
    QTest::qWait(400);
    EXPECT_FALSE(w.Combo_Next_Oncall_Status->isHidden());
    w.reject();
}

// A day count pasted with a spreadsheet cell's break is one change of the box: one reminder of
// the holiday, as typing the count gives, and an undo brings back what the box held.
TEST_F(Visit_Window, A_Pasted_Day_Count_Reminds_Of_The_Holiday_Once) {
    Form_Patient_Visit w;
    Open(w);
    State().User.Holiday_List = "2024/05/09";
    QLineEdit* days = w.Text_Next_After;
    days->setFocus();
    const struct {
        const char* clip;  // nothing: typed
        const char* before;
    } entries[] = {{nullptr, ""}, {"8\n", ""}, {"\r\n8\r\n", ""}, {"8\r", "7"}};
    // Each round starts from a known text, all of it selected, so what is typed or pasted replaces
    // it. In the last round the box holds "7", the clip "8\r" turns it into "8", and a single undo
    // must bring back "7". Had the break been removed in a second edit, that undo would stop in
    // between.
    for (const auto& e : entries) {
        days->setText(e.before);
        days->selectAll();
        // The count is taken after the box has been set up, so the check below measures just the
        // reminders caused by this one entry: the number before plus one.
        const qsizetype reminders = Script.Messages.size();
        if (e.clip) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(e.clip));
            Keyboard::Focus(days);
            Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        } else {
            Keyboard::Focus(days);
            Keyboard::Type("8");
        }
        EXPECT_EQ(days->text(), "8") << e.clip;
        EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/09") << e.clip;
        ASSERT_EQ(Script.Messages.size(), reminders + 1) << e.clip;
        EXPECT_EQ(Script.Messages.last().Title, "This day will be a holiday!");
        Keyboard::Focus(days);
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(days->text(), e.before) << e.clip;
    }
    w.reject();
}

// A day count typed with no appointment set makes it one, and when its day is a holiday the
// count stays while staff read the reminder, the window's own ticks running under it.
TEST_F(Visit_Window, A_Day_Count_On_A_Holiday_Stays_While_Its_Reminder_Is_Read) {
    Form_Patient_Visit w;
    Open(w);
    ASSERT_TRUE(w.Option_Appointment_NO->isChecked());
    State().User.Holiday_List = "2024/05/09";
    // The wait spins the event loop while the reminder is still open, so the editor's timer goes
    // on firing beneath it. The box is closed only afterwards.
    Script.Then("Form_MSG", [](QWidget* box) {
        // Half a second: five of the window's ticks.
        QTest::qWait(500);
        static_cast<Form_MSG*>(box)->Label1->click();
    });
    w.Text_Next_After->setText("");
    ASSERT_TRUE(Keyboard::Focus(w.Text_Next_After));
    Keyboard::Type("8");
    EXPECT_EQ(Script.Pending(), 0);
    // The ticks empty the day count while the option for no appointment is checked. The option
    // must therefore change before the reminder opens, or the ticks under it would wipe the 8 just
    // typed. The further wait below checks that ticks after the reminder leave the count alone
    // too.
    EXPECT_TRUE(w.Option_Appointment->isChecked());
    QTest::qWait(300);
    EXPECT_EQ(w.Text_Next_After->text(), "8");
    EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/09");
    w.reject();
}

// Typing a call note switches the editor to on call, but loading a stored one must not. The visit
// has both a date and a note, and after several ticks and a save it is still a dated appointment:
// date, time and length are unchanged and on call is stored as "0".
TEST_F(Visit_Window, Stored_Appointment_With_A_Call_Note_Keeps_Its_Mode) {
    Class_Patient_Info& r = Patient(Slot);
    r.Set_Visit_Next(V, "2024/05/08");
    r.Set_Visit_Next_Time(V, "09:00:00");
    r.Set_Visit_Next_Period(V, "30");
    r.Set_Visit_Next_OnCall_Note(V, "call first");
    State().User.Holiday_List = "2024/05/08";
    Form_Patient_Visit w;
    Open(w);
    // Opening marks the holiday without its reminder.
    EXPECT_FALSE(w.Image_Holiday->isHidden());
    EXPECT_TRUE(Script.Messages.isEmpty());
    QTest::qWait(400);
    EXPECT_TRUE(w.Option_Appointment->isChecked());
    EXPECT_EQ(w.Combo_Next_Per->currentText(), "30");
    EXPECT_TRUE(w.Check_Time->isChecked());
    // The day count is worked out from the stored dates: 2024/05/08 less 2024/05/01 is 7.
    EXPECT_EQ(w.Text_Next_After->text(), "7");
    w.Save_Click();
    EXPECT_EQ(r.Get_Visit_Next(V), "2024/05/08");
    EXPECT_EQ(r.Get_Visit_Next_Time(V), "09:00:00");
    EXPECT_EQ(r.Get_Visit_Next_Period(V), "30");
    EXPECT_EQ(r.Get_Visit_Next_OnCall(V), "0");
}

TEST_F(Visit_Window, Strips_Of_Five_And_Six_Attachments) {
    Class_Patient_Info& r = Patient(Slot);
    // Together with the fixture's two this makes five links: ATT1, ATT2, ATT3, GONE and ATT1
    // again. The patient has no ATT3 or GONE. Links are neither dropped when unknown nor merged
    // when repeated, so the strip has five items.
    for (const char* in : {"ATT3", "GONE"}) ASSERT_TRUE(r.Add_Visit_Att(V, in));
    ASSERT_TRUE(r.Add_Visit_Att(V, "ATT1"));
    {
        Form_Patient_Visit w;
        Open(w);
        ASSERT_EQ(w.Image_Att_Item.size(), 5);
        // Each item takes 78 pixels: five make 390, and the fifth starts at 4 x 78 = 312. The
        // sixth item brings the strip to 468, which no longer fits, so the scroll bar appears.
        // Moving it to its maximum of 37 lifts the strip by the same 37 pixels.
        EXPECT_EQ(w.Picture_Att_Frame->height(), 390);
        EXPECT_EQ(w.Image_Att_Item[4]->y(), 312);
        EXPECT_TRUE(w.Scroll1->isHidden());
        // An IN the patient no longer has keeps its item, without a title.
        EXPECT_EQ(w.Image_Att_Item[2]->toolTip(), "");
        EXPECT_EQ(w.Image_Att_Item[2]->property("Att_IN").toString(), "ATT3");
        w.reject();
    }
    ASSERT_TRUE(r.Add_Visit_Att(V, "ATT2"));
    Form_Patient_Visit w;
    Open(w);
    ASSERT_EQ(w.Image_Att_Item.size(), 6);
    EXPECT_EQ(w.Picture_Att_Frame->height(), 468);
    EXPECT_FALSE(w.Scroll1->isHidden());
    EXPECT_EQ(w.Scroll1->Max(), 37);
    EXPECT_EQ(w.Scroll1->Value(), 0);
    w.Scroll1->Set_Value(37);
    EXPECT_EQ(w.Picture_Att_Frame->y(), -37);
    w.reject();
}

TEST_F(Visit_Window, Attachment_Tips_Show_The_Title_As_Written) {
    // Qt reads tool tip text that looks like markup as rich text, which would swallow the tags and
    // set "pano" in bold. The title has to appear character for character, and the second item
    // shows that a plain title is not altered either.
    Patient(Slot).Set_Att_Title(0, "At5<b>pano</b>");
    Form_Patient_Visit w;
    Open(w);
    ASSERT_EQ(w.Image_Att_Item.size(), 2);
    EXPECT_EQ(Shown_Tool_Tip(w.Image_Att_Item[0], QPoint(10, 10)), "At5<b>pano</b>");
    EXPECT_EQ(Shown_Tool_Tip(w.Image_Att_Item[1], QPoint(10, 10)), "title ATT2");
    w.reject();
}

TEST_F(Visit_Window, Screenshots_Left_To_Right_And_Right_To_Left) {
    {
        Form_Patient_Visit w;
        Open(w);
        EXPECT_FALSE(Save_Screenshot(&w, "visit_editor_en").isEmpty());
        w.reject();
    }
    // The list is read in pairs, a text and its translation. It is set before the second editor is
    // built, since that window takes its title, texts and direction from it. The payment method is
    // the risky one: the label shows the translation, yet the save must write the untranslated
    // "Card".
    Use_Language({"Visit details", "تفاصيل الزيارة", "Save", "حفظ", "Card", "بطاقة"});
    Form_Patient_Visit w;
    Open(w);
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.windowTitle(), "تفاصيل الزيارة");
    // Shown translated, stored as it was.
    EXPECT_EQ(w.Label_Pay_Method->text(), "بطاقة");
    EXPECT_FALSE(Save_Screenshot(&w, "visit_editor_rtl").isEmpty());
    w.Save_Click();
    EXPECT_EQ(Patient(Slot).Get_Visit_Pay_Methode(V), "Card");
}

}  // namespace

namespace {

// For a new visit the draft's end time stays empty while the label is filled from the clock by the
// window's tick. Two seconds of difference are allowed between the label and the moment it is
// read. The click near the end has no step queued for a picker, so one that opened would go
// unanswered.
TEST_F(Visit_Window, A_New_Visits_End_Time_Follows_The_Clock) {
    Form_Patient_Visit w;
    Open(w, true);
    // The new visit has no end time of its own; the clock gives it one.
    EXPECT_EQ(w.Draft().Values.Time_To, "");
    QTest::qWait(250);
    const QTime shown = QTime::fromString(w.Label_Time_To->text(), "HH:mm:ss");
    ASSERT_TRUE(shown.isValid());
    EXPECT_LE(std::abs(shown.secsTo(QTime::currentTime())), 2);
    EXPECT_FALSE(w.Label_Time_Period->isHidden());
    // While it follows the clock the end time cannot be picked: no picker opens.
    w.Time_To_Click();
    w.reject();
}

}  // namespace

namespace {

TEST_F(Visit_Window, An_Upload_The_Service_Refuses_Keeps_The_Editor_Open) {
    Web_Service_Double service;
    Use_Service_Account(service);
    // The HTTP status is 200 and the refusal stands in the reply's body, so a save that looked at
    // the status alone would count this as stored. The record in memory must go back to "stored
    // note" as well, or it would differ from the file.
    service.Set_Reply("UploadPatientInfo.php", 200, "error: not taken");
    // Changed after the fixture has written its patient, so the baseline file exists and just the
    // editor's save goes to the service.
    Module_DB::Current_DB().DB_Type = "cloud";
    Form_Patient_Visit w;
    Open(w);
    w.Text_Note->setPlainText("for the server");
    w.Save_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(File_Of(), Before);
    EXPECT_EQ(Patient(Slot).Get_Visit_Note(V), "stored note");
    EXPECT_EQ(Change_Log_Lines("visit_change"), 0);
    EXPECT_GE(service.Count(), 1);
    // The user is told by the writer.
    EXPECT_FALSE(Shown.isEmpty() && Plain.isEmpty());
    w.reject();
}

}  // namespace

namespace {

// Here the new visit runs its own start, unlike in Open. The picker's answer becomes the first
// procedure, and the label then reads "1", the mark that the start is done. The wait covers
// several ticks, in which a second picker would show up as the active modal window. After the save
// the count is V + 2, because the visit was added at index V + 1.
TEST_F(Visit_Window, A_New_Visit_Starts_With_The_Picker_Once_And_Keeps_The_Default_Method) {
    State().User.Default_Payment_Method = "Cash";
    Window_Launchers::New_Visit_Values nv;
    nv.IN = "NEWV3";
    nv.Date = "2024/06/03";
    nv.Time = "10:00:00";
    Launchers().New_Visit = nv;
    Pick("Crown");
    bool ran = false;
    Script.Then("Form_Patient_Visit", [&](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        QTest::qWait(300);
        // No second picker: the editor is the window on top.
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(w->Label_New->text(), "1");
        ASSERT_EQ(w->List_Proc->count(), 1);
        EXPECT_EQ(w->List_Proc->item(0)->text(), "Crown");
        EXPECT_EQ(w->Label_Pay_Method->text(), "Cash");
        Keyboard::Focus(w->Text_Complain);
        Keyboard::Press(Qt::Key_Return);
        ran = true;
    });
    Launchers().Open_Patient_Visit(Pin, QString::number(V + 1), true);
    ASSERT_TRUE(ran);
    const Class_Patient_Info& r = Patient(Slot);
    ASSERT_EQ(r.Get_Visit_Count().toInt(), V + 2);
    const int v = V + 1;
    EXPECT_EQ(r.Get_Visit_IN(v), "NEWV3");
    EXPECT_EQ(r.Get_Visit_Proc_Name(v, 0), "Crown");
    EXPECT_EQ(r.Get_Visit_Pay_Methode(v), "Cash");
    const QTime end = QTime::fromString(r.Get_Visit_Time_To(v), "HH:mm:ss");
    ASSERT_TRUE(end.isValid());
    EXPECT_LE(std::abs(end.secsTo(QTime::currentTime())), 2);
    EXPECT_EQ(Change_Log_Lines("visit_change"), 1);
}

// The keypad's plus is a shortcut for the picker in the procedure list and in Text_Complain, while
// in the payment box it is an ordinary character. Each picker is refused, so the two stored
// procedures remain the only ones.
TEST_F(Visit_Window, Keypad_Plus_Opens_The_Picker_Outside_The_Text_Boxes) {
    Form_Patient_Visit w;
    Open(w);
    for (QWidget* target :
         {static_cast<QWidget*>(w.List_Proc), static_cast<QWidget*>(w.Text_Complain)}) {
        Script.Then("Form_Sel_Proc", [](QWidget* p) { static_cast<QDialog*>(p)->reject(); });
        Keyboard::Focus(target);
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Script.Pending(), 0) << target->objectName().toStdString();
    }
    w.Text_Pay->setText("5");
    Keyboard::Focus(w.Text_Pay);
    // Moves the cursor to the end and drops the selection. With the 5 still selected the plus
    // would replace it, and the text would be "+" and not "5+".
    w.Text_Pay->end(false);
    Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.Text_Pay->text(), "5+");
    // The cancelled pickers added nothing.
    EXPECT_EQ(w.List_Proc->count(), 2);
    w.reject();
}

}  // namespace

namespace {

TEST_F(Visit_Window, Time_Working_Hours_And_Conflicts_Of_The_Next_Appointment) {
    // The other patient has an appointment on 2024/05/08 at 09:15 for 30. Seven days from this
    // visit is the same day, so a start at 09:00 with the length chosen below runs into it, while
    // 18:00 does not.
    Class_Patient_Info& other = Patient(Add_Patient("8301", "Omar", "2024/04/01"));
    other.Set_Visit_Next(0, "2024/05/08");
    other.Set_Visit_Next_Time(0, "09:15:00");
    other.Set_Visit_Next_Period(0, "30");
    Form_Patient_Visit w;
    Open(w);
    Keyboard::Focus(w.Text_Next_After);
    Keyboard::Type("7");
    w.Combo_Next_Per->setCurrentIndex(1);
    // Queues the picker's answer and must be called before each Next_Time_Click. The time is
    // captured by value, as the step runs after this lambda has returned.
    const auto pick_time = [this](const QTime& t) {
        Script.Then("Form_Sel_Time", [t](QWidget* d) {
            auto* picker = static_cast<Form_Sel_Time*>(d);
            picker->Text_Time->setTime(t);
            picker->Label_Ok->click();
        });
    };
    pick_time(QTime(9, 0));
    w.Next_Time_Click();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(w.Label_Next_Time->text(), "09:00:00");
    EXPECT_TRUE(w.Check_Time->isChecked());
    ASSERT_FALSE(w.Image_Conflict->isHidden());
    Answer_Plain_Box();
    w.Conflict_Click();
    ASSERT_EQ(Boxes.size(), 1);
    // The box has a heading and one line for each clash, parted by "\r\n", so a single clash gives
    // two lines. takeFirst also empties Boxes, which the comparison with a one-entry list further
    // down depends on.
    const QStringList lines = Boxes.takeFirst().split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("Omar")) << lines[1].toStdString();
    // Outside the shifts: told, and the time is set all the same.
    pick_time(QTime(18, 0));
    Answer_Plain_Box();
    w.Next_Time_Click();
    EXPECT_EQ(Boxes, QStringList{"The time you set is outside of working hours!"});
    EXPECT_EQ(w.Label_Next_Time->text(), "18:00:00");
    EXPECT_TRUE(w.Image_Conflict->isHidden());
    // Unticking the time box clears the time and the length.
    pick_time(QTime(9, 0));
    w.Next_Time_Click();
    EXPECT_FALSE(w.Image_Conflict->isHidden());
    w.Check_Time->click();
    EXPECT_EQ(w.Label_Next_Time->text(), "");
    EXPECT_EQ(w.Combo_Next_Per->currentIndex(), 0);
    EXPECT_TRUE(w.Image_Conflict->isHidden());
    w.reject();
}

}  // namespace

namespace {

// A date typed into the next appointment's calendar is read in the user's order (day first in
// the demo's dd/mm/yyyy), in English and in Arabic: a whole date is the appointment's day, and
// any other text leaves the appointment as it was.
TEST_F(Visit_Window, A_Date_Typed_Into_The_Next_Appointments_Calendar) {
    State().User.date_format_short = "dd/mm/yyyy";
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        Form_Patient_Visit w;
        Open(w);
        for (const Typed_Date& typed : Typed_Dates()) {
            SCOPED_TRACE(typed.Text.toStdString());
            // Puts the appointment back on 2024/05/08 in each round. Text that is no whole date
            // must leave it there, and without the reset it would show the day from the round
            // before.
            w.Text_Next_After->setText("7");
            ASSERT_EQ(w.Label_Next_Date->text(), "2024/05/08");
            bool typed_in = false;
            Script.Then("Form_Sel_Date", [&typed, &typed_in, arabic](QWidget* d) {
                auto* picker = static_cast<Form_Sel_Date*>(d);
                EXPECT_EQ(picker->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
                EXPECT_EQ(picker->Calendar1->selectedDate(), QDate(2024, 5, 8));
                Type_Date_Into(picker->Calendar1, typed);
                typed_in = true;
            });
            // The label's click opens the picker once the click is handled.
            QTest::mouseClick(w.Label_Next_Date_Show, Qt::LeftButton);
            ASSERT_TRUE(Wait_Until([&typed_in] { return typed_in; }));
            EXPECT_EQ(w.Label_Next_Date->text(),
                      typed.Gives.isValid() ? typed.Gives.toString("yyyy/MM/dd") : "2024/05/08");
            EXPECT_TRUE(w.Option_Appointment->isChecked());
        }
        w.reject();
    }
}

// A note typed, the list of the appointment's length opened and left with Escape, or an entry
// picked there with Enter: the editor stays open with the note and has stored nothing. Save
// then stores the note, once.
TEST_F(Visit_Window, A_Key_In_The_Length_List_Leaves_The_Typed_Note_To_Save) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        const QString note = key == Qt::Key_Escape ? "kept past Escape" : "kept past Enter";
        // Taken anew in each round, because the round before ended with a save that changed both
        // the file and the log.
        const QByteArray before = File_Of();
        const int saves = Change_Log_Lines("visit_change");
        bool ran = false;
        Script.Then("Form_Patient_Visit", [&](QWidget* window) {
            auto* w = static_cast<Form_Patient_Visit*>(window);
            // The box selects its text as it takes the focus: the typing replaces it.
            w->Text_Note->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            Type_Keys(w, note);
            ASSERT_EQ(w->Text_Note->toPlainText(), note);
            w->Combo_Next_Per->setFocus(Qt::MouseFocusReason);
            w->Combo_Next_Per->showPopup();
            QWidget* list = w->Combo_Next_Per->view();
            ASSERT_TRUE(list->isVisible());
            // Moves to another entry first, so that Enter picks something in the list. The key
            // must end there: if it also reached the editor, Enter would save and Escape would
            // discard the note.
            if (key == Qt::Key_Return) Keyboard::Press(Qt::Key_Down);
            Keyboard::Press(key);
            EXPECT_FALSE(list->isVisible());
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(w->Text_Note->toPlainText(), note);
            EXPECT_EQ(File_Of(), before);
            EXPECT_EQ(Change_Log_Lines("visit_change"), saves);
            QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            ran = true;
        });
        Launchers().Open_Patient_Visit(Pin, QString::number(V), false);
        EXPECT_TRUE(ran);
        EXPECT_EQ(Script.Pending(), 0);
        EXPECT_EQ(Patient(Slot).Get_Visit_Note(V), note);
        // The file holds the note in Base64, so the encoded form is searched for and not the typed
        // text.
        EXPECT_TRUE(File_Of().contains(Module_Base64::Base64_Encode(note, false).toUtf8()));
        EXPECT_EQ(Change_Log_Lines("visit_change"), saves + 1);
    }
}

}  // namespace

namespace {

// A date typed into the next appointment's calendar and left without Enter, by a press on the
// picker's time box, by Escape or by a click on another day, is dropped: the calendar's grid
// takes the keys again, and Enter gives the appointment the day the grid shows, in English and
// in Arabic.
TEST_F(Visit_Window, A_Date_Typed_And_Left_In_The_Next_Appointments_Calendar_Counts_For_Nothing) {
    State().User.date_format_short = "dd/mm/yyyy";
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        if (arabic) Use_Language({});
        Form_Patient_Visit w;
        Open(w);
        for (const Left_By way : {Left_By::Press_Outside, Left_By::Escape, Left_By::Other_Day}) {
            SCOPED_TRACE(Name_Of(way));
            w.Text_Next_After->setText("7");
            ASSERT_EQ(w.Label_Next_Date->text(), "2024/05/08");
            QDate picked;
            bool done = false;
            Script.Then("Form_Sel_Date", [way, &picked, &done](QWidget* d) {
                auto* picker = static_cast<Form_Sel_Date*>(d);
                // The typed date lies two years from the day on show, so it would be plain to see
                // if it counted. After a press on the time box or Escape the grid must still be on
                // 2024/05/08; after a click on another day it is on the day clicked, 2024/05/15.
                Type_And_Leave(picker->Calendar1, QStringLiteral("25/07/2026"), way,
                               picker->Text_Time);
                EXPECT_TRUE(picker->isVisible());
                EXPECT_EQ(picker->Calendar1->selectedDate(),
                          way == Left_By::Other_Day ? QDate(2024, 5, 15) : QDate(2024, 5, 8));
                picked = Pick_Beside(picker->Calendar1);
                EXPECT_FALSE(picker->isVisible());
                // Reached when the check above has failed. Closing the picker here ends its modal
                // loop, so the failure is reported and the test does not hang.
                if (picker->isVisible()) picker->reject();
                done = true;
            });
            QTest::mouseClick(w.Label_Next_Date_Show, Qt::LeftButton);
            ASSERT_TRUE(Wait_Until([&done] { return done; }));
            EXPECT_EQ(w.Label_Next_Date->text(), picked.toString("yyyy/MM/dd"));
        }
        w.reject();
    }
}

}  // namespace

namespace {

// The visit's boxes typed on the Arabic and the Persian keyboard, in English and in Arabic: the
// payment, the days to the next appointment, and the times the time picker takes, of the visit's
// start and of the next appointment, each typed or pasted, are what the Latin digits give, and
// are stored so.
TEST_F(Visit_Window, Digits_Of_The_Arabic_And_Persian_Keyboards_Are_Stored_As_Latin_Digits) {
    On_Each_Keyboard([this](Keyboard::Layout layout, Brought how) {
        const bool pasted = how == Brought::Pasted;
        // The picker opens on the time it is given; the digits replace it.
        const auto pick_time = [&](const QString& latin) {
            // The values are captured by copy because the step runs only when the picker opens,
            // after pick_time has returned.
            Script.Then("Form_Sel_Time", [layout, how, latin](QWidget* d) {
                auto* picker = static_cast<Form_Sel_Time*>(d);
                Enter_Number(picker->Text_Time, layout, latin, how);
                Keyboard::Press(Qt::Key_Return);
                EXPECT_FALSE(picker->isVisible());
                if (picker->isVisible()) picker->reject();
            });
        };
        Form_Patient_Visit w;
        Open(w);
        Enter_Number(w.Text_Pay, layout, "50", how);
        EXPECT_EQ(w.Text_Pay->text(), "50");
        Enter_Number(w.Text_Next_After, layout, "14", how);
        EXPECT_EQ(w.Text_Next_After->text(), "14");
        EXPECT_EQ(w.Label_Next_Date->text(), "2024/05/15");
        EXPECT_TRUE(w.Option_Appointment->isChecked());
        // Typed digits fill the time box part by part, so "1100" is enough for 11:00:00, whereas a
        // paste brings the whole text with its colons. Both ways must end in the same stored time.
        pick_time(pasted ? "11:00:00" : "1100");
        w.Time_From_Click();
        EXPECT_EQ(w.Label_Time_From->text(), "11:00:00");
        w.Label_Next_Time->setText("10:00:00");
        pick_time(pasted ? "09:30:00" : "0930");
        w.Next_Time_Click();
        EXPECT_EQ(w.Label_Next_Time->text(), "09:30:00");
        EXPECT_EQ(Script.Pending(), 0);
        ASSERT_TRUE(Keyboard::Focus(w.Text_Pay));
        Keyboard::Press(Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        const Class_Patient_Info& r = Patient(Slot);
        EXPECT_EQ(r.Get_Visit_Pay(V), "50");
        EXPECT_EQ(r.Get_Visit_Time(V), "11:00:00");
        EXPECT_EQ(r.Get_Visit_Next(V), "2024/05/15");
        EXPECT_EQ(r.Get_Visit_Next_Time(V), "09:30:00");
    });
}

// The next appointment's length, 15, picked from its list by the number typed, on every keyboard,
// in English and in Arabic, with the list closed or opened by F4 or a click and left with Enter:
// the length typed is the one shown and stored.
TEST_F(Visit_Window, The_Length_Typed_Into_Its_List_Is_Stored) {
    using L = Keyboard::Layout;
    Class_Patient_Info& r = Patient(Slot);
    r.Set_Visit_Next(V, "2024/05/08");
    r.Set_Visit_Next_Time(V, "09:00:00");
    for (const bool arabic : {false, true}) {
        if (arabic) Use_Language({});
        for (const L layout : {L::US, L::Arabic_Digits, L::Persian}) {
            for (const Brought how : {Brought::Typed, Brought::Into_List_Opened_By_F4,
                                      Brought::Into_List_Opened_By_Click}) {
                SCOPED_TRACE(std::string(arabic ? "Arabic, " : "English, ") +
                             Describe(layout, how));
                // Each round ends by storing 45, so the length is set back to 15 here. Otherwise
                // the list would already show 45 and the entry would prove nothing.
                r.Set_Visit_Next_Period(V, "15");
                Form_Patient_Visit w;
                Open(w);
                ASSERT_EQ(w.Combo_Next_Per->currentText(), "15");
                Enter_Number(w.Combo_Next_Per, layout, "45", how);
                EXPECT_EQ(w.Combo_Next_Per->currentText(), "45");
                w.Save_Click();
                EXPECT_FALSE(w.isVisible());
                EXPECT_EQ(r.Get_Visit_Next_Period(V), "45");
            }
        }
    }
}

// A payment with the decimal separator of the Arabic keyboards is the decimal it shows; one
// with their thousands separator, or a day count with a decimal separator, is refused as the
// same text in Latin digits and "," is: nothing is stored but what is shown.
TEST_F(Visit_Window, Separators_Of_The_Arabic_Keyboards_Are_Read_As_Their_Latin_Ones) {
    using L = Keyboard::Layout;
    for (const L layout : {L::Arabic_Digits, L::Persian}) {
        SCOPED_TRACE(layout == L::Persian ? "Persian keyboard" : "Arabic keyboard");
        const QByteArray before = File_Of();
        Form_Patient_Visit w;
        Open(w);
        // The result of the Latin "1,5" is recorded first and serves as the measure: the same
        // count with U+066B, the Arabic decimal separator, has to leave the same date. The digits
        // turn into Latin ones in the box, but the separator stays as typed, so the text does not
        // become a number of days.
        Type_Number(w.Text_Next_After, L::US, "1,5");
        const QString latin_day = w.Label_Next_Date->text();
        Type_Number(w.Text_Next_After, layout,
                    Digits_Of(layout, "1") + u'\u066B' + Digits_Of(layout, "5"));
        EXPECT_EQ(w.Text_Next_After->text(), QString::fromUtf16(u"1\u066B5"));
        EXPECT_EQ(w.Label_Next_Date->text(), latin_day);
        // U+066C is the Arabic thousands separator. It stays in the box as well, so 3 and 000
        // around it are refused as not numeric and are not read as 3000 or 3.
        Type_Number(w.Text_Pay, layout,
                    Digits_Of(layout, "3") + u'\u066C' + Digits_Of(layout, "000"));
        EXPECT_EQ(w.Text_Pay->text(), QString::fromUtf16(u"3\u066C000"));
        Answer_Plain_Box();
        w.Save_Click();
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_EQ(Boxes.takeLast(), "Payment value must be numeric!");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(File_Of(), before);
        // The same payment box takes the decimal separator: digits and separator together become
        // "12.5", which then saves. The editor is still the one whose save was just refused, so
        // this also shows that it can go on after a refusal.
        Type_Number(w.Text_Pay, layout, Digits_Of(layout, "12.5", true));
        EXPECT_EQ(w.Text_Pay->text(), "12.5");
        w.Save_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Patient(Slot).Get_Visit_Pay(V), "12.5");
    }
}

}  // namespace
