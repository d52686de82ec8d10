/*
 * Shows the medication catalogue as a searchable list and turns the chosen medicines into
 * prescription lines or, when the slot is negative, lets the catalogue itself be edited. Load_All
 * fills the model, and Med_Rows_Frame reads that model to measure, paint and hit-test its rows.
 * The frame reports a press as a row and a part, and the dialog decides what it means. A change of
 * the search text runs Rebuild, which filters the rows, resizes the frame and returns it to the
 * top. Add_Selected and Free_Line put the lines into Result and accept. Load_All belongs before
 * exec, since the constructor loads no rows.
 */
#include "prescriptions/form_presc_all.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "prescriptions/form_presc_alert.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_presc_details.h"
#include "prescriptions/form_presc_note.h"
#include "prescriptions/module_med.h"
#include "prescriptions/prescription_text.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/key_preview.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/show_msg.h"
#include "visits/form_visits_common.h"

using Module_LNG::Translate;
namespace F = Module_Presc_Forms;

namespace {

constexpr int List_Width = 921, List_Height = 385;
const QColor List_Back(0xFA, 0xFA, 0xFA);

struct Cell_Place {
    int Left, Width;
};
constexpr Cell_Place Check_Place{8, 17}, Icon_Place{32, 17};
// The text columns side by side from the name's left to the list's right edge, at first as
// wide as designed: name, type and dose 185, the usage the rest.
constexpr int Text_Left = 56, Text_Span = List_Width - Text_Left;
// Adds up to the 865 pixels of Text_Span: three columns of 184 make 552, and the usage column gets
// the other 313. Fit_Columns relies on this sum.
constexpr int Design_Width[4] = {184, 184, 184, Text_Span - 3 * 184};
// Room beside a text inside its cell.
constexpr int Cell_Padding = 6;

}  // namespace

// ---- the rows ----

Med_Rows_Frame::Med_Rows_Frame(const Med_Picker_Model& model, QWidget* parent)
    : QWidget(parent), Model(model) {
    int left = Text_Left;
    for (int c = 0; c < 4; ++c) {
        Column_Left[c] = left;
        Column_Width[c] = Design_Width[c];
        left += Design_Width[c];
    }
    setObjectName(QStringLiteral("Picture_Frame"));
    // The keys move the focus here; a click on a row leaves it in the search box.
    setFocusPolicy(Qt::TabFocus);
    // Fit_Columns, Is_Cut and paintEvent all measure with this font, so the widths and the cut
    // test match what is drawn.
    QFont f = font();
    f.setPointSizeF(12);
    setFont(f);
    Check_Picture = Module_Theme::Theme_Picture(QStringLiteral("16_check"), 17, 17, List_Back);
    Ok_Picture = Module_Theme::Theme_Picture(QStringLiteral("16_ok"), 17, 17, List_Back);
    Error_Picture = Module_Theme::Theme_Picture(QStringLiteral("16_error"), 17, 17, List_Back);
    Refresh();
}

// Sizes the frame to the model's rows and must follow each change of them, since Rebuild takes the
// scroll range from this height. An empty list is still given the height of one row. The 8 pixels
// are a margin below the last row, which Keep_Highlight_In_View counts in as well.
void Med_Rows_Frame::Refresh() {
    const int rows = std::max<int>(1, int(Model.Rows().size()));
    resize(List_Width, Row_Top + (rows - 1) * Row_Pitch + Cell_Height + 8);
    update();
}

// Places are given for left-to-right reading and mirrored here for the other direction. In the 921
// pixel wide frame the tick at left 8 and width 17 then starts at 921 - 8 - 17 = 896. Painting and
// hit-testing both come through here, so they stay in step.
QRect Med_Rows_Frame::Cell(int row, int left, int width) const {
    const int top = Row_Top + row * Row_Pitch;
    const int x = isRightToLeft() ? this->width() - left - width : left;
    return QRect(x, top, width, Cell_Height);
}

