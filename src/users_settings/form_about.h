#pragma once

#include <QDialog>

class QLabel;

// The about box: logo, product name and version.
class Form_About : public QDialog {
    Q_OBJECT
  public:
    explicit Form_About(QWidget* parent = nullptr);
    void Translate_Form();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label_Version;
    QLabel* Label4;
    QLabel* Label5;
};
