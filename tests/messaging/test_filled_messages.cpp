// The message windows that other windows open come with their codes filled: the new
// patient's and the reminder for the patient, the laboratory's for the stored visit its
// order belongs to; a visit paid nothing proposes no payment message.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "core/app_state.h"
#include "keyboard.h"
#include "messaging/code_table.h"
#include "messaging/form_sms.h"
#include "messaging/messaging_windows.h"
#include "new_visit_helper.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/patient_file_windows.h"
#include "patient_window_opened.h"
#include "practice_fixture.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "procedures/procedures_windows.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_visit.h"
#include "visits/visits_state.h"

namespace {

// Installs the windows that open one another in these tests and fixes the clock. Each test scripts
// the chain of windows first, starts it through a launcher and then compares what the message
// windows showed.
class Filled_Messages : public Practice_Test {
  protected:
    Filled_Messages() : Practice_Test(1) {
        Procedures_Windows::Install();
        Module_Visits::Install_Visits_Launchers();
        Messaging_Windows::Install();
        Module_Profile::Install_Patient_File_Windows();
        Module_Profile::Install_Patient_Profile_Window();
        // One clock for the window's fill and the test's, so the time codes agree.
        Module_DB::DB_State().Now = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 15)); };
        // On for each test, so a message that does not appear is not missing because of this
        // switch.
        State().User.Auto_Messages_Enabled = true;
    }
    // What a message window shows, read and closed.
    struct Seen {
        QString PIN, To, Text;
        // Starts at a value other than the -1 that a message without a visit has, so an entry that
        // was not filled in stands out.
        int Visit = -2;
    };
    // Queues the reading of one message window. out is kept as a pointer, so the list has to live
    // until the step has run.
    void Read_Message(QList<Seen>* out) {
        Script.Then("Form_SMS", [out](QWidget* window) {
            auto* w = static_cast<Form_SMS*>(window);
            out->append({w->Patient_PIN, w->Text_To->text(), w->Message(), w->Visit_Index});
            w->reject();
        });
    }
};

// Every code of the code picker but "%UniqueID%" (a new number at each fill), then an
// unknown one and one cut off at the end.
QString Every_Code() {
    // Built from the code table itself, so a code added there is tested without a change here.
    QStringList codes;
    for (const auto& row : Module_Messages::Code_Table())
        if (row.Code != QLatin1String("%UniqueID%")) codes << row.Code;
    // The separator keeps the filled values apart. The first two codes give the user's name and
    // the patient's first name, which the test finds as the name followed by " | Yara | ".
    return codes.join(QStringLiteral(" | ")) + QStringLiteral(" %Nope% %PatientFirst");
}

}  // namespace

TEST_F(Filled_Messages, NewPatientAndReminderAreFilledForThePatient) {
    const QString text = Every_Code();
    Current_User& u = State().User;
    u.Auto_Message_New_Patient = QStringLiteral("Welcome ") + text;
    u.Auto_Message_Reminder = QStringLiteral("Reminder ") + text;
    QList<Seen> seen;
    Script.Then("Form_Patient_ID", [](QWidget* w) {
        auto* id = static_cast<Form_Patient_ID*>(w);
        for (const auto& [box, text] : {std::pair{Id_Box::First_Name, QStringLiteral("Yara")},
                                        std::pair{Id_Box::Sur_Name, QStringLiteral("Lindqvist")},
                                        std::pair{Id_Box::Mobile, QStringLiteral("0579000111")}}) {
            // In a lambda ASSERT_TRUE leaves the lambda, not the test: if a box cannot take the
            // focus, the step ends without the click on Label_Ok.
            ASSERT_TRUE(Keyboard::Focus(id->Box(box)));
            Keyboard::Type(text);
        }
        QTest::mouseClick(id->Label_Ok, Qt::LeftButton);
    });
    // The new patient's file window: its "Send message" proposes the reminder.
    Script.Then("Form_Patient_Profile", [this, &seen](QWidget* w) {
        When_Opened(w, [this, &seen](Form_Patient_Profile* profile) {
            Read_Message(&seen);
            profile->Send_Message();
            static_cast<QDialog*>(profile)->reject();
        });
    });
    // This step and the one queued inside the profile step do the same and append to the same
    // list, so it does not matter which of them serves which window. The order of opening puts the
    // reminder at seen[0] and the welcome at seen[1].
    Read_Message(&seen);
    ASSERT_EQ(Launchers().New_Patient(nullptr, QString()), 0);
    EXPECT_EQ(Script.Pending(), 0);

    // The new patient was added at the end, so it is in the last slot.
    const int slot = Module_Profile::Patient_Count() - 1;
    const Class_Patient_Info& p = Patient(slot);
    ASSERT_EQ(p.Patient_ID_First_Name, QStringLiteral("Yara"));
    ASSERT_EQ(seen.size(), 2);
    // The expected texts come from a direct fill with the same slot and -1 for no visit. That
    // alone would also pass if nothing were filled, so the checks at the end look for the name and
    // for codes left over.
    const QString reminder = Module_Fun::Fill_Template(u.Auto_Message_Reminder, slot, -1);
    const QString welcome = Module_Fun::Fill_Template(u.Auto_Message_New_Patient, slot, -1);
    EXPECT_EQ(seen[0].Text, reminder);
    EXPECT_EQ(seen[1].Text, welcome);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.PIN, p.Patient_PIN.Get());
        EXPECT_EQ(s.Visit, -1);
        EXPECT_EQ(s.To, QStringLiteral("0579000111"));
    }
    // Filled indeed: the name is in, no known code is left, the unknown and
    // the cut one stay as written.
    EXPECT_TRUE(welcome.startsWith(QStringLiteral("Welcome ") + u.Name + " | Yara | "))
        << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(QLatin1String("Yara Lindqvist")));
    EXPECT_TRUE(welcome.endsWith(QLatin1String(" %Nope% %PatientFirst")));
    for (const auto& row : Module_Messages::Code_Table())
        EXPECT_FALSE(welcome.contains(row.Code)) << row.Code.toStdString();
}

