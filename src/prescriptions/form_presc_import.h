#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The current user's saved prescriptions, "title : names" in the order saved. Import, Enter
// or a double-click hands back the chosen prescription; Escape and the close box none.
class Form_Presc_Import : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc_Import(QWidget* parent = nullptr);
    void Translate_Form();
    // The chosen prescription, "" when none was chosen.
    QString Chosen() const { return Result; }

    // Shows the picker modally over the owner and returns its choice.
    static QString Pick(QWidget* owner);

    QLabel* Label1;
    QListWidget* List1;
    QPushButton* Label_Ok;

  private:
    void Import();
    QString Result;
};
