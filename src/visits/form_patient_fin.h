#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Who pays for one patient: financially independent, a payer, or linked to a paying
// patient or an external payer. The window keeps the patient's PIN and finds the record
// again at Save; the record changes only there.
class Form_Patient_Fin : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Fin(QWidget* parent = nullptr);
    void Translate_Form();
    // The patient's index in the patient table, as text: fills the window.
    void Set_PID(const QString& index);

    QLabel* Label_PID;
    QLabel* Label_Link_PID;
    QLabel* Label_Linked_To;
    QRadioButton* Option_Indep;
    QRadioButton* Option_Payer;
    QRadioButton* Option_Linked;
    QLabel* Label_Indep;
    QLabel* Label_Payer;
    QLabel* Label_Linked;
    QPushButton* Label_Ok;

    void Choose_Linked();
    void Choose_Payer_Type();
    void Save();

  private:
    QString PIN;
};

// Where the paying party comes from: a patient of the database or an external payer. A
// choice goes into the financial status window's link and shown name; the window closes
// only after a choice.
class Form_Patient_Fin_Sel : public QDialog {
    Q_OBJECT
  public:
    Form_Patient_Fin_Sel(Form_Patient_Fin* status, const QString& edited_pin);
    void Translate_Form();

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;

    void From_Patient();
    void From_External();

  private:
    Form_Patient_Fin* Status;
    QString Edited_PIN;
};
