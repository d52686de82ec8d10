/*
 * Creates, tests and removes the in-memory record of a new patient, and finds the files behind
 * stored picture values and attachment links. Add_New_Patient_Record returns a PIN, and the later
 * checks and the removal look the slot up again from it, because slots shift when a record is
 * erased. The patient table is shared state, so a record pointer is used within one call and not
 * kept.
 */
#include "patient_file/module_profile_ops.h"

#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/record_values.h"

namespace Module_Profile {

namespace {

Class_Patient_Info* Record_Of(const QString& PIN) {
    const int slot = Patient_Index_By_PIN(PIN).toInt();
    return slot >= 0 ? Patient(slot) : nullptr;
}

}  // namespace

QString Add_New_Patient_Record() {
    const QString pin = New_Patient_PIN(QStringLiteral("new patient"));
    // The PIN is made before the slot is added, so a failure here leaves the table as it was.
    if (pin.isEmpty()) return {};
    Class_Patient_Info& p = *Patient(Add_Patient_Slot());
    // The reset comes first so that it cannot wipe the PIN and creation stamp set below.
    p.Reset_All();
    p.Patient_PIN = pin;
    const App_State& st = State();
    p.Patient_ID_Create_date = Record_Values::Date_Time_Text(Record_Values::Now());
    p.Patient_ID_Create_VostID = st.Settings.vostid;
    p.Patient_ID_Create_VostID_Name = st.Settings.name;
    p.Patient_ID_Create_UIN = st.User.PIN;
    p.Patient_ID_Create_UserName = st.User.Name;
    p.Patient_ID_Create_Email = st.User.Email;
    p.Patient_ID_Birthday = QString();
    p.Patient_ID_First_Name.clear();
    p.Patient_ID_Gender = QString();
    p.Patient_ID_Adress_Title = st.User.Title_Adress;
    p.Patient_ID_Email_Title = st.User.Title_Email;
    p.Patient_ID_Mobile_Title = st.User.Title_Mobile;
    p.Patient_ID_Nick_Name_Title = st.User.Title_Nick_Name;
    p.Patient_ID_Note_Title = st.User.Title_Note;
    p.Patient_ID_Telephone_Title = st.User.Title_Telephone;
    p.Patient_ID_work_Title = st.User.Title_Work;
    return pin;
}

bool Is_Empty_New_Patient(const QString& PIN) {
    const Class_Patient_Info* p = Record_Of(PIN);
    // An unknown PIN gives false, and one filled field is enough to keep a record: gender alone
    // also gives false.
    return p && p->Patient_ID_Birthday.isEmpty() && p->Patient_ID_First_Name.isEmpty() &&
           p->Patient_ID_Gender.isEmpty();
}

bool Drop_Patient(const QString& PIN) {
    const int slot = Patient_Index_By_PIN(PIN).toInt();
    if (slot < 0) return false;
    Module_DB::DB_State().Patient_Array.Erase(slot);
    return true;
}

bool Is_Unsaved_New_Patient(const QString& PIN) {
    const Class_Patient_Info* p = Record_Of(PIN);
    if (!p || !p->Patient_FN.isEmpty()) return false;
    const QString folder = Module_DB::Current_DB().DB_Folder;
    // The name is joined straight onto DB_Folder, which must end in a separator: D:/db/ and PIN
    // 1024 give D:/db/1024.kv1.
    return folder.isEmpty() ||
           !QFileInfo(folder + p->Patient_PIN.Get().trimmed() + QStringLiteral(".kv1")).exists();
}

QString Own_Picture_File(const QString& img_value) {
    if (img_value.isEmpty()) return {};
    if (Module_Fun::File_Exists(img_value)) return img_value;
    const QString in_img = State().Data_Root + QStringLiteral("img/") + img_value;
    return Module_Fun::File_Exists(in_img) ? in_img : QString();
}

bool Is_Default_Picture(const QString& slot) {
    bool ok = false;
    // The slot is a table index written as text, not a PIN; text that is no number counts as the
    // default picture.
    const int index = slot.toInt(&ok);
    const Class_Patient_Info* p = ok ? Patient(index) : nullptr;
    return !p || Own_Picture_File(p->Patient_ID_IMG).isEmpty();
}

QString Resolve_Link_File(const QString& path) {
    if (!Module_Fun::File_Exists(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return path;
    // Twelve bytes are the length of "target_path=", so a large picture is not read whole just to
    // learn that it is no link.
    const QByteArray head = file.read(12);
    file.close();
    if (QString::fromUtf8(head).trimmed() != QLatin1String("target_path=")) return path;
    // Cuts the marker off: "target_path=D:/a.pdf" gives D:/a.pdf. Whether the target exists is not
    // tested here.
    return Module_IO::Read_File(path, true, true).mid(12);
}

}  // namespace Module_Profile
