#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "visits/visit_draft.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class ucScrollbar;

// The visit editor ("Visit details"): one visit of one patient. It works on a draft of
// the visit (Visit_Editor::Visit_Draft); only "Save" (or Enter) writes it into the record
// and the patient file. Escape or the close box leave both as they were.
class Form_Patient_Visit : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Visit(QWidget* parent = nullptr);
    ~Form_Patient_Visit() override;

    // Takes the visit at that index of the patient's record, or for a new visit the values
    // the patient file window handed over; false when the patient or visit is not there.
    bool Open_Visit(const QString& pin, const QString& visit, bool new_visit,
                    const Window_Launchers::New_Visit_Values& values = {});
    // Fills every control from the draft.
    void Load_Visit_Info();
    // Rebuilds the procedure lines from the draft.
    void Show_proc();
    void Translate_Form();

    const Visit_Editor::Visit_Draft& Draft() const { return Work; }
    // The draft with the controls' current values.
    void Capture();

    // Commands (the handlers of the controls).
    void Add_Proc_Click();
    void Change_Proc_Click();
    void Remove_Proc_Click();
    void Lab_Click();
    void Pay_Method_Click();
    void Presc_Click();
    void Att_Add_Click();
    void Att_Item_Pressed(int index, Qt::MouseButton button);
    void Remove_From_List_Click();
    void Date_Show_Click();
    void Time_From_Click();
    void Time_To_Click();
    void Next_Date_Show_Click();
    void Next_Time_Click();
    void Check_Time_Click();
    void Conflict_Check();
    void Conflict_Click();
    void Save_Click();

    QLabel* Label_PIN;
    QLabel* Label_PID;
    QLabel* Label_VIn;
    QLabel* Label_New;
    QLabel* Label_Date;
    QLabel* Label_Date_Show;
    QLabel* Label_Time_From;
    QLabel* Label_Time_Show;
    QLabel* Label_Time_To;
    QLabel* Label_Time_Period;
    QLineEdit* Text_Complain;
    QLineEdit* Text_Pay;
    QLabel* Label_LocalCurrency;
    QLabel* Label_Pay_Method;
    QLabel* Image_PaymentMethod;
    QLineEdit* Text_Pay_Note;
    QListWidget* List_Proc;
    QStringList List_Proc_IN, List_Proc_Name, List_Proc_Teeth, List_Proc_Note;
    QLabel* Image_Add_Proc;
    QLabel* Image_RemoveProc;
    QLabel* Image_Proc_LAB;
    QPlainTextEdit* Text_Note;
    QLabel* Image_Rx;
    QLabel* Label_Persc;
    QLabel* Label_Persc_Show;
    QRadioButton* Option_Appointment_NO;
    QRadioButton* Option_Appointment;
    QRadioButton* Option_OnCall;
    QLabel* Label_Next_No_App;
    QLabel* Label_Next_Date;
    QLabel* Label_Next_Date_Show;
    QLineEdit* Text_Next_After;
    QLabel* Image_Holiday;
    QCheckBox* Check_Time;
    QLabel* Label_Next_Time;
    QComboBox* Combo_Next_Per;
    QLabel* Image_Conflict;
    QString Conflict_Tag;
    QPlainTextEdit* Text_Next_Note;
    QLineEdit* Text_OnCall_Note;
    QComboBox* Combo_Next_Oncall_Status;
    QWidget* Picture_Att_Back;
    QWidget* Picture_Att_Frame;
    ucScrollbar* Scroll1;
    QList<QLabel*> Image_Att_Item;
    QLabel* Image_Att_Add;
    QMenu* MNU_Att_Fast;
    QPushButton* Label_Ok;
    QTimer* Timer_Splash;
    QTimer* Timer1;
    QTimer* Timer_New;
    int Att_Menu_Index = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Refill();
    void Layout_Strip();
    void Set_Next_Date(const QString& date);
    void Next_Date_Changed();
    void Days_Changed();
    void Times_Changed();
    void Mode_Tick();
    Visit_Editor::Next_Mode Mode() const;
    void New_Tick();
    bool Key(QObject* focus, int key, Qt::KeyboardModifiers modifiers);
    int Patient_Slot() const;

    Visit_Editor::Visit_Draft Work;
    QList<QLabel*> Captions;
    QStringList Caption_Texts;
    bool Filling = false;
    bool In_Days = false;
};
