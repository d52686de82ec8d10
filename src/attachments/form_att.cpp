/*
 * Shows one patient's attachments as an album of fixed slots with a thumbnail strip, followed by
 * rows for panoramic pictures, photographs and others. The window keeps the patient's PIN and
 * looks up the table slot from it when one is needed. Changes go to the patient record first and
 * then through Reload() to Load_Att(), which makes the row items anew, refills the album slots and
 * stacks the sections. Pictures keeps what the last load drew, so that an unchanged file is not
 * drawn again. An overlay covers everything until a timer finds that there is something to show.
 */
#include "attachments/form_att.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "attachments/form_att_prop.h"
#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"

using Att_Forms::Att_Label;
using Module_Att::Att_List;
using Module_LNG::Translate;

namespace {

const QColor Back(0xFA, 0xFA, 0xFA);
const QColor Slot_Grey(128, 128, 128);

// Without autoFillBackground a plain child widget lets its parent show through and the palette
// colour has no effect.
void Fill(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

QWidget* Panel(const QString& name, QWidget* parent, const QRect& place) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(place);
    Fill(w, Back);
    return w;
}

QLabel* Title(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(0, 0, 400, 20);
    return l;
}

// The bar starts hidden, and Load_Att() or Fit_Row() shows it when the content needs it.
// Orientation 0 is used for the upright bar of the window, 1 for the bars lying below the rows.
ucScrollbar* Bar(const QString& name, QWidget* parent, const QRect& place, int orientation) {
    auto* s = new ucScrollbar(parent);
    s->setObjectName(name);
    s->Set_Orientation(orientation);
    s->setGeometry(place);
    s->hide();
    return s;
}

// Item sizes and back colours of the four rows, in Att_List order.
struct Row_Look {
    QSize Size;
    QColor Back;
    Module_Att::Picture_Route Route;
};
// The default covers the photograph and other rows, which take their pictures by the Direct route
// instead of Thumb and so share one look.
Row_Look Look(int list) {
    using R = Module_Att::Picture_Route;
    switch (Att_List(list)) {
        case Att_List::Album:
            return {{97, 65}, QApplication::palette().color(QPalette::Base), R::Thumb};
        case Att_List::Panoramic:
            return {{457, 305}, Back, R::Thumb};
        default:
            return {{209, 137}, Qt::white, R::Direct};
    }
}

// What a box's picture is drawn from: the file, or the file its link names, with its size
// and times, and the theme whose file picture stands in when it cannot be drawn.
QString Picture_Stamp(const QString& file) {
    const QString target = Module_Profile::Resolve_Link_File(file);
    const QFileInfo info(target.isEmpty() ? file : target);
    // The metadata change time is in the stamp beside the modification time because a copy can
    // carry over an old modification time; with the size unchanged too, the new picture would
    // otherwise pass for the old one.
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
           QLatin1Char('|') +
           QString::number(info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()) +
           QLatin1Char('|') +
           QString::number(info.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch()) +
           QLatin1Char('|') + State().Data_Root + QLatin1Char('|') + State().Picture_Theme;
}

}  // namespace

// Fills the box from the last load's drawings when both key and stamp match, else through the
// loader. The key says how the picture is drawn (file, box size, back colour), the stamp what it
// was drawn from. One file shown at 97x65 in the strip and at 161x105 in a slot therefore has two
// entries. Results go into drawn and not into Pictures, so entries this load does not use are
// dropped when Load_Att() swaps the two.
void Form_Att::Draw(QLabel* box, Module_Att::Picture_Route route, const QString& in,
                    const QString& ext, const QColor& back, Picture_Cache& drawn) {
    const QString file = Module_Att::Route_File(route, in, ext);
    const QString key = file + QLatin1Char('|') + QString::number(box->width()) + QLatin1Char('x') +
                        QString::number(box->height()) + QLatin1Char('|') +
                        QString::number(back.rgba());
    // Taken before the file is read: if the file changes during the drawing, the older stamp is
    // kept and the next load draws it again.
    const QString stamp = Picture_Stamp(file);
    const auto kept = Pictures.constFind(key);
    if (kept != Pictures.constEnd() && kept->Stamp == stamp) {
        box->setPixmap(kept->Picture);
        drawn.insert(key, *kept);
        return;
    }
    Module_Profile::Load_Picture_File(box, file, back, box->width(), box->height(),
                                      QStringLiteral("144_file"));
    drawn.insert(key, {stamp, box->pixmap()});
}

