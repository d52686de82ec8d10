#include "presc_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "core/app_state.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "platform/settings_store.h"
#include "prescriptions/form_presc_alert.h"
#include "prescriptions/module_med.h"
#include "prescriptions/prescription_windows.h"
#include "ui_test_support.h"
#include "visits/form_patient_visit.h"

Presc_Test::Presc_Test() : Visits_Test(2) {
    Prescription_Windows::Install();
    Module_Med::Med_Load_All();
    Class_Patient_Info& r = Patient(Slot);
    Pin = r.Patient_PIN.Get();
    r.Patient_ID_Birthday = QDate::currentDate().addYears(-30).toString("yyyy/MM/dd");
    r.Health_Weight = "50";
    r.Clear_Health();
    EXPECT_TRUE(r.Add_Health("asthma", "", "health"));
    EXPECT_EQ(Module_DB::Write_Patient_File(Pin, true, "health_add"),
              Module_DB::Save_Result::Stored);
}

void Presc_Test::Open_Visit(Form_Patient_Visit& w, bool new_visit) {
    Window_Launchers::New_Visit_Values nv;
    nv.IN = "NEWV1";
    nv.Date = "2024/06/03";
    nv.Time = "10:00:00";
    const QString visit = new_visit ? Patient(Slot).Get_Visit_Count() : QString("0");
    ASSERT_TRUE(w.Open_Visit(Pin, visit, new_visit, nv));
    // The new visit's own start (its procedure picker) is not part of these tests.
    w.Label_New->setText("1");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

void Presc_Test::Click_And_Wait(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [this, window] {
            QWidget* modal = QApplication::activeModalWidget();
            return Script.Pending() == 0 && (!modal || modal == window);
        },
        20000));
}

namespace {
// The window is in front, or it is the window on top that the desktop brings in front as the
// window that had the focus closes (the keyboard does that before its keys go).
bool In_Front(QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    return active == window->window() ||
           (!active && QApplication::activeModalWidget() == window->window());
}
}  // namespace

void Presc_Test::Key(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    // The keyboard types into the window in front, where its focus is.
    ASSERT_TRUE(Wait_Until([window] { return In_Front(window); }, 5000))
        << window->metaObject()->className() << " is not the window in front";
    Keyboard::Press(Qt::Key(key), modifiers);
}

void Presc_Test::Type(QWidget* box, const QString& text) {
    ASSERT_TRUE(
        Wait_Until([box] { return In_Front(box) && box->window()->focusWidget() == box; }, 5000))
        << box->objectName().toStdString() << " does not have the focus";
    Keyboard::Type(text);
}

void Presc_Test::Confirm_Disclaimer(bool tick) {
    Script.Then("Form_Presc_Alert", [tick](QWidget* w) {
        auto* alert = static_cast<Form_Presc_Alert*>(w);
        alert->Check1->setChecked(tick);
        alert->Continue();
    });
}

QString Presc_Test::Disclaimer_Value() const {
    return Settings_Store::Get_Setting("Vostrika2", "Vostrika2", "presc_alert_" + State().User.PIN);
}

QStringList Presc_Test::Med_Files() const {
    return QDir(Root.File("med")).entryList(QDir::Files, QDir::Name);
}