// Shares the fixed 865 pixels by need, moving the smaller of what is spare and what is short. With
// needs of 300, 100, 84 and 200 the first column is 116 short and the others have 84, 100 and 113
// to spare, 297 in all. They lend 32, 39 and 44, rounded down, and the pixel still missing comes
// from the second column, giving 300, 151, 145 and 269. Load_All calls this after Rebuild; typing
// in the search box does not, so the columns hold still meanwhile.
void Med_Rows_Frame::Fit_Columns() {
    const QFontMetrics metrics(font());
    int need[4] = {0, 0, 0, 0};
    for (const Med_Picker_Row& r : Model.Rows()) {
        const QString* texts[] = {&r.Name, &r.Type, &r.Dose, &r.Usage};
        for (int c = 0; c < 4; ++c)
            if (need[c] < Design_Width[c] * 4)
                need[c] = std::max(need[c], metrics.horizontalAdvance(*texts[c]) + Cell_Padding);
    }
    // Columns that need less than their design width lend the rest to those that need more.
    int width[4], spare = 0, short_by = 0;
    // A spare pixel is one the column's widest text does not need, so lending never cuts a text
    // that fitted before.
    for (int c = 0; c < 4; ++c) {
        width[c] = Design_Width[c];
        spare += std::max(0, Design_Width[c] - need[c]);
        short_by += std::max(0, need[c] - Design_Width[c]);
    }
    const int moved = std::min(spare, short_by);
    int taken = 0, given = 0;
    for (int c = 0; moved > 0 && c < 4; ++c) {
        const int lend = std::max(0, Design_Width[c] - need[c]);
        const int want = std::max(0, need[c] - Design_Width[c]);
        // The product is formed in 64 bits, and the divisor is kept at 1 or more. Rounding down
        // means the shares can fall short of moved but never exceed it.
        const int out = int(qint64(lend) * moved / std::max(1, spare));
        const int in = int(qint64(want) * moved / std::max(1, short_by));
        width[c] += in - out;
        taken += out;
        given += in;
    }
    // The pixels the shares left over by rounding.
    for (int c = 0; c < 4 && taken < moved; ++c) {
        // Takes the missing pixels from columns that are still wider than they need. The loop
        // after it hands out the rest the same way, so taken and given both reach moved and the
        // total width is unchanged.
        const int d = std::min(moved - taken, std::max(0, width[c] - need[c]));
        width[c] -= d;
        taken += d;
    }
    for (int c = 0; c < 4 && given < moved; ++c) {
        const int d = std::min(moved - given, std::max(0, need[c] - width[c]));
        width[c] += d;
        given += d;
    }
    int left = Text_Left;
    for (int c = 0; c < 4; ++c) {
        Column_Left[c] = left;
        Column_Width[c] = width[c];
        left += width[c];
    }
    update();
}

QRect Med_Rows_Frame::Text_Rect(int row, int column) const {
    return Cell(row, Column_Left[column], Column_Width[column]);
}

// Does no range check, so callers test the row first. The reference points into the model's rows
// and must not be kept across a rebuild.
const QString& Med_Rows_Frame::Text_Of(int row, int column) const {
    const Med_Picker_Row& r = Model.Rows()[size_t(row)];
    const QString* texts[] = {&r.Name, &r.Type, &r.Dose, &r.Usage};
    return *texts[column];
}

// Uses the same padding as paintEvent, so a text counts as cut just when it is drawn with an
// ellipsis. A column of 184 pixels has room for 178. A row or column out of range is not cut.
bool Med_Rows_Frame::Is_Cut(int row, int column) const {
    if (row < 0 || row >= int(Model.Rows().size()) || column < 0 || column > 3) return false;
    return QFontMetrics(font()).horizontalAdvance(Text_Of(row, column)) >
           Column_Width[column] - Cell_Padding;
}

