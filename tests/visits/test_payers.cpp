/*
 * Tests how a patient's payer status is loaded, saved, shown and summed up. The status is one text
 * in the patient record: empty for independent, "payer" for a patient who pays for others, or else
 * the id of the payer, which is another patient's PIN or an external payer's id. The tests follow
 * it from the record through Load_Fin and Save_Fin into the patient file and the change log, then
 * through the windows that call the same rules. External payers live in parallel lists in the
 * settings and in the info file. Dialogs are answered by handlers queued in Script before the
 * click that opens them.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_sel_patient.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_fin.h"
#include "visits/form_payer.h"
#include "visits/form_payer_all.h"
#include "visits/module_payers.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace P = Module_Payers;

namespace {

// Names hold free text, so the info file keeps them as Base64, whose alphabet has neither ";" nor
// "#", the separators of the stored payer list.
QString Enc(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// Ann, Bob and Cem, each stored; Ann has a visit paid 0.25 and an agreement.
class Payers : public Visits_Test {
  protected:
    // The files must exist before a test starts: Block removes them, and the tests compare their
    // contents. The reason "id_change" keeps these writes out of what Logged("financially_change")
    // returns.
    Payers() {
        Ann = Add_Patient("7101", "Ann", "2024/05/10");
        Bob = Add_Patient("7102", "Bob", "2024/05/11");
        Cem = Add_Patient("7103", "Cem", "2024/05/12");
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and cannot be used in a constructor.
        for (const char* pin : {"7101", "7102", "7103"})
            EXPECT_EQ(Module_DB::Write_Patient_File(pin, true, "id_change"),
                      Module_DB::Save_Result::Stored);
    }
    QString File_Of(const QString& pin) const {
        return QString::fromUtf8(
            Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/" + pin + ".kv1"));
    }
    // The PINs of the change log's lines with the reason, oldest first.
    QStringList Logged(const QString& reason) const {
        // A log line is split at "#": field 1 is the PIN and field 3 the reason. Lines with fewer
        // than four fields are passed over, which also drops the empty piece after the last line
        // break.
        QStringList pins;
        const QString log = QString::fromUtf8(Root.Get("files/change_log.kv1"));
        for (const QString& line : log.split(QRegularExpression("[\r\n]+"))) {
            const QStringList f = line.split('#');
            if (f.size() >= 4 && f[3] == reason) pins << f[1];
        }
        return pins;
    }
    // Takes the patient's index, not the PIN, and goes round Save_Fin: no linking rule is checked
    // and no "financially_change" line is logged, so a test can set up any state. A failed ASSERT
    // here ends only this helper; the calling test runs on.
    void Set_Payer(int patient, const QString& value) {
        Patient(patient).Patient_Deal_Payer = value;
        ASSERT_EQ(Module_DB::Write_Patient_File(Patient(patient).Patient_PIN, true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    // Builds the state by hand with no lookup, so a test can pass ids and names that Load_Fin
    // would not give.
    static P::Fin_State Linked(const QString& link, const QString& name) {
        P::Fin_State s;
        s.Choice = P::Option::Linked;
        s.Link = link;
        s.Linked_To = name;
        return s;
    }
    // A folder where the patient's file should be: it cannot be written.
    void Block(const QString& pin) {
        // The file has to go first, since mkpath cannot make a folder where a file of that name
        // stands.
        const QString path = Module_DB::Current_DB().DB_Folder + pin + ".kv1";
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
    }
    // Indexes for Patient(). Load_Fin and Set_PID take such an index as text, while Save_Fin and
    // Make_Payer take the PIN.
    int Ann = 0, Bob = 0, Cem = 0;
};

}  // namespace

TEST_F(Payers, Loading_The_Status_Names_The_Payer_Or_Unknown) {
    // An index of "-1", an empty one and one that is no number all give None, which is distinct
    // from Indep, the status of an existing patient with an empty payer field.
    EXPECT_EQ(P::Load_Fin("-1").Choice, P::Option::None);
    EXPECT_EQ(P::Load_Fin("").Choice, P::Option::None);
    EXPECT_EQ(P::Load_Fin("x").Choice, P::Option::None);
    P::Fin_State s = P::Load_Fin(QString::number(Ann));
    EXPECT_EQ(s.Choice, P::Option::Indep);
    EXPECT_EQ(s.Link, "");
    Patient(Bob).Patient_Deal_Payer = "payer";
    s = P::Load_Fin(QString::number(Bob));
    EXPECT_EQ(s.Choice, P::Option::Payer);
    EXPECT_EQ(s.Link, "payer");
    // Only the record in memory changes here; Load_Fin reads that and not the file.
    Patient(Ann).Patient_Deal_Payer = "7102";
    s = P::Load_Fin(QString::number(Ann));
    EXPECT_EQ(s.Choice, P::Option::Linked);
    EXPECT_EQ(s.Linked_To, "Bob");
    // An external payer that was removed meanwhile: shown as unknown, kept when saved.
    Set_Payer(Cem, "gone-payer");
    s = P::Load_Fin(QString::number(Cem));
    EXPECT_EQ(s.Linked_To, "Unknown");
    // The state goes back just as loaded. "Unknown" as the name is accepted, whereas the next test
    // has an unknown id refused when the name is empty or "-1".
    EXPECT_EQ(P::Save_Fin("7103", s), P::Fin_Result::Saved);
    EXPECT_EQ(Patient(Cem).Patient_Deal_Payer, "gone-payer");
    EXPECT_TRUE(File_Of("7103").contains("<deal_payer>gone-payer</deal_payer>"));
}

TEST_F(Payers, Linking_Writes_The_Payer_First_Then_The_Patient) {
    EXPECT_EQ(P::Save_Fin("7101", Linked("7102", "Bob")), P::Fin_Result::Saved);
    // Bob was independent, so saving Ann's link also turns him into a payer. His file comes first:
    // if that write fails, Ann is not yet linked to someone who is no payer.
    EXPECT_EQ(Logged("financially_change"), (QStringList{"7102", "7101"}));
    EXPECT_EQ(Patient(Bob).Patient_Deal_Payer, "payer");
    EXPECT_EQ(Patient(Ann).Patient_Deal_Payer, "7102");
    EXPECT_TRUE(File_Of("7102").contains("<deal_payer>payer</deal_payer>"));
    EXPECT_TRUE(File_Of("7101").contains("<deal_payer>7102</deal_payer>"));

    // Every refusal leaves both records and files as they were.
    const QString ann_file = File_Of("7101"), bob_file = File_Of("7102");
    P::Fin_State indep;
    indep.Choice = P::Option::Indep;
    indep.Link = "payer";
    P::Fin_State payer;
    payer.Choice = P::Option::Payer;
    Set_Payer(Cem, "7101x");  // linked to an external payer
    // The rows rely on the state built above: Ann is linked to Bob, and Cem has a link of his own.
    // Bob can therefore neither become independent nor be linked while Ann names him, and Ann
    // cannot link to Cem, as links do not chain. No row changes anything, so the rows do not
    // affect each other.
    const struct {
        const char* Pin;
        P::Fin_State State;
        P::Fin_Result Expected;
    } refused[] = {
        {"7102", indep, P::Fin_Result::Payer_In_Use},
        {"7102", Linked("7103", "Cem"), P::Fin_Result::Payer_In_Use},
        {"7101", Linked("x1", ""), P::Fin_Result::Invalid_Id},
        {"7101", Linked("x1", "-1"), P::Fin_Result::Invalid_Id},
        {"7101", Linked("7101", "Ann"), P::Fin_Result::Self_Link},
        {"7101", Linked("7103", "Cem"), P::Fin_Result::Linked_Payer},
        {"7999", payer, P::Fin_Result::Patient_Gone},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(P::Save_Fin(r.Pin, r.State), r.Expected) << r.Pin;
        EXPECT_FALSE(P::Fin_Message(r.Expected).isEmpty());
    }
    EXPECT_EQ(File_Of("7101"), ann_file);
    EXPECT_EQ(File_Of("7102"), bob_file);
    EXPECT_EQ(Patient(Cem).Patient_Deal_Payer, "7101x");
    // A payer keeps his status with linked patients.
    EXPECT_EQ(P::Save_Fin("7102", payer), P::Fin_Result::Saved);

    // Ann independent again: Bob, still named by the link, is written again as payer.
    P::Fin_State back = P::Load_Fin(QString::number(Ann));
    // Only the choice changes; Link still holds "7102" from loading, and through it Save_Fin finds
    // the former payer to write again.
    back.Choice = P::Option::Indep;
    EXPECT_EQ(P::Save_Fin("7101", back), P::Fin_Result::Saved);
    // The first three entries are skipped: 7102 and 7101 from the linking, then 7102 from Bob's
    // own save as payer. The refusals and Set_Payer added none.
    EXPECT_EQ(Logged("financially_change").mid(3), (QStringList{"7102", "7101"}));
    EXPECT_EQ(Patient(Ann).Patient_Deal_Payer, "");
    EXPECT_EQ(Patient(Bob).Patient_Deal_Payer, "payer");
}

TEST_F(Payers, A_Failed_Write_Leaves_Every_Record_As_Its_File) {
    Block("7102");
    // Bob's file is the first to be written and fails, so Ann's is not touched although it could
    // be written. Both records must still hold the empty value, and nothing may be logged.
    EXPECT_EQ(P::Save_Fin("7101", Linked("7102", "Bob")), P::Fin_Result::Write_Failed);
    EXPECT_EQ(Patient(Bob).Patient_Deal_Payer, "");
    EXPECT_EQ(Patient(Ann).Patient_Deal_Payer, "");
    EXPECT_TRUE(Logged("financially_change").isEmpty());
    Block("7103");
    EXPECT_EQ(P::Make_Payer("7103"), P::Fin_Result::Write_Failed);
    EXPECT_EQ(Patient(Cem).Patient_Deal_Payer, "");
    // Each failure told by the save path.
    ASSERT_EQ(Plain.size(), 2);
    for (const QString& m : Plain) EXPECT_TRUE(m.startsWith("Error,")) << m.toStdString();
}

TEST_F(Payers, The_Status_Window_Saves_Its_Choice_And_Stays_On_A_Refusal) {
    Set_Payer(Bob, "payer");
    Set_Payer(Cem, "7102");
    Form_Patient_Fin w;
    // The window takes the patient's index as text, and is given it before it is shown.
    w.Set_PID(QString::number(Bob));
    w.show();
    EXPECT_TRUE(w.Option_Payer->isChecked());
    EXPECT_EQ(w.Label_Link_PID->text(), "payer");
    QTest::mouseClick(w.Label_Indep, Qt::LeftButton);
    EXPECT_TRUE(w.Option_Indep->isChecked());
    // Cem is linked to Bob, so Save_Fin refuses; the window then stays open with one message, and
    // the record keeps its value.
    w.Label_Ok->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_EQ(Patient(Bob).Patient_Deal_Payer, "payer");

    // Ann: linked through the payer-type window, choosing a patient; herself is refused.
    Form_Patient_Fin a;
    a.Set_PID(QString::number(Ann));
    a.show();
    EXPECT_TRUE(a.Option_Indep->isChecked());
    // Acts as the patient picker does on a choice: the PIN goes into the shared Ui_State first,
    // then the dialog is accepted. The pointer is captured by value and points to a literal, so it
    // stays valid after pick returns.
    const auto pick = [](const char* pin) {
        return [pin](QWidget* d) {
            Ui_State().Sel_Patient_Result = pin;
            static_cast<QDialog*>(d)->accept();
        };
    };
    // Handlers are nested as the dialogs are: each picker's answer is queued just before the click
    // that opens it. Capturing by reference works because the click on Label_Linked below runs
    // this handler while the test's locals still exist.
    Script.Then("Form_Patient_Fin_Sel", [&](QWidget* d) {
        auto* sel = static_cast<Form_Patient_Fin_Sel*>(d);
        Script.Then("Form_Sel_Patient", pick("7101"));
        QTest::mouseClick(sel->Label1, Qt::LeftButton);
        EXPECT_TRUE(sel->isVisible());
        Script.Then("Form_Sel_Patient", pick("7103"));  // Cem is linked himself
        QTest::mouseClick(sel->Label1, Qt::LeftButton);
        EXPECT_TRUE(sel->isVisible());
        Script.Then("Form_Sel_Patient", pick("7102"));
        QTest::mouseClick(sel->Label1, Qt::LeftButton);
    });
    QTest::mouseClick(a.Label_Linked, Qt::LeftButton);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_TRUE(a.Option_Linked->isChecked());
    EXPECT_EQ(a.Label_Link_PID->text(), "7102");
    EXPECT_EQ(a.Label_Linked_To->text(), "Bob");
    // One message from Bob's refused save and two from the refused picks, Ann herself and Cem.
    EXPECT_EQ(Script.Messages.size(), 3);
    a.Label_Ok->click();
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Patient(Ann).Patient_Deal_Payer, "7102");
}

TEST_F(Payers, External_Payers_Are_Stored_Exactly_And_Guarded) {
    ASSERT_EQ(P::Add_Payer("A"), P::List_Result::Done);
    ASSERT_EQ(P::Add_Payer("B"), P::List_Result::Done);
    const Practice_Settings& s = State().Settings;
    // These are copies, so they keep their values when rows are removed below, while s refers to
    // the live settings and shows each change.
    const QString a = s.Payer_ID_List.List(0), b = s.Payer_ID_List.List(1);
    EXPECT_NE(a, b);
    // Rows are joined by "#" and fields by ";": the id, the encoded name, then three empty fields,
    // so a payer with only a name ends in ";;;".
    EXPECT_TRUE(Info_File().contains("<fin>" + a + ";" + Enc("A") + ";;;#" + b + ";" + Enc("B") +
                                     ";;;</fin>"));
    EXPECT_EQ(P::Add_Payer(""), P::List_Result::Empty_Name);
    EXPECT_EQ(P::Add_Payer("   "), P::List_Result::Empty_Name);
    // Separators of the stored list survive in a name.
    ASSERT_EQ(P::Add_Payer("X#1;2"), P::List_Result::Done);
    // Reading the lists back from the file proves the round trip; without it the check would only
    // see what Add_Payer left in memory.
    Module_Fun::Load_Info_Settings();
    ASSERT_EQ(s.Payer_Name_List.ListCount(), 3);
    EXPECT_EQ(s.Payer_Name_List.List(2), "X#1;2");
    EXPECT_EQ(Module_Fun::Get_Payer_Name(b.toUpper()), "B");

    // In use: refused, the list and the file stay.
    Set_Payer(Ann, b);
    const QString before = Info_File();
    // Row 1 is B, which Ann's record now names; row 7 lies beyond the three rows.
    EXPECT_EQ(P::Remove_Payer(1), P::List_Result::In_Use);
    EXPECT_EQ(P::Remove_Payer(7), P::List_Result::No_Row);
    EXPECT_EQ(Info_File(), before);
    EXPECT_EQ(P::Remove_Payer(0), P::List_Result::Done);
    // Removing A moves B from row 1 to row 0. The five lists are matched by row, so a removal has
    // to take the same row out of each.
    EXPECT_EQ(s.Payer_ID_List.List(0), b);
    EXPECT_EQ(s.Payer_Name_List.ListCount(), s.Payer_Email_List.ListCount());

    // A full list refuses one more.
    Practice_Settings& live = State().Settings;
    // Fills the lists directly up to their limit, one row in each of the five per turn to keep
    // them parallel.
    while (live.Payer_ID_List.ListCount() < Class_My_List::Max_Items) {
        (void)live.Payer_ID_List.AddItem("f");
        for (Class_My_List* c : {&live.Payer_Name_List, &live.Payer_Mobile_List,
                                 &live.Payer_Telephone_List, &live.Payer_Email_List})
            (void)c->AddItem("");
    }
    EXPECT_EQ(P::Add_Payer("one more"), P::List_Result::Full);
}

TEST_F(Payers, Stored_Payers_With_Missing_Fields_Read_As_Empty) {
    // Three rows: "p1" with a name only, "p2" with no further field, and one with an empty id but
    // a name and a mobile number. Missing fields must become empty entries rather than be skipped,
    // or later rows would slip out of step. The blanks around " Ann " are trimmed on loading.
    ASSERT_TRUE(Module_IO::Write_File(
        Root.File("Info.KV1"),
        Module_Fun::Seal_Hash("<file_type>vostrika_info</file_type><file_version>1"
                              "</file_version><contents><fin>p1;" +
                              Enc(" Ann ") + "#p2#;" + Enc("x") + ";" + Enc("555") +
                              "</fin></contents>"),
        false));
    Module_Fun::Load_Info_Settings();
    const Practice_Settings& s = State().Settings;
    ASSERT_EQ(s.Payer_ID_List.ListCount(), 3);
    EXPECT_EQ(s.Payer_Name_List.List(0), "Ann");
    EXPECT_EQ(s.Payer_Mobile_List.List(0), "");
    EXPECT_EQ(s.Payer_ID_List.List(1), "p2");
    EXPECT_EQ(s.Payer_Name_List.List(1), "");
    EXPECT_EQ(s.Payer_ID_List.List(2), "");
    EXPECT_EQ(s.Payer_Name_List.List(2), "x");
    EXPECT_EQ(s.Payer_Mobile_List.List(2), "555");
}

TEST_F(Payers, The_Picker_Gives_The_Id_Nothing_Or_Minus_One) {
    ASSERT_EQ(P::Add_Payer("A"), P::List_Result::Done);
    const QString id = State().Settings.Payer_ID_List.List(0);
    Script.Then("Form_Payer", [](QWidget*) { Keyboard::Press(Qt::Key_Escape); });
    // Escape gives "-1", while Ok with no row chosen gives an empty id, so a caller can tell
    // giving up from choosing no payer.
    EXPECT_EQ(Module_Fun::Select_Payer(), "-1");
    Script.Then("Form_Payer", [](QWidget* d) { static_cast<Form_Payer*>(d)->Label_Ok->click(); });
    EXPECT_EQ(Module_Fun::Select_Payer(), "");
    Script.Then("Form_Payer", [](QWidget* d) {
        auto* w = static_cast<Form_Payer*>(d);
        // Checked before a row is selected: there is nothing to edit yet.
        EXPECT_FALSE(w->Image_Edit->isEnabled());
        w->List_Names->setCurrentRow(0);
        Keyboard::Focus(w->List_Names);
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Fun::Select_Payer(), id);
    EXPECT_EQ(Script.Pending(), 0);
}

TEST_F(Payers, The_Payers_Window_Adds_And_Removes_Through_Its_Buttons) {
    Form_Payer w;
    w.show();
    Script.Then("Form_InputBox", [](QWidget* d) {
        auto* box = static_cast<Form_InputBox*>(d);
        box->Text_Input->setText("Insurer");
        box->Label_Ok->click();
    });
    QTest::mouseClick(w.Image_Add, Qt::LeftButton);
    ASSERT_EQ(w.List_Names->count(), 1);
    EXPECT_EQ(w.List_Names->item(0)->sizeHint().height(), 30);
    EXPECT_EQ(w.List_Names->frameShape(), QFrame::NoFrame);
    w.List_Names->setCurrentRow(0);
    // List_ID runs parallel to the shown names, so entry 0 is the id of the payer just added.
    // Naming it in Ann's record puts it in use.
    Set_Payer(Ann, w.List_ID[0]);
    QTest::mouseClick(w.Image_Remove, Qt::LeftButton);
    // The only message is the refusal: the use is checked before any confirmation is asked. The
    // second message, further down, is that confirmation.
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_EQ(w.List_Names->count(), 1);
    Set_Payer(Ann, "");
    // The confirmation's first button is "Remove".
    QTest::mouseClick(w.Image_Remove, Qt::LeftButton);
    EXPECT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(w.List_Names->count(), 0);
    // With the last payer gone, the whole element is left out of the file, not written empty.
    EXPECT_FALSE(Info_File().contains("<fin>"));
}

// Due is 10.25 + 10.25 + 0.5 = 21, with Bob's price of 1 halved by "-50%". Paid is 3 x 0.5 = 1.5,
// shown as 2. The rest is 21 - 2 = 19; rounding the exact 19.5 by itself would give 20, and the
// three figures would not add up on screen.
TEST_F(Payers, Overview_Sums_Related_Patients_Exactly) {
    Set_Payer(Bob, "payer");
    Set_Payer(Ann, "7102");
    Set_Payer(Cem, "7102");
    // Rounded per patient these would be 10 + 10 + 0 due and 0 paid.
    for (int p : {Ann, Cem}) {
        ASSERT_TRUE(Patient(p).Add_New_Deal(QString::number(p), "Crown", "", "2024/05/01", "",
                                            "10.25", "0", ""));
        // A removed agreement must not count; its 1000 would stand out in the sum.
        ASSERT_TRUE(Patient(p).Add_New_Deal("r" + QString::number(p), "Crown", "", "2024/05/01",
                                            "removed", "1000", "0", ""));
        Patient(p).Set_Visit_Pay(0, "0.5");
    }
    ASSERT_TRUE(Patient(Bob).Add_New_Deal("b", "Filling", "", "2024/05/01", "", "1", "-50%", ""));
    Patient(Bob).Set_Visit_Pay(0, "0.5");
    // Only Bob makes a row: linked patients appear in their payer's details, where the payer
    // himself comes first.
    ASSERT_EQ(P::Payer_Rows().size(), 1);
    const P::Payer_Details d = P::Details(P::Payer_Rows()[0]);
    EXPECT_EQ(d.Names, (QStringList{"Bob", "Ann", "Cem"}));
    EXPECT_EQ(d.Indexes, (QList<int>{Bob, Ann, Cem}));
    // Each figure rounded once; the rest is what the two shown figures leave.
    EXPECT_EQ(d.Due.Text(), "21");
    EXPECT_EQ(d.Paid.Text(), "2");
    EXPECT_EQ(d.Remain.Text(), "19");

    Form_Payer_All w;
    w.show();
    EXPECT_FALSE(w.Picture_Splash->isVisible());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List2->count(), 3);
    // Nothing was clicked, so the window must select its first row by itself when shown.
    EXPECT_EQ(w.Label_Name->text(), "Bob");
    EXPECT_EQ(w.Label_Due->text(), Module_Fun::Format_Money(QString("21")));
    EXPECT_EQ(w.Label_Paid->text(), Module_Fun::Format_Money(QString("2")));
    EXPECT_EQ(w.Label_Remain->text(), Module_Fun::Format_Money(QString("19")));
}

TEST_F(Payers, Overview_Splash_And_A_New_Patient_Payer_Before_External_Ones) {
    {
        Form_Payer_All w;
        w.show();
        EXPECT_TRUE(w.Picture_Splash->isVisible());
        EXPECT_EQ(w.List1->count(), 0);
    }
    ASSERT_EQ(P::Add_Payer("Insurer"), P::List_Result::Done);
    Form_Payer_All w;
    w.show();
    EXPECT_FALSE(w.Picture_Splash->isVisible());
    // "o" marks an external payer and "p" a patient who pays.
    EXPECT_EQ(w.List_Type, (QStringList{"o"}));
    EXPECT_EQ(w.Label_Due->text(), Module_Fun::Format_Money(QString("0")));
    // A linked patient cannot become a payer; Cem can.
    Set_Payer(Ann, "7102");
    Script.Then("Form_Sel_Patient", [](QWidget* d) {
        Ui_State().Sel_Patient_Result = "7101";
        static_cast<QDialog*>(d)->accept();
    });
    // Ann is linked to Bob, so the choice is refused with a message and her record stays as it
    // was.
    w.Add_Patient_Payer();
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error!");
    EXPECT_EQ(Patient(Ann).Patient_Deal_Payer, "7102");
    Script.Then("Form_Sel_Patient", [](QWidget* d) {
        Ui_State().Sel_Patient_Result = "7103";
        static_cast<QDialog*>(d)->accept();
    });
    w.Add_Patient_Payer();
    // Cem was added after the insurer but is listed before it, and his row becomes the current
    // one. List_Type, List_PIN and List1 share the same row order.
    EXPECT_EQ(w.List_Type, (QStringList{"p", "o"}));
    EXPECT_EQ(w.List1->item(0)->text(), "Cem");
    EXPECT_EQ(w.List_PIN[0], "7103");
    EXPECT_EQ(w.List1->currentRow(), 0);
    // Only Cem's change is logged; Ann's refused one left no line.
    EXPECT_EQ(Logged("financially_change"), (QStringList{"7103"}));
    EXPECT_TRUE(File_Of("7103").contains("<deal_payer>payer</deal_payer>"));
}
