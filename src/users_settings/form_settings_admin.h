#pragma once

#include "users_settings/form_settings_page.h"

class QComboBox;
class QLineEdit;

// The practice's regional settings: currency, the account's time zone, the country
// dialling code and the national prefix of mobile numbers.
class Form_Settings_Admin : public Settings_Page {
    Q_OBJECT
  public:
    explicit Form_Settings_Admin(QWidget* parent = nullptr);
    void Save() override;

    QComboBox* Combo_Cur;
    QComboBox* Combo_TimeZone;
    QLineEdit* Text_Code;
    QLineEdit* Text_Start_With;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Currency_Too_Long();
};