// Shows the full text of a cell only where it is cut. The rectangle passed along makes Qt hide the
// tip once the mouse leaves that cell. Elsewhere a tip still showing is hidden and the event
// ignored.
bool Med_Rows_Frame::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    Part part = Part::None;
    const int row = Row_At(help->pos(), &part);
    for (int c = 0; row >= 0 && part == Part::Text && c < 4; ++c)
        if (Text_Rect(row, c).contains(help->pos()) && Is_Cut(row, c)) {
            QToolTip::showText(help->globalPos(), Text_Of(row, c), this, Text_Rect(row, c));
            return true;
        }
    QToolTip::hideText();
    e->ignore();
    return true;
}

QRect Med_Rows_Frame::Part_Rect(int row, Part part) const {
    switch (part) {
        case Part::Check:
            return Cell(row, Check_Place.Left, Check_Place.Width).adjusted(0, 2, 0, -1);
        case Part::Icon:
            return Cell(row, Icon_Place.Left, Icon_Place.Width).adjusted(0, 2, 0, -1);
        case Part::Text:
            return Cell(row, Text_Left, Text_Span);
        case Part::None:
            break;
    }
    return {};
}

// Returns the row under a point, or -1 above the rows, below the last one and in the gap between
// two. Between the columns the row is valid but the part is None, so callers have to test both.
int Med_Rows_Frame::Row_At(const QPoint& pos, Part* part) const {
    *part = Part::None;
    // Tested before the division, which rounds towards zero and would turn a point just above the
    // list into row 0.
    if (pos.y() < Row_Top) return -1;
    const int row = (pos.y() - Row_Top) / Row_Pitch;
    if (row >= int(Model.Rows().size()) || (pos.y() - Row_Top) % Row_Pitch >= Cell_Height)
        return -1;
    for (Part p : {Part::Check, Part::Icon, Part::Text})
        if (Part_Rect(row, p).contains(pos)) *part = p;
    return row;
}

void Med_Rows_Frame::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), List_Back);
    const std::vector<Med_Picker_Row>& rows = Model.Rows();
    if (rows.empty()) return;
    // Paints just the rows that touch the area to be redrawn. The end is estimated generously, as
    // an extra row is clipped away while a missing one would leave a gap.
    const int first = std::max(0, (event->rect().top() - Row_Top) / Row_Pitch);
    const int last = std::min(int(rows.size()) - 1, event->rect().bottom() / Row_Pitch + 1);
    const Qt::Alignment start =
        Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment align[4] = {start, Qt::AlignCenter, Qt::AlignCenter, start};
    const QFontMetrics metrics(font());
    for (int j = first; j <= last; ++j) {
        const Med_Picker_Row& r = rows[size_t(j)];
        for (int c = 0; c < 4; ++c) {
            const QRect rect = Text_Rect(j, c);
            if (j == Highlight) p.fillRect(rect, palette().color(QPalette::Button));
            const QRect inner = rect.adjusted(Cell_Padding / 2, 0, -Cell_Padding / 2, 0);
            p.setPen(palette().color(QPalette::WindowText));
            // The cells are aligned for the list's direction; each text reads in its own.
            Module_GDI::Draw_Text_In_Its_Direction(
                p, inner, int(align[c]) | Qt::TextSingleLine,
                metrics.elidedText(Text_Of(j, c), Qt::ElideRight, inner.width()));
        }
        // Ticks go by the medicine's number and not by the row, so they stay with their medicine
        // when a search moves the rows.
        if (Model.Is_Selected(r.Med_Index))
            p.drawImage(Part_Rect(j, Part::Check).topLeft(), Check_Picture);
        if (!Model.Upkeep())
            p.drawImage(Part_Rect(j, Part::Icon).topLeft(),
                        r.Contra.isEmpty() ? Ok_Picture : Error_Picture);
    }
}

void Med_Rows_Frame::mousePressEvent(QMouseEvent* event) {
    Part part = Part::None;
    const int row = Row_At(event->position().toPoint(), &part);
    if (row >= 0 && part != Part::None) emit Pressed(row, part, event->button());
    QWidget::mousePressEvent(event);
}

// ---- the window ----

