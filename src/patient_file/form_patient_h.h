#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// Height and weight of one patient, each a value of its list or "Auto" (the estimate).
class Form_Patient_H : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog for the PIN; true when the values were saved.
    static bool Edit(QWidget* owner, const QString& PIN);

    explicit Form_Patient_H(const QString& PIN, QWidget* owner = nullptr);
    void Translate_Form();
    bool Save();
    bool Saved() const { return Was_Saved; }

    QComboBox* Combo_H;
    QComboBox* Combo_W;
    QPushButton* Label_Ok;

  private:
    QString Pin;
    bool Was_Saved = false;
};
