#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

// "Send message": one text to one recipient by click-to-chat, bulk SMS or e-mail. The
// patient is held by PIN and looked up each time the recipient is filled, so a table
// reloaded under the window never fills another patient's number.
class Form_SMS : public QDialog {
    Q_OBJECT
  public:
    explicit Form_SMS(QWidget* parent = nullptr);
    void Translate_Form();

    // The patient ("" none) and visit (-1 none); each change fills the recipient.
    void Set_Patient(const QString& pin, int visit);
    // The message with CR LF line breaks.
    QString Message() const;
    void Set_Message(const QString& text);

    QString Patient_PIN;
    int Visit_Index = -1;
    QLineEdit* Text_To;
    QPlainTextEdit* Text_MSG;
    QComboBox* Combo_Via;
    QTimer* Timer_Adress;
    QToolButton* Image_Template;
    QToolButton* Image_AdressBook;
    QPushButton* Label_Ok;
    QLabel* Label_To;
    QLabel* Label_Via;
    QLabel* Label_MSG;

    void Fill_Channel();
    void Open_Address_Book();
    void Take_Template();
    void Send_Now();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Missing_Recipient(int channel);
    // On leaving the box (and before a click-to-chat link reads it): a number typed with a
    // leading "*" loses it and stays as typed, any other is shown in international form with
    // its "+" (Module_Fun::Shown_Intl_Phone_Number), so it stays international when staff
    // correct a digit afterwards. A blank box stays blank.
    void Put_In_Final_Form();
    // The recipient as the window last put it in its final form. While the box holds it, it
    // is taken as it stands: a "*" number converted again would get the country code.
    QString Final_To;
};

namespace Module_Fun {
// The message window for the patient slot (as text, "-1" none) and visit, modal.
void Open_Message_Window(const QString& slot, int visit, const QString& recipient,
                         const QString& message, bool open_address_book);
}  // namespace Module_Fun
