#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The font handed to the font dialog and back (State().Slot<Sel_Font>()).
struct Sel_Font {
    QString Sel_Font_Name;
    qint16 Sel_Font_Size = 10;
    bool Sel_Font_Bold = false;
    bool Sel_Font_Underline = false;
    bool Sel_Font_Strikethru = false;
    bool Sel_Font_Italic = false;
    qint64 Sel_Font_Color = 0;
};
Sel_Font& Selected_Font();

// Edits one font: Apply writes all seven shared values, any other closing none.
class Form_Font : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Font(QWidget* parent = nullptr);
    void Translate_Form();
    void Apply();
    void Pick_Color();

    QComboBox* Combo_Font;
    QLineEdit* Text_FontSize;
    QCheckBox* Check_Bold;
    QCheckBox* Check_Italic;
    QCheckBox* Check_UnderLine;
    QCheckBox* Check_Strikethru;
    QLabel* Label_FontColor;
    QPushButton* Label_Ok;

  private:
    qint64 Color = 0;
    void Show_Color();
};
