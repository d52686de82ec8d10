#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

#include "visits/module_teeth_chart.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;

// The teeth chart shared by the procedure picker and the agreement editor: the permanent
// and the temporary panel with one box per tooth, the teeth list label and the chart
// switch. The host places Label_Teeth and Chart_Switch in its own layout.
//
// Typed tooth numbers come only from keys that go down in the procedure box given to
// Attach_Procedure_Box or on a tooth box; digits typed anywhere else in the host (a note, a
// price) never reach the chart.
class Form_Teeth_Chart : public QWidget {
    Q_OBJECT
  public:
    explicit Form_Teeth_Chart(Module_Teeth_Chart::Chart_Host host, QWidget* parent = nullptr);

    // Unticks every box, then ticks the teeth of the list; Label_Teeth then shows them in
    // chart order (it keeps its text when no box changed).
    void Set_Teeth(const QString& teeth);
    // The teeth list shown: what the host stores.
    QString Teeth() const;
    // Shows a list in Label_Teeth without ticking the boxes.
    void Set_Teeth_Label(const QString& teeth);
    const Module_Teeth_Chart::Chart_Model& Model() const { return Chart; }

    // The procedure box: the whole text selected when it gets the focus, typed tooth
    // numbers taken off its end, and completed from its list as the user types.
    void Attach_Procedure_Box(QComboBox* combo);
    QComboBox* Procedure_Box() const { return Combo_Proc; }
    // Completes the box's text from its list (the hosts' ComboBoxSpeedFill).
    static void Speed_Fill(QComboBox* combo);
    // Any text box of the host whose whole text is selected when it gets the focus.
    static void Select_All_On_Focus(QWidget* box);

    // Switches between the permanent and the temporary panel.
    void Switch_Chart();
    bool Permanent_Shown() const { return Chart.Permanent_Shown(); }
    // The switch captions and the chart pictures of the host (theme pictures over the
    // colour).
    void Translate_Chart();
    void Load_Pictures(const QColor& back);

    QWidget* Picture_Perm;
    QWidget* Picture_Prim;
    QLabel* Image1;
    QLabel* Image2;
    QMap<int, QCheckBox*> Check_Teeth;
    QLabel* Label_Teeth;
    // The switch: its links and icons; a click anywhere on it switches.
    QWidget* Chart_Switch;
    QLabel* Label_Adult;
    QLabel* Label_Baby;
    QLabel* Image_Adult;
    QLabel* Image_Baby;

  signals:
    // Label_Teeth was rebuilt from the boxes (by a click, a typed number or Set_Teeth).
    void Teeth_Changed(const QString& teeth);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show_Chart();
    void Show_Model();
    // Every key of the host's window, once, as it goes down or comes up there; true for a key
    // press the procedure box is not to have.
    bool Take_Key(QWidget* target, const QKeyEvent& key);
    Module_Teeth_Chart::Chart_Model::Box_State Box_Now() const;
    void Set_Box(const Module_Teeth_Chart::Chart_Model::Box_State& box);
    Module_Teeth_Chart::Chart_Host Host;
    Module_Teeth_Chart::Chart_Model Chart;
    QComboBox* Combo_Proc = nullptr;
    // The box's text is changing by an edit of staff's, or by the chart giving it back.
    bool Edited = false;
    bool Setting_Box = false;
    // The procedure box's entries, read again after its list changed: a catalogue of
    // thousands is not walked through the box's model at every key.
    QStringList Entries;
    bool Entries_Stale = true;
    // The text last completed from Entries and the entry it found (-1: none): a letter typed
    // after it searches on from there.
    QString Filled_Text;
    int Filled_Index = -1;
    void Fill_Procedure_Box();
};
