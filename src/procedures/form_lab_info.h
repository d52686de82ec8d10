#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <vector>

#include "procedures/module_lab_orders.h"

class QComboBox;
class QLabel;
class QTimer;
class ucScrollbar;

// The rows of the laboratory-orders overview, drawn by one widget: only the rows in view
// are painted, from the rows of the latest build.
class Lab_Rows_View : public QWidget {
    Q_OBJECT
  public:
    explicit Lab_Rows_View(QWidget* parent = nullptr);

    static constexpr int Row_Height = 91;
    enum class Part { None, Done, Patient, Name, Proc, Send, Recieve, Lab, Note };

    void Set_Rows(const std::vector<Module_Lab_Orders::Order_Row>* rows);
    // The height all rows take, with the gap under the last.
    int Content_Height() const;
    void Set_Offset(int offset);
    int Offset() const { return Top; }
    // The row and the part of it under a point of the widget; -1 outside the rows.
    int Row_At(const QPoint& pos, Part* part) const;
    // Where a part of a row is drawn now, in widget coordinates.
    QRect Part_Rect(int row, Part part) const;
    // The procedure's or the laboratory's whole text.
    QString Whole_Text(int row, Part part) const;
    // That text as drawn, each line cut to the part's width with "…"; cut says whether any
    // was.
    QString Part_Text(int row, Part part, bool* cut = nullptr) const;

  signals:
    void Patient_Clicked(int row);
    void Proc_Clicked(int row);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRect Place(int x, int y, int w, int h, int row) const;
    const QPixmap& Picture(const QString& file);
    const std::vector<Module_Lab_Orders::Order_Row>* Rows = nullptr;
    int Top = 0;
    QHash<QString, QPixmap> Pictures;
    QPixmap Back, Done_Mark;
};

// The laboratory orders of every patient of the open database ("LAB"), under one of
// twelve filters. A click on the patient opens the patient file at that visit; a click on
// the procedure opens the order dialog, and a confirmed dialog is saved at once.
class Form_LAB_Info : public QDialog {
    Q_OBJECT
  public:
    explicit Form_LAB_Info(QWidget* parent = nullptr);
    void Translate_Form();
    // Builds the list from the filter in the controls.
    void Load_LAB();
    const std::vector<Module_Lab_Orders::Order_Row>& Rows() const { return Row_List; }
    Module_Lab_Orders::Order_Filter Current_Filter() const;

    QLabel* Label_Count;
    QLabel* Label_Title_Proc;
    QLabel* Label_Title_Send;
    QLabel* Label_Title_Recieve;
    QLabel* Label_Title_LAB;
    QWidget* Picture_Back;
    Lab_Rows_View* Picture_Frame;
    ucScrollbar* Scroll1;
    QLabel* Label1;
    QComboBox* Combo1;
    QComboBox* Combo_LAB;
    QComboBox* Combo_Proc;
    QWidget* Picture_Date;
    QLabel* Label_Date_Show;
    QLabel* Label_From;
    QLabel* Label_To;
    QWidget* Picture_Splash;
    QWidget* Picture_Load;
    QTimer* Timer_Start;
    QTimer* Timer_Splash;
    QTimer* Timer1;
    // The pause before a build, in seconds (the loading panel shows meanwhile).
    double Load_Wait = 0.5;

    void Open_Patient(int row);
    void Open_Order(int row);
    void Set_Range(const QString& from, const QString& to);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Start();
    void Filter_Choice();
    void Range_Caption();
    void Scroll_Rows();
    std::vector<Module_Lab_Orders::Order_Row> Row_List;
};
