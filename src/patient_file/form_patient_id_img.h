#pragma once

#include <QDialog>
#include <QList>

#include "patient_file/patient_editors.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// The picture chooser: the default picture, a file of the user's own, or a built-in icon.
class Form_Patient_ID_IMG : public QDialog {
    Q_OBJECT
  public:
    // Shows the chooser for the patient. With store the choice is written to the patient
    // file at once; without (a patient not saved yet) it opens on value and only hands the
    // chosen value back in it. True when a choice was made (and, with store, saved).
    static bool Choose(QWidget* owner, const QString& PIN, bool store, QString& value);

    Form_Patient_ID_IMG(const QString& PIN, bool store, const QString& value,
                        QWidget* owner = nullptr);
    void Translate_Form();
    // What the file dialog's answer does: an existing file becomes the own picture, else
    // "File not found".
    void File_Chosen(const QString& path);
    // Save as the "Save" button runs it.
    void Save();
    void Icon_Click(int index);

    QRadioButton* Option_Default;
    QRadioButton* Option_Custom;
    QRadioButton* Option_Choose;
    QLabel* Label_Path;
    QFrame* Picture_Frame;
    QList<QLabel*> Picture_IMG;
    QPushButton* Label_Ok;
    const QString& Value() const { return Chosen; }
    bool Was_Chosen() const { return Done; }

  private:
    void Fill(const QString& value);
    void Commit(const Module_Profile::Picture_Choice& choice);

    QString Pin;
    bool Store;
    QString Chosen;
    bool Done = false;
};
