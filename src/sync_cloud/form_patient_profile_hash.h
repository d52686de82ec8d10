#pragma once

#include <QDialog>

class QLabel;

// The alert of a patient file whose seal does not match its contents: what the seal is
// for, and "Don't show this message again", which lets the record open without it until
// its file is read again.
class Form_Patient_Profile_Hash : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Profile_Hash(QWidget* parent = nullptr);

    void Translate_Form();
    // The patient the alert is about, kept by PIN in the hidden Label_PID.
    void Set_Patient(const QString& PIN);
    // Clears the record's flag and closes; nothing when the patient is not in the table.
    void Dont_Show_Again();

    QLabel *Image1, *Label7, *Label2, *Label3, *Label4, *Label5, *Label1, *Shape1, *Label6,
        *Label_Download_Now_Over, *Label_PID;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
