#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

// The patients of the open database that have notes via the server, each opened from its
// row, and the removal of every patient's notes from the server.
class Form_Server_Note : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Server_Note(QWidget* parent = nullptr);

    void Translate_Form();
    void Load_Notes();
    void Open_Patient();
    void Remove_All();

    // List2 holds the PIN of the patient in the same row of List1.
    QListWidget *List1, *List2;
    QLabel *Label_No, *Shape2, *Label4, *Label_Remove_Over;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
