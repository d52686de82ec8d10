#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Payer details": the name and contacts of the external payer at one index of the payer
// columns. Ok (or Enter in any box) stores the four texts as typed and writes the practice
// settings; when that write fails the columns go back, the user is told and the window
// stays. The close box discards the edits.
class Form_Payer_Details : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Payer_Details(QWidget* parent = nullptr);
    void Translate_Form();
    // The payer's index; -1 (or any index outside the columns) leaves the boxes empty.
    void Set_Index(int index);
    void Save();

    int Label_Index = -1;
    QLineEdit* Text_Name;
    QLineEdit* Text_Mobile;
    QLineEdit* Text_Telephone;
    QLineEdit* Text_Email;
    QPushButton* Label_Ok;
};
