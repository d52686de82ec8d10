#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The practice's payment methods. Picking: the method equal to Visits_State::Sel_Pay_Method
// starts selected and "Select" (a double click, Enter) hands the selected one back there.
// After Show_Add_Remove it edits the list, writing the practice settings at every change.
class Form_Sel_PayMethod : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_PayMethod(QWidget* parent = nullptr);
    void Translate_Form();
    void Show_Add_Remove();
    void Rfrsh();

    QListWidget* List1;
    QLabel* Image_Add;
    QLabel* Image_Remove;
    QLabel* Image_Info;
    QPushButton* Label_Ok;

    void Add_Method();
    void Remove_Method();
    void Choose();
    void Show_Info();

  private:
    bool Editing = false;
};
