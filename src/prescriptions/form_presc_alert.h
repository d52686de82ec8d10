#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The reminder that the medication suggestions are guidance only. Continue with "Don't
// show this message again" ticked turns it off for the current user (the per-user value
// presc_alert_<PIN> "0"); Escape does not close it.
class Form_Presc_Alert : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc_Alert(QWidget* parent = nullptr);
    void Translate_Form();

    // The name of the current user's value.
    static QString Setting_Name();
    // True unless the current user turned the reminder off.
    static bool Is_On();

    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QCheckBox* Check1;
    // "I understand that, continue..." with the theme picture "correct".
    QPushButton* Image3;

    void Continue();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