Form_Att::Form_Att(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Att"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(1169, 647);
    Fill(this, Back);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    setFont(f);

    Label_PID = new QLabel(this);
    Label_PID->setObjectName(QStringLiteral("Label_PID"));
    Label_PID->hide();
    // Image_Male and Image_Female stay hidden; they only hold the theme's pictures, one of which
    // Set_Patient() copies to the overlay.
    Image_Male = new QLabel(this);
    Image_Male->setObjectName(QStringLiteral("Image_Male"));
    Image_Male->setGeometry(0, 0, 96, 96);
    Image_Male->hide();
    Image_Female = new QLabel(this);
    Image_Female->setObjectName(QStringLiteral("Image_Female"));
    Image_Female->setGeometry(0, 0, 96, 96);
    Image_Female->hide();

    Picture_Frame = Panel(QStringLiteral("Picture_Frame"), this, QRect(16, 0, 1033, 647));
    Scroll_All = Bar(QStringLiteral("Scroll_All"), this, QRect(1051, 0, 16, 647), 0);

    Picture_Album_Back =
        Panel(QStringLiteral("Picture_Album_Back"), Picture_Frame, QRect(8, 8, 1025, 457));
    Title(QStringLiteral("Label_Album"), QStringLiteral("Periapical/bitewing:"),
          Picture_Album_Back);
    Picture_Album_Frame =
        Panel(QStringLiteral("Picture_Album_Frame"), Picture_Album_Back, QRect(0, 24, 1017, 329));
    const auto& table = Module_Att::Album_Slots();
    for (int s = 0; s < Module_Att::Album_Slot_Count; ++s) {
        const Module_Att::Album_Slot& def = table[size_t(s)];
        auto* box = new Att_Label(QString::fromLatin1(def.Control), Picture_Album_Frame);
        box->setGeometry(def.Left, def.Top, def.Upright ? 105 : 161, def.Upright ? 161 : 105);
        Fill(box, Slot_Grey);
        box->setAcceptDrops(true);
        box->On_Drop = [this, s](const QString& in) { Drop_On_Slot(s, in); };
        // popup() returns at once, so the box is remembered for Menu_Command(), which runs later
        // when an entry is chosen.
        box->On_Right_Press = [this, box](const QPoint& at) {
            Menu_Album_Slot = box;
            MNU_Album->popup(at);
        };
        const QString name = box->objectName();
        // Only these two boxes answer a left click. The Tag is read at the click and not here,
        // because each load may put another attachment into the box.
        if (name == QLatin1String("Picture_Album_15") || name == QLatin1String("Picture_Album_18"))
            box->On_Click = [this, box] { Show_Properties(box->Tag); };
        // The index here is the row in the slot table. Load_Att() matches it with the layout's
        // slots and Drop_On_Slot() with the record's field, so the order must stay the same.
        Album_Slot_Boxes[size_t(s)] = box;
    }
    Picture_Album_Thmb_Back = Panel(QStringLiteral("Picture_Album_Thmb_Back"), Picture_Album_Back,
                                    QRect(0, 360, 1017, 89));
    Picture_Album_Thmb_Frame = Panel(QStringLiteral("Picture_Album_Thmb_Frame"),
                                     Picture_Album_Thmb_Back, QRect(0, 0, 1017, 73));
    Scroll_Album =
        Bar(QStringLiteral("Scroll_Album"), Picture_Album_Thmb_Back, QRect(0, 73, 1017, 16), 1);

    // Builds one row: the title on top, the bar in the lowest 16 pixels and the frame between
    // them. With a height of 185 the frame is 145 high and runs from 24 to 169, where the bar
    // begins. The top of the section is 0 for now, as Load_Att() stacks the sections.
    const auto row = [this](const QString& back_name, const QString& frame_name,
                            const QString& scroll_name, const QString& title, int height,
                            QWidget*& back, QWidget*& frame, ucScrollbar*& scroll) {
        back = Panel(back_name, Picture_Frame, QRect(8, 0, 1017, height));
        Title(back_name + QStringLiteral("_Title"), title, back);
        frame = Panel(frame_name, back, QRect(0, 24, 1017, height - 40));
        scroll = Bar(scroll_name, back, QRect(0, height - 16, 1017, 16), 1);
    };
    row(QStringLiteral("Picture_Panoramic_Thmb_Back"),
        QStringLiteral("Picture_Panoramic_Thmb_Frame"), QStringLiteral("Scroll_Panoramic"),
        QStringLiteral("Panoramic:"), 353, Picture_Panoramic_Thmb_Back,
        Picture_Panoramic_Thmb_Frame, Scroll_Panoramic);
    row(QStringLiteral("Picture_Photo_Back"), QStringLiteral("Picture_Photo_Frame"),
        QStringLiteral("Scroll_Photo"), QStringLiteral("Photograph/intraoral camera:"), 185,
        Picture_Photo_Back, Picture_Photo_Frame, Scroll_Photo);
    row(QStringLiteral("Picture_Other_Back"), QStringLiteral("Picture_Other_Frame"),
        QStringLiteral("Scroll_Other"), QStringLiteral("Other:"), 185, Picture_Other_Back,
        Picture_Other_Frame, Scroll_Other);

    Image_Add = new QLabel(this);
    Image_Add->setObjectName(QStringLiteral("Image_Add"));
    Image_Add->setGeometry(1079, 8, 80, 80);
    Label_Add = new QLabel(QStringLiteral("Add attachment"), this);
    Label_Add->setObjectName(QStringLiteral("Label_Add"));
    Label_Add->setTextFormat(Qt::PlainText);
    Label_Add->setAlignment(Qt::AlignCenter);
    Label_Add->setGeometry(1069, 90, 100, 20);
    // Lies over both the picture and its caption, so that a click on either one lands here.
    Image_Add_Over = new Att_Label(QStringLiteral("Image_Add_Over"), this);
    Image_Add_Over->setGeometry(1069, 8, 100, 102);
    Image_Add_Over->setCursor(Qt::PointingHandCursor);
    Image_Add_Over->On_Click = [this] { Add_Clicked(); };

    // Covers the whole window from the start, hiding the empty rows until Timer_Over_Tick() takes
    // it away.
    Picture_Over = Panel(QStringLiteral("Picture_Over"), this, rect());
    Image_Over = new Att_Label(QStringLiteral("Image_Over"), Picture_Over);
    Image_Over->setGeometry(0, 0, 96, 96);
    Image_Over->setCursor(Qt::PointingHandCursor);
    Image_Over->On_Click = [this] { Add_Clicked(); };
    Label_Over = new Att_Label(QStringLiteral("Label_Over"), Picture_Over);
    Label_Over->setText(QStringLiteral("You have not added any attachment. Click to add."));
    Label_Over->setAlignment(Qt::AlignCenter);
    Label_Over->setCursor(Qt::PointingHandCursor);
    Label_Over->hide();
    Label_Over->On_Click = [this] { Add_Clicked(); };

    MNU_Album = new QMenu(this);
    MNU_Album->setObjectName(QStringLiteral("MNU_Album"));
    MNU_Album_Def = MNU_Album->addAction(QStringLiteral("Restore default"));
    MNU_Album_Def->setObjectName(QStringLiteral("MNU_Album_Def"));
    MNU_Album_Empty = MNU_Album->addAction(QStringLiteral("Keep empty"));
    MNU_Album_Empty->setObjectName(QStringLiteral("MNU_Album_Empty"));
    connect(MNU_Album_Def, &QAction::triggered, this, [this] { Menu_Command(false); });
    connect(MNU_Album_Empty, &QAction::triggered, this, [this] { Menu_Command(true); });

    // Ties a frame's place to its bar: a value of 25 moves the frame to -25. The frame is the
    // connection's context, so the handler goes when the frame does.
    const auto follow = [](ucScrollbar* bar, QWidget* frame, bool vertical) {
        const auto move = [bar, frame, vertical] {
            // A hidden bar means that the content fits, so its signals must not shift the frame.
            // For this reason Load_Att() and Fit_Row() put the frames back to the start
            // themselves.
            if (!bar->isVisible()) return;
            if (vertical)
                frame->move(frame->x(), -bar->Value());
            else
                frame->move(-bar->Value(), frame->y());
        };
        connect(bar, &ucScrollbar::Change, frame, move);
        connect(bar, &ucScrollbar::Scroll, frame, move);
    };
    follow(Scroll_All, Picture_Frame, true);
    follow(Scroll_Album, Picture_Album_Thmb_Frame, false);
    follow(Scroll_Panoramic, Picture_Panoramic_Thmb_Frame, false);
    follow(Scroll_Photo, Picture_Photo_Frame, false);
    follow(Scroll_Other, Picture_Other_Frame, false);

    Timer_Load = new QTimer(this);
    Timer_Load->setInterval(100);
    // One more load after the window has come up. Ticks before that do nothing, and the first one
    // with the window visible stops the timer; files unchanged since Set_Patient() come from
    // Pictures.
    connect(Timer_Load, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer_Load->stop();
        Reload();
    });
    Timer_Over = new QTimer(this);
    Timer_Over->setInterval(700);
    connect(Timer_Over, &QTimer::timeout, this, &Form_Att::Timer_Over_Tick);

    Translate_Form();
    // The two gender pictures must be loaded before Set_Patient() runs, since it copies the pixmap
    // as it is then.
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_male"), Image_Male, Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_female"), Image_Female, Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_add"), Image_Add, Back);
    Scroll_All->TrackMouseWheelOnHwnd(Picture_Frame);
    Timer_Load->start();
    Timer_Over->start();
}

