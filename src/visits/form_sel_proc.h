#pragma once

#include <QDialog>

class Form_Teeth_Chart;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The procedure and teeth picker behind Module_Fun::Select_Procedure: a catalogue
// procedure (or a name of the user's own), its teeth on the chart and a note. Ok or Enter
// hands them to Visits_State's Sel_Proc_Name, Sel_Proc_Teeth and Sel_Proc_Note; Escape
// leaves them empty.
class Form_Sel_Proc : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_Proc(QWidget* parent = nullptr);
    void Translate_Form();
    void Set_Teeth(const QString& teeth);
    void ComboBoxSpeedFill(QComboBox* combo);

    Form_Teeth_Chart* Chart;
    QLabel* Label_Last_Proc;
    QLabel* Label1;
    QComboBox* Combo_Proc;
    QLabel* Image_Edit;
    QLabel* Label3;
    QLabel* Label_Note;
    QLineEdit* Text_Note;
    QFrame* Line_Note;
    QFrame* Shape1;
    QPushButton* Label_Ok;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The catalogue procedures of the asked kind, translated; sorted when asked.
    void Fill_List(bool sorted);
    void Confirm();
    void Edit_Catalogue();
    void Focus_Timer();
};

namespace Module_Fun {
// Opens the picker preset with the procedure (translated), note and teeth, listing the
// catalogue for the kind ("visit", "deal", "lab"; any other text lists all). True when a
// procedure was chosen; the caller reads Visits_State's Sel_Proc_Name (untranslated),
// Sel_Proc_Teeth and Sel_Proc_Note.
bool Select_Procedure(const QString& procedure, const QString& note, const QString& teeth,
                      const QString& kind);
}  // namespace Module_Fun
