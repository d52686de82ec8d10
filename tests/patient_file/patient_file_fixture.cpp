/*
 * Builds the state the patient window tests run on and reads back what those windows wrote. The
 * constructor prepares the data root first and then replaces the message hooks, so a message lands
 * in a list instead of waiting for a click. Add changes only the table, Store writes a record to
 * disk, and the text, log and folder readers look at files under the same root.
 */
#include "patient_file_fixture.h"

#include <QDir>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/patient_file_windows.h"
#include "patient_fixture.h"
#include "ui_test_support.h"

Patient_File_Test::Patient_File_Test() {
    Patient_Fixture::Prepare(Root.Path());
    Module_Profile::Install_Patient_File_Windows();
    // Both hooks capture this fixture, so they may only be called while it lives. A plain message
    // has no title and is listed with a leading "|".
    Module_DB::DB_State().Show_MSG = [this](const QString& title, const QString& text, int, int) {
        Boxes << title + "|" + text;
        return 1;
    };
    State().Plain_Message = [this](const QString& text) { Boxes << "|" + text; };
}

Class_Patient_Info& Patient_File_Test::Add(const QString& pin, const QString& first,
                                           const QString& father, const QString& sur) {
    Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    p.Patient_PIN = pin;
    p.Patient_ID_First_Name = first;
    p.Patient_ID_Father_Name = father;
    p.Patient_ID_Sur_Name = sur;
    p.Patient_ID_Gender = "female";
    // The logged-in user's own number, so the record counts as created by that user.
    p.Patient_ID_Create_UIN = "5501";
    return p;
}

void Patient_File_Test::Store(const QString& pin) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(Module_DB::Write_Patient_File(pin, true, "test"), Module_DB::Save_Result::Stored);
}

Class_Patient_Info* Patient_File_Test::Record(const QString& pin) {
    const int slot = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    return slot >= 0 ? Module_Profile::Patient(slot) : nullptr;
}

QString Patient_File_Test::File_Text(const QString& pin) const {
    return Module_IO::Read_File(Root.File("DB/5502/" + pin + ".kv1"), true, true);
}

QStringList Patient_File_Test::Change_Log() const {
    // Empty parts are dropped so that last() is a real entry even after a closing line break.
    return Module_IO::Read_File(Root.File("files/change_log.kv1"), true, true)
        .split("\n", Qt::SkipEmptyParts);
}

QStringList Patient_File_Test::DB_Files() const {
    return QDir(Root.File("DB/5502")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void Patient_File_Test::Use_Arabic() {
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    QString extra;
    const char* const pairs[][2] = {{"heart", "\u0642\u0644\u0628"},
                                    {"alert", "\u062A\u0646\u0628\u064A\u0647"},
                                    {"Diabetes", "\u0633\u0643\u0631\u064A"}};
    // Each pair becomes "$" + key + "#" + translation; Base64 text contains neither sign, so the
    // separators stay unambiguous.
    for (const auto& p : pairs)
        extra += "$" + Module_Base64::Base64_Encode(QString::fromUtf8(p[0]), false) + "#" +
                 Module_Base64::Base64_Encode(QString::fromUtf8(p[1]), false);
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary(extra));
}