Form_Att::~Form_Att() {
    // Ends the wheel tracking begun in the constructor. The body of the destructor is the place
    // for it, as the bar and the frame are children that QWidget deletes only afterwards.
    Scroll_All->TrackMouseWheelOnHwndStop();
}

// The text standing in each label is itself what is passed to Translate(), so a second run would
// pass words already translated. The search also finds the Att_Label boxes, as they are QLabels;
// Label_PID is still empty at this point and is left alone.
void Form_Att::Translate_Form() {
    Att_Forms::Translate_Window(this, QStringLiteral("Attachments"));
    for (QLabel* l : findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) l->setText(Translate(l->text()));
        if (!l->toolTip().isEmpty()) l->setToolTip(Translate(l->toolTip()));
    }
    for (QAction* a : MNU_Album->actions()) a->setText(Translate(a->text()));
    // The caption under the add picture stays inside the window in any font and language.
    Module_Fun::Fit_Label_In_Parent(Label_Add);
}

void Form_Att::Set_Patient(const QString& slot) {
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    PIN = p ? QString(p->Patient_PIN) : QString();
    // Anything but "female", a missing record included, gives the male picture.
    const QLabel* gender =
        p && p->Patient_ID_Gender == QLatin1String("female") ? Image_Female : Image_Male;
    Image_Over->setPixmap(gender->pixmap());
    Load_Att(slot);
}

