#pragma once

#include <QDialog>
#include <QStringList>

#include "core/practice_settings.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// One laboratory's name, phone, e-mail and message template. Ok writes them into the
// list window's copy; a phone or e-mail holding a separator of the stored list is refused.
class Form_LAB_List_Info : public QDialog {
    Q_OBJECT
  public:
    Form_LAB_List_Info(Practice_Settings& list, int index, QWidget* parent = nullptr);
    void Translate_Form();

    QLabel* Label_Index;
    QLineEdit* Text_Name;
    QLineEdit* Text_Phone;
    QLineEdit* Text_Email;
    QPlainTextEdit* Text_MSG;
    QPushButton* Label_Ok;

  private:
    void Ok();
    Practice_Settings& List;
    QList<QLabel*> Captions;
};

// The practice's laboratories. The window edits a copy: Save (or Enter) puts it in place
// and writes the practice settings; Escape and the close box drop every change.
class Form_LAB_List : public QDialog {
    Q_OBJECT
  public:
    explicit Form_LAB_List(QWidget* parent = nullptr);
    void Translate_Form();
    // The copy the window edits.
    const Practice_Settings& Edited() const { return Copy; }

    QLabel* Image_Add;
    QLabel* Image_Remove;
    QListWidget* List1;
    // The ids beside the names, row by row.
    QStringList List2;
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* Label_Ok;

    void Add_LAB();
    void Edit_LAB(int row);
    void Remove_LAB();
    void Save();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Fill();
    Practice_Settings Copy;
};
