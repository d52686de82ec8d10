#pragma once

#include <QDialog>

class Form_Presc_Print;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The page's size in millimetres, the templates of the five patient and doctor lines with
// whether each is shown, and whether each picture is shown; written back on "Save".
class Form_PerscDesign : public QDialog {
    Q_OBJECT
  public:
    explicit Form_PerscDesign(Form_Presc_Print* page);
    void Translate_Form();
    void Save();

    QLineEdit* Text_W;
    QLineEdit* Text_H;
    QLineEdit* Text_PatientName;
    QLineEdit* Text_PatinetAge;
    QLineEdit* Text_PatientGender;
    QLineEdit* Text_Date;
    QLineEdit* Text_DoctorName;
    QCheckBox* Check_PatientName;
    QCheckBox* Check_PatientAge;
    QCheckBox* Check_PatientGender;
    QCheckBox* Check_Date;
    QCheckBox* Check_DoctorName;
    QCheckBox* Check_Header;
    QCheckBox* Check_Rx;
    QCheckBox* Check_End;
    QCheckBox* Check_Bottom;
    QPushButton* Label_Ok;

  private:
    Form_Presc_Print* Page_Window;
};
