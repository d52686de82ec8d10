#include "visits/module_teeth_chart.h"

#include <algorithm>

#include "ui_common/sel_teeth_logic.h"

namespace Module_Teeth_Chart {

const QList<int>& Chart_Order() {
    return Sel_Teeth::Teeth_Order();
}

bool Is_Tooth(int number) {
    const int quadrant = number / 10;
    const int tooth = number % 10;
    if (quadrant >= 1 && quadrant <= 4) return tooth >= 1 && tooth <= 8;
    if (quadrant >= 5 && quadrant <= 8) return tooth >= 1 && tooth <= 5;
    return false;
}

Chart_Model::Chart_Model(Chart_Host host) : Host(host) {
    for (int tooth : Chart_Order()) {
        Ticked.insert(tooth, false);
        Colours.insert(tooth, Grey);
    }
}

bool Chart_Model::Set_Teeth(const QString& teeth) {
    bool changed = false;
    for (auto it = Ticked.begin(); it != Ticked.end(); ++it) {
        changed = changed || it.value();
        it.value() = false;
        Colours[it.key()] = Grey;
    }
    for (int tooth : Sel_Teeth::Teeth_From_List(teeth)) {
        changed = changed || !Ticked[tooth];
        Ticked[tooth] = true;
        Colours[tooth] = Ticked_Colour;
    }
    if (changed) Rebuild_Teeth_List();
    return changed;
}

bool Chart_Model::Set_Checked(int tooth, bool checked) {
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

void Chart_Model::Digit_Pressed(const Box_State& box, bool in_box) {
    if (Digits.isEmpty()) {
        Before_First.reset();
        After_First.reset();
        if (in_box) Before_First = box;
        return;
    }
    Untouched = Before_First && After_First && box == *After_First;
}

void Chart_Model::First_Digit_Settled(const Box_State& box) {
    if (Digits.size() == 1 && Before_First) After_First = box;
}

Chart_Model::Typed Chart_Model::Type_Digit(int digit, const QString& procedure_text,
                                           const QString& typed_text) {
    Typed typed;
    typed.Procedure_Text = procedure_text;
    if (digit < 0 || digit > 9) return typed;
    const QChar own(u'0' + digit);
    Digits += own;
    Typed_Text += typed_text.size() == 1 ? typed_text.front() : own;
    if (Digits.size() < 2) {
        Untouched = false;
        return typed;
    }
    typed.Number_Complete = true;
    typed.Number = Digits.toInt();
    typed.Toggled = Toggle(typed.Number);
    // The keys went into the procedure box while it had the focus. What they typed leaves it
    // when it was digits, or when it made a tooth number: a Shift that typed "(1" into a name
    // makes no tooth, and the name keeps what was typed.
    const bool digits = Typed_Text[0].isDigit() && Typed_Text[1].isDigit();
    if (digits || typed.Toggled) {
        if (Untouched && Before_First) {
            typed.Box = *Before_First;
            typed.Procedure_Text = Before_First->Text;
        } else if (procedure_text.endsWith(Typed_Text)) {
            typed.Procedure_Text.chop(Typed_Text.size());
        }
    }
    Digits.clear();
    Typed_Text.clear();
    Before_First.reset();
    After_First.reset();
    Untouched = false;
    return typed;
}

int Digit_Of_Key(int qt_key, const QString& text, quint32 scan_code) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key - Qt::Key_0;
    if (text.size() == 1 && text.front().isDigit()) return text.front().digitValue();
    if (qt_key > 0 && qt_key < 0x10000 && QChar(char16_t(qt_key)).isDigit())
        return QChar(char16_t(qt_key)).digitValue();
    // X key codes: evdev's KEY_1 (2) to KEY_0 (11), plus 8.
    if (scan_code >= 10 && scan_code <= 19) return int(scan_code - 9) % 10;
    return -1;
}

bool Completes_On_Key(int qt_key) {
    // Qt gives character keys their own code; named keys (Enter, Escape, Backspace,
    // Delete, arrows, function and modifier keys) lie from 0x01000000 up.
    return qt_key >= Qt::Key_Space && qt_key < 0x01000000;
}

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
QList<Box_Place> Places(const int (&right_side)[2], const int* tops, int count, bool permanent) {
    // right_side: the quadrants of the patient's right side (upper, lower); the rows of the
    // lower jaw run from the back tooth to the front one.
    QList<Box_Place> places;
    const int upper_left = right_side[0] + 1;
    const int lower_left = right_side[1] - 1;
    const int per_jaw = permanent ? 8 : 5;
    for (int row = 0; row < count; ++row) {
        const bool upper = row < per_jaw;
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
