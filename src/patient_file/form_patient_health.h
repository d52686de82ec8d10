#pragma once

#include <QDialog>

#include "patient_file/patient_editors.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One health condition: its name (from the practice's disease list or typed), an icon and
// a note. It knows nothing of the patient; the caller stores what it returns.
class Form_Patient_Health : public QDialog {
    Q_OBJECT
  public:
    // Opens on the values (English keys; all empty for a new condition). True on "Save",
    // the values then holding the English keys (a typed name as typed) and the note.
    static bool Edit(QWidget* owner, Module_Profile::Health_Values& values);

    Form_Patient_Health(const Module_Profile::Health_Values& values, QWidget* owner = nullptr);
    void Translate_Form();
    void Save();
    // The English keys of what the boxes hold.
    Module_Profile::Health_Values Values() const;
    bool Saved() const { return Was_Saved; }

    QComboBox* Combo_Health;
    QComboBox* Combo_Icon;
    QLabel* Image_Prev;
    QLabel* Image_Edit;
    QLineEdit* Text_Note;
    QPushButton* Label_Ok;

  private:
    void Fill();
    void Edit_Disease_List();
    void Show_Icon();

    Module_Profile::Health_Values Given;
    bool Was_Saved = false;
};
