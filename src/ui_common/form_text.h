#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text editor dialog behind Module_Fun::Show_Text_Editor: it edits
// Ui_Common_State::Text_Editor_Text and writes it back only on "Save".
class Form_Text : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Text(QWidget* parent = nullptr);
    void Translate_Form();
    // 0: no limit.
    void Set_Max_Length(int max_length);

    QPlainTextEdit* Text1;
    QLabel* Label_Count;
    // Inserts a placeholder code at the caret (shown when a code picker is wired).
    QLabel* Image_Code;
    QPushButton* Label_Ok;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Text_Changed();
    int Max_Length = 0;
    // The starting text as the editor shows it.
    QString Shown_Start;
};