// Asked anew at each call instead of being kept, so that the answer follows the patient and not a
// place in the table.
QString Form_Att::Slot_Text() const {
    return Module_Profile::Patient_Index_By_PIN(PIN);
}

void Form_Att::Reload() {
    Load_Att(Slot_Text());
}

// Brings the whole view in line with the record: row items, album slots, picture cache, section
// places and the main bar, in that order. An index that is no number, is negative or has no record
// leads to a default layout instead of a patient's.
void Form_Att::Load_Att(const QString& index) {
    // Painting is held back until the last line, so the half-built rows are not seen. A return
    // added in between would leave the window without repainting.
    setUpdatesEnabled(false);
    Label_PID->setText(index);
    bool ok = false;
    const int slot = index.toInt(&ok);
    // toInt() gives 0 for text that is no number; without the test of ok an empty index would show
    // the patient in slot 0.
    const Class_Patient_Info* p = ok && slot >= 0 ? Module_Profile::Patient(slot) : nullptr;
    const Module_Att::Album_Layout layout =
        p ? Module_Att::Layout_Album(*p) : Module_Att::Album_Layout();

    QWidget* const frames[] = {Picture_Album_Thmb_Frame, Picture_Panoramic_Thmb_Frame,
                               Picture_Photo_Frame, Picture_Other_Frame};
    Picture_Cache drawn;
    for (int list = 0; list < Module_Att::Att_List_Count; ++list) {
        // Later: the click that led here may still be running in one of them.
        for (Att_Label* item : Items[size_t(list)]) {
            item->hide();
            item->deleteLater();
        }
        Items[size_t(list)].clear();
        const Row_Look look = Look(list);
        // Items stand side by side with 8 pixels between them: album thumbnails, 97 wide, begin at
        // 0, 105, 210 and so on.
        int left = 0;
        for (int i : layout.Lists[size_t(list)]) {
            auto* item = new Att_Label(QStringLiteral("Picture_Item"), frames[list]);
            item->setGeometry(left, 0, look.Size.width(), look.Size.height());
            Fill(item, look.Back);
            // Clicks and drags name the attachment by its IN; the position i counts only within
            // this load.
            item->Tag = p->Get_Att_IN(i);
            item->setToolTip(Module_Fun::Plain_Tool_Tip(p->Get_Att_Title(i)));
            item->Draggable = list == int(Att_List::Album);
            item->setCursor(Qt::PointingHandCursor);
            Draw(item, look.Route, item->Tag, p->Get_Att_Ext(i), look.Back, drawn);
            item->On_Click = [this, item] { Show_Properties(item->Tag); };
            // A child made after its parent is on screen stays hidden until it is shown
            // explicitly.
            item->show();
            Items[size_t(list)].push_back(item);
            left += look.Size.width() + 8;
        }
    }
    for (int s = 0; s < Module_Att::Album_Slot_Count; ++s) {
        Att_Label* box = Album_Slot_Boxes[size_t(s)];
        const Module_Att::Slot_Fill& fill = layout.Slots[size_t(s)];
        // Cleared first, so that a slot which has lost its attachment goes back to plain grey.
        box->setPixmap(QPixmap());
        box->Tag = fill.IN;
        box->setToolTip(Module_Fun::Plain_Tool_Tip(fill.Title));
        if (!fill.IN.isEmpty()) Draw(box, fill.Route, fill.IN, fill.Ext, Slot_Grey, drawn);
    }
    // Must follow the last Draw(), which still looks into the old Pictures. The swap drops each
    // drawing this load did not use, so the cache does not grow from load to load.
    Pictures = std::move(drawn);

    QWidget* const sections[] = {Picture_Album_Back, Picture_Panoramic_Thmb_Back,
                                 Picture_Photo_Back, Picture_Other_Back};
    // Stacks the visible sections with gaps of 8. The album section, 457 high, ends at 465, so the
    // next one starts at 473; if the panoramic row is empty, the photograph row takes that place
    // and ends at 658.
    int top = 8;
    int bottom = -1;
    for (int list = 0; list < Module_Att::Att_List_Count; ++list) {
        QWidget* section = sections[list];
        section->move(section->x(), top);
        Fit_Row(list);
        // isVisible() would be false for each section while the window itself is not yet shown, as
        // in the load made by Set_Patient(). isVisibleTo() tells whether the section will show
        // once the window does.
        if (section->isVisibleTo(this)) {
            top = section->y() + section->height() + 8;
            bottom = section->y() + section->height();
        }
    }
    // With no section left bottom is still -1, and the frame keeps the height it had.
    if (bottom >= 0) Picture_Frame->resize(Picture_Frame->width(), bottom);
    Picture_Frame->move(Picture_Frame->x(), 0);
    Scroll_All->resize(Scroll_All->width(), height());
    Scroll_All->Set_Value(0);
    // The part of the frame that does not fit is the bar's range: a frame of 658 in a window of
    // 647 gives 0 to 11, while one of 465 gives -182 and no bar.
    const int d = Picture_Frame->height() - height();
    if (d < 0) {
        Scroll_All->hide();
    } else {
        Scroll_All->Set_Max(d);
        Scroll_All->show();
    }
    setUpdatesEnabled(true);
}

