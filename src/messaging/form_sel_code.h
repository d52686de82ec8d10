#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;

// "Codes": the placeholder codes with their descriptions; a click on either column takes
// the row's code into Chosen ("" when the window closed without one).
class Form_Sel_Code : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_Code(QWidget* parent = nullptr);
    QLabel* Image1;
    QTableWidget* Table_Codes;
    QString Chosen;
};

namespace Module_Fun {
QString Select_Code(QWidget* owner);
}  // namespace Module_Fun
