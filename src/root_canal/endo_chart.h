#pragma once

#include <QString>
#include <QStringList>

// The root-canal chart text: 32 slot_list in chart order, each the stored text of one tooth
// record (or empty) followed by "#"; and the rules shared by the chart window, its editors
// and its renderers.
namespace Endo_Chart {

inline constexpr int Slot_Count = 32;

// FDI tooth of a chart slot (18..11, 21..28, 48..41, 31..38); 0 outside 0..31.
int Tooth_Of_Slot(int slot);
// Chart slot of a tooth; -1 for a number that is no permanent tooth.
int Slot_Of_Tooth(int tooth);
// The same for a tooth number as text, compared exactly ("18", not "018" or " 18").
int Slot_Of_Code(const QString& code);

// Exactly 32 decoded tooth records: part k of the text split at "#", decoded from stored
// text ("" when missing or not valid stored text). Parts from 32 on are dropped.
QStringList Split_Chart(const QString& chart);
// The chart text of the first 32 records (missing ones empty): stored text, then "#".
QString Join_Chart(const QStringList& records);

// Splits like the original's Split: an empty text has no parts at all.
QStringList Split_Parts(const QString& text, QChar separator);

// The hover code of a colour-map pixel (0x00BBGGRR, -1 outside the map): the last two
// characters of its decimal text, or the whole text when shorter.
QString Hover_Code(qint64 pixel);
inline constexpr int Background_Code = 71;

enum class Editor_Kind { None, One, Premolar, Molar_Up, Molar_Down };
// The canal editor of a hover code; None for the background and for any code that is no
// tooth.
Editor_Kind Editor_For(const QString& code);

// Red, green and blue parts of a colour value, each limited to 0..256.
void Color_To_RGB(qint64 colour, int& red, int& green, int& blue);
// Text colour of a canal label: white on a fill of brightness up to 100, else black.
qint64 OppositeColor(qint64 colour);
// Border of a canal dot: grey RGB(120, 120, 120) around a fill brighter than 150, else the
// fill itself.
qint64 ClearColor(qint64 colour);

// A working length the editors accept: up to three digits, optionally "," or "." and one
// or two more. Nothing else, so no separator of the chart text can reach a record.
bool Valid_Length(const QString& length);

}  // namespace Endo_Chart
