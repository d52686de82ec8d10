#pragma once

#include <QString>

class Class_Patient_Info;

// The advanced search's money and number readings, kept together so they follow the
// record's money rules in one place.
namespace Search_Money {

// The agreement total, the paid amount and total minus paid of the record, as whole-number
// text; the remaining amount is "" when it leaves the 32-bit range.
QString Deal_Total(const Class_Patient_Info& r);
QString Deal_Paid(const Class_Patient_Info& r);
QString Deal_Rest(const Class_Patient_Info& r);

// A value or bound text read as a plain decimal (Money::Read); false for "" and anything
// else.
bool Read_Number(const QString& text, double& out);
// lower <= value <= upper, both ends included.
bool Between(double value, double lower, double upper);

}  // namespace Search_Money
