/*
 * Gives a record's agreement amounts as text for the search and reads texts as numbers for range
 * tests with both ends included.
 */
#include "search/search_money.h"

#include <limits>

#include "core/money.h"
#include "patient_db/class_patient_info.h"

namespace Search_Money {

QString Deal_Total(const Class_Patient_Info& r) {
    return r.Get_Deal_Total().Text();
}

QString Deal_Paid(const Class_Patient_Info& r) {
    return r.Get_Deal_Payed().Text();
}

QString Deal_Rest(const Class_Patient_Info& r) {
    const Money rest = r.Get_Deal_Total() - r.Get_Deal_Payed();
    const std::optional<qint64> whole = rest.To_Int64();
    // An amount without a whole 64-bit value and one beyond 32 bits both give "": 2147483647
    // passes, 2147483648 does not.
    if (!whole || *whole < std::numeric_limits<qint32>::min() ||
        *whole > std::numeric_limits<qint32>::max())
        return {};
    return rest.Text();
}

bool Read_Number(const QString& text, double& out) {
    if (!Money::Is_Number(text)) return false;
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

bool Between(double value, double lower, double upper) {
    return lower <= value && value <= upper;
}

}  // namespace Search_Money
