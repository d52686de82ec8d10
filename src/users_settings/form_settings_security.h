#pragma once

#include "users_settings/form_settings_page.h"

class QLineEdit;

// The practice's passwords: the account's login password on the web service, the
// administrator password, and the renewal of the server access key.
class Form_Settings_Security : public Settings_Page {
    Q_OBJECT
  public:
    explicit Form_Settings_Security(QWidget* parent = nullptr);
    void Translate_Form() override;
    void Save() override;
    void Change_Admin_Password();
    void Reset_Access_Key();

    QLineEdit* Text_Login_PW;
    QPushButton* Label_PW_Show;
    QPushButton* Label2;
    // The pending administrator digest.
    QString Label_PW;

  private:
    void Set_PW(const QString& digest);
    // The stored login password could not be opened here: an empty box is then not sent.
    bool Login_PW_Unreadable = false;
};
