/*
 * Builds and fills the panel that lists one day's appointments and opens a patient when a row is
 * clicked. Build_App makes the viewport, the scroll bar, the empty notice and row 0; Make_App_Rows
 * then copies row 0 into a fixed pool and sets the spacing, so it needs Build_App first.
 * Refresh_App writes a day's entries into the pool without creating widgets, and swaps between the
 * list and the empty notice. App_Shown_Count links the two ends: Refresh_App sets it, and
 * Open_App_Row uses it to ignore rows that are not part of the current list.
 */
#include "main_window/form_main.h"

#include <QLabel>

#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/module_appointments.h"
#include "patient_db/record_values.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"

using namespace Main_Parts;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;

namespace {

// Row 0 included, so Make_App_Rows adds 100 copies, with indexes 1 to 100.
constexpr int App_Rows = 101;
constexpr int Row_Width = 360;
constexpr int Row_Picture = 41;
constexpr int Picture_Size = 96;  // the icon size the pictures are taken from

const char* const Key_Property = "lng_key";

QString Today() {
    return Record_Values::Date_To_YMD(QStringLiteral("\r\n"));
}

}  // namespace

void Form_Main::Build_App() {
    Label_App_Title =
        Plain_Label(Picture_App, "Label_App_Title", QStringLiteral("Appointments today:"));
    QFont title_font = Label_App_Title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(11);
    Label_App_Title->setFont(title_font);
    Label_App_Title->adjustSize();
    Label_App_Title->move(8, 12);
    Label_App_Title->setCursor(Qt::PointingHandCursor);

    Picture_App_Back = Main_Forms::Panel(Picture_App, "Picture_App_Back", Panel_Back);
    Picture_App_Back->setGeometry(0, 38, Row_Width, 240);
    Picture_App_Frame = Main_Forms::Panel(Picture_App_Back, "Picture_App_Frame", Panel_Back);
    Picture_App_Frame->setGeometry(0, 0, Row_Width, 0);
    // Above the viewport, over the rows' left margin.
    Scroll_App = new ucScrollbar(Picture_App);
    Scroll_App->setObjectName(QStringLiteral("Scroll_App"));
    Scroll_App->setGeometry(0, 40, 17, 240);
    Scroll_App->hide();
    // Scrolling moves the whole frame inside the viewport: a value of 120 puts the frame at y =
    // -120. While the bar is hidden its signals are ignored, so resetting its value then cannot
    // move the frame.
    const auto follow = [this] {
        if (Scroll_App->isVisibleTo(Picture_App))
            Picture_App_Frame->move(Picture_App_Frame->x(), -Scroll_App->Value());
    };
    connect(Scroll_App, &ucScrollbar::Change, this, follow);
    connect(Scroll_App, &ucScrollbar::Scroll, this, follow);

    Image_App_No = Picture(Picture_App, "Image_App_No", 81, 81);
    Label_App_No =
        Plain_Label(Picture_App, "Label_App_No", QStringLiteral("no appointments today"));
    Main_Forms::Set_Text_Colour(Label_App_No, Grey);
    Label_App_No->adjustSize();
    for (QWidget* w : {static_cast<QWidget*>(Label_App_Title), static_cast<QWidget*>(Image_App_No),
                       static_cast<QWidget*>(Label_App_No)}) {
        w->setCursor(Qt::PointingHandCursor);
        On_Click(w, [this] { Run_Item(QStringLiteral("diaries")); });
    }

    // Row 0; Set_Items makes the others from it.
    QLabel* image = Picture(Picture_App_Frame, "Image_App_Patient", Row_Picture, Row_Picture);
    image->move(24, 0);
    QLabel* name = Main_Forms::Data_Label(Picture_App_Frame, "Label_App_Patient");
    QFont name_font = name->font();
    name_font.setBold(true);
    name->setFont(name_font);
    name->setGeometry(72, 8, Row_Width - 80, 20);
    QLabel* note = Main_Forms::Data_Label(Picture_App_Frame, "Label_App_Patient_Note");
    Main_Forms::Set_Text_Colour(note, Grey);
    note->setGeometry(72, 24, Row_Width - 80, 17);
    QLabel* over = Plain_Label(Picture_App_Frame, "Label_App_Over");
    over->setGeometry(0, 0, Row_Width, Row_Picture);
    over->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {image, name, note, over}) l->setProperty("index", 0);
    Image_App_Patient << image;
    Label_App_Patient << name;
    Label_App_Patient_Note << note;
    Label_App_Over << over;
    // The picture gets no handler of its own, because Make_App_Rows raises the overlay across the
    // row and a click on the picture lands there.
    for (QLabel* l : {name, note, over}) On_Click(l, [this] { Open_App_Row(0); });
}

