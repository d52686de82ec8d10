/*
 * Gives the program access to the patient table in the shared database state by index and by PIN,
 * and builds on it to find an unused PIN for a new patient and to choose the picture shown for a
 * patient. No state is kept here: the functions go to the table in DB_State() when called, so an
 * index must not be kept across a clearing of the table. A caller with a PIN turns it into an
 * index first, then the index into a record.
 */
#include "patient_db/module_profile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_in.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/patient_db_state.h"

namespace Module_Profile {

int Patient_Count() {
    return int(Module_DB::DB_State().Patient_Array.size());
}

// The index comes back as text, so callers use toInt() and must test for a negative value before
// taking it as a slot.
QString Patient_Index_By_PIN(const QString& PIN) {
    return QString::number(Module_DB::DB_State().Patient_Array.Find(PIN));
}

Class_Patient_Info* Patient(int index) {
    return Module_DB::DB_State().Patient_Array.Record(index);
}

int Add_Patient_Slot() {
    return Module_DB::DB_State().Patient_Array.Append();
}

void Erase_Patient_Array() {
    Module_DB::DB_State().Patient_Array.Clear();
}

QString New_Patient_PIN(const QString& description) {
    Patient_DB_State& st = Module_DB::DB_State();
    const Current_Database& db = st.Current;
    // The service is asked before the list of numbers is locked: its answer may take a while.
    QSet<QString> on_service;
    if (db.DB_Type == QLatin1String("cloud") && !db.DB_Pin.isEmpty() && st.Get_Cloud_List) {
        const QString answer = st.Get_Cloud_List(db.DB_Pin);
        // Without this test the words of an error text would be split and stored as PINs. After
        // such an answer the set stays empty, and only the table and the folder decide.
        if (!answer.startsWith(QLatin1String("error")) &&
            !answer.startsWith(QLatin1String("empty"))) {
            // A run of separators counts as one, so "12;34, 56" gives the three PINs 12, 34 and
            // 56.
            static const QRegularExpression separators(QStringLiteral("[;#,\\s]+"));
            for (const QString& pin : answer.split(separators, Qt::SkipEmptyParts))
                on_service.insert(pin);
        }
    }
    const QString folder = db.DB_Folder;
    // The callback returns true for a number that is already taken.
    return Module_Fun::New_IN(description, [&](const QString& pin) {
        if (st.Patient_Array.Find(pin) >= 0 || on_service.contains(pin)) return true;
        // With no folder the names below would be looked up relative to the working directory.
        if (folder.isEmpty()) return false;
        // A file of the PIN under any case of its extension (a removed profile, a copy from
        // a case-blind disk) holds it: the new patient's file would hide it as a case copy.
        // The PIN is digits, so four names cover every case.
        static const char* const extensions[] = {".kv1", ".kV1", ".Kv1", ".KV1"};
        for (const char* extension : extensions)
            if (QFileInfo::exists(folder + pin + QLatin1String(extension))) return true;
        return false;
    });
}

QString Patient_Age_Icon(const QString& age, const QString& gender, int size) {
    const QString sex =
        gender == QLatin1String("female") ? QStringLiteral("female") : QStringLiteral("male");
    // Text that is not a number gives 0 and so the baby icon. The limits differ: 3 is still baby,
    // but 15 is already adult and 60 already old.
    const double a = age.trimmed().toDouble();
    QString icon;
    if (a <= 3)
        icon = QStringLiteral("baby");
    else if (a < 15)
        icon = QStringLiteral("teen_") + sex;
    else if (a < 60)
        icon = QStringLiteral("adult_") + sex;
    else
        icon = QStringLiteral("old_") + sex;
    return State().Data_Root + QStringLiteral("img/") + QString::number(size) + QLatin1Char('_') +
           icon + QStringLiteral(".png");
}

QString Patient_Picture_File(const QString& PIN, int size) {
    const int slot = Patient_Index_By_PIN(PIN).toInt();
    const Class_Patient_Info* p = slot >= 0 ? Patient(slot) : nullptr;
    if (!p) return {};
    const QString own = p->Patient_ID_IMG;
    if (!own.isEmpty()) {
        if (QFileInfo(own).isFile()) return own;
        const QString in_img = State().Data_Root + QStringLiteral("img/") + own;
        if (QFileInfo(in_img).isFile()) return in_img;
    }
    const QString birth = p->Patient_ID_Birthday;
    // A missing birthday counts as age 0. The cast below drops the fraction before the icon is
    // chosen, so 3.9 becomes 3 and shows the baby icon.
    const float age = birth.trimmed().isEmpty() ? 0.0f : Module_Fun::Age_From_Birth(birth, false);
    return Patient_Age_Icon(QString::number(int(age)), p->Patient_ID_Gender, size);
}

}  // namespace Module_Profile
