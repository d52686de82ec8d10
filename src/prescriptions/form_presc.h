#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// The prescription of one visit: its lines, added from the medication picker, edited in the
// free-line dialog, removed, replaced by a saved prescription, kept under a title for later,
// and printed. Save (or Enter) hands the lines back; Escape and the close box hand back
// nothing, so the visit keeps its prescription.
class Form_Presc : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc(QWidget* parent = nullptr);
    void Translate_Form();
    // The patient's slot in the patient table, the visit's index and date, and the patient's
    // age in years and weight as recorded ("" when not recorded).
    void Set_Patient(const QString& slot, const QString& visit, const QString& date,
                     const QString& age, const QString& weight);
    void Load_Med_List(const QString& prescription);
    void Show_Med();
    // The lines on Save; nullopt when the window closed otherwise.
    std::optional<QString> Saved() const { return Result; }
    const QStringList& Lines() const { return List_Med; }

    QWidget* Image_Opt_Over_Add;
    QWidget* Image_Opt_Over_Remove;
    QWidget* Image_Opt_Over_Import;
    QWidget* Image_Opt_Over_Save;
    QWidget* Image_Opt_Over_Print;
    QLabel* Label_Title;
    QListWidget* List1;
    QLabel* Label_No;
    QLabel* Image_Tip;
    QPushButton* Label_Ok;
    QTimer* Timer_Splash;

    void Add();
    void Remove();
    void Edit(int row);
    void Import();
    void Save_Prescription();
    void Print();
    void Save();
    void Show_Tip();

  private:
    bool Key(QKeyEvent* event);
    void Opening_Tick();
    QWidget* Option(const char* name, const char* caption, const char* picture);

    // The prescription lines, the editor's model; List1 shows them.
    QStringList List_Med;
    QString Slot = QStringLiteral("-1"), Visit = QStringLiteral("-1"), Date, Age, Weight;
    std::optional<QString> Result;
};
