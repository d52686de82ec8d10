#pragma once

#include "users_settings/form_settings_page.h"

class QLineEdit;

// The practice's timing settings, the waiting room the companion agent fetches and the
// account's login password.
class Form_Settings_Advanced : public Settings_Page {
    Q_OBJECT
  public:
    explicit Form_Settings_Advanced(QWidget* parent = nullptr);
    void Translate_Form() override;
    void Save() override;
    // RESET: the practice's own waiting-room password from the service into the boxes.
    void Reset_Waiting_Room();

    QLineEdit* Text_Main_Look_For_Timer_Delay;
    QLineEdit* Text_MSG_Auto_Hide_Delay;
    QLineEdit* Text_W_Vostid;
    QLineEdit* Text_W_PW;
    QLineEdit* Text_Login_PW;
    QPushButton* Label16;

  private:
    bool Login_PW_Unreadable = false;
};
