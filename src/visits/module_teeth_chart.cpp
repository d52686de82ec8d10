/*
 * Holds the ticks of the teeth chart and turns the keys of its window into ticks and into edits of
 * the procedure box. Ticks change through Set_Teeth and Set_Checked, and Rebuild_Teeth_List
 * derives the label and the colours from them. Take_Key queues a digit and its text as a key goes
 * down; the release of a waiting digit's key hands the first two digits to Make_Number, which
 * toggles the tooth and works out the box without them. Drop_Waiting must run when something else
 * changes the box, or the queued text no longer matches it.
 */
#include "visits/module_teeth_chart.h"

#include <algorithm>

#include "ui_common/sel_teeth_logic.h"

namespace Module_Teeth_Chart {

const QList<int>& Chart_Order() {
    return Sel_Teeth::Teeth_Order();
}

// The tens are the quadrant, the units the place in it: 48 and 85 are teeth, 19, 56 and 90 are
// not. Negative numbers fail because their quotient is never above zero.
bool Is_Tooth(int number) {
    const int quadrant = number / 10;
    const int tooth = number % 10;
    if (quadrant >= 1 && quadrant <= 4) return tooth >= 1 && tooth <= 8;
    if (quadrant >= 5 && quadrant <= 8) return tooth >= 1 && tooth <= 5;
    return false;
}

// Gives every tooth an entry, which the loop in Set_Teeth relies on. Numbers start Grey for both
// hosts; Light_Grey comes with the first rebuild.
Chart_Model::Chart_Model(Chart_Host host) : Host(host) {
    for (int tooth : Chart_Order()) {
        Ticked.insert(tooth, false);
        Colours.insert(tooth, Grey);
    }
}

bool Chart_Model::Set_Teeth(const QString& teeth) {
    bool changed = false;
    for (auto it = Ticked.begin(); it != Ticked.end(); ++it) {
        // A box that was ticked counts as changed even if the list ticks it again, so setting "11"
        // over "11" returns true.
        changed = changed || it.value();
        it.value() = false;
        Colours[it.key()] = Grey;
    }
    for (int tooth : Sel_Teeth::Teeth_From_List(teeth)) {
        changed = changed || !Ticked[tooth];
        Ticked[tooth] = true;
        Colours[tooth] = Ticked_Colour;
    }
    // Without a change the label is left alone, so a preset from Set_Label_Teeth survives an empty
    // list set on an empty chart.
    if (changed) Rebuild_Teeth_List();
    return changed;
}

bool Chart_Model::Set_Checked(int tooth, bool checked) {
    // Tested first, because QMap's operator[] would add an entry for a number that is no tooth.
    if (!Is_Tooth(tooth)) return false;
    if (Ticked[tooth] != checked) {
        Ticked[tooth] = checked;
        Rebuild_Teeth_List();
    }
    return true;
}

bool Chart_Model::Toggle(int tooth) {
    return Is_Tooth(tooth) && Set_Checked(tooth, !Ticked[tooth]);
}

bool Chart_Model::Checked(int tooth) const {
    return Ticked.value(tooth, false);
}

QList<int> Chart_Model::Checked_Teeth() const {
    QList<int> teeth;
    for (int tooth : Chart_Order())
        if (Ticked[tooth]) teeth << tooth;
    return teeth;
}

// Replaces any preset label. Teeth are joined in chart order, not in the order they were ticked.
void Chart_Model::Rebuild_Teeth_List() {
    const unsigned unticked = Host == Chart_Host::Picker ? Light_Grey : Grey;
    QStringList parts;
    for (int tooth : Chart_Order()) {
        if (Ticked[tooth]) parts << QString::number(tooth);
        Colours[tooth] = Ticked[tooth] ? Ticked_Colour : unticked;
    }
    Label = parts.join(QLatin1Char('.'));
}

unsigned Chart_Model::Colour(int tooth) const {
    return Colours.value(tooth, Grey);
}

QString Chart_Model::Buffer() const {
    QString digits;
    for (const Waiting& w : Digits) digits += QChar(u'0' + w.Digit);
    return digits;
}

void Chart_Model::Drop_Waiting() {
    Digits.clear();
    Typed.clear();
    Before.reset();
    // The keys stay in the list so that their releases are still recognised. Last_Up is cleared
    // too, as a repeated press can put it back among them.
    for (Held& h : Down_Keys) h.Completes = false;
    if (Last_Up) Last_Up->Completes = false;
}

Chart_Model::Answer Chart_Model::Take_Key(const Key& given, const Box_State& box) {
    Key key = given;
    // A press at the time the same key came up is the keyboard's repetition of the key still
    // held down.
    if (key.Down && !key.Repeat && key.Time != 0 && Last_Up && Last_Up->Id == key.Id &&
        Last_Up_Time == key.Time) {
        key.Repeat = true;
        // The release before this press took the key out; it goes back with its old flags, so its
        // next release is judged as that of the same press.
        if (std::none_of(Down_Keys.cbegin(), Down_Keys.cend(),
                         [&key](const Held& h) { return h.Id == key.Id; }))
            Down_Keys.append(*Last_Up);
    }
    const bool in_box = key.Place == Key_Place::Procedure_Box;
    // Looked up only after the append above, which could invalidate an iterator into the list.
    const auto held = std::find_if(Down_Keys.begin(), Down_Keys.end(),
                                   [&key](const Held& h) { return h.Id == key.Id; });
    const auto waiting = [this](quint32 id) {
        return std::any_of(Digits.cbegin(), Digits.cend(),
                           [id](const Waiting& w) { return w.Id == id; });
    };
    if (key.Down) {
        // The press is not recorded, so the release of this key finds nothing held and does
        // nothing.
        if (key.Place == Key_Place::Elsewhere) return {};
        if (key.Repeat) {
            // A digit key held down types again, and counts once.
            if (held != Down_Keys.end() && in_box && waiting(key.Id) && !key.Typed.isEmpty())
                Typed.append({key.Id, key.Typed});
            return {};
        }
        // A key seen going down again came up where the window did not see it.
        if (held != Down_Keys.end()) Down_Keys.erase(held);
        Down_Keys.append({key.Id, in_box, key.Completes, false});
        if (key.Digit < 0 || key.Digit > 9) return {};
        // A digit on a tooth box waits like the others but leaves no text in Typed, as it typed
        // nothing into the procedure box.
        Digits.append({key.Id, key.Digit});
        if (in_box) {
            // The box before the first digit that types into it; once the box is no longer what
            // the waiting digits made of it, none until they are used up.
            if (!Before && Typed.isEmpty()) Before = box;
            if (!key.Typed.isEmpty()) Typed.append({key.Id, key.Typed});
        }
        return {};
    }
    if (key.Repeat || held == Down_Keys.end()) return {};
    const Held up = *held;
    Down_Keys.erase(held);
    Last_Up = up;
    Last_Up_Time = key.Time;
    const bool completes = in_box && up.In_Box && up.Completes && !up.Counted;
    // A lone digit goes on waiting after its release: 1 down, 1 up, 2 down, 2 up still makes 12.
    if (!waiting(up.Id) || Digits.size() < 2) {
        Answer answer;
        answer.Complete = completes;
        return answer;
    }
    bool whole = false;
    Answer answer = Make_Number(box, whole);
    answer.Complete = completes && !whole;
    return answer;
}

// Needs at least two waiting digits. They are used up even when they make no tooth: 19 sets
// Number_Complete but not Toggled.
Chart_Model::Answer Chart_Model::Make_Number(const Box_State& box, bool& whole) {
    Answer answer;
    const quint32 first = Digits[0].Id, second = Digits[1].Id;
    answer.Number_Complete = true;
    answer.Number = Digits[0].Digit * 10 + Digits[1].Digit;
    answer.Toggled = Toggle(answer.Number);
    Digits.remove(0, 2);
    // With 1 down, 2 down, 1 up, the number is made while 2 is still held; the mark keeps the
    // release of 2 from completing the box.
    for (Held& h : Down_Keys)
        if (h.Id == first || h.Id == second) h.Counted = true;
    QString by_number;
    // Two replays over the old box: expected with all the text typed, rest without the number's.
    // From "ab" with 1, 2 and 3 typed at its end they are "ab123" and "ab3".
    Box_State expected, rest;
    if (Before) expected = rest = *Before;
    QList<Typing> still;
    for (const Typing& t : Typed) {
        expected = Typed_Into(expected, t.Text);
        if (t.Id == first || t.Id == second) {
            by_number += t.Text;
        } else {
            rest = Typed_Into(rest, t.Text);
            still.append(t);
        }
    }
    // What remains, replayed over Before, gives rest again, so Before still serves a digit that
    // goes on waiting.
    Typed = still;
    // A Shift that typed "(1" into a name makes no tooth, and the name keeps what was typed.
    const bool digits =
        std::all_of(by_number.cbegin(), by_number.cend(), [](QChar c) { return c.isDigit(); });
    if (!by_number.isEmpty() && (digits || answer.Toggled)) {
        // Caret and selection are compared as well, so a moved caret alone rules out giving the
        // box back.
        if (Before && box == expected) {
            answer.Box = rest;
            whole = true;
        } else if (box.Text.endsWith(by_number)) {
            Box_State cut;
            cut.Text = box.Text.chopped(by_number.size());
            cut.Cursor = int(cut.Text.size());
            answer.Box = cut;
            // The box is no longer what the keys made of it.
            Before.reset();
        }
    }
    // With no digit waiting, the next one must take a fresh picture of the box.
    if (Digits.isEmpty()) {
        Before.reset();
        Typed.clear();
    }
    return answer;
}

// The sources are tried in turn, and the physical key counts only when neither key nor text is a
// digit. Its code 10 gives 1, and 19 gives 10 % 10 = 0.
int Digit_Of_Key(int qt_key, const QString& text, quint32 scan_code) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key - Qt::Key_0;
    if (text.size() == 1 && text.front().isDigit()) return text.front().digitValue();
    if (qt_key > 0 && qt_key < 0x10000 && QChar(char16_t(qt_key)).isDigit())
        return QChar(char16_t(qt_key)).digitValue();
    // X key codes: evdev's KEY_1 (2) to KEY_0 (11), plus 8.
    if (scan_code >= 10 && scan_code <= 19) return int(scan_code - 9) % 10;
    return -1;
}

