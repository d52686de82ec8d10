#include "search_fixture.h"

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "ui_test_support.h"

Search_Test::Search_Test() {
    Patient_Fixture::Prepare(Root.Path());
    State().Plain_Message = [this](const QString& text) { Plain << text; };
}

Search_Test::~Search_Test() {
    Module_LNG::Translation_Off(true);
}

Class_Patient_Info& Search_Test::Add(const QString& pin) {
    Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    r.Patient_PIN = pin;
    return r;
}

void Search_Test::Store_And_Reload() {
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(Module_DB::Write_Patient_File(Module_Profile::Patient(i)->Patient_PIN, true,
                                                "visit_change"),
                  Module_DB::Save_Result::Stored);
    Module_Profile::Erase_Patient_Array();
    ASSERT_EQ(Module_DB::Load_DB_Patients(Module_DB::DB_State().Current.DB_Folder), 0);
    ASSERT_EQ(Module_Profile::Patient_Count(), count);
}

void Search_Test::Use_Arabic(const QStringList& pairs) {
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    QString vocabulary;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        vocabulary += "$" + Module_Base64::Base64_Encode(pairs[i], false) + "#" +
                      Module_Base64::Base64_Encode(pairs[i + 1], false);
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary(vocabulary));
}
