#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "diary/module_diary.h"

class QFrame;
class QLabel;
class QTimer;
class ucScrollbar;

// The appointment diary ("Diaries"): the chosen day in large type, a month grid whose weeks
// start on Saturday, and the day list of the patients with a visit or an appointment on it.
// It opens on Diary_Start_Date; keys and grid clicks move the day. It writes nothing.
class Form_Diaries2 : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Diaries2(QWidget* parent = nullptr);
    ~Form_Diaries2() override;

    void Translate_Form();
    // Draws the month grid for the chosen date.
    void LoadDate();
    // Fills the day list for the day ("yyyy/mm/dd").
    void Load_Diaries(const QString& date);
    // Writes the chosen-date text; a new text runs the date change.
    void Set_Date_Text(const QString& text);
    // Title, grid and day list for the chosen date.
    void Date_Change();

    // One day-list item: its controls, back to front.
    struct Item_Controls {
        QLabel* Back;
        QLabel* Profile;
        QLabel* Name;
        QLabel* Nick_Name;
        QLabel* Proc;
        QLabel* Pay;
        QLabel* Ico;
    };
    const std::vector<Item_Controls>& Item_Widgets() const { return Items; }
    const Module_Diary::Day_List& Day() const { return List; }
    const Module_Diary::Month_Grid& Grid() const { return Grid_Now; }
    void Open_Item(int index);
    void Mark_Click(int index);

    QWidget* Shape1;
    QFrame* Line_Separate;
    QLabel* Label_DD;
    QLabel* Label_MM;
    QLabel* Label_Date;
    QLabel* Label_Month;
    QLabel* Label_Year;
    QWidget* Picture_Date;
    std::array<QLabel*, 7> Label_DayTitle;
    std::array<QLabel*, Module_Diary::Grid_Cells> LabelDay;
    QLabel* Image_DD;
    QWidget* Picture_Up;
    QLabel* Label1;
    QLabel* Label_TitleProc;
    QLabel* Label_Total;
    QLabel* Label_NoPatient;
    QWidget* Picture_Back;
    QWidget* Picture_Frame;
    ucScrollbar* Scroll1;
    QWidget* Picture_Splash;
    QLabel* Image_Splash;
    QTimer* Timer1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply_Start_Date();
    void Cell_Click(int cell);
    void Scroll_List();
    Item_Controls Make_Item(int index);
    // Left edge in the strip, mirrored with the window.
    int Strip_X(int x, int width) const;
    Module_Diary::Month_Grid Grid_Now;
    Module_Diary::Day_List List;
    std::vector<Item_Controls> Items;
};
