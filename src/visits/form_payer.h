#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The practice's external payers: add, edit (the payer details window), remove, and as the
// picker behind Module_Fun::Select_Payer, Ok hands the selected payer's id to
// Visits_State::Payer_Choice ("" with no row selected).
class Form_Payer : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Payer(QWidget* parent = nullptr);
    void Translate_Form();
    void Load_Payer_List();

    QLabel* Label1;
    QListWidget* List_Names;
    QStringList List_ID;
    QLabel* Image_Edit;
    QLabel* Image_Remove;
    QLabel* Image_Add;
    QPushButton* Label_Ok;

    void Add_Payer();
    void Edit_Payer();
    void Remove_Payer();
    void Ok();
};

namespace Module_Fun {
// The chosen external payer's id; "" after Ok without a row; "-1" when closed without Ok.
QString Select_Payer();
}  // namespace Module_Fun
