#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// "Select template": the logged-in user's templates by title, the text of the chosen one
// shown; "Select" or Enter takes it.
class Form_Sel_SMS_Template : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_SMS_Template(QWidget* parent = nullptr);
    void Translate_Form();

    QComboBox* Combo1;
    QLabel* Label_Text;
    QPushButton* Label_Ok;
    std::optional<QString> Chosen;
};

namespace Module_Fun {
// The text of the template chosen, std::nullopt when the picker closed without a choice
// or, with no templates to pick, after saying so.
std::optional<QString> Select_SMS_Template(QWidget* owner);
}  // namespace Module_Fun
