#pragma once

#include <QDialog>

#include "messaging/address_book.h"

class Address_Book_Model;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// "Adress book": patients, laboratories and payers with their contact details, narrowed
// by a search text as typed; a click takes one detail into Msg_State().Selected_Contact.
class Form_AdressBook : public QDialog {
    Q_OBJECT
  public:
    explicit Form_AdressBook(QWidget* parent = nullptr);
    void Translate_Form();

    void Show_Cat(int category);
    void Show_List(const QString& search);
    void Choose(int row);

    int Current_Cat = 0;
    Address_Book_Model* Items;
    QPushButton* Label_Cat_Over[3];
    QLineEdit* Text_LookFor;
    QLabel* Image_Search;
    QListView* List_Items;
    QLabel* Label_All_Count;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The side of a row's picture.
    static constexpr int Picture_Size = 57;
};

// "Adress book" contact choice: the contact's mobile, telephone and e-mail, each shown only
// when present; a click takes it.
class Form_AdressBook_Select : public QDialog {
    Q_OBJECT
  public:
    Form_AdressBook_Select(const Module_Address_Book::Contact& contact, QWidget* parent = nullptr);
    QLabel* Label_Name;
    QPushButton* Label_Mobile;
    QPushButton* Label_Telephone;
    QPushButton* Label_Email;
};
