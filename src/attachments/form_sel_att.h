#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "attachments/att_controls.h"

class ucScrollbar;

// The visit editor's attachment picker: one row per attachment of the patient with its
// thumbnail, title, date, type and note; a click, or the arrows and Enter, choose one, and
// the add button adds a file and answers with it.
class Form_Sel_Att : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_Att(QWidget* parent = nullptr);
    void Translate_Form();
    void Load_Att(const QString& slot);
    // The highlight of the row Sel_Row.
    void Show_SL();
    void Add();

    struct Row {
        Att_Forms::Att_Label *Image_Att, *Label_Title, *Label_Date, *Label_Type, *Label_Note,
            *Label_Over;
    };
    std::vector<Row> Rows;
    QWidget *Picture_Back, *Picture_Frame, *Picture_No;
    Att_Forms::Att_Label *Image_No, *Label_No, *Image_Add;
    QLabel* Label2;
    ucScrollbar* Scroll1;
    int Sel_Row = -1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Choose(int row);
    QString PIN;
};

namespace Module_Fun {
// The IN of the attachment chosen or added in the picker, "" when it closed without one.
QString Select_Att(QWidget* owner, const QString& slot);
}  // namespace Module_Fun
