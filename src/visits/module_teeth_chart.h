#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The teeth chart of the procedure picker and the agreement editor, without its widgets:
// which boxes are ticked, the teeth list they show, the colours of their numbers, the
// buffer of typed tooth digits and the completion of the procedure box.
namespace Module_Teeth_Chart {

// The two windows that host the chart paint unticked numbers apart.
enum class Chart_Host { Picker, Deal };

// Colours of the numbers, 0xRRGGBB.
constexpr unsigned Ticked_Colour = 0x000000;
constexpr unsigned Grey = 0x808080;
constexpr unsigned Light_Grey = 0xE0E0E0;

// Every tooth of the chart, in the order the teeth list is written (Sel_Teeth::Teeth_Order).
const QList<int>& Chart_Order();
bool Is_Tooth(int number);

class Chart_Model {
  public:
    explicit Chart_Model(Chart_Host host = Chart_Host::Picker);

    // Unticks every box, then ticks each tooth of the "."-separated list (parts that are no
    // tooth are skipped). The list shown is rebuilt when any box changed; otherwise it keeps
    // its text. True when a box changed.
    bool Set_Teeth(const QString& teeth);
    // A box set by the user or by code; the list is rebuilt when its state changed. False
    // for a number with no box.
    bool Set_Checked(int tooth, bool checked);
    // Ticks an unticked box and unticks a ticked one; false for a number with no box.
    bool Toggle(int tooth);
    bool Checked(int tooth) const;
    // The ticked teeth in chart order.
    QList<int> Checked_Teeth() const;

    // The teeth list the chart shows (what the hosts store).
    QString Label_Teeth() const { return Label; }
    // Shows a list without ticking anything (the host's own preset).
    void Set_Label_Teeth(const QString& teeth) { Label = teeth; }
    // Rebuilds the shown list from the ticked boxes and repaints the numbers.
    void Rebuild_Teeth_List();
    unsigned Colour(int tooth) const;

    // The procedure box as a key finds it: its text, caret and selection.
    struct Box_State {
        QString Text;
        int Cursor = 0;
        int Selection_Start = -1;  // -1: nothing selected
        int Selection_Length = 0;
        bool operator==(const Box_State&) const = default;
    };
    // Where the focus was when a key reached the chart's window.
    enum class Key_Place { Procedure_Box, Tooth_Box, Elsewhere };
    // A key of the window going down or coming up, as it reached the window.
    struct Key {
        bool Down = true;
        bool Repeat = false;     // the keyboard's own repetition of a key held down
        quint64 Time = 0;        // when the platform says it came (0: unknown)
        quint32 Id = 0;          // the physical key, the same going down and coming up
        int Digit = -1;          // Digit_Of_Key
        QString Typed;           // what its press types into a text box (Typed_Text)
        bool Completes = false;  // Completes_On_Key, no Ctrl or Alt held
        Key_Place Place = Key_Place::Elsewhere;
    };
    // What the chart and the procedure box become once a key has reached the window.
    struct Answer {
        bool Number_Complete = false;  // two digits made a number
        int Number = -1;
        bool Toggled = false;          // the tooth of that number was toggled
        std::optional<Box_State> Box;  // what the procedure box becomes, where it changes
        bool Complete = false;         // the box is to be completed from its list now
    };
    // Takes each key of the window once, with the procedure box as it stands: a key going down
    // before the box has what it types, a key coming up after.
    //
    // Digits count as their keys go down in the procedure box or on a tooth box, in that order,
    // however the keys come up again; each press once, its repetitions not. Once two digits are
    // waiting, the release of one of their keys toggles the tooth of the number the first two
    // make; a third digit waits for the next. What the number's keys typed into the procedure
    // box leaves it again when it is digits or the number was a tooth: when nothing but the
    // waiting digit keys changed the box, it is given back as it stood before the first of them
    // went down (with what a digit still waiting typed); otherwise what the keys typed is taken
    // off the end of its text when it ends with it.
    //
    // A released key completes the box when it went down there typing a character (no Ctrl or
    // Alt) and comes up there, unless it gave the box back or its digit made a number already.
    // A key whose press the window did not see does nothing as it comes up.
    Answer Take_Key(const Key& key, const Box_State& box);
    // The procedure box was changed by something other than the keys that wait (the program
    // set it from the picker, its list or a completion; a window opened over it; the focus left
    // the window): the box as it stood before them and the digits waiting are dropped, and the
    // keys still down complete nothing as they come up.
    void Drop_Waiting();
    // The digits waiting for a number ("" at rest).
    QString Buffer() const;

