#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace Endo_Forms {

// A chart colour value (0x00BBGGRR) as a colour and back: the one place the chart's
// decimal colours meet Qt's.
QColor Color(qint64 value);
qint64 Value(const QColor& colour);

// A label that reports a left click; plain text only.
class Click_Label : public QLabel {
  public:
    Click_Label(const QString& name, const QString& text, QWidget* parent);
    std::function<void()> On_Click;
    // The background colour (shown only while the label fills its background).
    void Set_Back(const QColor& colour);
    QColor Back() const;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A plain label with its object name, text and place.
QLabel* Label(const QString& name, const QString& text, QWidget* parent, const QRect& place);

// The editors' and the colour picker's right-to-left layout, applied once per window:
// every control's left edge mirrored within its container, left and right alignment
// swapped, the controls and the window marked right to left. Tops, sizes and pictures stay.
void Mirror_Once(QWidget* window);

// Selects the whole text of the line edit whenever it receives the focus.
void Select_On_Focus(QLineEdit* edit);

// The plain message box of the chart's editors: error icon, OK, translated "Invalid value".
void Invalid_Value(QWidget* owner);

// The button bar along the bottom of a window: white band, grey border, "Save" over the two
// button pictures. Returns the "Save" label.
Click_Label* Save_Bar(QWidget* window, int top, int width);

}  // namespace Endo_Forms
