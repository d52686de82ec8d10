#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// "Templates": the user's message templates edited on a copy of the settings value; "Ok"
// puts the new value into Result, any other close leaves it as it was.
class Form_SMS_Template : public QDialog {
    Q_OBJECT
  public:
    explicit Form_SMS_Template(const QString& templates, QWidget* parent = nullptr);
    void Translate_Form();

    void Add_Template();
    void Rename_Template();
    void Edit_Text();
    void Remove_Template();
    void Ok();

    QString Result;
    QComboBox* Combo1;
    // The texts, parallel to the titles of Combo1.
    QStringList List1;
    QLabel* Label_Text;
    QToolButton* Image_Edit;
    QPushButton* Label_Add;
    QPushButton* Label_Remove;
    QPushButton* Label_Ok;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window has no keys of its own: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // With no template or none chosen: the "no templates yet" message, false.
    bool Has_Selection();
};
