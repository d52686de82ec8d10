/*
 * Declares a dialog that fills in a search criterion panel by panel. Criterion_Editor::Values is
 * the carrier in both directions: Show_Values takes one to display, Shown_Values returns one and
 * is const. Text, birthday and range have a builder each, while Between_Panel is parameterised by
 * names, position and target pointers so that several panels of the same shape can come from it.
 * The control pointers have no initialisers here, so a panel has to be built before anything reads
 * its controls.
 */
#pragma once

#include <QDialog>
#include <QList>

#include "search/criterion_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Add new query": composes one criterion code from the panel of the chosen kind, or shows
// an existing one, through Search_State::Edited_Criterion_Code. Only a panel's "Add"
// changes that value; Escape and the close box leave it.
class Form_AdvSearch_Add : public QDialog {
    Q_OBJECT
  public:
    explicit Form_AdvSearch_Add(QWidget* parent = nullptr);

    void Translate_Form();
    void HideAllPic();

    QLabel* Label1;
    QComboBox* Combo1;
    QComboBox* Combo_Visit_Option;

    QWidget* Picture_Text;
    QLineEdit* Text_Text_LookFor;
    QRadioButton* Option_Text_Included;
    QRadioButton* Option_Text_Not_Included;
    QCheckBox* Check_Match_Case;
    QCheckBox* Check_Full_Text;
    QPushButton* Label_Text_Save;

    QWidget* Picture_Birthday;
    QLabel* Label_BirthdayFrom;
    QLabel* Label_BirthdayTo;
    QComboBox* Combo_AgeFrom;
    QComboBox* Combo_AgeTo;
    QRadioButton* Option_Birthday_Between;
    QRadioButton* Option_Birthday_Not_Between;
    QPushButton* Label_Birthday_Save;

    QWidget* Picture_Empty;
    QPushButton* Label_Empty_Save;

    QWidget* Picture_MoneyRange;
    QLineEdit* Text_DealTotal_From;
    QLineEdit* Text_DealTotal_To;
    QRadioButton* Option_Range_Inside;
    QRadioButton* Option_Range_Outside;
    QPushButton* Label_MoneyRange_Save;

    QWidget* Picture_Date;
    QLabel* Label_Date_From;
    QLabel* Label_Date_To;
    QRadioButton* Option_Date_Between;
    QRadioButton* Option_Date_Not_Between;
    QPushButton* Label_Date_Save;

    QWidget* Picture_Time;
    QLabel* Label_Time_From;
    QLabel* Label_Time_To;
    QRadioButton* Option_Time_Between;
    QRadioButton* Option_Time_Not_Between;
    QPushButton* Label_Time_Save;

  protected:
    // Qt calls this for another object's events only after installEventFilter was called on that
    // object. Returning true stops the event there; false lets it go on to the object.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build_Text_Panel();
    void Build_Birthday_Panel();
    void Build_Range_Panel();
    // The controls of a panel of two picker labels between which a value must lie.
    struct Between_Controls {
        // Each member is the address of one of the form's own pointer members, so that
        // Between_Panel can store the widgets it makes straight into the form. Passing the struct
        // by value copies only these addresses.
        QLabel** From;
        QLabel** To;
        QRadioButton** Between;
        QRadioButton** Not_Between;
        QPushButton** Save;
    };
    QWidget* Between_Panel(const QString& kind, const QString& title, const QString& from_name,
                           const QString& to_name, int option_top, Between_Controls controls);
    QWidget* Panel(const QString& name);
    QPushButton* Add_Button(QWidget* panel, const QString& caption);
    void Kind_Chosen(int kind);
    void Show_Values(const Criterion_Editor::Values& v);
    Criterion_Editor::Values Shown_Values() const;
    void Add_Click();
    void Set_Birthday(QLabel* label, const QString& text);
    void Age_Chosen(QComboBox* ages, QLabel* label);
    int Current_Year() const;
};
