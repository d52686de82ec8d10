/*
 * Shows the laboratory orders that match a chosen filter and opens the patient or the order behind
 * a clicked row. Form_LAB_Info owns the row list and lends it to Lab_Rows_View, which paints the
 * rows, finds the part under the mouse and reports clicks by signal. A change of filter goes
 * through a short timer to Load_LAB, which fetches the list again and resets the scrolling. Rows
 * are identified by their order key, not by position, because the patient table can change while a
 * dialog is open. For right-to-left languages the form mirrors its own widgets and the view
 * mirrors its parts.
 */
#include "procedures/form_lab_info.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "procedures/procedures_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;
namespace O = Module_Lab_Orders;

namespace {
constexpr int Window_Width = 1272;
constexpr int Window_Height = 632;
constexpr int View_Top = 56;
constexpr int View_Height = 515;
constexpr int Bar_Width = 16;
constexpr int Row_Width = 1231;
// The done mark and the patient pictures are blended onto this colour beforehand, so that their
// edges match the row.
const QColor Row_Back(253, 253, 253);
}  // namespace

// ---- the rows ----

Lab_Rows_View::Lab_Rows_View(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture_Frame"));
    // Qt no longer clears the background for this widget, so paintEvent has to fill the exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    const QImage back =
        Module_Theme::Theme_Picture(QStringLiteral("lab_item"), Row_Width, Row_Height, Qt::white);
    if (!back.isNull()) Back = QPixmap::fromImage(back);
    const QImage done = Module_Theme::Theme_Picture(QStringLiteral("correct"), 25, 25, Row_Back);
    if (!done.isNull()) Done_Mark = QPixmap::fromImage(done);
}

// Keeps the pointer, not a copy: the vector must outlive the view, and this must be called again
// after its contents are replaced.
void Lab_Rows_View::Set_Rows(const std::vector<O::Order_Row>* rows) {
    Rows = rows;
    Top = 0;
    update();
}

// The extra 8 pixels leave a gap under the last row; without rows they are the whole height.
int Lab_Rows_View::Content_Height() const {
    return (Rows ? int(Rows->size()) : 0) * Row_Height + 8;
}

void Lab_Rows_View::Set_Offset(int offset) {
    Top = offset;
    update();
}

// Turns a place inside a row into view coordinates, with the scroll offset taken off. In a
// right-to-left window x is measured from the right edge: in a view 1248 wide, the done mark at 16
// with width 25 lands at 1207.
QRect Lab_Rows_View::Place(int x, int y, int w, int h, int row) const {
    const int top = row * Row_Height - Top + y;
    if (layoutDirection() == Qt::RightToLeft) x = width() - x - w;
    return QRect(x, top, w, h);
}

// Painting, hit testing and tips share these places, so a part moved here moves for all three. The
// column titles in the form repeat the x values and widths and must be kept in step.
QRect Lab_Rows_View::Part_Rect(int row, Part part) const {
    switch (part) {
        case Part::Done:
            return Place(16, 32, 25, 25, row);
        case Part::Patient:
            return Place(56, 16, 57, 57, row);
        case Part::Name:
            return Place(120, 32, 210, 40, row);
        case Part::Proc:
            return Place(336, 16, 255, 64, row);
        case Part::Send:
            return Place(600, 16, 105, 64, row);
        case Part::Recieve:
            return Place(712, 16, 115, 64, row);
        case Part::Lab:
            return Place(832, 16, 130, 64, row);
        case Part::Note:
            return Place(968, 16, 255, 64, row);
        default:
            return {};
    }
}

int Lab_Rows_View::Row_At(const QPoint& pos, Part* part) const {
    *part = Part::None;
    // Integer division rounds towards zero, so a point just above the first row would count as row
    // 0 without this test.
    if (!Rows || pos.y() + Top < 0) return -1;
    const int row = (pos.y() + Top) / Row_Height;
    if (row >= int(Rows->size())) return -1;
    // Only the parts that react to a click or a tip are tested; elsewhere in the row the part
    // stays None while the row is still returned.
    for (Part p : {Part::Done, Part::Patient, Part::Name, Part::Proc, Part::Lab})
        if (Part_Rect(row, p).contains(pos)) *part = p;
    return row;
}

