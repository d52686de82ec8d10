#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QFrame;
class QLabel;
class QObject;
class ucScrollbar;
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

// A scrolling list: the frame Picture_Frame inside the visible area Picture_Back with the
// hidden scroll bar Scroll1 on its trailing edge; on_scroll runs on both of the bar's
// change events.
struct List_Area {
    QWidget* Picture_Back = nullptr;
    QWidget* Picture_Frame = nullptr;
    ucScrollbar* Scroll1 = nullptr;
};
List_Area Make_List_Area(QWidget* parent, int left, int top, int width, int height,
                         const QString& frame_name, const std::function<void()>& on_scroll);

// A picker's hidden create strip Picture_New (the "add" picture Image_New_Ico and the caption
// Label_New_Name) 16 below the top; the filter gets the clicks of all three.
struct Create_Strip {
    QWidget* Picture_New = nullptr;
    QLabel* Image_New_Ico = nullptr;
    QLabel* Label_New_Name = nullptr;
};
Create_Strip Make_Create_Strip(QWidget* parent, int width, const QString& caption, QObject* filter);

// A plain, selectable label showing a stored value.
QLabel* Make_Value_Label(QWidget* parent, const QString& name);
// The theme picture in a label of that size, with the hand pointer of a clickable one.
QLabel* Make_Picture(QWidget* parent, const QString& name, const QString& theme, const QColor& back,
                     int size);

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
