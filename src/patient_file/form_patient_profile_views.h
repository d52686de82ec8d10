#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "patient_file/profile_panels.h"
#include "patient_file/profile_scroll_bar.h"
#include "patient_file/profile_timeline.h"

class QLabel;

// The painted panels of the patient file window: each paints what its model holds and
// reports presses by row.
namespace Profile_Views {

// The hourglass over the whole program, on or off; calls need not pair up.
void Busy(bool on);
// Runs the action on a left click (press and release over the widget).
void On_Click(QWidget* widget, std::function<void()> action);
// A label of plain text; its English text, when given, is translated by the window.
QLabel* Label(QWidget* parent, const char* name, const QString& english = QString());
QWidget* Panel(QWidget* parent, const char* name, const QColor& colour);

// The faces of the timeline's labels.
QFont Timeline_Font(Profile_Timeline::Text_Kind kind);
// Sizes of texts in those faces, as self-sizing labels take them.
class Timeline_Measure {
  public:
    Timeline_Measure();
    QSize operator()(Profile_Timeline::Text_Kind kind, const QString& text) const;

  private:
    int Width(Profile_Timeline::Text_Kind kind, const QString& text) const;

    std::vector<QFontMetrics> Metrics;
    std::vector<int> Heights;
    // Widths already measured, per face: every redraw measures the same dates, complaints
    // and procedures again, and shaping a text costs far more than finding it.
    mutable std::vector<QHash<QString, int>> Widths;
};

// The track and thumb of one of the window's scroll bars.
class Scroll_Track : public QWidget {
    Q_OBJECT
  public:
    Scroll_Track(QWidget* parent, Profile_Scroll_Bar& bar, std::function<void()> moved);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    double Y_In_Thumb(QMouseEvent* e) const;
    Profile_Scroll_Bar& Bar;
    std::function<void()> Moved;
};

// The visit rows inside the timeline's viewport.
class Timeline_View : public QWidget {
    Q_OBJECT
  public:
    explicit Timeline_View(QWidget* parent);
    void Set_Layout(Profile_Timeline::Layout layout);
    const Profile_Timeline::Layout& Current() const { return Model; }
    // Row presses (button) and clicks; the add icon at the end of the line.
    std::function<void(int row, Qt::MouseButton button, QPoint global)> Row_Pressed;
    std::function<void(int row)> Row_Clicked;
    std::function<void()> Add_Clicked;
    QImage Add_Picture;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    Profile_Timeline::Layout Model;
    int Pressed = -1;
    bool Pressed_Add = false;
};

// The health conditions inside the health panel.
class Health_View : public QWidget {
    Q_OBJECT
  public:
    explicit Health_View(QWidget* parent);
    void Set_Rows(const std::vector<Profile_Panels::Health_Row>& rows, int frame_height);
    const std::vector<Profile_Panels::Health_Row>& Rows() const { return Items; }
    std::function<void(int row, Qt::MouseButton button, QPoint global)> Row_Pressed;
    int Row_At(int y) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    std::vector<Profile_Panels::Health_Row> Items;
    std::vector<QImage> Icons;
};

// The agreement list: dates, status icons and texts, one line per agreement.
class Deal_View : public QWidget {
    Q_OBJECT
  public:
    explicit Deal_View(QWidget* parent);
    void Set_Deals(const Profile_Panels::Deal_Texts& deals, bool right_to_left);
    int Line_Height() const;
    // The height the rows take (the text column's bottom).
    int Rows_Height() const;
    std::function<void(int row)> Row_Pressed;
    QImage OK, Warning, Removed;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    Profile_Panels::Deal_Texts Deals;
    bool RTL = false;
};

// The attachment thumbnails of the bottom bar.
class Att_Strip_View : public QWidget {
    Q_OBJECT
  public:
    explicit Att_Strip_View(QWidget* parent);
    void Set_Items(std::vector<Profile_Panels::Strip_Item> items, std::vector<QImage> pictures);
    const std::vector<Profile_Panels::Strip_Item>& Items() const { return Strip; }
    // A thumbnail (its item) or the free space (-1).
    std::function<void(int item)> Clicked;
    int Item_At(QPoint p) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    std::vector<Profile_Panels::Strip_Item> Strip;
    std::vector<QImage> Pictures;
};

}  // namespace Profile_Views