// Loads a picture once and keeps it by file name. An unreadable file is kept too, as a null
// pixmap, so that it is not tried again at each repaint; a file changed later is not read again by
// this view. The reference should be used before the next call, since an insertion may move the
// entries.
const QPixmap& Lab_Rows_View::Picture(const QString& file) {
    auto found = Pictures.find(file);
    if (found == Pictures.end()) {
        QImage image(file);
        QPixmap pixmap;
        if (!image.isNull()) {
            QImage canvas(57, 57, QImage::Format_RGB32);
            canvas.fill(Row_Back);
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Stretches the picture to the 57 x 57 square; transparent places show the row colour.
            p.drawImage(canvas.rect(), image);
            p.end();
            pixmap = QPixmap::fromImage(canvas);
        }
        found = Pictures.insert(file, pixmap);
    }
    return *found;
}

// Meant for the procedure and laboratory parts; another part would get the laboratory text. Rows
// must be set and the row must exist.
QString Lab_Rows_View::Whole_Text(int row, Part part) const {
    const O::Order_Row& r = (*Rows)[size_t(row)];
    return part == Part::Proc ? O::Proc_Text(r) : O::Lab_Text(r);
}

QString Lab_Rows_View::Part_Text(int row, Part part, bool* cut) const {
    const QString text = Whole_Text(row, part);
    const QFontMetrics fm = fontMetrics();
    const int width = Part_Rect(row, part).width();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each line is shortened by itself, since eliding the joined text would treat its lines as
    // one.
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, width);
    QString shown = lines.join(QLatin1Char('\n'));
    if (cut) *cut = shown != text;
    return shown;
}

// A cut procedure or laboratory text shows whole in a tip.
bool Lab_Rows_View::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !Rows) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    Part part = Part::None;
    const int row = Row_At(help->pos(), &part);
    bool cut = false;
    // The texts are measured again here, so the tip appears exactly when painting had to shorten a
    // line; for the other parts cut stays false.
    if (row >= 0 && (part == Part::Proc || part == Part::Lab)) (void)Part_Text(row, part, &cut);
    if (!cut) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The rectangle makes Qt hide the tip as soon as the mouse leaves this part.
    QToolTip::showText(help->globalPos(), Module_Fun::Plain_Tool_Tip(Whole_Text(row, part)), this,
                       Part_Rect(row, part));
    return true;
}

void Lab_Rows_View::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The parts are placed and aligned for the window's direction below; a painter on a
    // widget would otherwise take the application's and turn them once more.
    p.setLayoutDirection(Qt::LeftToRight);
    p.fillRect(event->rect(), QColor(250, 250, 250));
    if (!Rows || Rows->empty()) return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    // Only rows touching the exposed area are painted. When that area lies below the last row,
    // first exceeds last and the loop does not run.
    const int first = qMax(0, (event->rect().top() + Top) / Row_Height);
    const int last = qMin(int(Rows->size()) - 1, (event->rect().bottom() + Top) / Row_Height);
    for (int i = first; i <= last; ++i) {
        const O::Order_Row& r = (*Rows)[size_t(i)];
        // One pixel less than the row's height lets the background show through as a line between
        // rows.
        const QRect back = Place(0, 0, Row_Width, Row_Height - 1, i);
        if (!Back.isNull())
            p.drawPixmap(back, Back);
        else
            p.fillRect(back, Qt::white);
        if (r.Done == QLatin1String("1") && !Done_Mark.isNull())
            p.drawPixmap(Part_Rect(i, Part::Done), Done_Mark);
        const QPixmap& face = Picture(Module_Profile::Patient_Picture_File(r.Key.PIN, 96));
        if (!face.isNull()) p.drawPixmap(Part_Rect(i, Part::Patient), face);
        p.setPen(Qt::black);
        // Names, the laboratory and the note read in the direction of their own letters (an
        // Arabic note keeps its full stop at its end); the procedure's lines read in the
        // window's, so a tooth number stands after its Arabic procedure.
        Module_GDI::Draw_Text_In_Its_Direction(p, Part_Rect(i, Part::Name),
                                               align | Qt::TextWordWrap, r.Complete_Name);
        // Under a right-to-left painter AlignRight would be turned to the left; AlignAbsolute
        // prevents that while the text still flows in the window's direction. The painter goes
        // back to left-to-right afterwards for the parts that follow.
        p.setLayoutDirection(layoutDirection());
        p.drawText(Part_Rect(i, Part::Proc), align | Qt::AlignAbsolute, Part_Text(i, Part::Proc));
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(Part_Rect(i, Part::Send), align, O::Send_Text(r));
        p.drawText(Part_Rect(i, Part::Recieve), align, O::Recieve_Text(r));
        Module_GDI::Draw_Text_In_Its_Direction(p, Part_Rect(i, Part::Lab), align,
                                               Part_Text(i, Part::Lab));
        p.setPen(QColor(96, 96, 96));
        Module_GDI::Draw_Text_In_Its_Direction(p, Part_Rect(i, Part::Note),
                                               align | Qt::TextWordWrap, r.Note);
    }
}

