#pragma once

#include <QDialog>

class Form_Teeth_Chart;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// One treatment agreement of a patient: procedure, teeth, date, price with its discount or
// tax, note and status. The window keeps the patient's PIN and the agreement's IN and
// finds both again when it writes; the record changes only at Save or at the removal.
class Form_Patient_Deal : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Deal(QWidget* parent = nullptr);
    void Translate_Form();
    // A new agreement for the patient at that index of the patient table (as text): the
    // removal is hidden.
    void Start_New(const QString& patient);
    // Fills the window from the agreement at that index of the patient (both as text).
    void Load_deal(const QString& patient, const QString& index);
    void Set_Teeth(const QString& teeth);

    QLabel* Label_IsNew;
    QLabel* Label_PID;
    QLabel* Label_Deal_Indx;
    QLabel* Label_Proc;
    QLabel* Label_Title;
    QLabel* Label_Date;
    QComboBox* Combo_Proc;
    QLineEdit* Text_Price;
    QLabel* Label_LocalCurrency;
    QLineEdit* Text_Discount;
    QLabel* Image_Info_Discount;
    QLabel* Label_Net;
    QLabel* Label_LocalCurrency2;
    QLabel* Image_Info_Net;
    QLineEdit* Text_Note;
    QComboBox* Combo_Icon;
    Form_Teeth_Chart* Chart;
    QWidget* Label_Remove_Over;
    QLabel* Image_Remove;
    QLabel* Label_Remove;
    QPushButton* Label_Ok;

    void Save();
    void Remove();
    void Choose_Procedure();
    void Pick_Date();

  private:
    void Set_PID(const QString& patient);
    void Price_Changed();
    bool Key(class QKeyEvent* event);
    QList<QLabel*> Captions;
    QString PIN, Deal_IN;
};