Form_Presc_All::Form_Presc_All(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc_All"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog { background: #FFFFFF; }"));
    Label_Caption = new QLabel(QStringLiteral("Suitable medication for weight"), this);
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setTextFormat(Qt::PlainText);
    QFont heading = Label_Caption->font();
    heading.setPointSizeF(12);
    Label_Caption->setFont(heading);
    Text_LookFor = new QLineEdit(this);
    Text_LookFor->setObjectName(QStringLiteral("Text_LookFor"));
    Text_LookFor->setFixedWidth(323);
    Text_LookFor->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #AFB3CF; background: #F0F0F0; padding: 3px; }"));
    F::Select_All_On_Focus(Text_LookFor);
    Image_Search = new QLabel(this);
    Image_Search->setObjectName(QStringLiteral("Image_Search"));
    Image_Search->setFixedSize(21, 21);

    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setFixedSize(List_Width, List_Height);
    Picture_Back->setAutoFillBackground(true);
    QPalette back = Picture_Back->palette();
    back.setColor(QPalette::Window, List_Back);
    Picture_Back->setPalette(back);
    // The frame is a child of the fixed-size Picture_Back, which clips it; scrolling is done by
    // moving the frame up inside it.
    Picture_Frame = new Med_Rows_Frame(Rows, Picture_Back);
    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setFixedSize(17, List_Height);
    Scroll1->WheelChange = 20;
    Scroll1->SmoothScrollFactor = 0.15;
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);
    Scroll1->hide();

    Image_Tip = new QLabel(this);
    Image_Tip->setObjectName(QStringLiteral("Image_Tip"));
    Image_Tip->setFixedSize(41, 41);
    Image_Tip->setCursor(Qt::PointingHandCursor);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Add");
    Label_Ok = ok.Label;
    Shape_Ok = ok.Shape;
    Image_Add = new QLabel(this);
    Image_Add->setObjectName(QStringLiteral("Image_Add"));
    Image_Add->setFixedSize(41, 41);
    Image_Add->setCursor(Qt::PointingHandCursor);
    Image_Add->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Label_Caption, 1);
    top->addWidget(Text_LookFor);
    top->addWidget(Image_Search);
    auto* list = new QHBoxLayout;
    list->setSpacing(0);
    list->addWidget(Picture_Back);
    list->addWidget(Scroll1);
    list->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image_Tip);
    bottom->addStretch(1);
    bottom->addWidget(ok.Shape);
    bottom->addWidget(Image_Add);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(list);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Form_Presc_All::Opening_Tick);
    connect(Text_LookFor, &QLineEdit::textChanged, this, [this] { Rebuild(); });
    connect(Scroll1, &ucScrollbar::Change, this, &Form_Presc_All::Scroll_Changed);
    connect(Picture_Frame, &Med_Rows_Frame::Pressed, this, &Form_Presc_All::Row_Pressed);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_All::Add_Selected);
    Module_Visits::On_Click(Image_Tip, [this] { Show_Tip(); });
    Module_Visits::On_Click(Image_Add, [this] { New_Med(); });
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) { return Key(e); });
    // Made after the key preview: the open menu keeps its own keys (Escape closes only it).
    MNU_Fast = new QMenu(this);
    MNU_Fast->setObjectName(QStringLiteral("MNU_Fast"));
    QAction* edit = MNU_Fast->addAction(QStringLiteral("Edit details..."));
    edit->setObjectName(QStringLiteral("MNU_Edit"));
    QAction* remove = MNU_Fast->addAction(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("MNU_Remove"));
    // The row is read from Menu_Row when the action fires, since the menu is opened with popup,
    // which returns at once.
    connect(edit, &QAction::triggered, this, [this] { Edit_Med(Menu_Row); });
    connect(remove, &QAction::triggered, this, [this] { Remove_Med(Menu_Row); });

    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("32_search"), Image_Search,
                                   QColor(0xF0, 0xF0, 0xF0));
    Module_Fun::Load_Theme_Picture(QStringLiteral("tip"), Image_Tip, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("add"), Image_Add, Qt::white);
    Timer1->start();
}

