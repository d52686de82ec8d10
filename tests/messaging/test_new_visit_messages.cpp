// A new visit saved with a next appointment and a payment proposes its two automatic
// messages: two message windows in turn, each filled for the patient and the saved visit.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/app_state.h"
#include "messaging/form_sms.h"
#include "messaging/messaging_windows.h"
#include "new_visit_helper.h"
#include "patient_db/class_patient_info.h"
#include "practice_fixture.h"
#include "procedures/procedures_windows.h"
#include "ui_common/window_launchers.h"
#include "visits/form_patient_visit.h"
#include "visits/visits_state.h"

namespace {

class New_Visit_Messages : public Practice_Test {
  protected:
    New_Visit_Messages() : Practice_Test(1) {
        Procedures_Windows::Install();
        Module_Visits::Install_Visits_Launchers();
        Messaging_Windows::Install();
    }
};

}  // namespace

TEST_F(New_Visit_Messages, AppointmentAndPaymentOpenTwoFilledWindows) {
    Class_Patient_Info& p = Patient(0);
    p.Patient_ID_Mobile = QStringLiteral("963944000222");
    const QString pin = p.Patient_PIN.Get();
    const QString first = p.Patient_ID_First_Name;
    const int visit = p.Get_Visit_Count().toInt();
    Current_User& u = State().User;
    u.Auto_Messages_Enabled = true;
    u.Auto_Message_New_Visit = QStringLiteral("Thank you for coming");
    u.Auto_Message_Appointment =
        QStringLiteral("%PatientFirstName%, see you on %VisitNextAppointment%");
    u.Auto_Message_Payment = QStringLiteral("%PatientFirstName%, we received your payment");

    QStringList shown;
    const auto message_window = [&](QWidget* window) {
        auto* w = static_cast<Form_SMS*>(window);
        EXPECT_EQ(w->Patient_PIN, pin);
        EXPECT_EQ(w->Visit_Index, visit);
        EXPECT_EQ(w->Text_To->text(), QStringLiteral("963944000222"));
        shown << w->Message();
        w->reject();
    };
    Queue_New_Visit(Script, QStringLiteral("NEWVISIT1"), [](Form_Patient_Visit* w) {
        w->Option_Appointment->setChecked(true);
        w->Label_Next_Date->setText(QStringLiteral("2026/12/21"));
        w->Text_Pay->setText(QStringLiteral("25"));
        w->Label_Ok->click();
    });
    Script.Then("Form_SMS", message_window);
    Script.Then("Form_SMS", message_window);
    Launchers().Open_Patient_Visit(pin, QString::number(visit), true);

    EXPECT_EQ(Script.Pending(), 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(first + QStringLiteral(", see you on ")))
        << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(QLatin1Char('%'))) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].endsWith(QLatin1String("on "))) << "the appointment is filled";
    EXPECT_EQ(shown[1], first + QStringLiteral(", we received your payment"));
    EXPECT_EQ(Patient(0).Get_Visit_Count().toInt(), visit + 1);
}
