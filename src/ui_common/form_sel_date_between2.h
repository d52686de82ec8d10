#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;

// The date-range picker behind Module_Date::Pick_Date_Range. It opens on "This month";
// Ok or Enter with a first day not after the last hands both to
// Ui_Common_State::Selected_Date_From and Selected_Date_To. The boxes take no typing; a date
// typed into their calendars is read in the user's short date order.
class Form_Sel_Date_Between2 : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_Date_Between2(QWidget* parent = nullptr);
    void Translate_Form();
    // Quick choices, in list order.
    enum Quick { Today, This_Month, Last_Month, This_Year };
    void Set_Quick(int quick);

    QComboBox* Combo_Quick;
    QDateEdit* Date_From;
    QDateEdit* Date_To;
    QPushButton* Label_Ok;

  private:
    void Choose();
};