// One unprintable character makes the whole text count as nothing typed.
QString Typed_Text(const QString& text, bool command) {
    if (command || text.isEmpty()) return QString();
    for (QChar c : text)
        if (!c.isPrint()) return QString();
    return text;
}

// Typing "x" over the two characters selected from 1 in "abcd" gives "axd" with the caret at 2. A
// caret outside the text is moved to its nearer end.
Chart_Model::Box_State Typed_Into(Chart_Model::Box_State box, const QString& text) {
    int at = box.Cursor;
    if (box.Selection_Start >= 0 && box.Selection_Length > 0) {
        box.Text.remove(box.Selection_Start, box.Selection_Length);
        at = box.Selection_Start;
    }
    at = std::clamp(at, 0, int(box.Text.size()));
    box.Text.insert(at, text);
    box.Cursor = at + int(text.size());
    box.Selection_Start = -1;
    box.Selection_Length = 0;
    return box;
}

bool Completes_On_Key(int qt_key) {
    // Qt gives character keys their own code; named keys (Enter, Escape, Backspace,
    // Delete, arrows, function and modifier keys) lie from 0x01000000 up.
    return qt_key >= Qt::Key_Space && qt_key < 0x01000000;
}

// "cr" against "Crown" gives "Crown" with 3 characters selected from 2; the entry's capitals
// replace the typed ones. A full match selects nothing.
Speed_Fill_Result Speed_Fill(const QString& text, const QStringList& entries, int from) {
    Speed_Fill_Result result;
    result.Text = text;
    if (text.isEmpty()) return result;
    for (int i = std::max(from, 0); i < entries.size(); ++i) {
        if (!entries[i].startsWith(text, Qt::CaseInsensitive)) continue;
        result.Index = i;
        result.Text = entries[i];
        result.Selection_Start = int(text.size());
        result.Selection_Length = int(entries[i].size() - text.size());
        break;
    }
    return result;
}

