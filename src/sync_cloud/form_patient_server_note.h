#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class ucScrollbar;

// One patient's notes via the server, one under another, and their removal from the server.
class Form_Patient_Server_Note : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Server_Note(QWidget* parent = nullptr);

    void Translate_Form();
    void Load_Server_Note(const QString& pin);
    void Remove_Click();

    QWidget *Picture_Back, *Picture_Frame;
    ucScrollbar* Scroll1;
    // Element 0 of each is always there; one more pair per further note.
    QList<QLabel*> Label_Time, Label_TXT;
    QLabel *Shape1, *Label4, *Label_Remove_Over;
    // Per note: its time, kind and decoded text.
    QStringList List_Time, List_Kind, List_Text;
    QString Patient_Index = QStringLiteral("-1");
    QString PIN;  // kept only when the patient was found

  private:
    QLabel* Make_Label(const char* name, bool bold);
};