// The procedure leads to the order, the done mark, picture and name lead to the patient; a click
// elsewhere in the row does nothing.
void Lab_Rows_View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Part part = Part::None;
    const int row = Row_At(event->position().toPoint(), &part);
    if (row < 0) return;
    if (part == Part::Proc) emit Proc_Clicked(row);
    if (part == Part::Done || part == Part::Patient || part == Part::Name)
        emit Patient_Clicked(row);
}

// ---- the window ----

Form_LAB_Info::Form_LAB_Info(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_LAB_Info"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(233, 237, 240));
    setPalette(pal);
    setAutoFillBackground(true);
    const auto label = [this](const char* name, QWidget* parent) {
        auto* l = new QLabel(parent ? parent : this);
        l->setObjectName(QString::fromLatin1(name));
        // Plain text keeps Qt from reading markup into a caption.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    Label_Count = label("Label_Count", nullptr);
    Label_Count->setGeometry(16, 16, 200, 32);
    Label_Title_Proc = label("Label_Title_Proc", nullptr);
    Label_Title_Send = label("Label_Title_Send", nullptr);
    Label_Title_Recieve = label("Label_Title_Recieve", nullptr);
    Label_Title_LAB = label("Label_Title_LAB", nullptr);
    const int title_x[] = {336, 600, 712, 832};
    const int title_w[] = {255, 105, 115, 130};
    QLabel* titles[] = {Label_Title_Proc, Label_Title_Send, Label_Title_Recieve, Label_Title_LAB};
    for (int i = 0; i < 4; ++i) {
        // The rows' view starts 8 pixels inside the window, so the titles are shifted by the same
        // amount to stand over their columns.
        titles[i]->setGeometry(title_x[i] + 8, 12, title_w[i], 40);
        titles[i]->setStyleSheet(QStringLiteral("color: #808080;"));
    }
    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setGeometry(0, View_Top, Window_Width, View_Height);
    Picture_Frame = new Lab_Rows_View(Picture_Back);
    Picture_Frame->setGeometry(8, 0, Window_Width - Bar_Width - 8, View_Height);
    Scroll1 = new ucScrollbar(Picture_Back);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setGeometry(Window_Width - Bar_Width, 0, Bar_Width, View_Height);
    Scroll1->hide();
    // Both signals lead to the same slot, which reads the bar's current value.
    connect(Scroll1, &ucScrollbar::Change, this, &Form_LAB_Info::Scroll_Rows);
    connect(Scroll1, &ucScrollbar::Scroll, this, &Form_LAB_Info::Scroll_Rows);
    Scroll1->TrackMouseWheelOnHwnd(Picture_Frame);
    connect(Picture_Frame, &Lab_Rows_View::Patient_Clicked, this, &Form_LAB_Info::Open_Patient);
    connect(Picture_Frame, &Lab_Rows_View::Proc_Clicked, this, &Form_LAB_Info::Open_Order);

    const int bottom = View_Top + View_Height + 16;
    Label1 = label("Label1", nullptr);
    Label1->setGeometry(16, bottom, 60, 28);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(80, bottom, 300, 28);
    // This box, Combo_Proc and Picture_Date share one place; Filter_Choice shows the one that
    // belongs to the chosen filter, or none.
    Combo_LAB = new QComboBox(this);
    Combo_LAB->setObjectName(QStringLiteral("Combo_LAB"));
    Combo_LAB->setEditable(true);
    Combo_LAB->setGeometry(392, bottom, 300, 28);
    Combo_Proc = new QComboBox(this);
    Combo_Proc->setObjectName(QStringLiteral("Combo_Proc"));
    Combo_Proc->setEditable(true);
    Combo_Proc->setGeometry(392, bottom, 300, 28);
    Picture_Date = new QWidget(this);
    Picture_Date->setObjectName(QStringLiteral("Picture_Date"));
    Picture_Date->setGeometry(392, bottom, 600, 28);
    Label_Date_Show = label("Label_Date_Show", Picture_Date);
    Label_Date_Show->setGeometry(0, 0, 600, 28);
    Label_Date_Show->setCursor(Qt::PointingHandCursor);
    Label_Date_Show->installEventFilter(this);
    // These two hidden labels hold the ends of the date range in the program's own form, while
    // Label_Date_Show carries the user's format; the filter reads from here.
    Label_From = label("Label_From", Picture_Date);
    Label_From->hide();
    Label_To = label("Label_To", Picture_Date);
    Label_To->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(Combo_LAB), static_cast<QWidget*>(Combo_Proc), Picture_Date})
        w->hide();

    Picture_Load = new QWidget(this);
    Picture_Load->setObjectName(QStringLiteral("Picture_Load"));
    Picture_Load->setGeometry((Window_Width - 240) / 2, (Window_Height - 60) / 2, 240, 60);
    Picture_Load->setAutoFillBackground(true);
    auto* loading = label("Label2", Picture_Load);
    loading->setGeometry(0, 0, 240, 60);
    loading->setAlignment(Qt::AlignCenter);
    loading->setText(Translate(QStringLiteral("Loading...")));
    Picture_Load->hide();
    // Created last, so it covers the whole window until the first list is ready.
    Picture_Splash = new QWidget(this);
    Picture_Splash->setObjectName(QStringLiteral("Picture_Splash"));
    Picture_Splash->setGeometry(0, 0, Window_Width, Window_Height);
    Picture_Splash->setAutoFillBackground(true);
    auto* gears = label("Image_Splash", Picture_Splash);
    gears->setGeometry((Window_Width - 96) / 2, (Window_Height - 96) / 2, 96, 96);
    const QImage picture = Module_Theme::Theme_Picture(QStringLiteral("gears"), 96, 96,
                                                       palette().color(QPalette::Window));
    if (!picture.isNull()) gears->setPixmap(QPixmap::fromImage(picture));

    // Start runs from the event loop, after the constructor has returned, which gives the window
    // time to appear with its splash before the list is loaded.
    Timer_Start = new QTimer(this);
    Timer_Start->setSingleShot(true);
    Timer_Start->setInterval(100);
    Timer_Splash = new QTimer(this);
    Timer_Splash->setSingleShot(true);
    Timer_Splash->setInterval(300);
    // Each change restarts this timer, so quick typing leads to one load 100 ms after the last key
    // instead of one per letter.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer_Start, &QTimer::timeout, this, &Form_LAB_Info::Start);
    connect(Timer_Splash, &QTimer::timeout, Picture_Splash, &QWidget::hide);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A change made while the splash is up needs no load of its own, since Start loads
        // directly.
        if (isVisible() && !Picture_Splash->isVisible()) Load_LAB();
    });
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form_LAB_Info::Filter_Choice);
    // Typing and choosing may raise both signals for one change; the restarted timer merges them
    // into one load.
    for (QComboBox* box : {Combo_LAB, Combo_Proc})
        connect(box, &QComboBox::currentTextChanged, Timer1, [this] { Timer1->start(); });
    for (QComboBox* box : {Combo_LAB, Combo_Proc})
        connect(box, &QComboBox::editTextChanged, Timer1, [this] { Timer1->start(); });

    Translate_Form();
    Timer_Start->start();
}

