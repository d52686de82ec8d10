#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

#include "prescriptions/med_picker_model.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class ucScrollbar;

// The rows of the medication picker, drawn from its model: check mark, suitability icon,
// name, type, dose and usage, 25 pixels apart. Only the rows in view are painted, so a large
// catalogue costs no controls.
class Med_Rows_Frame : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Row_Top = 8, Row_Pitch = 25, Cell_Height = 20;
    enum class Part { None, Check, Icon, Text };

    Med_Rows_Frame(const Med_Picker_Model& model, QWidget* parent);
    // Sizes the frame for the model's rows.
    void Refresh();
    // Shares the row's width among the four text columns so their longest texts fit where
    // the list allows; what still does not fit is cut with "…" and shown whole in the tool
    // tip.
    void Fit_Columns();
    // Where a row's text cell lies (0 name, 1 type, 2 dose, 3 usage).
    QRect Text_Rect(int row, int column) const;
    // True when the cell's text is cut.
    bool Is_Cut(int row, int column) const;
    // The row and part under a point of the frame; row -1 for none.
    int Row_At(const QPoint& pos, Part* part) const;
    // Where a row's part lies in the frame (mirrored in a right-to-left window).
    QRect Part_Rect(int row, Part part) const;
    int Highlight = -1;

  signals:
    void Pressed(int row, Part part, Qt::MouseButton button);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRect Cell(int row, int left, int width) const;
    const QString& Text_Of(int row, int column) const;
    const Med_Picker_Model& Model;
    // Left and width of the four text columns.
    int Column_Left[4], Column_Width[4];
    QImage Check_Picture, Ok_Picture, Error_Picture;
};

// The medication picker. With a patient it lists the medications suitable for the
// patient's weight, marked by age and health, and hands back the lines added (each through
// the free-line dialog); without one (slot -1) it keeps the catalogue: a click edits a
// medication, the right button offers "Edit details..." and "Remove", the picture button
// adds one.
class Form_Presc_All : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc_All(QWidget* parent = nullptr);
    ~Form_Presc_All() override;
    void Translate_Form();
    // Lists the catalogue for the age, weight and search text; slot is the patient's index
    // in the patient table, -1 for the catalogue upkeep.
    void Load_All(const QString& age, const QString& weight, const QString& look_for, int slot);
    void Show_Sel();
    // The lines added, joined by "#"; nullopt when the picker closed without adding.
    std::optional<QString> Picker_Result() const { return Result; }
    const Med_Picker_Model& Model() const { return Rows; }

    QLabel* Label_Caption;
    QLineEdit* Text_LookFor;
    QLabel* Image_Search;
    QWidget* Picture_Back;
    Med_Rows_Frame* Picture_Frame;
    ucScrollbar* Scroll1;
    QLabel* Image_Tip;
    QPushButton* Label_Ok;
    // The pictures behind "Add".
    QWidget* Shape_Ok;
    QLabel* Image_Add;
    QMenu* MNU_Fast;
    QTimer* Timer1;

    // The commands, as the clicks and keys run them.
    void Add_Selected();
    void Free_Line();
    void Edit_Med(int row);
    void New_Med();
    void Remove_Med(int row);
    void Move_Highlight(int step);
    void Toggle_Row(int row);

  private:
    bool Key(QKeyEvent* event);
    void Row_Pressed(int row, Med_Rows_Frame::Part part, Qt::MouseButton button);
    void Show_Suitability(int row);
    void Show_Tip();
    void Opening_Tick();
    void Rebuild();
    void Reload_Catalogue();
    // The four shown texts of each selected medication through the free-line dialog.
    QStringList Selected_Lines();
    void Scroll_Changed();
    void Keep_Highlight_In_View();

    Med_Picker_Model Rows;
    int Slot = -1;
    int Menu_Row = -1;
    std::optional<QString> Result;
};

namespace Module_Presc_Windows {
// The health conditions of the patient in that slot of the patient table; none for -1.
QStringList Patient_Conditions(int slot);
}  // namespace Module_Presc_Windows
