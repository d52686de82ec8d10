#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

// The activity report ("Report") of a date range: visits, appointments and income per day,
// shown as text and saved as a text file. It reads the patient table only.
class Form_Report_Text : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Report_Text(QWidget* parent = nullptr);

    void Translate_Form();
    // Lets the user pick the range; Escape keeps the one there was.
    void Select_Range();
    // Computes the report and shows it.
    void Rfrsh();
    void Save_Report();

    QString Report_From, Report_To;
    // The text shown, with its CR LF line ends, as it is saved.
    const QString& Report_Text() const { return Text_Value; }
    bool Running() const { return Busy; }

    QWidget* Picture_Splash;
    QLabel* Image_Splash;
    QTimer* Timer_Splash;
    QWidget* Picture_PRG;
    QLabel* Label_PRG;
    QLabel* Label_Prg_Back;
    QLabel* Label1;
    QPlainTextEdit* Text1;
    QLabel* Image_Save;
    QLabel* Image_Refresh;
    QLabel* Label_Date;
    QLabel* Label_BG;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Splash_Tick();
    QString Text_Value;
    bool Busy = false;
};
