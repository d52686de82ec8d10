#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The window a data root without practice settings opens with: it takes the practice's
// account on the vendor's service and the owner's details, and sets the installation up.
class Form_New_Installation : public QWidget {
    Q_OBJECT
  public:
    explicit Form_New_Installation(QWidget* parent = nullptr);

    QLineEdit* Text_Vostid;
    QLineEdit* Text_Upload_PW;
    QLineEdit* Text_Auth_Code;
    QLineEdit* Text_W_PW;
    QLineEdit* Text_Name;
    QLineEdit* Text_Email;
    QLineEdit* Text_Country;
    QLineEdit* Text_Phone;
    QPushButton* Button_Start;
    QLabel* Label_Status;
    // "Do you already have an account and want to recover data?"
    QLabel* Label_Backup;

    // Runs the set-up with what the boxes hold; true when the installation was made.
    bool Set_Up();
    // The account recovery instead of the set-up: Recovered on success, else the program ends.
    void Recover();

  signals:
    // The installation is made: the main window is to open, with the wizard requested.
    void Installed();
    // The installation was rebuilt from the account: the main window is to open, no wizard.
    void Recovered();
    // The window was closed before the installation was made.
    void Closed_Unfinished();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool Done = false;
    bool Running = false;
};
