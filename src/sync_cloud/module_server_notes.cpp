/*
 * Splits stored note text into notes, gathers the notes of the open database as rows, and stacks
 * label heights into positions for a scrolling panel. Parsing and layout work on their arguments
 * alone, while listing also writes to the patient records it walks.
 */
#include "sync_cloud/module_server_notes.h"

#include <QStringList>

#include "core/module_base64.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace Module_Server_Notes {

QList<Note> Parse_Notes(const QString& note_text) {
    QList<Note> notes;
    for (const QString& piece : note_text.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QStringList fields = piece.split(QLatin1Char('$'));
        Note n;
        // A missing field reads as "" through value(), so a short piece such as "10:30" still
        // yields a note, with empty Kind and Text.
        n.Time = fields.value(0);
        n.Kind = fields.value(1);
        if (n.Kind == QLatin1String("text")) n.Text = Module_Base64::Base64_Decode(fields.value(2));
        notes << n;
    }
    return notes;
}

QList<Note_Row> List_Notes() {
    QList<Note_Row> rows;
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i) {
        Class_Patient_Info* p = Module_Profile::Patient(i);
        if (!p) continue;
        if (!p->Cloud_Server_Note.isEmpty())
            rows << Note_Row{
                p->Patient_PIN.Get(),
                p->Patient_ID_Complete_Name() + QStringLiteral(" : ") + p->Cloud_Server_Note};
        // Outside the if above, so patients without a note are marked too.
        p->Cloud_Server_Note_Show = QStringLiteral("1");
    }
    return rows;
}

Notes_Layout Lay_Out(const QList<int>& time_heights, const QList<int>& text_heights,
                     int viewport_height) {
    constexpr int After_Time = 8, Between_Notes = 16, After_Last = 8;
    Notes_Layout out;
    const qsizetype n = qMin(time_heights.size(), text_heights.size());
    int bottom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        Note_Place place;
        // Time heights 20, 20 and text heights 30, 50 give tops 0/28 and 74/102; the content is
        // 160 high, and a viewport of 100 makes Scroll_Max 60.
        place.Time_Top = i == 0 ? 0 : bottom + Between_Notes;
        place.Text_Top = place.Time_Top + time_heights[i] + After_Time;
        bottom = place.Text_Top + text_heights[i];
        out.Places << place;
    }
    if (n == 0) return out;
    out.Content_Height = bottom + After_Last;
    if (out.Content_Height >= viewport_height)
        out.Scroll_Max = out.Content_Height - viewport_height;
    return out;
}

}  // namespace Module_Server_Notes
