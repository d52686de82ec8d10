/*
 * Supplies the placeholder codes and their English descriptions as one ordered table, built at the
 * first call and shared by later callers. The literals are turned into strings once, and callers
 * receive a constant reference to the same vector. Nothing here replaces a code with its value;
 * the table only names the codes and explains them.
 */
#include "messaging/code_table.h"

namespace Module_Messages {

// The vector is a function-local static, so the reference stays valid after the call and callers
// need no copy of their own. Its order is the order of display: the code picker uses a row's
// position in the vector as its table row, so moving an entry here moves it there.
const std::vector<Code_Row>& Code_Table() {
    // The lambda runs once, when control first reaches this line. The language makes other threads
    // that arrive meanwhile wait until the table is complete.
    static const std::vector<Code_Row> table = [] {
        // Each entry is a pair of code and description. Long descriptions are split into adjacent
        // literals that the compiler joins, so each piece needs its own trailing space and a comma
        // between pieces would start a new element. The picker passes the description itself to
        // the translation, so rewording one also changes the text that is looked up.
        static const char* const rows[][2] = {
            {"%UserName%", "Current username"},
            {"%PatientFirstName%", "Patient's first name"},
            {"%PatientFatherName%", "Patient's father name"},
            {"%PatientNickName%", "Patient's nick name"},
            {"%PatientSurname%", "Patient's sur name"},
            {"%PatientCompleteName%", "Patient's name, father's name and surname"},
            {"%PatientMobile%", "Patient's mobile number"},
            {"%PatientTelephone%", "Patient's telephone number"},
            {"%PatientGender%", "Male or Female"},
            {"%PatientAge%", "Patient's age in years based on the specified date of birth."},
            {"%PatientEmail%", "Patient email adress"},
            {"%PatientWork%", "Patient work"},
            {"%PatientBirthday%", "Patient birthday"},
            {"%PatientAdress%", "Patient adress"},
            {"%PatientID%",
             "Patient serial number in the database, the number may change when adding or "
             "deleting patients."},
            {"%PatientIN%", "Patient identification number, fixed and unchangeable."},
            {"%TotalDeal%",
             "Total value of agreements, i.e. the sum of the value of each agreement excluding "
             "the deleted agreements."},
            {"%Payment%",
             "Paid so far from the total agreement amount, which is the total amount paid for "
             "each visit."},
            {"%Rest%",
             "The remaining unpaid amounts, which is the total value of the agreements minus "
             "the amounts paid so far."},
            {"%LocalCurrency%", "Local currency code used."},
            {"%VisitDate%", "Visit date, empty value will be returned if no visit is specified."},
            {"%VisitDateDayName%",
             "Name of the day in the visit date, empty value will be returned if no visit is "
             "specified."},
            {"%VisitTime%",
             "Visit start time, empty value will be returned if no visit is specified."},
            {"%VisitPay%",
             "Amount paid for the specified visit, empty value will be returned if no visit is "
             "specified"},
            {"%VisitNextAppointment%",
             "Date of next scheduled visit, empty value will be returned if no visit is "
             "specified"},
            {"%VisitNextAppointmentTime%",
             "Time of next scheduled visit, empty value will be returned if no visit is "
             "specified"},
            {"%VisitNextAppointmentDayName%",
             "Name of day for appointment, empty value will be returned if no visit is "
             "specified"},
            {"%NextAppointmentTime%", "Appointment time scheduled for last visit"},
            {"%NextAppointment%", "The appointment was scheduled for the last visit"},
            {"%TodayDate%", "Today's date"},
            {"%TodayDay%", "Current day number"},
            {"%TodayMonth%", "Current month number"},
            {"%TodayYear%", "Current year"},
            {"%TodayHour%", "Current hour"},
            {"%TodayMinute%", "Current minute"},
            {"%TodaySecond%", "Current second"},
            {"%PatientWeight%",
             "Patient weight (kg), an estimated value based on age will be returned if no "
             "weight is entered."},
            {"%PatientHeight%",
             "Patient height (cm), an estimated value based on age will be returned if no "
             "weight is entered."},
            {"%UniqueID%", "Returns a long, never-repeating number."},
        };
        std::vector<Code_Row> out;
        // The loop takes its length from the array, so a new pair needs no count to be changed
        // here.
        for (const auto& r : rows)
            out.push_back({QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
        return out;
    }();
    return table;
}

}  // namespace Module_Messages
