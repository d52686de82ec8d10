/*
 * Turns the stored record of one tooth into the state of its on-screen controls: which dots,
 * markers and labels show, in what colour, with which text and where. Render_Tooth looks up the
 * tooth's tables by number, picks the row for the record's canal count, fills in the canals, then
 * applies the position changes and last places the note. That order matters, as the note measures
 * itself against labels already moved and markers already shown. The tables are constants, so
 * drawing changes only the controls passed in. Each Load function binds one tooth number.
 */
#include "root_canal/endo_renderer.h"

#include <algorithm>
#include <vector>

#include "core/module_base64.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_design.h"

namespace Endo_Renderer_Engine {

namespace {

// Canal k of the record goes to dot Dot and to the marker and label of code Badge.
struct Canal_Place {
    // Index into the tooth's Lines, used without a range check, so a table may name only dots the
    // tooth has.
    int Dot;
    // Must name both a marker and a label of the tooth: Render_Tooth uses the two pointers it
    // looks up directly.
    const char* Badge;
};

// The order of Canals is the order of the entries in the record. For "2" on an upper premolar the
// first entry goes to dot 1 and P, the second to dot 2 and MB.
struct Count_Row {
    const char* Count;
    std::vector<Canal_Place> Canals;
};

// For the counts listed: the Top of marker Target becomes the Top of marker From plus
// From_Height of its height plus Own_Height of Target's own height; Target's label then
// takes the Top of label Label_From, or (none given) its marker's new Top plus Label_Delta.
struct Move {
    // One digit per count: "234" applies to two, three and four canals.
    const char* Counts;
    const char* Target;
    const char* From;
    float From_Height;
    // Negative raises the target, positive lowers it; -0.5 centres it on the Top of From.
    float Own_Height;
    const char* Label_From;
    float Label_Delta;
};

// A count without a row draws nothing; a tooth type whose laid-out positions fit as they are has
// no Moves.
struct Type_Rules {
    std::vector<Count_Row> Rows;
    std::vector<Move> Moves;
};

enum class Left_Rule { Keep, Beside, Beside_Rightmost };
enum class Width_Rule { Keep, Mirror_Label, Mirror_Shape, To_Edge };

// Where the note goes for the counts listed. A null code leaves that property as laid out.
// Beside: 8 px right of the marker's right edge (of the rightmost shown marker).
// Mirror: the reference's Left minus twice the note's own Left, so the note ends as far
// before the reference as it starts from the window's edge. To_Edge: up to 8 px inside the
// window's right edge.
struct Note_Row {
    const char* Counts;
    // Top_From and Height_From name labels, while Left_From names a marker.
    const char* Top_From;
    const char* Height_From;
    int Height_Times;
    Left_Rule Left;
    const char* Left_From;
    Width_Rule Width;
    // A label code under Mirror_Label, a marker code under Mirror_Shape, unused by the other
    // rules.
    const char* Width_From;
};

// Serves both as the distance between a marker and the note and as the margin kept at the window's
// right edge.
constexpr float Gap = 8;

// A code does not stay with one dot. MB2 stands at dot 3 for three canals and goes to dot 4 once
// MB1 takes dot 3; DB2 likewise passes from dot 5 to dot 6 at five canals. The move for one canal
// measures from DB2, which gets no canal then but still has its laid-out Top.
const Type_Rules& Upper_Molar() {
    static const Type_Rules rules = {
        {{"1", {{0, "MB2"}}},
         {"2", {{1, "P"}, {2, "MB2"}}},
         {"3", {{1, "P"}, {3, "MB2"}, {5, "DB2"}}},
         {"4", {{1, "P"}, {3, "MB1"}, {4, "MB2"}, {5, "DB2"}}},
         {"5", {{1, "P"}, {3, "MB1"}, {4, "MB2"}, {5, "DB1"}, {6, "DB2"}}}},
        {{"1", "MB2", "DB2", 0, -0.5f, nullptr, 0}, {"2", "MB2", "P", 0, 0, "P", 0}},
    };
    return rules;
}

// MB is at dot 0, 2 or 3 depending on whether one, two or three canals are drawn, so the dot
// cannot be told from the code alone.
const Type_Rules& Upper_Premolar() {
    static const Type_Rules rules = {
        {{"1", {{0, "MB"}}}, {"2", {{1, "P"}, {2, "MB"}}}, {"3", {{1, "P"}, {3, "MB"}, {4, "DB"}}}},
        {},
    };
    return rules;
}

const Type_Rules& Upper_Lateral() {
    static const Type_Rules rules = {{{"1", {{0, "B"}}}, {"2", {{1, "P"}, {2, "B"}}}}, {}};
    return rules;
}

// Only the count "1" has a row; a record with a higher count leaves these teeth as laid out.
const Type_Rules& Single_Canal() {
    static const Type_Rules rules = {{{"1", {{0, ""}}}}, {}};
    return rules;
}

// Here the dots do not rise with the record's order: four canals fill dots 5, 6, 8, 7. The third
// entry is DB with three canals but DL with four, so an entry's meaning depends on the count.
const Type_Rules& Lower_Molar() {
    static const Type_Rules rules = {
        {{"1", {{0, "MB"}}},
         {"2", {{1, "MB"}, {2, "DB"}}},
         {"3", {{5, "MB"}, {6, "ML"}, {2, "DB"}}},
         {"4", {{5, "MB"}, {6, "ML"}, {8, "DL"}, {7, "DB"}}}},
        {{"1", "MB", "DB", 0, 0.5f, nullptr, 0}, {"234", "MB", "ML", 0, 0, "ML", 0}},
    };
    return rules;
}

// With three canals MB goes directly below DB: for a DB at Top 200 and 16 high, the MB marker gets
// Top 216 and its label 215.
const Type_Rules& Lower_Premolar() {
    static const Type_Rules rules = {
        {{"1", {{0, "MB"}}}, {"2", {{1, "L"}, {2, "MB"}}}, {"3", {{1, "L"}, {3, "MB"}, {4, "DB"}}}},
        {{"12", "MB", "DB", 0, 0.5f, nullptr, 0}, {"3", "MB", "DB", 1, 0, nullptr, -1}},
    };
    return rules;
}

// 42 and 32 draw a single canal at the buccal marker, 41 and 31 at the lingual one.
const Type_Rules& Lower_Incisor(bool central) {
    static const Type_Rules lateral = {{{"1", {{0, "B"}}}, {"2", {{1, "L"}, {2, "B"}}}}, {}};
    static const Type_Rules centre = {{{"1", {{0, "L"}}}, {"2", {{1, "L"}, {2, "B"}}}}, {}};
    return central ? centre : lateral;
}

// The last digit gives the position in the quadrant, and numbers below 30 are the upper jaw. Tooth
// 26 gives 6 and the upper molar table; 41 gives 1 and the incisor table in its central form. The
// limits are tested from high to low, so the check for 6 has to stay ahead of the one for 4.
const Type_Rules& Rules_Of(int tooth) {
    const int kind = tooth % 10;
    if (tooth < 30) {
        if (kind >= 6) return Upper_Molar();
        if (kind >= 4) return Upper_Premolar();
        if (kind == 2) return Upper_Lateral();
        return Single_Canal();
    }
    if (kind >= 6) return Lower_Molar();
    if (kind >= 4) return Lower_Premolar();
    if (kind == 3) return Single_Canal();
    return Lower_Incisor(kind == 1);
}

using L = Left_Rule;
using W = Width_Rule;

// Rows for the note of one tooth, with no count listed twice in a table, so at most one row
// applies. The upper right teeth stretch the note towards the canal labels, while the upper left
// ones start it to the right of the markers.
const std::vector<Note_Row>& Note_Rows(int tooth) {
    static const std::vector<Note_Row> none;
    static const std::vector<Note_Row> upper_right_molar = {
        {"12", "MB2", "MB2", 1, L::Keep, nullptr, W::Mirror_Label, "MB2"},
        {"3", "MB2", "MB2", 2, L::Keep, nullptr, W::Mirror_Label, "MB2"},
        {"45", "MB1", "MB1", 2, L::Keep, nullptr, W::Mirror_Label, "MB1"}};
    static const std::vector<Note_Row> upper_right_premolar = {
        {"12", "MB", nullptr, 0, L::Keep, nullptr, W::Mirror_Label, "MB"},
        {"3", "MB", nullptr, 0, L::Keep, nullptr, W::Mirror_Label, "DB"}};
    static const std::vector<Note_Row> tooth_12 = {
        {"12", "B", nullptr, 0, L::Keep, nullptr, W::Mirror_Label, "B"}};
    static const std::vector<Note_Row> upper_right_single = {
        {"1", "", nullptr, 0, L::Keep, nullptr, W::Mirror_Label, ""}};
    static const std::vector<Note_Row> upper_left_single = {
        {"1", "", nullptr, 0, L::Beside, "", W::Keep, nullptr}};
    static const std::vector<Note_Row> tooth_22 = {
        {"12", "B", nullptr, 0, L::Beside, "B", W::Keep, nullptr}};
    static const std::vector<Note_Row> upper_left_premolar = {
        {"12", "MB", "MB", 1, L::Beside, "MB", W::Keep, nullptr},
        {"3", "MB", "MB", 2, L::Beside, "DB", W::Keep, nullptr}};
    static const std::vector<Note_Row> upper_left_molar = {
        {"123", "MB2", "MB2", 1, L::Beside_Rightmost, nullptr, W::To_Edge, nullptr},
        {"4", "MB1", "MB2", 1, L::Beside_Rightmost, nullptr, W::To_Edge, nullptr},
        {"5", "MB1", "MB1", 2, L::Beside_Rightmost, nullptr, W::To_Edge, nullptr}};
    static const std::vector<Note_Row> lower_right_molar = {
        {"1", "MB", "MB", 1, L::Keep, nullptr, W::Mirror_Shape, "DB"},
        {"234", "DB", "DB", 2, L::Keep, nullptr, W::Mirror_Shape, "DB"}};
    // Only the single-canal case is listed: with two or three canals the note keeps its laid-out
    // place and size. The lower left premolars do the same.
    static const std::vector<Note_Row> lower_right_premolar = {
        {"1", "MB", "MB", 1, L::Keep, nullptr, W::Mirror_Shape, "MB"}};
    static const std::vector<Note_Row> lower_left_molar = {
        {"1", "MB", "MB", 1, L::Keep, nullptr, W::Keep, nullptr},
        {"234", "DB", "DB", 2, L::Keep, nullptr, W::Keep, nullptr}};
    static const std::vector<Note_Row> lower_left_premolar = {
        {"1", "MB", "MB", 1, L::Keep, nullptr, W::Keep, nullptr}};
    switch (tooth) {
        case 16:
        case 17:
        case 18:
            return upper_right_molar;
        case 14:
        case 15:
            return upper_right_premolar;
        case 12:
            return tooth_12;
        case 11:
        case 13:
            return upper_right_single;
        case 21:
        case 23:
            return upper_left_single;
        case 22:
            return tooth_22;
        case 24:
        case 25:
            return upper_left_premolar;
        case 26:
        case 27:
        case 28:
            return upper_left_molar;
        case 46:
        case 47:
        case 48:
            return lower_right_molar;
        case 44:
        case 45:
            return lower_right_premolar;
        case 36:
        case 37:
        case 38:
            return lower_left_molar;
        case 34:
        case 35:
            return lower_left_premolar;
        default:
            // The lower front teeth end up here: their note stays where it was laid out, apart
            // from the final width limit in Place_Note.
            return none;
    }
}

// A substring search, right only while every count is a single character. An empty count would
// match any list, but Render_Tooth has returned by then because no row has that count.
bool Listed(const char* counts, const QString& count) {
    return QLatin1String(counts).contains(count);
}

// The caption of a canal: its length, and the decoded taper after a blank when a taper is
// stored; empty when the entry lacks a field.
QString Caption_Of(const QStringList& fields) {
    if (fields.size() < 3) return {};
    if (fields[2].isEmpty()) return fields[0];
    // Only the taper is stored encoded; the length is shown as it stands in the record.
    return fields[0] + QLatin1Char(' ') + Module_Base64::Base64_Decode(fields[2]);
}

// Has to run before Place_Note, which copies the Top of labels moved here. The tables list at most
// one move for a count, so no move builds on another.
void Apply_Moves(Endo_Tooth_Controls& t, const Type_Rules& rules, const QString& count) {
    for (const Move& m : rules.Moves) {
        if (!Listed(m.Counts, count)) continue;
        Endo_Control* target = t.Marker(QLatin1String(m.Target));
        Endo_Control* from = t.Marker(QLatin1String(m.From));
        Endo_Control* label = t.Label(QLatin1String(m.Target));
        // Skips the move as a whole when a control is missing, so that the marker is not moved
        // without its label.
        if (!target || !from || !label) continue;
        // Lower molar with one canal: with DB at Top 200 and an MB marker 20 high, MB goes to 200
        // + 0.5 * 20 = 210.
        target->Top = from->Top + m.From_Height * from->Height + m.Own_Height * target->Height;
        if (m.Label_From) {
            if (const Endo_Control* ref = t.Label(QLatin1String(m.Label_From)))
                label->Top = ref->Top;
        } else {
            label->Top = target->Top + m.Label_Delta;
        }
    }
}

// Sets Top, Height, Left and Width in this order. Width must come last, since the mirror and edge
// rules compute it from the Left just set.
void Place_Note(Endo_Tooth_Controls& t, const QString& count) {
    Endo_Control& note = t.Note;
    for (const Note_Row& r : Note_Rows(t.Tooth)) {
        if (!Listed(r.Counts, count)) continue;
        if (r.Top_From)
            if (const Endo_Control* ref = t.Label(QLatin1String(r.Top_From))) note.Top = ref->Top;
        if (r.Height_From)
            if (const Endo_Control* ref = t.Label(QLatin1String(r.Height_From)))
                note.Height = float(r.Height_Times) * ref->Height;
        if (r.Left == Left_Rule::Beside) {
            if (const Endo_Control* ref = t.Marker(QLatin1String(r.Left_From)))
                note.Left = ref->Left + ref->Width + Gap;
        } else if (r.Left == Left_Rule::Beside_Rightmost) {
            // The value -1 stands for no visible marker; the note then keeps its laid-out Left.
            float right = -1;
            // Depends on the Visible flags Render_Tooth has just set, so that a hidden marker
            // further right does not push the note away.
            for (const Endo_Control& m : t.Markers)
                if (m.Visible) right = std::max(right, m.Left + m.Width);
            if (right >= 0) note.Left = right + Gap;
        }
        // Stays null under Keep and To_Edge, and when the code is not found, so the mirror formula
        // is then skipped.
        const Endo_Control* ref = nullptr;
        if (r.Width == Width_Rule::Mirror_Label) ref = t.Label(QLatin1String(r.Width_From));
        if (r.Width == Width_Rule::Mirror_Shape) ref = t.Marker(QLatin1String(r.Width_From));
        // With the reference at Left 200 and the note at Left 20 the width is 160: the note ends
        // at 180, again 20 short of the reference.
        if (ref) note.Width = ref->Left - 2 * note.Left;
        // In a window 888 wide, a note starting at 700 gets 888 - 700 - 8 = 180 and ends at 880,
        // so the limit below leaves it alone.
        if (r.Width == Width_Rule::To_Edge)
            note.Width = float(Endo_Design::Window_Width) - note.Left - Gap;
    }
    // A note that would run past the window's right edge ends just inside it.
    if (note.Left + note.Width > float(Endo_Design::Window_Width))
        note.Width = float(Endo_Design::Window_Width) - note.Left - Gap;
}

}  // namespace

// Read from the same rows Render_Tooth searches, so the list holds exactly the counts that can be
// drawn: "1" to "5" for tooth 16, just "1" for tooth 11.
QStringList Counts_Of(int tooth) {
    QStringList counts;
    for (const Count_Row& r : Rules_Of(tooth).Rows) counts << QString::fromLatin1(r.Count);
    return counts;
}

// Writes colour only on success; on false the caller's value is untouched.
bool Canal_Colour(const QString& text, qint64& colour) {
    if (text.isEmpty()) return false;
    // Comparing with '0' and '9' refuses signs, blanks and the digits of other scripts, which
    // QChar::isDigit would accept.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Skips leading zeros but keeps the last digit, so "000" still reads as 0 and "0000000255" as
    // 255 despite its ten characters.
    qsizetype first = 0;
    while (first + 1 < text.size() && text[first] == QLatin1Char('0')) ++first;
    // 16777215 has eight digits. Longer numbers are refused before the conversion, which therefore
    // cannot overflow.
    if (text.size() - first > 8) return false;
    const qint64 value = text.mid(first).toLongLong();
    // Catches eight-digit numbers above the limit, such as 16777216, that pass the length test.
    if (value > 16777215) return false;
    colour = value;
    return true;
}

// Example for tooth 14 and "2$20;255;@18;;$": the count "2" selects dots 1 and 2. P gets the
// caption "20" and colour 255; MB gets "18" and keeps its laid-out colour because its colour field
// is empty. The note part is empty, so no note is shown.
void Render_Tooth(Endo_Tooth_Controls& t, const QString& record) {
    if (record.isEmpty()) return;
    const Type_Rules& rules = Rules_Of(t.Tooth);
    const QStringList parts = Endo_Chart::Split_Parts(record, QLatin1Char('$'));
    const QString& count = parts[0];
    const Count_Row* row = nullptr;
    for (const Count_Row& r : rules.Rows)
        if (count == QLatin1String(r.Count)) row = &r;
    // The count must match a row's text exactly. A "6", or a "01", returns here before any control
    // has been touched.
    if (!row) return;

    const QString canal_part = parts.size() > 1 ? parts[1] : QString();
    // A single canal's entry is the whole canal part: an "@" in it stays in its fields.
    const QStringList entries = row->Canals.size() == 1
                                    ? QStringList{canal_part}
                                    : Endo_Chart::Split_Parts(canal_part, QLatin1Char('@'));
    // Runs over the row's canals, not the record's entries: surplus entries are ignored, and a
    // canal without an entry is still shown, with an empty caption.
    for (size_t k = 0; k < row->Canals.size(); ++k) {
        const Canal_Place& place = row->Canals[k];
        const QStringList fields = int(k) < entries.size()
                                       ? Endo_Chart::Split_Parts(entries[int(k)], QLatin1Char(';'))
                                       : QStringList();
        Endo_Control& dot = t.Lines[size_t(place.Dot)];
        Endo_Control* marker = t.Marker(QLatin1String(place.Badge));
        Endo_Control* label = t.Label(QLatin1String(place.Badge));
        dot.Visible = marker->Visible = label->Visible = true;
        label->Caption = Caption_Of(fields);
        qint64 colour = 0;
        // A missing or unreadable colour leaves the dot and the marker in their laid-out colours.
        if (fields.size() > 1 && Canal_Colour(fields[1], colour)) {
            dot.Fill = colour;
            dot.Border = Endo_Chart::ClearColor(colour);
            marker->Fill = colour;
        }
        // Outside the colour check on purpose of order: the text colour has to follow the marker's
        // Fill whether it came from the record or from the layout.
        label->Fore = Endo_Chart::OppositeColor(marker->Fill);
    }
    Apply_Moves(t, rules, count);

    // Without note text the note control is left as it was, and Place_Note is not needed.
    if (parts.size() < 3 || parts[2].isEmpty()) return;
    t.Note.Visible = true;
    t.Note.Caption = Module_Base64::Base64_Decode(parts[2]);
    Place_Note(t, count);
}

}  // namespace Endo_Renderer_Engine

