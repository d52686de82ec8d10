#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// "Automatic messages templates": the switch and the five texts proposed at a new patient,
// a new visit, a new visit with an appointment, a reminder and a payment. "Ok" puts the new
// value into Result; any other close leaves it as it was.
class Form_SMS_Auto : public QDialog {
    Q_OBJECT
  public:
    explicit Form_SMS_Auto(const QString& auto_messages, QWidget* parent = nullptr);
    void Translate_Form();

    // Row r's text in the text editor (at most 70 characters typed).
    void Edit_Text(int row);
    // Row r's text from a template, whole; a picker closed without a choice keeps the row.
    void Take_Template(int row);
    void Ok();

    QString Result;
    // Label_AutoNew, Label_AutoNewVisit, Label_AutoApp, Label_AutoRemind, Label_AutoPay.
    std::array<QLabel*, 5> Label_Auto{};
    // Their "more" buttons, in the same order.
    std::array<QToolButton*, 5> Image_Auto{};
    QCheckBox* Check_Auto;
    QLabel* Label1;
    QPushButton* Label_Ok;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window has no keys of its own: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;
};
