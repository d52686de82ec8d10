#include "db_fixture.h"

#include <QFile>

#include "core/app_state.h"
#include "core/module_fun.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "web_service_account.h"

namespace DB_Fixture {

QString Info(const QString& id, const QString& type, const QString& extra) {
    return Module_Fun::Seal_Hash(
        "<file_type>vostrika_db_info</file_type><file_version>1</file_version><name>Main</name>"
        "<type>" +
        type + "</type><pin>" + id + "</pin><per_5501>1111111111111111111</per_5501>" + extra);
}

void Put_Info(const Temp_Data_Root& root, const QString& folder, const QString& text) {
    root.Put("DB/" + folder + "/info.kv1", (text + "\r\n").toUtf8());
}

QByteArray Patient_File(const Temp_Data_Root& root, const QString& pin, const QString& first_name,
                        const QString& prefix, const QString& db_id) {
    Current_Database& db = Module_DB::Current_DB();
    const Current_Database kept = db;
    db.DB_Type = "local";
    db.DB_Pin = Patient_Fixture::DB_Id;
    db.DB_Folder = root.File("DB/5502/");
    const QString file = root.File("DB/5502/" + pin + ".kv1");
    const QByteArray before = root.Get("DB/5502/" + pin + ".kv1");
    // The writer stores a new record only where no file stands yet, and finds it by its
    // PIN: it is alone in the table meanwhile.
    QFile::remove(file);
    auto table = Module_DB::DB_State().Patient_Array.Take_All();
    Class_Patient_Info& r = Patient_Fixture::Add_Small_Patient();
    r.Patient_PIN = pin;
    r.Patient_ID_First_Name = first_name;
    QString db_name, user_pin, user_name;
    (void)Module_DB::Write_Patient_File(pin, true, "id_change", db_id, db_name, user_pin, user_name,
                                        prefix);
    const QByteArray bytes = root.Get("DB/5502/" + pin + ".kv1");
    Module_DB::DB_State().Patient_Array.Put_All(std::move(table));
    if (before.isEmpty())
        QFile::remove(file);
    else
        root.Put("DB/5502/" + pin + ".kv1", before);
    db = kept;
    return bytes;
}

QStringList Table_PINs() {
    QStringList pins;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
        pins << Module_Profile::Patient(i)->Patient_PIN.Get();
    return pins;
}

Shown::Shown() {
    State().Plain_Message = [this](const QString& m) { Plain << m; };
    Module_DB::DB_State().Show_MSG = [this](const QString& title, const QString& text, int, int) {
        Boxes << title + "|" + text;
        return 1;
    };
}

void Service::Use() const {
    Use_Service_Account(Double);
}

}  // namespace DB_Fixture
