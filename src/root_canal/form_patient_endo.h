#pragma once

#include <QDialog>
#include <QImage>
#include <QMap>

#include "root_canal/chart_model.h"

class QAction;
class QLabel;
class QMenu;
namespace Endo_Forms {
class Click_Label;
}

// The root-canal chart of one patient: the tooth under the pointer is read from a hidden
// colour map and highlighted; a click opens its canal editor, a right click the tooth menu.
// Only Save (or Enter) writes the chart; Escape drops every change.
class Form_Patient_Endo : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Endo(QWidget* parent = nullptr);
    void TransForm();
    void LoadEndo(const QString& pin);
    void ApplyEndo();
    // The pointer at a position on the chart picture, in pixels; the buttons of a press.
    void Pointer_Move(const QPoint& at);
    void Pointer_Down(const QPoint& at, Qt::MouseButton button);
    void Edit_Tooth(const QString& code);
    void Clear_Tooth(const QString& code);
    void Save();

    // The colour map, one pixel per chart pixel; a theme map of another size is scaled
    // without smoothing, and transparent pixels read as the background.
    static QImage Colour_Map(const QImage& theme_map);

    Chart_Model Model;
    QLabel* Image_Back;
    QWidget* Image_Move;
    QMap<int, QImage> Image_Sel;
    QImage Picture1;
    QLabel* Label1;
    Endo_Forms::Click_Label* Label_Ok;
    QMenu* MNU_Fast;
    QAction* MNU_Edit;
    QAction* MNU_Clear;
    // The hover code when the tooth menu opened.
    QString Menu_Code;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Show_Picture();
    QWidget* Overlay;
};
