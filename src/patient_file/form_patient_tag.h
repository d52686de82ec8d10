#pragma once

#include <QDialog>

#include "patient_file/patient_editors.h"

class QLabel;
class QListWidget;
class QPushButton;

// The tag editor of one patient: at most five titles, written on "Save".
class Form_Patient_TAG : public QDialog {
    Q_OBJECT
  public:
    // Shows the editor for the PIN; true when the tags were saved.
    static bool Edit(QWidget* owner, const QString& PIN);

    explicit Form_Patient_TAG(QWidget* owner = nullptr);
    void Translate_Form();
    void Load_TAG(const QString& PIN);
    void Add();
    void Rename();
    void Remove();
    bool Save();
    bool Saved() const { return Was_Saved; }

    QListWidget* List1;
    QLabel* Label_Add;
    QLabel* Label_Remove;
    QPushButton* Label_Ok;

  private:
    QString Ask_Title();
    void Show_Rows(int selected);

    Module_Profile::Tag_Edit Tags;
    bool Was_Saved = false;
};
