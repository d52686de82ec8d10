// A text the program writes reads alike in every window that shows it.
#include <gtest/gtest.h>

#include <QString>

#include "core/module_lng.h"
#include "diary/module_diary.h"
#include "main_window/module_appointments.h"
#include "patient_db/class_patient_info.h"
#include "patient_file/profile_timeline.h"
#include "practice_fixture.h"
#include "ui_test_support.h"

namespace {

class One_Reading : public Practice_Test {};

// The demo's next-appointment note is one of the program's texts: the appointments of the
// main window, the diary's day and the patient's visits read it in the user's language.
TEST_F(One_Reading, A_Next_Appointment_Note_In_Every_Window) {
    const QString day = "2030/01/15";
    Class_Patient_Info& p = Patient(Add_Patient("9101", "Lina", "2029/12/20"));
    p.Set_Visit_Next(0, day);
    p.Set_Visit_Next_Note(0, "Follow-up");
    Install_Shipped(Root, "lng");
    const struct {
        const char* Code;
        const char* Note;
    } cases[] = {{"en", "Follow-up"}, {"ar", "مراجعة"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        ASSERT_EQ(Module_LNG::LNG_Load(c.Code), 0);
        const QString note = QString::fromUtf8(c.Note);
        const QList<Module_Appointments::App_Entry> listed =
            Module_Appointments::Listed_For_Day(day, 10);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].Note, note);
        const Module_Diary::Day_List diary = Module_Diary::Build_Day_List(day);
        ASSERT_EQ(diary.Items.size(), 1u);
        EXPECT_EQ(diary.Items[0].Proc, note);
        EXPECT_TRUE(Profile_Timeline::Texts(p, 0).Next.endsWith("\r\n" + note))
            << Profile_Timeline::Texts(p, 0).Next.toStdString();
    }
    Module_LNG::LNG_Load("en");
}

}  // namespace
