#pragma once

#include <QDialog>
#include <QList>

class QLabel;
namespace Endo_Forms {
class Click_Label;
}

// The file-colour picker of the canal editors: nine ISO colours and "other color:". Reads
// and, on a choice, sets Root_Canal_State::Endo_Sel_Color.
class Form_Patient_Endo_Color : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_Color(QWidget* parent = nullptr);
    void ConvertToArabic();
    void TransForm();

    QLabel* Label1;
    QList<Endo_Forms::Click_Label*> Label_C;
    QList<QLabel*> Label_N;
    QLabel* Label_NO;
    Endo_Forms::Click_Label* Label_O;
    QLabel* Image_sel;
    QLabel* Image_Right;

  private:
    void Other_Color();
};

// The file-taper picker: sets Root_Canal_State::Endo_Picked_Taper to the option clicked.
// Neither translated nor mirrored.
class Form_Patient_Endo_Taper : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_Taper(QWidget* parent = nullptr);

    QLabel* Label1;
    QList<Endo_Forms::Click_Label*> Label_Taper;
};
