#include "diary_fixture.h"

#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

int Diary_Test::Add(const QString& pin, const QString& name, const std::vector<Visit>& visits,
                    const QString& nick) {
    const int index = Module_Profile::Add_Patient_Slot();
    Class_Patient_Info& r = *Module_Profile::Patient(index);
    r.Patient_PIN = pin;
    r.Patient_ID_First_Name = name;
    r.Patient_ID_Nick_Name = nick;
    for (const Visit& v : visits) {
        const int i = r.Add_Visit();
        r.Set_Visit_IN(i, pin + QString::number(i));
        r.Set_Visit_Date(i, v.Date);
        r.Set_Visit_Pay(i, v.Pay);
        r.Set_Visit_Next(i, v.Next);
        r.Set_Visit_Next_Note(i, v.Note);
    }
    return index;
}

void Diary_Test::Proc(int patient, int visit, const QString& name, const QString& teeth) {
    Class_Patient_Info& r = Patient(patient);
    ASSERT_TRUE(r.Add_Visit_Proc(visit, name, teeth, QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString(), QString(), QString(), QString(),
                                 QString(), QString(), r.Patient_PIN.Get() + "p"));
}
