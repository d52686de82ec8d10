#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One prescription line in five boxes (name, type, dose, usage, note). Ok or Enter (outside
// the note box) hands back the five fields; Escape and the close box leave the line as it
// came.
class Form_Presc_Note : public QDialog {
    Q_OBJECT
  public:
    Form_Presc_Note(const QString& line, QWidget* parent = nullptr);
    void Translate_Form();
    // The line as confirmed, or the line given when the dialog closed otherwise.
    QString Line() const { return Result; }

    // Shows the dialog modally over the owner and returns its line.
    static QString Edit(QWidget* owner, const QString& line);

    QLineEdit* Text_Name;
    QLineEdit* Text_Type;
    QLineEdit* Text_Dose;
    QLineEdit* Text_Usage;
    QPlainTextEdit* Text_Note;
    QPushButton* Label_Ok;

  private:
    void Ok();
    QString Result;
};
