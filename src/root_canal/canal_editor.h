#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "root_canal/endo_chart.h"

// The canal editors of the chart (upper molar, premolar and incisor, single canal, lower
// molar) are one model run by one table per editor.

struct Canal_Row_Def {
    QString Name;            // design role: "MB", "DB", "DB2", "DB3", "P", or "L"
    QString Design_Caption;  // replaced by every layout before the dialog shows
    bool Select_On_Focus = true;
};

struct Count_Layout {
    QString Item;  // entry of the count list
    // Rows shown, top to bottom, with their captions.
    QList<QPair<QString, QString>> Shown;
    // Rows of the canal entries, in record order.
    QStringList Record_Order;
};

struct Editor_Tooth {
    int Tooth = 0;
    QString Title;
    int Slot = 0;
    int Highest = 0;
    int Default_Count = 0;
};

struct Canal_Editor_Table {
    QString Form_Name;
    // Rows top to bottom.
    QList<Canal_Row_Def> Rows;
    // Layout of count n at index n - 1.
    QList<Count_Layout> Layouts;
    // In lookup order.
    QList<Editor_Tooth> Teeth;
    // False for the single-canal editor, which has one fixed row and no count list.
    bool Count_List = true;
    // "Palatal:" reads "Lingual:" on a lower tooth.
    bool Jaw_Caption = false;
};

const Canal_Editor_Table& Editor_Table(Endo_Chart::Editor_Kind kind);

struct Canal_Row_Values {
    QString Length = QStringLiteral("00,00");
    qint64 Color = 255;
    QString Taper;
    bool Visible = false;
    QString Caption;
};

class Canal_Editor_Model {
  public:
    explicit Canal_Editor_Model(const Canal_Editor_Table& table);

    const Canal_Editor_Table& Table;
    // The tooth number as set by the chart window; "0" until then.
    QString Tooth_ID = QStringLiteral("0");
    QString Title = QStringLiteral("UPPER CENTRAL INCISOR");
    // Chart slot of the tooth, 0 until a tooth of the table is set.
    int Slot_Index = 0;
    // Values by row, in the table's row order.
    QList<Canal_Row_Values> Rows;
    QStringList Count_Items;
    // Selected entry of the count list, -1 for none.
    int Selected = -1;
    QString Note;

    // Loads the tooth from the slot list: its defaults, then its record when it has a
    // count this tooth can have.
    void Set_Tooth(const QString& tooth, const QStringList& slot_list);
    // Shows and captions the rows of count n and selects it; other texts hide every row.
    void ShowCanal(const QString& n);
    // Fills the count list with the entries of counts 1 to m.
    void TotalCanals(const QString& m);

    Canal_Row_Values* Row(const QString& name);
    // The record the dialog's Save writes at the selected count.
    QString Record() const;

    enum class Save_Result { Written, Nothing_Written, Invalid_Value };
    // Checks every length box (hidden rows too), then writes the record into the tooth's
    // slot. Invalid_Value writes nothing and the dialog stays open.
    Save_Result Save(QStringList& slot_list) const;

  private:
    const Editor_Tooth* Current = nullptr;
    int Row_Index(const QString& name) const;
};
