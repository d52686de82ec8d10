#pragma once

#include <QColor>
#include <QEvent>
#include <QString>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QDateTimeEdit;
class QObject;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

// Pictures, ordering and wheel helpers that act on the controls of any window.
namespace Module_Fun {

// The named theme picture stretched to the control's size over the colour (with keep_aspect
// fitted and centred in it, its proportions kept; the picture's own size while the control
// has none). Nothing changes for an empty name or when no theme file of that name can be
// read.
void Load_Theme_Picture(const QString& name, QLabel* control, const QColor& back,
                        bool keep_aspect = false);

// A tool tip that shows the text as written. Qt takes a tip that looks like markup as rich
// text, so such a text is escaped (kept on its lines, wrapped at its blanks when long); any
// other comes back unchanged.
QString Plain_Tool_Tip(const QString& text);
// Shows the text in the label's own box, which keeps its size, as one line (As_One_Line): a
// text wider than the box is cut with "…" and the whole text becomes the label's tool tip; a
// text that fits shows whole and has no tool tip.
void Show_Fitted_Text(QLabel* label, const QString& text);
// A cover laid over other controls to take their clicks lets their tool tips through: a
// pause over it shows the tip of the control under the pointer (the topmost of its siblings
// below it there). Once per cover.
void Tips_Under_Cover(QWidget* cover);
// A list row whose text the list cuts tells its whole text in its tool tip: once per list,
// for every row, also rows added or widened later.
void Tip_Cut_Rows(QListWidget* list);
// Widens the label to its text, centred where it was, and moves it inside its parent's
// width; a text wider than the parent is shown fitted (Show_Fitted_Text).
void Fit_Label_In_Parent(QLabel* label, int margin = 4);
// The date or time box shows its value in the format with its sections in the format's order,
// as written, in every language, and moves through them in that order (its focus starts on the
// first, Tab goes to the next): it reads left to right, as the digits it holds do, whatever
// direction its window or the application takes, now or later. Its calendar, and the window
// around it, read in the language's direction. A later call gives the box another format.
void Keep_Format_Order(QDateTimeEdit* box, const QString& format);
// The control's background filled with the colour.
void Fill_Back(QWidget* control, const QColor& colour);
// A combo box opens its list in the application's direction, the language's, as every pop-up
// reads, whatever the box's own; a box that reads right to left has the list under it from its
// right edge (it grows to the left when its items are wider than the box). Once per box.
void Popup_In_Its_Direction(QComboBox* combo);
// One application-wide rule: act runs on every object that receives an event of the type.
// Once per name.
void Install_Event_Rule(const QString& name, QEvent::Type type,
                        const std::function<void(QObject*)>& act);
// A list that one row is picked from and that does not scroll sideways (a combo box's, a
// completer's) shows the current row highlighted, the row Enter picks, however the keyboard
// moves it, in both directions. Once per list.
void Highlight_The_Current_Row(QAbstractItemView* list);
// Every combo box the program shows opens its list so (Popup_In_Its_Direction), and every list
// it shows keeps its highlight on the current row (Highlight_The_Current_Row). Once per
// application.
void Install_Combo_Lists();
// Every menu the program pops up (its own, Qt's menu of a text box, a calendar's month menu)
// reads in the application's direction, the language's, also in a window laid out left to
// right on purpose: Qt gives a menu the direction of the widget it belongs to. Once per
// application.
void Install_Menus_In_The_Language();
// Every push button the application's style draws, a message box's among them, shows its
// caption whole beside its picture in both directions: in a button that reads right to left
// Qt would push the caption to the far edge and cut it. (A button with style sheet rules of its
// own is drawn by them.) And every caption with a shortcut letter ("&Yes") reads as its word:
// where its letters join (Arabic) the letter is not underlined, which would cut it out of its
// word; elsewhere it is, as Qt draws it. The application keeps the style it had, with this
// mended. Once per application.
void Install_Button_Captions();
// Whether any letter of the text joins its neighbours, as Arabic's do.
bool Letters_Join(const QString& text);
// A one-line box holds what it shows: a text set into it with a line break is taken out as
// As_One_Line does, at once, the caret kept as far from the end as it was. The last guard for
// what the program sets; what staff bring in is one line before it enters (Install_Box_Entry).
// Once per box.
void Keep_One_Line(QLineEdit* box);
// The box holds a note's lines (shown as blanks, edited in the text editor): what the program
// or the editor sets into it is kept as it is. What staff paste or drop into it enters as one
// line, as in every box, the lines it holds kept.
void Keep_Lines(QLineEdit* box);
// How a box reads what staff type into it: as text, or as a number, of digits only or with
// decimals.
enum class Box_Reads { Text, Digits, Decimals };
// The box is read as a number (an amount, a count, a date, a phone number that a peer dials):
// what staff type or bring into it enters with each digit of any script as its digit 0-9
// (Latin_Digits), with decimals the Arabic decimal separator as "." too, so that the box shows
// what is stored and read (Install_Box_Entry), as every spin, date and time box takes them.
// Anything else enters as typed, for the box's reader to take or refuse as it does. Called
// where the window makes the box; Box_Reads::Text makes a box that serves many questions read
// text again.
void Number_Box(QLineEdit* box, Box_Reads reads = Box_Reads::Digits);
// A combo box read as a number: an editable one's box takes digits as Number_Box's does (before
// or after it is made editable); one that is not editable finds its item by the digits typed,
// whatever their script, with its list closed or open.
void Number_Box(QComboBox* combo, Box_Reads reads = Box_Reads::Digits);
// The text as the control takes it from staff's typing: in Latin digits where it reads a number
// (Number_Box, and every spin, date and time box), with decimals "٫" as "." too; the rest as it
// stands. For what a window brings into a box by a way of its own, as the input box's pen brings
// the editor's text.
QString As_Read(const QObject* control, const QString& text);
// One application-wide rule for what staff bring into a box. Every one-line box the program
// shows keeps to one line (Keep_One_Line), from the moment it is first polished, and what staff
// bring into it enters as one line: a paste by Ctrl+V, Shift+Insert, the box's menu or the
// middle button, and a drop each become one edit, with one textEdited and one textChanged of
// what the box then shows, which one undo takes back whole. And into every control that reads
// a number (Number_Box, and every spin, date and time box) a digit of any script, typed by a key
// (or an input method) or brought in so, enters as its Latin digit, the key as the key of that
// digit. It acts only where the box itself would take the text: left alone are disabled and
// read-only boxes, and spin, date and time boxes whose own box is read-only; the boxes inside
// spin and date boxes, whose keys reach them past the application and whose own check refuses a
// break, take their digits through their spin box; a box that holds lines (Keep_Lines) keeps
// what the program sets. Once per application.
void Install_Box_Entry();

// The thumbnail of an attachment of the open database, or the theme's file icon. An invalid
// colour, or a width or height of -1, takes the control's own, written back into them.
void Att_Thumb_Picture(QLabel* control, const QString& in, const QString& ext, QColor back,
                       int& width, int& height);

}  // namespace Module_Fun

namespace Module_Arrange {

// Refills the control with its entries in sorted order (Module_Arrange::Sort_Order); each
// entry keeps its item data.
void Sort_List(QListWidget* list, int order);
void Sort_List(QComboBox* combo, int order);

}  // namespace Module_Arrange

namespace Module_FitPicToPic {

// Sizes the inner box to the source box's size times the fitting zoom and centres it in
// the frame (Fit_Rect); draws nothing.
void Fit_Pic_To_Pic(QWidget* source, QWidget* inner, QWidget* frame, bool enlarge, bool flag);

}  // namespace Module_FitPicToPic

namespace Module_MouseWheel {

// From now on a wheel turn over the control calls wheel_up for a turn away from the user
// and wheel_down for a turn towards the user. A later call for the same control replaces
// the two calls.
void Wheel_Start(QWidget* control, std::function<void()> wheel_up,
                 std::function<void()> wheel_down);

}  // namespace Module_MouseWheel
