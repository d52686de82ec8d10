#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "users_settings/form_users_common.h"

class QLabel;
class QPushButton;
class ucScrollbar;

// The permission-string editor: one row per position with an "available" or "unavailable"
// icon; a click flips the position, Ok hands the string to Users_State::Per_Edit_Result.
class Form_Per : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Per(QWidget* parent = nullptr);
    void Translate_Form();
    // Builds the twenty rows for the string ("" is taken as nineteen "0").
    void Load_Per(const QString& per);
    // The click on row k (from 1).
    void Flip(int row);
    // The click of Ok.
    void Ok();

    QWidget* Picture_Back;
    QWidget* Picture_Frame;
    ucScrollbar* Scroll1;
    std::vector<QLabel*> Image_Per;
    std::vector<QLabel*> Label_TXT;
    // The string being edited, one character per item (item k-1 for position k).
    QStringList List1;
    QPushButton* Label_Ok;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Add_Row();
    void Set_Icon(int row);
    void Scroll_Rows();
    Module_Users::Picture_Button Ok_Button;
};
