/*
 * Short builders that fill the patient table for tests about deals and visits. Add_Patient comes
 * first, because the other two work on the record it returns.
 */
#pragma once

#include <QString>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "qt_print.h"

// A patient appended to the table of the current state; money is shown in "$".
inline Class_Patient_Info& Add_Patient(const QString& pin, const QString& first = QString()) {
    State().Settings.currency = QStringLiteral("$");
    Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    p.Patient_PIN = pin;
    p.Patient_ID_First_Name = first;
    return p;
}

inline void Add_Deal(Class_Patient_Info& p, const QString& date, const QString& proc,
                     const QString& teeth, const QString& status, const QString& price,
                     const QString& discount, const QString& note = QString()) {
    // The id follows the deal count before the call: with two deals present the new one is D2.
    const bool added = p.Add_New_Deal(QStringLiteral("D") + QString::number(p.Get_Deal_Count()),
                                      proc, teeth, date, status, price, discount, note);
    (void)added;
}

// The id is made from the visit's index, so index 3 gets V3. The time is the same for each visit,
// which leaves the date to tell them apart; the index is returned for further changes.
inline int Add_Paid_Visit(Class_Patient_Info& p, const QString& date, const QString& pay) {
    const int v = p.Add_Visit();
    p.Set_Visit_IN(v, QStringLiteral("V") + QString::number(v));
    p.Set_Visit_Date(v, date);
    p.Set_Visit_Time(v, QStringLiteral("10:00:00"));
    p.Set_Visit_Pay(v, pay);
    return v;
}
