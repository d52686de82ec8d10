#pragma once

#include <QDialog>
#include <vector>

class QLabel;
class ucScrollbar;

// The database picker: one row per catalogue entry with the kind's icon, the name and the
// current user's access; a click hands the row to Users_State::Selected_DB_Index and
// closes the window. The create strip (Show_New) starts the creation of a database.
class Form_Sel_DB : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Sel_DB(QWidget* parent = nullptr);
    void Translate_Form();
    // Shows the create strip above the list.
    void Show_New();
    // Builds the rows anew from the catalogue.
    void Load_DB_List();
    // The creation flow of the create strip.
    void Create_DB();

    QWidget* Picture_New;
    QLabel* Label_New_Name;
    QLabel* Image_New_Ico;
    QWidget* Picture_Back;
    QWidget* Picture_Frame;
    ucScrollbar* Scroll1;
    std::vector<QLabel*> Image_Ico;
    std::vector<QLabel*> Label_Name;
    std::vector<QLabel*> Label_Note;
    std::vector<QLabel*> Label_Over;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Add_Row(int index);
    void Scroll_Rows();
};
