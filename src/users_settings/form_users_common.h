#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QSize;
class QWidget;

// Pieces the windows of the users subsystem share.
namespace Module_Users {

// A caption drawn over a picture (and another picture while it is held down): the frame
// holds both pictures under a flat button that takes the clicks.
struct Picture_Button {
    QFrame* Shape = nullptr;
    QLabel* Image_Up = nullptr;
    QLabel* Image_Down = nullptr;
    QPushButton* Label = nullptr;
};
Picture_Button Make_Picture_Button(QWidget* parent, const QString& caption_name,
                                   const QString& up_name, const QString& down_name,
                                   const QSize& size);
// A window's "ok_up" / "ok_down" button: the frame Shape1 with Image_Ok_Up, Image_Ok_Down
// and the caption Label_Ok, the theme pictures loaded.
Picture_Button Make_Ok_Button(QWidget* parent, const QString& caption);

// The language names and codes of the lng/ folder, English first, one index each.
void Language_Lists(QStringList& names, QStringList& codes);

// A flat, underlined text button that reads like a link.
QPushButton* Make_Link(QWidget* parent, const QString& name, const QString& text);

// icons/<file> of the data root scaled into the label over the colour (a fixed picture
// that no theme changes); nothing when it cannot be read.
void Load_Icon(QLabel* control, const QString& file, const QColor& back);

// For a right-to-left language, every control below the window placed by position moves
// to the mirrored place in its container; controls placed by a layout are left to it.
void Mirror_Design(QWidget* window);
// The label's text kept to the reading direction's leading edge, whatever its script.
void Lead_Align(QLabel* label);

}  // namespace Module_Users
