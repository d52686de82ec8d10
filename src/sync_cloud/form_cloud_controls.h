#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <functional>

class QDialog;
class QLabel;
class QSize;
class QWidget;
class ucScrollbar;

// Controls the sharing and cloud windows share, placed by hand.
namespace Cloud_Forms {

// A label of plain text at its place; wrap breaks long texts into lines.
QLabel* Text(QWidget* parent, const char* name, const QString& text, const QRect& place,
             const QColor& colour, bool wrap = false,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A picture control at its place, the picture stretched to it.
QLabel* Picture(QWidget* parent, const char* name, const QRect& place);
// The widget's background filled with the colour.
void Fill(QWidget* widget, const QColor& colour);
// A modal dialog of fixed size with a title bar and a close box only, filled with the colour.
void Fixed_Dialog(QDialog* dialog, const char* name, const QString& caption, const QSize& size,
                  const QColor& back);
// The text drawn bold, at that size in points (0 keeps the size).
void Bold(QLabel* label, double points = 0);

// Runs the action when the left button is released over the control (hand pointer).
void On_Click(QWidget* control, std::function<void()> action);
// Runs the action on every press of a mouse button over the control.
void On_Press(QWidget* control, std::function<void(Qt::MouseButton, const QPoint& global)> action);

// A caption on a rounded shape with a transparent label over both that takes the click.
struct Drawn_Button {
    QLabel* Shape = nullptr;
    QLabel* Caption = nullptr;
    QLabel* Over = nullptr;
};
Drawn_Button Make_Button(QWidget* parent, const char* shape, const char* caption, const char* over,
                         const QString& text, const QRect& place, const QColor& fill,
                         std::function<void()> action);

// The panel that covers a window while its list loads: Picture_Conn holding the picture
// Image_Conn and the centred text Label_Conn, first "Connecting to the server...".
struct Overlay {
    QWidget* Panel = nullptr;
    QLabel* Image = nullptr;
    QLabel* Text = nullptr;
};
Overlay Make_Overlay(QWidget* window, const QColor& back, const QColor& ink, const QSize& text_size,
                     bool wrap);
// The panel over the window's whole inner area, raised; its picture centred (lift units
// higher), the text centred 8 units below the picture.
void Place_Overlay(const Overlay& overlay, const QWidget* window, int lift = 0);

// A white viewport at its place holding a content panel as wide as the viewport less the
// bar, and the vertical scroll bar at its right edge, hidden; the panel follows the bar's
// value while the bar is visible.
struct Scroll_View {
    QWidget* Back = nullptr;
    QWidget* Frame = nullptr;
    ucScrollbar* Bar = nullptr;
};
Scroll_View Make_Scroll_View(QWidget* parent, const QRect& place, int bar_width);

// The hourglass for the life of the object.
class Busy {
  public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

}  // namespace Cloud_Forms
