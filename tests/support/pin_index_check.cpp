#include "pin_index_check.h"

#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace {

int Scan(const QString& pin) {
    const QString key = pin.trimmed();
    if (key.isEmpty()) return -1;
    const Patient_Table& table = Module_DB::DB_State().Patient_Array;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] && table[i]->Patient_PIN.Get().trimmed() == key) return int(i);
    return -1;
}

}  // namespace

QString Pin_Index_Disagreement(const QStringList& also) {
    QStringList pins = also;
    for (const auto& record : Module_DB::DB_State().Patient_Array) {
        if (!record) continue;
        pins << record->Patient_PIN.Get()
             << QStringLiteral(" ") + record->Patient_PIN.Get() + QStringLiteral("  ");
    }
    for (const QString& pin : std::as_const(pins)) {
        const QString found = Module_Profile::Patient_Index_By_PIN(pin);
        if (found != QString::number(Scan(pin)))
            return QStringLiteral("PIN \"%1\": the index says %2, the slots %3")
                .arg(pin, found)
                .arg(Scan(pin));
    }
    return {};
}