namespace {
// Expects count to be twice the teeth of one jaw side, with a top for each row.
QList<Box_Place> Places(const int (&right_side)[2], const int* tops, int count, bool permanent) {
    // right_side: the quadrants of the patient's right side (upper, lower); the rows of the
    // lower jaw run from the back tooth to the front one.
    QList<Box_Place> places;
    // The left quadrants follow from the right ones: {1, 4} gives 2 and 3, {5, 8} gives 6 and 7.
    const int upper_left = right_side[0] + 1;
    const int lower_left = right_side[1] - 1;
    const int per_jaw = permanent ? 8 : 5;
    for (int row = 0; row < count; ++row) {
        const bool upper = row < per_jaw;
        // Lower rows count backwards: in the permanent chart row 8 is tooth 8 and row 15 is tooth
        // 1.
        const int tooth = upper ? row + 1 : per_jaw - (row - per_jaw);
        const int right = (upper ? right_side[0] : right_side[1]) * 10 + tooth;
        const int left = (upper ? upper_left : lower_left) * 10 + tooth;
        places.append({right, 0, tops[row]});
        places.append({left, Right_Column, tops[row]});
    }
    return places;
}
}  // namespace

const QList<Box_Place>& Permanent_Places() {
    static const int tops[] = {0,   16,  32,  52,  68,  90,  108, 128,
                               169, 188, 206, 226, 243, 270, 286, 302};
    static const QList<Box_Place> places = Places({1, 4}, tops, 16, true);
    return places;
}

const QList<Box_Place>& Temporary_Places() {
    static const int tops[] = {0, 16, 32, 48, 64, 144, 168, 192, 208, 224};
    static const QList<Box_Place> places = Places({5, 8}, tops, 10, false);
    return places;
}

}  // namespace Module_Teeth_Chart