TEST_F(Filled_Messages, APaymentOfNothingProposesNoPaymentMessage) {
    State().User.Auto_Message_Payment = QStringLiteral("We received %VisitPay%");
    const QString pin = Patient(0).Patient_PIN.Get();
    // Three spellings of zero, one with a minus sign, must not bring up a message. 0.50 is the
    // counter-case: it shows that the message does open when something was paid.
    const struct {
        const char* Pay;
        int Messages;
    } cases[] = {{"0.00", 0}, {"0", 0}, {"-0.0", 0}, {"0.50", 1}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pay);
        QList<Seen> seen;
        // Read again in each pass, because each pass before it has added a visit.
        const int visit = Patient(0).Get_Visit_Count().toInt();
        // n gives the visits the IN values PAYV1 to PAYV4, so no two of them share one.
        Queue_New_Visit(Script, QStringLiteral("PAYV%1").arg(++n), [&c](Form_Patient_Visit* w) {
            w->Text_Pay->setText(QString::fromLatin1(c.Pay));
            w->Label_Ok->click();
        });
        // Queued just for the case that expects a message; in the others the step would stay
        // waiting and fail the check of Pending() below.
        if (c.Messages) Read_Message(&seen);
        Launchers().Open_Patient_Visit(pin, QString::number(visit), true);
        EXPECT_EQ(Script.Pending(), 0);
        ASSERT_EQ(Patient(0).Get_Visit_Count().toInt(), visit + 1) << "the visit is saved";
        ASSERT_EQ(seen.size(), c.Messages);
        if (c.Messages) {
            // This beginning fits both "0.5" and "0.50", so the test does not depend on how the
            // amount's last zero is written.
            EXPECT_TRUE(seen[0].Text.startsWith("We received 0.5"));
        }
    }
}

TEST_F(Filled_Messages, LaboratoryOrderOfAStoredVisitFillsThatVisit) {
    Set_Labs({QStringLiteral("Smile Dental Laboratory")});
    // Item 0 goes with the one laboratory set above, which is also at index 0.
    State().Settings.LAB_MSG_List.Set_List(
        0, QStringLiteral("%PatientFirstName%: work of %VisitDate% (%VisitDateDayName%) at "
                          "%VisitTime%, paid %VisitPay%"));
    const int slot =
        Add_Patient(QStringLiteral("9301"), QStringLiteral("Omar"), QStringLiteral("2026/12/10"));
    Add_Proc(slot, QStringLiteral("Crown"), QStringLiteral("16"), QString(), QString(), QString(),
             QString(), QStringLiteral("L1"), QStringLiteral("Smile Dental Laboratory"),
             QStringLiteral("Zirconia crown"));
    Class_Patient_Info& p = Patient(slot);
    // 11:15:00 on 2026/12/10 differs from the fixture's clock, 9:30:15 on 2026/12/15, so a text
    // filled with the present moment instead of the visit's would not match.
    p.Set_Visit_Time(0, QStringLiteral("11:15:00"));
    p.Set_Visit_Pay(0, QStringLiteral("40"));
    const QString expected =
        QStringLiteral("Omar: work of 2026/12/10 (") +
        Module_Fun::Fill_Template(QStringLiteral("%VisitDateDayName%"), slot, 0) +
        QStringLiteral(") at 11:15:00, paid 40");
    // The day name in expected comes from the same fill function as the message. If that gave
    // nothing, both texts would hold "()" and still agree, so this is ruled out first.
    ASSERT_FALSE(expected.contains(QLatin1String("()")));

    QList<Seen> seen;
    // Three levels deep: the visit editor's step queues the laboratory window's, which queues the
    // message's. Each is queued before the click or call that opens its window.
    Script.Then("Form_Patient_Visit", [this, &seen](QWidget* window) {
        auto* w = static_cast<Form_Patient_Visit*>(window);
        Script.Then("Form_Patient_Visit_Proc_LAB", [this, &seen](QWidget* d) {
            auto* lab = static_cast<Form_Patient_Visit_Proc_LAB*>(d);
            Read_Message(&seen);
            QTest::mouseClick(lab->Image_Send_LAB, Qt::LeftButton);
            lab->reject();
        });
        // Row 0 is the crown, the one procedure added; it has to be selected before Lab_Click,
        // which opens its laboratory order.
        w->List_Proc->setCurrentRow(0);
        w->Lab_Click();
        w->reject();
    });
    // Index 0 with false opens the stored visit, where the payment test passes the visit count and
    // true for a new one.
    Launchers().Open_Patient_Visit(QStringLiteral("9301"), QStringLiteral("0"), false);
    EXPECT_EQ(Script.Pending(), 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Text, expected);
    EXPECT_EQ(seen[0].To, QStringLiteral("555-1"));
    EXPECT_EQ(seen[0].PIN, QString()) << "the laboratory's message has no patient";
    // The visit is given although the PIN is empty: the codes are filled from visit 0 without the
    // message being tied to the patient.
    EXPECT_EQ(seen[0].Visit, 0);
}
