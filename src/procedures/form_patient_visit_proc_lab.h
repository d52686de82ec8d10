#pragma once

#include <QDialog>

#include "procedures/module_lab_orders.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The laboratory order of one visit procedure ("LAB details"). It edits an order value:
// Ok sets Procedures_State::LAB_Proc_OK and leaves the values in Order() for the caller to
// store; closing it any other way leaves nothing.
class Form_Patient_Visit_Proc_LAB : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Visit_Proc_LAB(QWidget* parent = nullptr);
    void Translate_Form();
    // Fills the dialog from the procedure of the visit of the patient at that table index.
    void Load_LAB_Proc(int patient_index, int visit_index, int proc_index);
    // Fills the dialog from an order that is not in the record yet (the visit editor's).
    void Load_Order(const QString& proc_name, const QString& proc_note, const QString& visit_date,
                    const Module_Lab_Orders::Lab_Order& order, const QString& lab_name,
                    int patient_index, int visit_index);
    // The values as Ok stored them.
    const Module_Lab_Orders::Lab_Order& Order() const { return Result; }

    QLabel* Label_Proc;
    QLabel* Label_Proc_Date;
    QLabel* Label_Teeth;
    QLabel* Label_LAB_Name;
    QLabel* Label_LAB_IN;
    QComboBox* Combo_Proc;
    QLineEdit* Text_Price;
    QCheckBox* Check_Paid;
    QLabel* Label13;
    QLabel* Label_Send;
    QLabel* Image_Remove_Send;
    QLabel* Label_Recieve;
    QLabel* Image_Remove_Receive;
    QCheckBox* Check_Done;
    QLabel* Label_Done;
    QLineEdit* Text_Note;
    QLabel* Image_Send_LAB;
    QPushButton* Label_Ok;

    void Choose_LAB();
    void Change_Teeth();
    void Date_Click(QLabel* row);
    void Send_To_LAB();
    void Ok();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Set_LAB_IN(const QString& id, const QString& default_name);
    int Patient_Index = -1;
    int Visit_Index = -1;
    int Proc_Index = -1;
    Module_Lab_Orders::Lab_Order Result;
    QList<QLabel*> Captions;
};
