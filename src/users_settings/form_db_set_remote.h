#pragma once

#include "users_settings/form_db_set_common.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The properties of a related database: the shared fields and the link to the other
// practice's database (its kind, account, id and the access code handed over).
class Form_DB_Set_Remote : public Form_DB_Set_Common {
    Q_OBJECT
  public:
    explicit Form_DB_Set_Remote(QWidget* parent = nullptr);

    QLabel* Label_Local_ID;
    QRadioButton* Option_Local;
    QRadioButton* Option_Cloud;
    QLineEdit* Text_Remote_VostID;
    QLineEdit* Text_Remote_DB_IN;
    QLineEdit* TextRemote_Access_Code;
    QPushButton* Label_Check_Connection;

  protected:
    void Load_Own() override;
    QString Take_Own(Module_DB_Set::DB_Settings& into) override;
};
