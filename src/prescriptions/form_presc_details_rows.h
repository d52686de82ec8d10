#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// One weight range of a medication: from and to in whole kilograms and its usage text, as
// the row "kg_min;kg_max;usage" (usage in stored text). Ok or Enter checks the bounds and
// hands back the row; Escape and the close box leave the row as it came.
class Form_Presc_Details_Usage : public QDialog {
    Q_OBJECT
  public:
    Form_Presc_Details_Usage(const QString& row, QWidget* parent = nullptr);
    void Translate_Form();
    QString Row() const { return Result; }
    static QString Edit(QWidget* owner, const QString& row);

    QLineEdit* Text_From;
    QLineEdit* Text_To;
    QLineEdit* Text_Usage;
    QPushButton* Label_Ok;

    void Ok();

  private:
    QString Result;
};

// One health contraindication: a condition (picked from the practice's diseases or typed)
// and its reason, as the row "condition;reason" (both in stored text). Ok or Enter wants
// both; Escape and the close box leave the row as it came.
class Form_Presc_Details_Contra : public QDialog {
    Q_OBJECT
  public:
    Form_Presc_Details_Contra(const QString& row, QWidget* parent = nullptr);
    void Translate_Form();
    QString Row() const { return Result; }
    static QString Edit(QWidget* owner, const QString& row);

    QComboBox* Combo1;
    QLineEdit* Text_Reason;
    QPushButton* Label_Ok;

    void Ok();

  private:
    QString Result;
};
