#pragma once

#include <QDialog>

#include "prescriptions/med_details.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One medication of the catalogue: name, type, dose, weight ranges with their usage,
// health contraindications and the two age limits. Save (or Enter) writes its file in med/
// and closes; Escape and the close box write nothing. The catalogue in memory is the
// caller's to reload.
class Form_Presc_Details : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc_Details(QWidget* parent = nullptr);
    void Translate_Form();
    // "new" or a file name inside med/. False, after the error was shown, when the file is
    // no medication of this version (the window is then not to be shown).
    bool Load_Med_Details(const QString& file_name);
    const Med_Details& Details() const { return Med; }

    QLineEdit* Text_Name;
    QLineEdit* Text_Type;
    QLineEdit* Text_Dose;
    QListWidget* List_Usage;
    QLabel* Image_U_Add;
    QLabel* Image_U_Remove;
    QListWidget* List_Contra;
    QLabel* Image_C_Add;
    QLabel* Image_C_Remove;
    QLineEdit* Text_Less;
    QLineEdit* Text_Less_B;
    QLineEdit* Text_More;
    QLineEdit* Text_More_B;
    QPushButton* Label_Ok;

    void Add_Usage();
    void Edit_Usage();
    void Remove_Usage();
    void Add_Contra();
    void Edit_Contra();
    void Remove_Contra();
    void Save();

  private:
    void Fill_Lists();
    Med_Details Med;
};
