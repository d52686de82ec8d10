#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "root_canal/canal_editor.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
namespace Endo_Forms {
class Click_Label;
}

// A canal editor dialog of the chart: reads the record of its tooth from the chart's slot
// list when Label_ID is set and writes it back there on Save. One class for every editor,
// run by the editor's table; the four windows below only name it.
class Form_Patient_Endo_Editor : public QDialog {
    Q_OBJECT
  public:
    Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind kind, QStringList& slot_list, QWidget* parent);
    void ConvertToArabic();
    void TransForm();
    // The tooth number: loads the tooth (its picture, title, counts and record).
    void Set_Label_ID(const QString& tooth);
    void ShowCanal(const QString& n);
    void TotalCanals(const QString& m);
    void Save();

    struct Row_Controls {
        QLabel* Caption;
        QLineEdit* Length;
        QLabel* Unit;
        Endo_Forms::Click_Label* Swatch;
        Endo_Forms::Click_Label* Taper;
        QFrame* Line;
    };
    Canal_Editor_Model Model;
    QLabel* Label_Title;
    QLabel* Image_Teeth;
    QLabel* Label2 = nullptr;
    QComboBox* Combo_Canals = nullptr;
    QList<Row_Controls> Rows;
    QLabel* Label8;
    QLineEdit* Text_Note;
    Endo_Forms::Click_Label* Label_Ok;
    QLabel* Label_ID;

  private:
    // Typed texts into the model, and the model onto the controls.
    void Pull();
    void Refresh();
    void Pick_Color(int row);
    void Pick_Taper(int row);
    QStringList& Slots;
};

class Form_Patient_Endo_Molar_Up : public Form_Patient_Endo_Editor {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_Molar_Up(QStringList& slot_list, QWidget* parent = nullptr)
        : Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind::Molar_Up, slot_list, parent) {}
};

class Form_Patient_Endo_Molar_Down : public Form_Patient_Endo_Editor {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_Molar_Down(QStringList& slot_list, QWidget* parent = nullptr)
        : Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind::Molar_Down, slot_list, parent) {}
};

class Form_Patient_Endo_Premolar : public Form_Patient_Endo_Editor {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_Premolar(QStringList& slot_list, QWidget* parent = nullptr)
        : Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind::Premolar, slot_list, parent) {}
};

class Form_Patient_Endo_One : public Form_Patient_Endo_Editor {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo_One(QStringList& slot_list, QWidget* parent = nullptr)
        : Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind::One, slot_list, parent) {}
};