// Undoes the tracking started in the constructor. It is done here because the child widgets still
// exist at this point; QWidget deletes them afterwards.
Form_Presc_All::~Form_Presc_All() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

// Goes through the actions of MNU_Fast, so the constructor may call it only after the menu has
// been made.
void Form_Presc_All::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Prescription"));
    for (QAction* a : MNU_Fast->actions())
        a->setText(Translate(a->objectName() == QLatin1String("MNU_Edit")
                                 ? QStringLiteral("Edit details...")
                                 : QStringLiteral("Remove")));
}

// Gives an empty list for a negative slot or one without a patient, so Load_All can call it in
// upkeep mode too.
QStringList Module_Presc_Windows::Patient_Conditions(int slot) {
    QStringList conditions;
    const Class_Patient_Info* r = slot >= 0 ? Module_Profile::Patient(slot) : nullptr;
    if (!r) return conditions;
    for (int i = 0; i < r->Get_Health_Count(); ++i) conditions << r->Get_Health_Name(i);
    return conditions;
}

// A negative slot means upkeep: no patient is looked up, the Add button gives way to the picture
// for a new medicine, and rows are edited instead of ticked. The model is loaded first because the
// heading, the rows and the column widths are all taken from it. A slot without a patient passes
// an empty gender.
void Form_Presc_All::Load_All(const QString& age, const QString& weight, const QString& look_for,
                              int slot) {
    Slot = slot;
    const bool upkeep = slot < 0;
    const Class_Patient_Info* patient = upkeep ? nullptr : Module_Profile::Patient(slot);
    Rows.Load(age, weight, Module_Presc_Windows::Patient_Conditions(slot), upkeep,
              patient ? patient->Patient_ID_Gender.Get() : QString());
    {
        // Keeps setText from starting a Rebuild of its own. The explicit call below is needed in
        // any case, as setting the same text again sends no signal although the model has been
        // reloaded.
        const QSignalBlocker quiet(Text_LookFor);
        Text_LookFor->setText(look_for);
    }
    Label_Caption->setText(Rows.Heading());
    Label_Ok->setEnabled(!upkeep);
    Shape_Ok->setVisible(!upkeep);
    Image_Add->setVisible(upkeep);
    Rebuild();
    Picture_Frame->Fit_Columns();
}

// The frame is moved to the top directly in both cases, because Scroll_Changed ignores a bar that
// is not visible, as it is while the window has not been shown yet. The scroll range is the part
// of the frame that does not fit in List_Height.
void Form_Presc_All::Rebuild() {
    Rows.Rebuild(Text_LookFor->text());
    Picture_Frame->Refresh();
    const int height = Picture_Frame->height();
    if (height >= List_Height) {
        Scroll1->Set_Max(height - List_Height);
        Scroll1->show();
        Scroll1->ScrollToValue(0);
        Picture_Frame->move(0, 0);
    } else {
        Scroll1->Set_Value(0);
        Scroll1->hide();
        Picture_Frame->move(0, 0);
    }
    Show_Sel();
}

void Form_Presc_All::Show_Sel() {
    Picture_Frame->update();
}

void Form_Presc_All::Scroll_Changed() {
    if (Scroll1->isVisible()) Picture_Frame->move(0, -Scroll1->Value());
}

// Scrolls just far enough to show the highlighted row. For the first row the value becomes 0. For
// the last, top plus cell height plus 8 is the whole height of the frame, so the value is the
// maximum set in Rebuild.
void Form_Presc_All::Keep_Highlight_In_View() {
    if (!Scroll1->isVisible() || Picture_Frame->Highlight < 0) return;
    const int top = Med_Rows_Frame::Row_Top + Picture_Frame->Highlight * Med_Rows_Frame::Row_Pitch;
    const int value = Scroll1->Value();
    if (top < value)
        Scroll1->Set_Value(top - Med_Rows_Frame::Row_Top);
    else if (top + Med_Rows_Frame::Cell_Height > value + List_Height)
        Scroll1->Set_Value(top + Med_Rows_Frame::Cell_Height + 8 - List_Height);
}

