#pragma once

#include <QString>
#include <QStringList>

// What the medication editor holds of one medication: the texts as shown and the rows as
// the file keeps them.
struct Med_Details {
    // The file inside med/ that Save writes.
    QString File_Name;
    QString Name, Type, Dose;
    // Weight ranges "kg_min;kg_max;usage" (usage in stored text), in list order.
    QStringList Usage_Rows;
    // Health contraindications "condition;reason" (both stored text), in list order.
    QStringList Contra_Rows;
    // The age limits as typed, their reasons as shown.
    QString Less, Less_Reason, More, More_Reason;
    // Elements of the file the editor does not edit, written back unchanged.
    QStringList Other_Elements;
};

namespace Module_Med_Details {

enum class Load_Result { Ok, No_Number, Not_Medication, Wrong_Version };

// A new medication under a new record number followed by ".kv1" (the number stays used
// whether or not it is saved), or the medication of that file inside med/; its texts are
// shown translated. On an error the message to show comes back in error; on Ok, error holds
// the notice to show when values the file cannot hold were left out (the next save drops
// them), else "".
Load_Result Load(const QString& file_name, Med_Details& out, QString& error);

// The list texts of a weight-range row and a contraindication row, translated.
QString Usage_Row_Text(const QString& row);
QString Contra_Row_Text(const QString& row);

// The first check Save fails, as its message; "" when the medication can be saved.
QString Check(const Med_Details& med);
// The file's text (the editor's texts turned back into their English keys).
QString File_Text(const Med_Details& med);
// Writes the file into med/ (made when missing); false when it could not be written.
bool Save(const Med_Details& med);

// The usage dialog: whole kilograms from 0 to 200 and to 1 to 200, to above from.
enum class Usage_Fault { None, Lower, Upper, Order };
Usage_Fault Check_Usage(const QString& from, const QString& to);
QStringList Usage_Message(Usage_Fault fault);
// The weight-range row of checked bounds and the usage as shown.
QString Usage_Row(const QString& from, const QString& to, const QString& usage);

// The contraindication dialog: the row of a condition and a reason as shown; "" when either
// is blank.
QString Contra_Row(const QString& condition, const QString& reason);

}  // namespace Module_Med_Details