// Hides a section without items, otherwise makes its frame as wide as its items and shows the bar
// if they do not fit. The sections and backs differ for the album alone, whose strip has a panel
// of its own below the slots.
void Form_Att::Fit_Row(int list) {
    QWidget* const sections[] = {Picture_Album_Back, Picture_Panoramic_Thmb_Back,
                                 Picture_Photo_Back, Picture_Other_Back};
    QWidget* const frames[] = {Picture_Album_Thmb_Frame, Picture_Panoramic_Thmb_Frame,
                               Picture_Photo_Frame, Picture_Other_Frame};
    QWidget* const backs[] = {Picture_Album_Thmb_Back, Picture_Panoramic_Thmb_Back,
                              Picture_Photo_Back, Picture_Other_Back};
    ucScrollbar* const bars[] = {Scroll_Album, Scroll_Panoramic, Scroll_Photo, Scroll_Other};
    const auto& items = Items[size_t(list)];
    if (items.empty()) {
        sections[list]->hide();
        return;
    }
    QWidget* frame = frames[list];
    // The left edge goes back to 0, undoing earlier scrolling, and the width is the right edge of
    // the last item. back() is allowed here because an empty row has returned above.
    frame->setGeometry(0, frame->y(), items.back()->x() + items.back()->width(), frame->height());
    sections[list]->show();
    ucScrollbar* bar = bars[list];
    if (frame->width() > backs[list]->width()) {
        // Ten album thumbnails take 10 * 97 + 9 * 8 = 1042 pixels, 25 more than the 1017 of the
        // strip, so the bar runs from 0 to 25. Nine take 937 and need none.
        bar->Set_Max(frame->width() - backs[list]->width());
        bar->Set_Value(0);
        bar->show();
        bar->raise();
    } else {
        bar->hide();
    }
}