// Brings the pool to its full size once and places every row. A later call returns at the first
// line, which keeps click handlers from being connected twice.
void Form_Main::Make_App_Rows() {
    if (Image_App_Patient.size() >= App_Rows) return;
    for (int i = int(Image_App_Patient.size()); i < App_Rows; ++i) {
        Image_App_Patient << Copy_Element(Image_App_Patient[0], i);
        Label_App_Patient << Copy_Element(Label_App_Patient[0], i);
        Label_App_Patient_Note << Copy_Element(Label_App_Patient_Note[0], i);
        Label_App_Over << Copy_Element(Label_App_Over[0], i);
        for (QLabel* l : {Label_App_Patient[i], Label_App_Patient_Note[i], Label_App_Over[i]})
            On_Click(l, [this, i] { Open_App_Row(i); });
    }
    // Rows are placed from the top down because each one reads the position of the note above it.
    // With the sizes from Build_App, row 0 has its note at 24 with height 17, so row 1 starts at
    // 24 + 17 + 8 = 49. The overlay is raised first and the note after it, which leaves the note
    // on top and is why it needs its own click handler.
    for (int i = 0; i < App_Rows; ++i) {
        QLabel* image = Image_App_Patient[i];
        QLabel* name = Label_App_Patient[i];
        QLabel* note = Label_App_Patient_Note[i];
        QLabel* over = Label_App_Over[i];
        for (QLabel* l : {image, name, note, over}) l->show();
        over->raise();
        note->raise();
        const int top = i == 0 ? 0
                               : Label_App_Patient_Note[i - 1]->y() +
                                     Label_App_Patient_Note[i - 1]->height() + 8;
        image->move(image->x(), top);
        name->move(name->x(), top + 8);
        note->move(note->x(), top + name->height() + 4);
        over->setGeometry(0, top, Picture_App_Frame->width(), image->height());
    }
}

// Redraws the panel for the day that Shown_Date derives from the argument. In a hidden window it
// returns before changing anything, so the date and count stay those of the last visible refresh.
void Form_Main::Refresh_App(const QString& App_Date) {
    if (!isVisible()) return;
    namespace A = Module_Appointments;
    const QString today = Today();
    App_Shown_Date = A::Shown_Date(App_Date, today);
    // Past the rows the panel has, the first ones in table order are shown.
    const QList<A::App_Entry> listed =
        A::Listed_For_Day(App_Shown_Date, int(Image_App_Patient.size()));
    const QColor back = Picture_App_Frame->palette().color(QPalette::Window);
    // The list was capped at the pool's size, so r is a valid index into each of the row lists.
    for (int r = 0; r < listed.size(); ++r) {
        const A::App_Entry& e = listed[r];
        QLabel* name = Label_App_Patient[r];
        name->setText(e.Name);
        Label_App_Patient_Note[r]->setText(e.Note);
        // With a note, the name sits level with the picture's top to leave room below; without one
        // it drops 8 pixels. For a picture at 49 that gives 49 or 57. Measuring from the picture,
        // not from the name's old position, keeps repeated refreshes from adding up.
        name->move(name->x(), Image_App_Patient[r]->y() + (A::Note_Is_Blank(e.Note) ? 8 : 0));
        name->setProperty("Tag", QString::number(e.Index));
        name->setProperty("pin", e.PIN);
        Module_Profile::Load_Patient_Picture(e.PIN, Image_App_Patient[r], Picture_Size, back);
    }
    const int count = int(listed.size());
    // Only a changed number of rows jumps back to the top; a refresh with the same count keeps the
    // user's scroll position.
    if (count != App_Shown_Count) {
        Picture_App_Frame->move(Picture_App_Frame->x(), 0);
        Scroll_App->Set_Value(0);
        App_Shown_Count = count;
    }
    if (count > 0) {
        Picture_App_Back->show();
        const QLabel* last = Image_App_Patient[count - 1];
        // Unused rows are not hidden one by one: the frame ends 8 pixels below the last filled row
        // and clips the rest. With six rows spaced 49 apart, the last picture starts at 245, so
        // the frame is 245 + 41 + 8 = 294 high and a 240 high viewport leaves 54 to scroll.
        Picture_App_Frame->resize(Picture_App_Frame->width(), last->y() + last->height() + 8);
        const int over = Picture_App_Frame->height() - Picture_App_Back->height();
        if (over > 0) {
            Scroll_App->Set_Max(over);
            Scroll_App->show();
            // A smaller range may have taken the value back without telling.
            Picture_App_Frame->move(Picture_App_Frame->x(), -Scroll_App->Value());
        } else {
            Picture_App_Frame->move(Picture_App_Frame->x(), 0);
            Scroll_App->hide();
            Scroll_App->Set_Value(0);
        }
        Image_App_No->hide();
        Label_App_No->hide();
        Label_App_Title->show();
    } else {
        Picture_App_Frame->setGeometry(Picture_App_Frame->x(), 0, Picture_App_Frame->width(), 0);
        Scroll_App->hide();
        Picture_App_Back->hide();
        Image_App_No->show();
        Label_App_No->show();
        Label_App_Title->hide();
        // Only the text of today goes back to its key when the window is translated.
        const bool on_today = App_Shown_Date == today;
        // Setting an invalid QVariant removes the dynamic property, so a key left from an earlier
        // refresh does not stay on a text about another day.
        Label_App_No->setProperty(
            Key_Property,
            on_today ? QVariant(QStringLiteral("no appointments today")) : QVariant());
        Label_App_No->setText(A::Empty_Text(App_Shown_Date, today));
        Label_App_No->adjustSize();
    }
    Picture_App->repaint();
}

// Opens the patient of a clicked row, using the PIN stored on its name label by Refresh_App. An
// empty result from PIN_To_Open or a launcher that is not set ends the click without effect.
void Form_Main::Open_App_Row(int row) {
    // Rows past the filled ones hold an earlier list.
    if (row < 0 || row >= App_Shown_Count) return;
    QLabel* name = Label_App_Patient[row];
    // The table may have changed since the row was filled: the PIN decides, never the index.
    const QString pin = Module_Appointments::PIN_To_Open(name->property("pin").toString());
    if (pin.isEmpty()) return;
    const Window_Launchers& l = Launchers();
    if (!l.Open_Patient_Profile) return;
    l.Open_Patient_Profile(pin, QStringLiteral("-1"), false, false);
}
