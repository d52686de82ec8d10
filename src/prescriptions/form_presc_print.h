#pragma once

#include <QDialog>
#include <QPointF>

#include "prescriptions/presc_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class Form_Presc_Print;
namespace Module_Presc_Forms {
class Loading_Cursor;
}

// The page on screen: paints the page with its bands and lets the user drag, restyle and
// replace its elements.
class Presc_Page_View : public QWidget {
    Q_OBJECT
  public:
    explicit Presc_Page_View(Form_Presc_Print* window);
    // The element under a point of the page (texts above pictures above the page).
    struct Hit {
        enum Kind { Page, Med, Patient, Picture } Kind_ = Page;
        int Row = 0;
        // Medicine family: 0 name, 1 dose, 2 note, 3 patient note.
        int Family = 0;
        Module_Presc_Page::Page_Text* Text = nullptr;
        Module_Presc_Page::Page_Picture* Picture_ = nullptr;
    };
    Hit Hit_At(const QPointF& point);
    // Where an element stands on the page.
    QRectF Rect_Of(const Module_Presc_Page::Page_Text& text) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Form_Presc_Print* Window;
    Hit Pressed;
};

// The prescription laid out on the user's page design: patient block, pictures and one row
// per medicine; prints through the page image and the printer window, keeps the page design.
class Form_Presc_Print : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Presc_Print(QWidget* parent = nullptr);
    ~Form_Presc_Print() override;
    void Translate_Form();
    int GetCurIndex() const { return Cur_Index; }
    void LoadPersc(const QString& lines);
    void ApplyDesign();
    void SetTagToCaption();
    // The patient of the PIN and the visit; date is the visit's date the editor holds.
    void Set_Patient(const QString& pin, const QString& visit, const QString& date);
    void LoadDefaultPatientInfo();
    void RedrawPersc();
    void ArrangeItems();
    // The page and its elements as the view shows them.
    void Show_Page();

    void Print();
    void Save_Image();
    void Save_Design();
    void Delete_Design();
    void Reload_Design();

    // Element menus (the element they act on is the one last right-clicked).
    void Med_Remove();
    void Med_Font();
    void Patient_Edit();
    void Patient_Font();
    void Image_Restore();
    void Page_Dimensions();
    void Page_Back_Color();
    void Replace_Picture(Module_Presc_Page::Page_Picture* picture);

    Module_Presc_Page::Presc_Page Page;
    QString PIN, Visit, Date;
    int Cur_Index = 0;
    Presc_Page_View::Hit Cur_Item;
    QPointF Grab;

    QWidget* Picture_Frame;
    Presc_Page_View* Picture_Persc;
    QWidget* Picture1;
    QPushButton* Label_PrintNow;
    QCheckBox* Check_Print_Direct;
    QLabel* Label4;
    QLabel* Label20;
    QCheckBox* Check_ShowLine;
    QCheckBox* Check_UseColor;
    QCheckBox* Check_ShowNumbering;
    QLineEdit* Text_Numeric;
    QPushButton* Label_SaveDesign;
    QPushButton* Label_ImportDesign;
    QPushButton* Label_Delete;
    QPushButton* Label_SaveImage;
    QMenu* MNU_Fast;
    QMenu* MNU_FastP;
    QMenu* MNU_FastImage;
    QMenu* MNU_FastPersc;
    QTimer* Timer1;
    QTimer* Timer3;

  private:
    // The hourglass from the load to the first layout.
    Module_Presc_Forms::Loading_Cursor* Loading;
    bool Key(QKeyEvent* event);
    void Options_From_Page();
    void Option_Clicked(QCheckBox* box, int& state);
    void Direct_Clicked();
    void Label4_Clicked();
    void Font_Dialog(Module_Presc_Page::Page_Text& text, Module_Presc_Page::Page_Text* also);
    int Slot() const;
};