void Form_Presc_All::Opening_Tick() {
    if (!isVisible()) return;
    // Stopped before the reminder opens, whose event loop would otherwise let this timer tick
    // again and open another one.
    Timer1->stop();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    Text_LookFor->setFocus();
    if (Form_Presc_Alert::Is_On()) {
        Form_Presc_Alert alert(this);
        alert.exec();
    }
}

// Space and Enter are left alone while the search box has the focus, so Space can be typed there.
// Insert works the other way round and acts only from the search box, because Free_Line uses its
// text. F5 reloads the model with the same patient and search text.
bool Form_Presc_All::Key(QKeyEvent* e) {
    const bool in_search = focusWidget() == Text_LookFor;
    switch (e->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_F5:
            Load_All(Rows.Age(), Rows.Weight(), Text_LookFor->text(), Slot);
            return true;
        case Qt::Key_F3:
            Text_LookFor->setFocus();
            return true;
        case Qt::Key_Down:
            Move_Highlight(1);
            return true;
        case Qt::Key_Up:
            Move_Highlight(-1);
            return true;
        case Qt::Key_Space:
            if (in_search) return false;
            Toggle_Row(Picture_Frame->Highlight);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (in_search) return false;
            Add_Selected();
            return true;
        case Qt::Key_Insert:
            if (!in_search) return false;
            Free_Line();
            return true;
        default:
            return false;
    }
}

// Stops at both ends without wrapping. A move also takes the focus from the search box to the
// rows, so that the next Space ticks the row and Enter adds the selection; F3 leads back.
void Form_Presc_All::Move_Highlight(int step) {
    const int rows = int(Rows.Rows().size());
    int& h = Picture_Frame->Highlight;
    if (step > 0 && h < rows - 1)
        ++h;
    else if (step < 0 && h > 0)
        --h;
    else
        return;
    Keep_Highlight_In_View();
    Show_Sel();
    if (rows > 0) Picture_Frame->setFocus();
}

void Form_Presc_All::Toggle_Row(int row) {
    // Nothing may be highlighted, and Rebuild does not reset the highlight, so after a narrower
    // search it can lie past the last row.
    if (row < 0 || row >= int(Rows.Rows().size())) return;
    Rows.Toggle(Rows.Rows()[size_t(row)].Med_Index);
    Show_Sel();
}

void Form_Presc_All::Row_Pressed(int row, Med_Rows_Frame::Part part, Qt::MouseButton button) {
    if (part == Med_Rows_Frame::Part::Icon) {
        if (button == Qt::LeftButton && !Rows.Upkeep()) Show_Suitability(row);
        return;
    }
    if (part != Med_Rows_Frame::Part::Text) return;
    // Kept for the menu actions, which run later and are not told which row was pressed.
    Menu_Row = row;
    if (Rows.Upkeep()) {
        if (button == Qt::RightButton)
            MNU_Fast->popup(QCursor::pos());
        else if (button == Qt::LeftButton)
            Edit_Med(row);
        return;
    }
    if (button == Qt::LeftButton) Toggle_Row(row);
}

void Form_Presc_All::Show_Suitability(int row) {
    if (row < 0 || row >= int(Rows.Rows().size())) return;
    const QString contra = Rows.Rows()[size_t(row)].Contra;
    if (!contra.isEmpty()) {
        // The reasons are translated already, line by line.
        F::Message(QStringLiteral("To take knowledge,"), {contra}, 2);
        return;
    }
    F::Message(QStringLiteral("Looks safe!"),
               {QStringLiteral("It seems that there is no opposite to prescribe this medicine to "
                               "this patient.")},
               1, State().Settings.msg_auto_hide_delay);
}

