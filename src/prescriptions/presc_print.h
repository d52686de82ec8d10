#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the prescription editor hands to the page printing: the patient's slot in the patient
// table, the visit's index and date, and the prescription.
struct Presc_Print_Request {
    QString Slot, Visit, Date, Prescription;
};

// The page printing, filled by the printing windows (State().Slot<Presc_Printing>()). True
// once the page went to the printer. While it is empty the editor's Print stays disabled.
struct Presc_Printing {
    std::function<bool(QWidget* owner, const Presc_Print_Request& request)> Print;
};
