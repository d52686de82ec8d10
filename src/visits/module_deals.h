#pragma once

#include <QString>

// One treatment agreement of a patient, as the agreement editor reads and stores it. The
// editor holds the patient's PIN and the agreement's IN and everything here looks them
// up again, so a record that went away meanwhile is reported and nothing is written.
namespace Module_Deals {

// The net shown beside the price: Price_After_Discount, a whole number of any size; "0"
// when the price is no number.
QString Net_Text(const QString& price, const QString& discount);

enum class Check { Ok, Bad_Price, Bad_Discount };
// The save's checks: empty boxes become "0"; a price must be a number, a discount a
// number or any text ending in "%".
Check Check_Values(QString& price, QString& discount);
// The English message of a refusal; "" for Ok.
QString Check_Message(Check check);

// Entries of the status list: 0 open (""), 1 "finish", 2 "warning", 3 "removed".
int Status_Entry(const QString& status);
// The status an entry stores; with no entry chosen (-1) the stored one is kept.
QString Entry_Status(int entry, const QString& stored);

struct Values {
    QString Date, Proc, Teeth, Price, Discount, Note;
    int Status_Entry = -1;
};

enum class Result {
    Saved,
    Removed,
    Patient_Gone,  // no patient has the PIN any more
    Deal_Gone,     // the agreement being edited is no longer in the record
    Not_Found,     // removal: no agreement has the IN
    Full,          // no room for another agreement, or no free record number
    Write_Failed,  // the record is as it was before; the message has been shown
};
struct Outcome {
    Result Kind = Result::Saved;
    QString IN;  // the agreement's IN (a new one after adding)
    int Index = -1;
};

// Stores the values into the agreement with that IN, or appends a new agreement when
// the IN is empty, writes the patient file ("deal_change") and recomputes the finished
// flag. Nothing stays changed unless the file was written.
Outcome Save(const QString& PIN, const QString& deal_in, const Values& values);
// Takes the agreement with that IN out, writes "deal_remove_<IN>" and recomputes the
// finished flag; on a failed write the record is as it was.
Outcome Remove(const QString& PIN, const QString& deal_in);
// The English lines of a failed outcome; empty for success and when already shown.
QString Outcome_Message(Result result);

}  // namespace Module_Deals
