#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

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

    // A typed digit (0-9) while the focus is in the procedure box or on a tooth box. The
    // first digit waits in the buffer; the second makes a number whose tooth is toggled and
    // whose two digits are taken off the end of the procedure text when it ends with them.
    struct Typed {
        bool Number_Complete = false;  // the buffer held two digits
        int Number = -1;               // the number they make
        bool Toggled = false;          // a tooth of that number was toggled
        QString Procedure_Text;        // the procedure box's text afterwards
    };
    Typed Type_Digit(int digit, const QString& procedure_text);
    // The buffered digit ("" at rest).
    QString Buffer() const { return Digits; }

    // The chart switch: which of the permanent and the temporary panels is shown.
    bool Permanent_Shown() const { return Permanent; }
    void Switch_Chart() { Permanent = !Permanent; }

  private:
    Chart_Host Host;
    QMap<int, bool> Ticked;
    QMap<int, unsigned> Colours;
    QString Label;
    QString Digits;
    bool Permanent = true;
};

// The digit of a released key: the main-row and keypad keys 0-9, whatever the modifiers;
// -1 for every other key.
int Digit_Of_Key(int qt_key);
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
