#pragma once

#include "users_settings/form_settings_page.h"

class QComboBox;
class QFrame;
class QLineEdit;

// The HTTP component name and the four HTTP time-outs of the practice settings.
class Form_Settings_Server : public Settings_Page {
    Q_OBJECT
  public:
    explicit Form_Settings_Server(QWidget* parent = nullptr);
    void Save() override;

    QComboBox* Combo_HTTP;
    QLineEdit* Text_Http_Resolve;
    QLineEdit* Text_Http_Connect;
    QLineEdit* Text_Http_Send;
    QLineEdit* Text_Http_Receive;
};