void Form_LAB_Info::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("LAB"));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto two = [](const char* a, const char* b) {
        return Translate(QString::fromLatin1(a)) + QLatin1Char('\n') +
               Translate(QString::fromLatin1(b));
    };
    Label_Title_Proc->setText(two("procedure type", "required from LAB"));
    Label_Title_Send->setText(two("procedure Date", "send on"));
    Label_Title_Recieve->setText(two("recieved on", "done on"));
    Label_Title_LAB->setText(two("LAB Name", "price"));
    Label1->setText(Translate(QStringLiteral("Show:")));
    // The view mirrors its parts by its own direction, so it has to be given the window's.
    Picture_Frame->setLayoutDirection(layoutDirection());
    if (!rtl) return;
    // The window's own places, mirrored once. Their texts stand at the right as the rows'
    // do: absolute, or the window's direction would turn them back to the left.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    for (QWidget* w :
         {static_cast<QWidget*>(Label_Count), static_cast<QWidget*>(Label_Title_Proc),
          static_cast<QWidget*>(Label_Title_Send), static_cast<QWidget*>(Label_Title_Recieve),
          static_cast<QWidget*>(Label_Title_LAB), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo_LAB),
          static_cast<QWidget*>(Combo_Proc), Picture_Date, static_cast<QWidget*>(Picture_Frame),
          static_cast<QWidget*>(Scroll1)}) {
        const int outer = w->parentWidget()->width();
        // Measured in the parent's width, which differs from the view's own. The procedure title
        // at 344, 255 wide, goes to 1272 - 344 - 255 = 673; the view goes to 16 and places its
        // procedure part at 657 inside, again 673. A second run would move everything back.
        w->move(outer - w->x() - w->width(), w->y());
        if (auto* l = qobject_cast<QLabel*>(w)) l->setAlignment(right);
    }
    Label_Date_Show->setAlignment(right);
}

