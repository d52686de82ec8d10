#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

// Who pays for a patient (the record's Patient_Deal_Payer: "", "payer", or the PIN of a
// paying patient or the id of an external payer), the practice's external payers and
// the payers overview.
namespace Module_Payers {

// ---- a patient's financial status ----

enum class Option { None, Indep, Payer, Linked };
struct Fin_State {
    Option Choice = Option::None;
    QString Link = QStringLiteral("-1");  // what Save stores for "linked"
    QString Linked_To = QStringLiteral(" ");
};
// The state of the patient at that index (text); no option for "", "-1" or no number.
Fin_State Load_Fin(const QString& patient_index);
// The shown name of a payer link: the patient's complete name, else the external payer's
// name, else "Unknown" translated.
QString Link_Name(const QString& link);

enum class Fin_Result {
    Saved,
    Patient_Gone,
    Payer_In_Use,   // a payer with linked patients may only stay a payer
    Invalid_Id,     // linked without a usable payer name
    Self_Link,      // a patient cannot pay for himself
    Linked_Payer,   // the chosen paying patient is himself linked to a payer
    Tied_To_Payer,  // a patient linked to a payer cannot be made a payer
    Write_Failed,   // shown; the records are as their files hold them
};
// Stores the choice for the patient with that PIN: a paying patient named by the link is
// marked "payer" and written first, then the patient.
Fin_Result Save_Fin(const QString& PIN, const Fin_State& state);
// May the patient with that PIN be chosen as a paying patient (his field "" or "payer")?
bool Can_Pay_For_Others(const QString& PIN);
// The English title and lines of a refusal; empty for Saved and Write_Failed.
QStringList Fin_Message(Fin_Result result);

// ---- external payers ----

enum class List_Result { Done, Empty_Name, Full, In_Use, No_Row, Failed };
// Appends a payer with a new id ("payer id"); names of blanks only count as empty. Written
// at once; on a failed write the list is as it was.
List_Result Add_Payer(const QString& name);
// Removes the payer at that index unless a patient is linked to it; written at once.
List_Result Remove_Payer(int index);

// ---- payers overview ----

struct Payer_Row {
    QString Name, Key;  // Key: the patient payer's PIN or the external payer's id
    bool Is_Patient = false;
};
// Patient payers in table order, then the external payers in list order.
QList<Payer_Row> Payer_Rows();
struct Payer_Details {
    QStringList Names;        // related patients' complete names, a patient payer first
    QList<int> Indexes;       // their indexes in the patient table
    Money Due, Paid, Remain;  // whole numbers: the exact sums rounded once, due - paid
};
Payer_Details Details(const Payer_Row& row);
// Makes the patient a payer (again, when he already is one) and writes his file.
Fin_Result Make_Payer(const QString& PIN);

}  // namespace Module_Payers
