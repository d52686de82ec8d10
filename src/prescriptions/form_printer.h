#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The user's printer, paper and how the page image lies on it (margins, size, rotation,
// flips), kept per user; in print mode its main command previews and prints the page image
// of Label_FN, in settings mode (Label_Save's tag "save") it saves and closes.
class Form_Printer : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Printer(QWidget* parent = nullptr);
    void Translate_Form();
    void ShowPrinterProp();
    void LoadPrinterDef();
    bool CheckInput();
    // Settings mode: the main command saves and closes.
    void Set_Save_Mode();

    void Choose_Printer(int index);
    void Choose_Paper(int index);
    // False when the check failed (nothing saved).
    bool Save_Record();
    void Remove_Record();
    void Main_Command();
    // The printer page of the choices; a null image after a message when it cannot be made.
    QImage Build_Canvas();

    QComboBox* Combo_PrintersName;
    QComboBox* Combo_PaperSize;
    QLineEdit* Text_PaperWidth;
    QLineEdit* Text_PaperHeight;
    QRadioButton* Option_Portrait;
    QRadioButton* Option_Landscape;
    QLineEdit* Text_ItemL;
    QLineEdit* Text_ItemT;
    QLineEdit* Text_ItemW;
    QLineEdit* Text_ItemH;
    QComboBox* Combo_ItemRotate;
    QCheckBox* Check_FlipH;
    QCheckBox* Check_FlipV;
    QCheckBox* Check_ShowPrev;
    QLabel* Label_ShowPrev;
    QLabel* Label_FN;
    QPushButton* Label_Save;
    QPushButton* Label_SavePrinter;
    QPushButton* Label_RemovePrinter;
    QTimer* Timer_Auto;

  private:
    void Show_Prev_Changed();
    int Shown_Paper = -1;
};