    // The chart switch: which of the permanent and the temporary panels is shown.
    bool Permanent_Shown() const { return Permanent; }
    void Switch_Chart() { Permanent = !Permanent; }

  private:
    Chart_Host Host;
    QMap<int, bool> Ticked;
    QMap<int, unsigned> Colours;
    QString Label;
    struct Held {
        quint32 Id;
        bool In_Box;
        bool Completes;
        bool Counted;  // its digit made a number already
    };
    QList<Held> Down_Keys;  // in the order they went down
    // The key that came up last, and when: the keyboard repeats a key held down as a release
    // and a press at one time, which the platform may not mark as repeated.
    std::optional<Held> Last_Up;
    quint64 Last_Up_Time = 0;
    struct Waiting {
        quint32 Id;
        int Digit;
    };
    QList<Waiting> Digits;  // in the order their keys went down
    // What the waiting digits' keys typed into the procedure box, in order, and the box as it
    // stood before the first of them typed there.
    struct Typing {
        quint32 Id;
        QString Text;
    };
    QList<Typing> Typed;
    std::optional<Box_State> Before;
    // The number of the first two waiting digits; whole: the box given back as it stood.
    Answer Make_Number(const Box_State& box, bool& whole);
    bool Permanent = true;
};

// The digit of a key: the main-row and keypad keys 0-9, whatever the modifiers, however the
// platform reports them: as the key Qt gives (the keypad's with Num Lock, and on X11 the digits
// of any script), as the digit of any script it types, or by its physical key where the event
// has it (Linux reports the X key codes 10 to 19 of the main row whatever the layout and the
// Shift make of them, so Shift+4 typing "$" is still the 4). -1 for every other key.
int Digit_Of_Key(int qt_key, const QString& text = QString(), quint32 scan_code = 0);
// What a key press types into a text box: its text when it is printable and no Ctrl or Alt is
// held; nothing otherwise.
QString Typed_Text(const QString& text, bool command);
// The box once the text is typed into it: over its selection, else at its caret.
Chart_Model::Box_State Typed_Into(Chart_Model::Box_State box, const QString& text);
// Whether a released key completes the procedure box: blank, digits, letters, keypad keys
// and other character keys; never Enter, Escape, Backspace, Delete, arrows, function or
// modifier keys.
bool Completes_On_Key(int qt_key);

// The completion of a box's text from its list: the first entry that begins with the text
// ignoring case becomes the text, the part after what was typed selected.
struct Speed_Fill_Result {
    int Index = -1;  // -1: no entry (also for an empty text), the text stays as typed
    QString Text;
    int Selection_Start = 0;
    int Selection_Length = 0;
};
// The search starts at the entry from: an entry that begins with a longer text begins with
// every start of it, so a text typed on looks no earlier than the entry of its start.
Speed_Fill_Result Speed_Fill(const QString& text, const QStringList& entries, int from = 0);

// Where each tooth box lies on its panel, in pixels: the patient's right side in the left
// column, upper jaw above lower jaw.
struct Box_Place {
    int Tooth;
    int Left, Top;
};
const QList<Box_Place>& Permanent_Places();
const QList<Box_Place>& Temporary_Places();
constexpr int Box_Width = 41;
constexpr int Box_Height = 16;
constexpr int Right_Column = 208;
// The chart picture fills the space between the two columns.
constexpr int Picture_Left = Box_Width;
constexpr int Picture_Width = Right_Column - Box_Width;
constexpr int Permanent_Width = 244, Permanent_Height = 321;
constexpr int Temporary_Width = 249, Temporary_Height = 241;

}  // namespace Module_Teeth_Chart
