// The demo practice's user as a new user meets it: its own settings window saves as it is,
// a template added there is kept over a new login, and the automatic message chosen for a
// payment opens filled after a new visit with a payment.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/app_state.h"
#include "core/module_io.h"
#include "messaging/form_sel_sms_template.h"
#include "messaging/form_sms.h"
#include "messaging/form_sms_auto.h"
#include "messaging/form_sms_template.h"
#include "messaging/messaging_windows.h"
#include "new_visit_helper.h"
#include "patient_db/class_patient_info.h"
#include "practice_fixture.h"
#include "procedures/procedures_windows.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/form_set_user.h"
#include "users_settings/module_users.h"
#include "visits/form_patient_visit.h"
#include "visits/visits_state.h"
#include "web_client/web_client_state.h"
#include "web_service_double.h"

namespace {

// Logs in the demo user and points the web client at a service double that runs inside the test.
// The test works in rounds of Open, a change in the window and Save, then looks at the user's file
// or at the user loaded again.
class Demo_Messaging : public Practice_Test {
  protected:
    Demo_Messaging() : Practice_Test(2) {
        Procedures_Windows::Install();
        Module_Visits::Install_Visits_Launchers();
        Messaging_Windows::Install();
        // The demo practice's account on the service double, which takes the saved profile.
        Practice_Settings& s = State().Settings;
        // Taken from the double's own snapshot, so the account in the settings matches the one the
        // double holds.
        s.upload_pw = Service.Snapshot().Upload_PW;
        s.vostid = Service.Snapshot().Vostid;
        s.http_connect = 3000;
        s.http_receive = 3000;
        Service.Use_As_Server();
        Web_State().Probe_Address = Service.Base_Url();
        // Kept apart from State().User because the test later replaces that whole object and still
        // needs the PIN to log in again.
        Pin = State().User.PIN;
        (void)Module_Users::Load_User(Pin, false, false, false);
    }
    // The user settings window of the demo user, shown and prepared.
    std::unique_ptr<Form_Set_User> Open() {
        auto w = std::make_unique<Form_Set_User>();
        // Set before show(), since Qt does not apply a change of modality to a window that is
        // already visible.
        w->setWindowModality(Qt::NonModal);
        w->Label_User_IN->setText(Pin);
        w->show();
        // The window is ready some time after show(), so callers get it once Prepared is true.
        // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Wait_Until([&w] { return w->Prepared; }));
        return w;
    }
    // Saves the window and waits for it to close; the titles of the messages it showed.
    QStringList Save(Form_Set_User* w) {
        // Emptied first, so the titles returned belong to this save alone. An empty list means
        // that the window was saved without showing a message.
        Script.Messages.clear();
        QTest::mouseClick(w->Label_Ok, Qt::LeftButton);
        // The window closes some time after the click. The caller's unique_ptr still owns it, so w
        // stays valid once it is hidden.
        EXPECT_TRUE(Wait_Until([w] { return !w->isVisible(); })) << "the window stayed open";
        return Script.Titles();
    }
    // Reads the user's file and not the user in memory, so it shows what a save really wrote.
    QString Field(const char* name) {
        return Module_IO::Get_Tag_Value(
            QString::fromUtf8(Root.Get(QStringLiteral("users/") + Pin + "/user_info.kv1")),
            QString::fromLatin1(name), QStringLiteral("(none)"));
    }

    Web_Service_Double Service;
    QString Pin;
};

}  // namespace

