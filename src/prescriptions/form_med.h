#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The practice's list of diseases, shown translated. Add, change (double-click) and
// remove work on the list box only; Save (or Enter) stores the names under their English
// keys in the practice settings and closes, Escape and the close box drop the edits.
class Form_Med : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Med(QWidget* parent = nullptr);
    void Translate_Form();

    QListWidget* List1;
    QLabel* Label_Add;
    QLabel* Label_Remove;
    QPushButton* Label_Ok;

    void Add();
    void Change();
    void Remove();
    void Save();
};
