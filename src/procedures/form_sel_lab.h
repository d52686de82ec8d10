#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The laboratory picker behind Module_Fun::Select_LAB: the laboratories' names in list
// order; "Select", a double click or Enter hands the chosen one's id to
// Procedures_State::Selected_LAB_ID.
class Form_Sel_LAB : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_LAB(QWidget* parent = nullptr);
    void Translate_Form();

    QListWidget* List1;
    // The ids beside the names, row by row.
    QStringList List2;
    QPushButton* Label_Ok;

  private:
    void Choose();
};

namespace Module_Fun {
// The chosen laboratory's id; "" when the picker closed without a choice.
QString Select_LAB();
}  // namespace Module_Fun