TEST_F(Demo_Messaging, SettingsSaveUnchangedTemplateKeptAndPaymentMessageFilled) {
    // A reference to the user in State(), not a copy: after the new login further down, the same u
    // shows the freshly loaded values.
    const Current_User& u = State().User;
    ASSERT_EQ(u.Name, QStringLiteral("Demo_Dentist"));
    ASSERT_EQ(u.Message_Template_Titles.ListCount(), 2);

    // Saved as it is: no check refuses the demo user's name, address or code.
    const QStringList kept = {"name", "email", "email_auth", "email_template_code",
                              "messages_templates"};
    // The fields are read before the first save and compared after it, so the check does not
    // depend on what the demo's values are.
    QStringList before;
    for (const QString& f : kept) before << Field(f.toLatin1().constData());
    {
        const auto w = Open();
        EXPECT_EQ(w->Combo_Email_Template->currentIndex(), 0);
        EXPECT_FALSE(w->Combo_Email_Template->currentText().startsWith(QLatin1String("Unknown")))
            << w->Combo_Email_Template->currentText().toStdString();
        EXPECT_EQ(Save(w.get()), QStringList());
    }
    for (qsizetype i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Field(kept[i].toLatin1().constData()), before[i]) << kept[i].toStdString();

    // A new template, kept over a new login.
    {
        const auto w = Open();
        // Queued before the click on Label38, because that click is what opens the template
        // window. Nothing is typed there, so the template keeps the title it is added with, "new
        // template".
        Script.Then("Form_SMS_Template", [](QWidget* window) {
            auto* t = static_cast<Form_SMS_Template*>(window);
            QTest::mouseClick(t->Label_Add, Qt::LeftButton);
            QTest::mouseClick(t->Label_Ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->Label38, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
        EXPECT_EQ(Save(w.get()), QStringList());
    }
    // Empties the user in memory, so the three titles found after the load come from what was
    // stored.
    State().User = Current_User();
    (void)Module_Users::Load_User(Pin, false, false, false);
    ASSERT_EQ(u.Message_Template_Titles.ListCount(), 3);
    EXPECT_EQ(u.Message_Template_Titles.List(2), QStringLiteral("new template"));
    EXPECT_EQ(u.Message_Template_Titles.List(1), QStringLiteral("Thank you"));

    // The payment's automatic message taken from the demo's "Thank you" template.
    {
        const auto w = Open();
        Script.Then("Form_SMS_Auto", [this](QWidget* window) {
            auto* a = static_cast<Form_SMS_Auto*>(window);
            // Clicked just when the box is off, so the automatic messages end up on from either
            // state; Auto_Messages_Enabled is checked after the save.
            if (!a->Check_Auto->isChecked()) QTest::mouseClick(a->Label1, Qt::LeftButton);
            // Queued from inside the running step, before the click on Image_Auto[4] that opens
            // the picker. Index 1 there is "Thank you", the title seen at List(1) above.
            Script.Then("Form_Sel_SMS_Template", [](QWidget* p) {
                auto* picker = static_cast<Form_Sel_SMS_Template*>(p);
                picker->Combo1->setCurrentIndex(1);
                QTest::mouseClick(picker->Label_Ok, Qt::LeftButton);
            });
            QTest::mouseClick(a->Image_Auto[4], Qt::LeftButton);
            QTest::mouseClick(a->Label_Ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->Label39, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
        EXPECT_EQ(Save(w.get()), QStringList());
    }
    ASSERT_TRUE(u.Auto_Messages_Enabled);
    // The setting holds the template with its codes unfilled; they are replaced when the message
    // window opens for a visit.
    ASSERT_EQ(u.Auto_Message_Payment,
              QStringLiteral(
                  "Thank you %PatientFirstName%, we received %VisitPay% %LocalCurrency% today."));

    Class_Patient_Info& p = Patient(0);
    const QString pin = p.Patient_PIN.Get();
    const QString first = p.Patient_ID_First_Name;
    // Visits are counted from 0, so the present count is the index that the new visit will get.
    const int visit = p.Get_Visit_Count().toInt();
    Queue_New_Visit(Script, QStringLiteral("DEMOVISIT1"), [](Form_Patient_Visit* w) {
        w->Text_Pay->setText(QStringLiteral("25"));
        w->Label_Ok->click();
    });
    QString shown;
    // Third in the queue, after the procedure picker and the visit editor, which is the order in
    // which the windows open. shown is filled by reference while Open_Patient_Visit runs.
    Script.Then("Form_SMS", [&](QWidget* window) {
        auto* w = static_cast<Form_SMS*>(window);
        EXPECT_EQ(w->Patient_PIN, pin);
        shown = w->Message();
        w->reject();
    });
    Launchers().Open_Patient_Visit(pin, QString::number(visit), true);
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Thank you ") + first + ", we received "))
        << shown.toStdString();
    // The 25 typed as payment stands between spaces and is followed by the practice's currency, so
    // the text must end in " 25 ", the currency and " today."
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" 25 ") + State().Settings.currency +
                               QStringLiteral(" today.")))
        << shown.toStdString();
    // Codes are written between percent signs, so one left over would mean a code that was not
    // filled.
    EXPECT_FALSE(shown.contains(QLatin1Char('%'))) << shown.toStdString();
}
