#include "practice_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_profile.h"
#include "ui_test_support.h"

Practice_Test::Practice_Test(int demo_patients, const QDate& demo_day) {
    State().Plain_Message = [this](const QString& text) { Plain << text; };
    Demo_Data::Options o;
    o.Root = Root.Path();
    o.Patients = demo_patients;
    o.Today = demo_day;
    o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    const Demo_Data::Result demo = Demo_Data::Build(o);
    EXPECT_TRUE(demo.Ok) << demo.Error.toStdString();
    Install_Builtin_Theme(Root);
    Install_Shipped(Root, QStringLiteral("img"));
    Module_Fun::Parse_Procedures_String(QString());
}

Practice_Test::~Practice_Test() {
    QApplication::processEvents();
}

void Practice_Test::Set_Labs(const QStringList& names) {
    Practice_Settings& s = State().Settings;
    for (Class_My_List* c :
         {&s.LAB_ID_List, &s.LAB_Name_List, &s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List})
        c->Clear();
    for (int i = 0; i < names.size(); ++i) {
        (void)s.LAB_ID_List.AddItem(QStringLiteral("L%1").arg(i + 1));
        (void)s.LAB_Name_List.AddItem(names[i]);
        (void)s.LAB_Phone_List.AddItem(QStringLiteral("555-%1").arg(i + 1));
        (void)s.LAB_Email_List.AddItem(QString());
        (void)s.LAB_MSG_List.AddItem(QStringLiteral("Order for %PatientFirstName%"));
    }
}

int Practice_Test::Add_Patient(const QString& pin, const QString& first_name,
                               const QString& visit_date) {
    const int index = Module_Profile::Add_Patient_Slot();
    Class_Patient_Info& r = *Module_Profile::Patient(index);
    r.Patient_PIN = pin;
    r.Patient_ID_First_Name = first_name;
    const int v = r.Add_Visit();
    r.Set_Visit_IN(v, pin + QStringLiteral("01"));
    r.Set_Visit_Date(v, visit_date);
    return index;
}

void Practice_Test::Add_Proc(int patient, const QString& name, const QString& teeth,
                             const QString& send, const QString& recieve, const QString& done,
                             const QString& done_date, const QString& lab_id,
                             const QString& lab_name, const QString& lab_proc, const QString& price,
                             const QString& payed, const QString& note) {
    Class_Patient_Info& r = Patient(patient);
    const QString in =
        r.Patient_PIN.Get() + QStringLiteral("p") + QString::number(r.Get_Visit_Proc_Count(0));
    ASSERT_TRUE(r.Add_Visit_Proc(0, name, teeth, QString(), send, recieve, done_date, done, lab_id,
                                 lab_name, lab_proc, QString(), price, payed, note, in));
}

Class_Patient_Info& Practice_Test::Patient(int index) {
    return *Module_Profile::Patient(index);
}

QString Practice_Test::Info_File() const {
    return QString::fromUtf8(Root.Get(QStringLiteral("Info.KV1")));
}

int Practice_Test::Change_Log_Lines(const QString& reason) const {
    return int(QString::fromUtf8(Root.Get(QStringLiteral("files/change_log.kv1")))
                   .count(QLatin1Char('#') + reason));
}

void Practice_Test::Use_Language(const QStringList& pairs) {
    ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
    QString vocabulary;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        vocabulary += QLatin1Char('$') + Module_Base64::Base64_Encode(pairs[i], false) +
                      QLatin1Char('#') + Module_Base64::Base64_Encode(pairs[i + 1], false);
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary(vocabulary));
}