void Form_Presc_All::Show_Tip() {
    F::Message(QStringLiteral("Useful tip,"),
               {QStringLiteral("Press Up or down to choose, 'Spacebar' to select, 'Enter' to "
                               "finish and close window."),
                QStringLiteral("'F3' to focus on search box.")},
               6);
}

// More than a getter: it opens the note dialog once for each selected medicine, in the order of
// the selection, and collects what comes back.
QStringList Form_Presc_All::Selected_Lines() {
    QStringList lines;
    for (int med : Rows.Selection())
        lines << Form_Presc_Note::Edit(this, Module_Presc::Make_Line(Rows.Line_Texts(med)));
    return lines;
}

void Form_Presc_All::Add_Selected() {
    if (Rows.Selection().isEmpty()) {
        F::Message(QStringLiteral("No items selected,"),
                   {QStringLiteral("Select one or more item and click 'Add'")}, 4);
        return;
    }
    Result = Module_Presc::Join_Lines(Selected_Lines());
    accept();
}

// Adds the search text as a line of its own after the selected medicines. The semicolons appended
// to it guarantee at least four fields: "A;B" splits into "A", "B" and empty strings, of which the
// first four make the line, and anything typed beyond the fourth field is dropped. With nothing
// selected and nothing typed the window still closes, with no lines.
void Form_Presc_All::Free_Line() {
    QStringList lines = Selected_Lines();
    const QString typed = Text_LookFor->text();
    if (!typed.isEmpty()) {
        const QStringList parts = (typed + QStringLiteral(";;;;;")).split(QLatin1Char(';'));
        lines << Form_Presc_Note::Edit(this, Module_Presc::Make_Line(parts.mid(0, 4)));
    }
    Result = Module_Presc::Join_Lines(lines);
    accept();
}

// The catalogue is read again before the rows are built from it, so changed, new and removed
// medicines show up. The search text is cleared on the way.
void Form_Presc_All::Reload_Catalogue() {
    Module_Med::Med_Load_All();
    Load_All(Rows.Age(), Rows.Weight(), QString(), Slot);
}

// The reload follows however the editor was closed. If the details cannot be loaded, the editor is
// not shown and the list stays as it is.
void Form_Presc_All::Edit_Med(int row) {
    if (row < 0 || row >= int(Rows.Rows().size())) return;
    Form_Presc_Details editor(this);
    if (!editor.Load_Med_Details(Module_Med::Med_File_Name(Rows.Rows()[size_t(row)].Med_Index)))
        return;
    editor.exec();
    Reload_Catalogue();
}

void Form_Presc_All::New_Med() {
    Form_Presc_Details editor(this);
    if (!editor.Load_Med_Details(QStringLiteral("new"))) return;
    editor.exec();
    Reload_Catalogue();
}

void Form_Presc_All::Remove_Med(int row) {
    if (row < 0 || row >= int(Rows.Rows().size())) return;
    // Refers into the model's rows, which Reload_Catalogue replaces, so it must not be used after
    // that call.
    const Med_Picker_Row& r = Rows.Rows()[size_t(row)];
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Confirm,")),
        Translate(QStringLiteral("Remove")) + QStringLiteral(" '") + r.Name + QLatin1Char(' ') +
            r.Type + QLatin1Char(' ') + r.Dose + QStringLiteral("'?"),
        5, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128), 0,
        Translate(QStringLiteral("Remove")), Qt::white, QColor(255, 0, 0),
        Translate(QStringLiteral("Cancel")), QColor(0, 0, 192), Qt::white);
    // Any answer but 1 leaves the file in place. The reload at the end is reached only after the
    // file has really been removed.
    if (answer != 1) return;
    const QString file = Module_Med::Med_Folder() + Module_Med::Med_File_Name(r.Med_Index);
    if (!QFile::exists(file)) {
        F::Error(QStringLiteral("File not found!"));
        return;
    }
    if (!QFile::remove(file)) {
        F::Error(QStringLiteral("The medication file could not be removed."));
        return;
    }
    Reload_Catalogue();
}
