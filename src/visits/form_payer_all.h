#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QWidget;

// Every payer of the open database, patient payers first, then the external payers; for
// the selected one its related patients with the exact sums of their agreements, their
// payments and what remains.
class Form_Payer_All : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Payer_All(QWidget* parent = nullptr);
    void Translate_Form();
    // Refills the payers and selects that row (-1: the first row, when there is one).
    void Load_Payer(int row);

    QListWidget* List1;
    QStringList List_PIN;
    QStringList List_Type;  // "p" a patient payer, "o" an external payer
    QListWidget* List2;
    QList<int> List_PID;
    QLabel* Label_Name;
    QLabel* Label_Due;
    QLabel* Label_Paid;
    QLabel* Label_Remain;
    QWidget* Picture_Splash;
    QLabel* Image_Splash;
    QLabel* Label_No;
    QLabel* Image_Add;
    QMenu* MNU_Fast;
    QAction* MNU_Fast_Patient;
    QAction* MNU_Fast_External;

    void Show_Details(int row);
    void Open_Related();
    void Add_Patient_Payer();
    void Edit_External();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QList<QLabel*> Captions;
};