using Endo_Renderer_Engine::Render_Tooth;

// This and the functions below share one signature, so that the renderer list can hold them as
// plain pointers. The number passed to chart.Tooth decides both the controls drawn on and, through
// their Tooth field, the tables used.
void Load_18(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(18), record);
}
void Load_17(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(17), record);
}
void Load_16(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(16), record);
}
void Load_15(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(15), record);
}
void Load_14(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(14), record);
}
void Load_13(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(13), record);
}
void Load_12(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(12), record);
}
void Load_11(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(11), record);
}
void Load_21(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(21), record);
}
void Load_22(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(22), record);
}
void Load_23(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(23), record);
}
void Load_24(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(24), record);
}
void Load_25(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(25), record);
}
void Load_26(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(26), record);
}
void Load_27(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(27), record);
}
void Load_28(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(28), record);
}
void Load_48(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(48), record);
}
void Load_47(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(47), record);
}
void Load_46(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(46), record);
}
void Load_45(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(45), record);
}
void Load_44(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(44), record);
}
void Load_43(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(43), record);
}
void Load_42(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(42), record);
}
void Load_41(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(41), record);
}
void Load_31(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(31), record);
}
void Load_32(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(32), record);
}
void Load_33(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(33), record);
}
void Load_34(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(34), record);
}
void Load_35(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(35), record);
}
void Load_36(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(36), record);
}
void Load_37(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(37), record);
}
void Load_38(Chart_Model& chart, const QString& record) {
    Render_Tooth(chart.Tooth(38), record);
}

// Position in the list stands for the tooth: two entries swapped would draw each record on the
// other tooth. Slot 0 is tooth 18, slot 8 is 21, slot 16 is 48 and slot 24 is 31.
std::array<Endo_Renderer, 32> Endo_Renderers() {
    using Load = void (*)(Chart_Model&, const QString&);
    // In chart slot order: 18..11, 21..28, 48..41, 31..38.
    static const Load by_slot[32] = {Load_18, Load_17, Load_16, Load_15, Load_14, Load_13, Load_12,
                                     Load_11, Load_21, Load_22, Load_23, Load_24, Load_25, Load_26,
                                     Load_27, Load_28, Load_48, Load_47, Load_46, Load_45, Load_44,
                                     Load_43, Load_42, Load_41, Load_31, Load_32, Load_33, Load_34,
                                     Load_35, Load_36, Load_37, Load_38};
    std::array<Endo_Renderer, 32> renderers;
    for (size_t k = 0; k < renderers.size(); ++k) renderers[k] = Endo_Tooth_Renderer{by_slot[k]};
    return renderers;
}
