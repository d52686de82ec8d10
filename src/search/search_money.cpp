#include "search/search_money.h"

#include <limits>

#include "patient_db/class_patient_info.h"
#include "patient_db/record_values.h"

namespace Search_Money {

QString Deal_Total(const Class_Patient_Info& r) {
    return QString::number(r.Get_Deal_Total());
}

QString Deal_Paid(const Class_Patient_Info& r) {
    return QString::number(r.Get_Deal_Payed());
}

QString Deal_Rest(const Class_Patient_Info& r) {
    const qint64 rest = qint64(r.Get_Deal_Total()) - qint64(r.Get_Deal_Payed());
    if (rest < std::numeric_limits<qint32>::min() || rest > std::numeric_limits<qint32>::max())
        return {};
    return QString::number(rest);
}

bool Read_Number(const QString& text, double& out) {
    if (!Record_Values::Is_Number(text)) return false;
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

bool Between(double value, double lower, double upper) {
    return lower <= value && value <= upper;
}

}  // namespace Search_Money