// Decides about the overlay at each tick. While the record counts "0" attachments it stays as a
// large add button, and the next ticks ask again, so the first attachment added removes it. A
// missing record removes it too. Afterwards Overlay_Done keeps it away, even if the last
// attachment goes later.
void Form_Att::Timer_Over_Tick() {
    if (!isVisible() || Overlay_Done) return;
    const Class_Patient_Info* p = Module_Profile::Patient(Slot_Text().toInt());
    if (p && p->Get_Att_Count() == QLatin1String("0")) {
        Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_add"), Image_Over, Back);
        Label_Over->show();
        return;
    }
    Picture_Over->hide();
    Overlay_Done = true;
}

void Form_Att::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Picture_Over->setGeometry(rect());
    Image_Over->move((width() - Image_Over->width()) / 2, (height() - Image_Over->height()) / 2);
    Label_Over->setGeometry(0, Image_Over->y() + Image_Over->height() + 8, width(), 24);
    if (!Overlay_Done) Picture_Over->raise();
}

void Form_Att::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Reload();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form_Att::Add_Clicked() {
    const QString path = Patient_Forms::Choose_Attachment_File(this);
    // No path means that no file was chosen, so nothing is added or reloaded.
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Add_Atth(this, Slot_Text(), path, true, true);
    Reload();
    QApplication::restoreOverrideCursor();
}

void Form_Att::Show_Properties(const QString& in) {
    Module_Fun::Show_Att_Prop(this, Slot_Text(), in);
    // The view is rebuilt whatever the dialog did. The item whose click led here is only queued
    // for deletion by Load_Att(), so its handler can still return.
    Reload();
}

// Puts the dropped attachment into one album slot. The table gives a pointer to the record's
// member for that slot, so the same assignment serves each of them, and the record is found by the
// PIN.
void Form_Att::Drop_On_Slot(int slot, const QString& in) {
    if (slot < 0 || slot >= Module_Att::Album_Slot_Count) return;
    const auto field = Module_Att::Album_Slots()[size_t(slot)].Field;
    // A failed save puts the record back, so the redraw shows the slot as it was.
    (void)Module_Profile::Save_Patient_Change(PIN, QStringLiteral("att_change_album_") + in,
                                              [&](Class_Patient_Info& r) {
                                                  r.*field = in;
                                                  return true;
                                              });
    Reload();
}

void Form_Att::Menu_Command(bool keep_empty) {
    if (!Menu_Album_Slot) return;
    const QString name = Menu_Album_Slot->objectName();
    const int slot = Module_Att::Album_Slot_Index(name);
    // A box name the slot table does not know gives a negative index, which must not reach the
    // table lookup below.
    if (slot < 0) return;
    const auto field = Module_Att::Album_Slots()[size_t(slot)].Field;
    // "-1" marks a slot that is to stay empty, while an empty text leaves it to the default again.
    // Keeping Picture_Album_15 empty is saved under the reason "att_clear_album_Picture_Album_15".
    const QString value = keep_empty ? QStringLiteral("-1") : QString();
    const QString reason =
        (keep_empty ? QStringLiteral("att_clear_album_") : QStringLiteral("att_change_album_")) +
        name;
    (void)Module_Profile::Save_Patient_Change(PIN, reason, [&](Class_Patient_Info& r) {
        r.*field = value;
        return true;
    });
    Reload();
}

// Adds a file for the patient in the slot and returns the new IN, or an empty text if nothing was
// added. The owner may be some other window, since the launcher calls this as well.
QString Form_Att::Add_Atth(QWidget* owner, const QString& slot, const QString& path,
                           bool open_properties, bool reload) {
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    // The PIN is copied before the add, so that the properties dialog can be given the slot the
    // patient has afterwards.
    const QString pin = p ? QString(p->Patient_PIN) : QString();
    const QString in = Module_Att::Add_Attachment(slot, path);
    if (in.isEmpty()) return {};
    if (open_properties)
        Module_Fun::Show_Att_Prop(owner, Module_Profile::Patient_Index_By_PIN(pin), in);
    // The cast gives null for an owner that is no Form_Att, so for other windows the reload flag
    // has no effect.
    if (auto* window = qobject_cast<Form_Att*>(owner); reload && window) window->Reload();
    return in;
}

void Form_Att::Att_Create_Thmb(const QString& source, const QString& output) {
    Module_Att::Att_Create_Thmb(source, output);
}
