#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

class QCalendarWidget;
class QPushButton;
class QTimeEdit;

// The date picker behind Module_Date::Pick_Date: a month grid starting on Saturday, with
// holidays in dark red, and a time. Ok (or Enter, or a double click on a day) hands the
// choice to Ui_Common_State::Selected_Date. A date typed on the grid is read in the user's short
// date order.
class Form_Sel_Date : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_Date(QWidget* parent = nullptr);
    void Translate_Form();
    void Set_Start(const QDate& date, const QTime& time);

    QCalendarWidget* Calendar1;
    QTimeEdit* Text_Time;
    QPushButton* Label_Ok;

  private:
    void Mark_Holidays(int year, int month);
    void Choose();
};