void Form_LAB_Info::Start() {
    // Filled with its signals off, so that Filter_Choice does not run while the list is
    // incomplete.
    Combo1->blockSignals(true);
    Combo1->clear();
    for (int i = 0; i < O::Filter_Count; ++i) Combo1->addItem(Translate(O::Filter_Caption(i)));
    Combo1->blockSignals(false);
    Combo1->setCurrentIndex(0);
    Combo_LAB->clear();
    Combo_LAB->addItems(O::Lab_Box_Names());
    Combo_LAB->setCurrentIndex(Combo_LAB->count() > 0 ? 0 : -1);
    Set_Range(Module_Date::First_Of_Month(), Module_Date::Today_YMD());
    Combo_Proc->clear();
    Combo_Proc->addItems(O::Proc_Box_Names(O::All_Procedures));
    Combo_Proc->setCurrentIndex(Combo_Proc->count() > 0 ? 0 : -1);
    // Filling the boxes and setting the range has started the timer; it is stopped because the
    // next line loads the list with those values anyway.
    Timer1->stop();
    Load_LAB();
    Timer_Splash->start();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Shows the box that belongs to the filter and asks for a new list. An index outside the known
// filters leaves the boxes as they are.
void Form_LAB_Info::Filter_Choice() {
    const int kind = Combo1->currentIndex();
    if (kind >= 0 && kind < O::Filter_Count) {
        const bool dates =
            kind == O::Date_Between || kind == O::Sent_Between || kind == O::Received_Between;
        const bool procs = kind == O::Procedure || kind == O::Required_Procedure;
        if (procs) {
            // The entries differ between the two procedure filters, so the box is refilled; its
            // signals are held back because the timer is started once at the end.
            Combo_Proc->blockSignals(true);
            Combo_Proc->clear();
            Combo_Proc->addItems(O::Proc_Box_Names(kind));
            Combo_Proc->setCurrentIndex(Combo_Proc->count() > 0 ? 0 : -1);
            // With no entries to select, this makes sure that no text from the former list stays
            // in the filter.
            if (Combo_Proc->count() == 0) Combo_Proc->setEditText(QString());
            Combo_Proc->blockSignals(false);
        }
        Picture_Date->setVisible(dates);
        Combo_LAB->setVisible(kind == O::Lab_Name);
        Combo_Proc->setVisible(procs);
    }
    Timer1->start();
}

// An empty end keeps its former date, so a range can be changed from one side. The caption call
// also schedules the reload.
void Form_LAB_Info::Set_Range(const QString& from, const QString& to) {
    if (!from.isEmpty()) Label_From->setText(from);
    if (!to.isEmpty()) Label_To->setText(to);
    Range_Caption();
}

void Form_LAB_Info::Range_Caption() {
    Label_Date_Show->setText(Translate(QStringLiteral("From")) + QLatin1Char(' ') +
                             Module_Date::Format_User_Date(Label_From->text(), false) +
                             QLatin1Char(' ') + Translate(QStringLiteral("To")) + QLatin1Char(' ') +
                             Module_Date::Format_User_Date(Label_To->text(), false));
    Timer1->start();
}

bool Form_LAB_Info::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label_Date_Show && event->type() == QEvent::MouseButtonRelease) {
        // The picked dates come back through the shared Ui_State, so they are read right after the
        // call, before another picker can overwrite them.
        Module_Date::Pick_Date_Range(Label_From->text(), Label_To->text());
        const Ui_Common_State& ui = Ui_State();
        Set_Range(ui.Selected_Date_From, ui.Selected_Date_To);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the values of hidden boxes as well; Kind tells which filter is in force.
O::Order_Filter Form_LAB_Info::Current_Filter() const {
    O::Order_Filter f;
    f.Kind = Combo1->currentIndex();
    f.Lab_Text = Combo_LAB->currentText();
    f.Proc_Text = Combo_Proc->currentText();
    f.From = Label_From->text();
    f.To = Label_To->text();
    return f;
}

// Replaces the list and resets the view. The rows and titles are hidden first, so that the old
// list does not stand beside the loading sign.
void Form_LAB_Info::Load_LAB() {
    for (QWidget* w :
         {static_cast<QWidget*>(Picture_Back), static_cast<QWidget*>(Label_Title_Proc),
          static_cast<QWidget*>(Label_Title_Send), static_cast<QWidget*>(Label_Title_Recieve),
          static_cast<QWidget*>(Label_Title_LAB)})
        w->hide();
    Picture_Load->show();
    Picture_Load->raise();
    // Paints at once: fetching the orders keeps the event loop busy, and an ordinary update would
    // appear too late.
    repaint();
    if (Load_Wait > 0) Module_Date::Wait_Seconds(Load_Wait, false);
    Row_List = O::List_Orders(Current_Filter());
    // The view looks at Row_List directly, so it is told straight after the contents have been
    // replaced.
    Picture_Frame->Set_Rows(&Row_List);
    // The bar counts in pixels beyond the visible height: a content of 600 over a view of 515
    // gives a range of 0 to 85.
    const int overflow = Picture_Frame->Content_Height() - Picture_Back->height();
    if (overflow > 0) {
        Scroll1->Set_Max(overflow);
        Scroll1->Set_Value(0);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
    // Set explicitly because a hidden bar does not move the rows.
    Picture_Frame->Set_Offset(0);
    for (QWidget* w :
         {static_cast<QWidget*>(Picture_Back), static_cast<QWidget*>(Label_Title_Proc),
          static_cast<QWidget*>(Label_Title_Send), static_cast<QWidget*>(Label_Title_Recieve),
          static_cast<QWidget*>(Label_Title_LAB)})
        w->show();
    Label_Count->setText(Module_LNG::Translate_Count(Row_List.size(), QStringLiteral("%1 item"),
                                                     QStringLiteral("%1 items")));
    Picture_Load->hide();
}

void Form_LAB_Info::Scroll_Rows() {
    // Asks whether the bar itself was hidden, regardless of its parent, which is hidden during a
    // load. When the list fits, movements of the bar are ignored.
    if (Scroll1->isVisibleTo(Picture_Back)) Picture_Frame->Set_Offset(Scroll1->Value());
}

void Form_LAB_Info::Open_Patient(int row) {
    if (row < 0 || row >= int(Row_List.size())) return;
    const auto& open = Launchers().Open_Patient_Profile;
    if (!open) return;
    // A copy, because opening the profile may lead to a reload that replaces Row_List.
    const O::Order_Key key = Row_List[size_t(row)].Key;
    int p = -1, v = -1, k = -1;
    // Looks up where the order stands now; the visit's index may have shifted since the list was
    // made. An order that is gone ends the click without a message.
    if (!O::Find_Order(key, p, v, k)) return;
    open(key.PIN, QString::number(v), false, false);
}

// Edits one order in a dialog and stores it by its key. If the order has vanished, before the
// dialog or during it, the user is told and the list is loaded again. A cancelled dialog leaves
// the list and its scroll position alone.
void Form_LAB_Info::Open_Order(int row) {
    if (!isVisible() || row < 0 || row >= int(Row_List.size())) return;
    // Copied before the dialog, since Load_LAB replaces the list the row belongs to.
    const O::Order_Key key = Row_List[size_t(row)].Key;
    const auto gone = [this] {
        Module_Forms::Show_Message(
            QStringLiteral("LAB"),
            {QStringLiteral("This order is no longer in the patient's file.")}, 4);
        Load_LAB();
    };
    int p = -1, v = -1, k = -1;
    if (!O::Find_Order(key, p, v, k)) return gone();
    // Cleared first, so that a confirmation left from an earlier dialog is not taken for this one.
    Procedures().LAB_Proc_OK = false;
    Form_Patient_Visit_Proc_LAB dialog(this);
    dialog.Load_LAB_Proc(p, v, k);
    dialog.exec();
    if (!Procedures().LAB_Proc_OK) return;
    // The table may have changed while the dialog was open: the INs decide.
    if (O::Save_Lab_Order(key, dialog.Order()) == O::Order_Save::Gone) return gone();
    // Loads the list again because the edited order may no longer match the filter; the view
    // returns to the top.
    Load_LAB();
}
