#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The printer page exactly as it will print, fitted into the window; "Start printing" sends
// it to the current printer (a PDF file asked for when that is the PDF writer).
class Form_PrinterPrev : public QDialog {
    Q_OBJECT
  public:
    Form_PrinterPrev(QWidget* parent, const QImage& canvas);
    void Translate_Form();
    void Print();

    QImage Canvas;
    QLabel* Picture_IMG;
    QCheckBox* Check_Print_Direct;
    QLabel* Label4;
    QLabel* Label1;
    QPushButton* Label_Print;
    QTimer* Timer1;

  private:
    void Direct_Clicked();
};
