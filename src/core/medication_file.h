#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One medication file of med/ (type "medication", version "1", no seal) with its values in
// the form the file holds them. The catalogue and the medication editor read it, the editor
// and the demo data write it; it lives here because the demo data sits below the windows.
struct Med_File_Range {
    QString Kg_Min, Kg_Max;  // kilograms as plain text
    QString Usage;           // stored text
};

struct Med_File {
    QString Name, Type, Dose;  // stored text
    // "condition;reason" entries, both stored text, joined by "#"; "" for none.
    QString Contra_Health;
    // The age limit as typed, ";" and the reason in stored text; ";" alone for none.
    QString Contra_Age_Less = QStringLiteral(";");
    QString Contra_Age_More = QStringLiteral(";");
    std::vector<Med_File_Range> Ranges;
    // Whole elements ("<name>value</name>") of the file that none of the above holds, such
    // as contra_med and range blocks past the last one read, in file order: written back as
    // they came.
    QStringList Other_Elements;
    // Read only: the value of the first contra_med element ("" when none), which the
    // loader takes; it is written back among the other elements.
    QString Contra_Med;
    // Read only: the elements whose value the file cannot hold (markup in a flat value, a
    // range block holding more than its three elements), each named once; left out.
    QStringList Left_Out;
};

namespace Module_Med_File {

// Range blocks num_0 to num_20 are read; later ones are never loaded.
inline constexpr int Max_Ranges = 21;

enum class Check { Ok, Not_Medication, Wrong_Version };

// Reads a file's text as Module_IO::Read_File gives it with both flags: the elements of the
// file itself, the first of each name; an element nested in another one's value is not read.
// An absent or empty range block is skipped, so a gap in the numbering closes up.
Check Parse(const QString& text, Med_File& out);

// The file's text: one element a line (CR LF), each range block after an empty line, then
// the other elements. Module_IO::Write_File adds the final CR LF.
QString Text(const Med_File& file);

}  // namespace Module_Med_File
