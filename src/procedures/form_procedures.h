#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "core/practice_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ucScrollbar;

class Form_Procedures;

// One procedure of the catalogue window's copy: Ok stores it there (Store_Procedure),
// "Remove this procedure" removes it; Escape and the close box store nothing.
class Form_Procedures_Item : public QDialog {
    Q_OBJECT
  public:
    Form_Procedures_Item(Form_Procedures* catalogue, Practice_Settings& copy);
    void Translate_Form();
    void load_proc(int index);

    QLabel* Label_Index;
    QLineEdit* Text_Name;
    QLineEdit* Text_Price;
    QRadioButton* Option_ForAll;
    QRadioButton* Option_ForEvery;
    QCheckBox* Check_LAB;
    QRadioButton* Option_LAB_From;
    QRadioButton* Option_LAB_To;
    QLineEdit* Text_LAB_Price;
    QRadioButton* Option_LAB_All;
    QRadioButton* Option_LAB_Every;
    QComboBox* Combo_LAB;
    // The ids beside the laboratory names, entry by entry.
    QStringList List_LAB;
    QCheckBox* Check_Show_Visit;
    QCheckBox* Check_Show_Deal;
    QCheckBox* Check_Show_LAB;
    QPushButton* Label_Remove_Over;
    QLabel* Label_Support;
    QPushButton* Label_Ok;

    void Store();
    void Remove();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LAB_Clicked();
    void Show_LAB_Clicked();
    void From_Clicked();
    void To_Clicked();
    Form_Procedures* Catalogue;
    Practice_Settings& Copy;
    QList<QLabel*> Captions;
    QLabel* Label_Show_In;
};

// The procedures catalogue, one row per procedure. The window edits a copy: Save (or
// Enter) puts it in place and writes the practice settings; Escape and the close box drop
// every change, added, stored, removed or restored.
class Form_Procedures : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Procedures(QWidget* parent = nullptr);
    void Translate_Form();
    // Builds the rows anew from the copy, from the top.
    void Refresh_Items();
    const Practice_Settings& Edited() const { return Copy; }

    struct Row {
        QLabel* Label_Name;
        QLabel* Label_Price;
        QLabel* Label_LAB_Stat;
        QLabel* Label_LAB;
        QLabel* Label_LAB_PRice;
        QLabel* Label_Appear;
        QCheckBox* Check_Visit;
        QCheckBox* Check_Deal;
        QCheckBox* Check_LAB;
    };
    std::vector<Row> Rows;
    QWidget* Picture_Back;
    QWidget* Picture_Frame;
    ucScrollbar* Scroll1;
    QLabel* Image_Add;
    QLabel* Image_Restore;
    QPushButton* Label_Ok;

    void Open_Item(int index);
    void Add_Item();
    void Restore_Default();
    void Save();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place(QWidget* w, int x, int y, int width, int height);
    Practice_Settings Copy;
    QList<QLabel*> Titles;
};
