#pragma once

#include <QList>
#include <QString>

// Notes that reach patients through the web service: reading a patient's note text, the
// database's list of patients with notes, and the layout of one patient's notes.
namespace Module_Server_Notes {

struct Note {
    QString Time;  // as it arrived
    QString Kind;
    QString Text;  // decoded; only a "text" note has one ("" when it is no Base64)
};
// The notes of a note text ("#" between notes, "$" between fields), empty pieces skipped.
QList<Note> Parse_Notes(const QString& note_text);

struct Note_Row {
    QString PIN;
    QString Text;  // "<complete name> : <note text as stored>"
};
// One row per patient of the open database with a note, in table order; every patient's
// notes are marked as seen.
QList<Note_Row> List_Notes();

// Places of the notes in the content panel, from the heights of their time and text labels.
struct Note_Place {
    int Time_Top = 0;
    int Text_Top = 0;
};
struct Notes_Layout {
    QList<Note_Place> Places;
    int Content_Height = 0;
    // The scroll bar's maximum, -1 when the content fits and the bar is hidden.
    int Scroll_Max = -1;
};
Notes_Layout Lay_Out(const QList<int>& time_heights, const QList<int>& text_heights,
                     int viewport_height);

}  // namespace Module_Server_Notes
