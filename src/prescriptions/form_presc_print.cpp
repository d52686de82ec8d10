/*
 * Shows a prescription page that the user can rearrange with the mouse, then print, save as an
 * image or keep as a design. Page holds the layout, and both the view and the window change it
 * directly. After a change of content the order is RedrawPersc, then ArrangeItems to place the
 * items; each ends in Show_Page, which resizes and repaints the view. The first layout waits in
 * Timer1 until the window is visible, and Timer3, started by LoadPersc, may then print without a
 * click. Set_Patient has to come before LoadDefaultPatientInfo and SetTagToCaption, which read
 * what it stores.
 */
#include "prescriptions/form_presc_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "prescriptions/form_font.h"
#include "prescriptions/form_perscdesign.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_printer.h"
#include "prescriptions/presc_printer.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "ui_common/module_date.h"
#include "ui_common/module_theme.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;
namespace P = Module_Presc_Page;
using Module_LNG::Translate;

namespace {

// The setting's name carries the user's PIN, so each user has a separate choice for direct
// printing.
QString Direct_Setting() {
    return QStringLiteral("user_print_direct_") + State().User.PIN;
}

QPushButton* Command(QWidget* parent, const char* name, const char* text) {
    QPushButton* b = F::Button(parent, name, text);
    b->setFlat(true);
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: #000080; text-align: left; border: none; }"));
    return b;
}

// Drag positions are fractional, while the margin and spacings measured from them are stored as
// whole numbers.
int Whole(double v) {
    return int(P::Round_Even(v));
}

}  // namespace

// ---- the page view ----

Presc_Page_View::Presc_Page_View(Form_Presc_Print* window) : QWidget(window), Window(window) {
    setObjectName(QStringLiteral("Picture_Persc"));
    // Without tracking, Qt sends move events just while a button is held, which is when a drag can
    // be going on.
    setMouseTracking(false);
}

// The width is at least one pixel because a rectangle of zero width contains no point, and a text
// without width could then not be clicked or dragged.
QRectF Presc_Page_View::Rect_Of(const P::Page_Text& t) const {
    const QRectF box = P::Text_Box(Window->Page, t);
    return QRectF(box.topLeft(), QSizeF(std::max(1.0, box.width()), box.height()));
}

// Finds what lies under a point; the first match wins. Rows are tried from last to first, and
// within a row from the patient note back to the name, then the patient texts, then the pictures.
// A medicine text lying over the header picture is therefore the one picked. A miss returns the
// default hit, which the callers treat as the bare page. The hit holds pointers into Page, so a
// text in a row is valid only as long as Rows is not rebuilt.
Presc_Page_View::Hit Presc_Page_View::Hit_At(const QPointF& point) {
    P::Presc_Page& page = Window->Page;
    Hit hit;
    for (int i = int(page.Rows.size()) - 1; i >= 0; --i) {
        P::Page_Row& row = page.Rows[size_t(i)];
        P::Page_Text* family[] = {&row.Name, &row.Dose, &row.Note, &row.Patient_Note};
        for (int f = 3; f >= 0; --f)
            if (family[f]->Visible && Rect_Of(*family[f]).contains(point)) {
                hit.Kind_ = Hit::Med;
                hit.Row = i;
                hit.Family = f;
                hit.Text = family[f];
                return hit;
            }
    }
    for (P::Page_Text* t : {&page.Name, &page.Date, &page.Gender, &page.Age, &page.DrName})
        if (t->Visible && Rect_Of(*t).contains(point)) {
            hit.Kind_ = Hit::Patient;
            hit.Text = t;
            return hit;
        }
    // A picture that is hidden or has no image cannot be hit. The area is measured from the image
    // itself, so it follows a replaced picture of another size.
    for (P::Page_Picture* p : {&page.Rx, &page.Line, &page.Header, &page.Bottom})
        if (p->Visible && !p->Image.isNull() &&
            QRectF(QPointF(p->Left, p->Top), QSizeF(p->Image.size())).contains(point)) {
            hit.Kind_ = Hit::Picture;
            hit.Picture_ = p;
            return hit;
        }
    return hit;
}

void Presc_Page_View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The page as it prints: each text where the page layout puts it, in its own direction.
    P::Paint_Page(painter, Window->Page, true);
}

// Starts a drag and, for the right button, opens the menu that fits the item. Grab keeps the
// distance from the item's corner to the pointer, so that the item does not jump when it starts
// moving: with Left at 100 and a press at x 112, Grab.x is 12, and moving to x 150 puts Left at
// 138.
void Presc_Page_View::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    Pressed = Hit_At(at);
    if (Pressed.Text)
        Window->Grab = at - QPointF(Pressed.Text->Left, Pressed.Text->Top);
    else if (Pressed.Picture_)
        Window->Grab = at - QPointF(Pressed.Picture_->Left, Pressed.Picture_->Top);
    else
        Window->Grab = at;
    // This compares the whole set of held buttons, so the menus open for the right button alone;
    // any other press just records what a drag would move.
    if (e->buttons() != Qt::RightButton) return;
    QMenu* menu = nullptr;
    switch (Pressed.Kind_) {
        case Hit::Med:
            // The choice is stored in the window because the menu's action runs later, after this
            // handler has returned.
            Window->Cur_Index = Pressed.Row;
            Window->Cur_Item = Pressed;
            menu = Window->MNU_Fast;
            break;
        case Hit::Patient:
            // The date has no menu, and Cur_Item keeps its earlier value.
            if (Pressed.Text == &Window->Page.Date) return;
            Window->Cur_Item = Pressed;
            menu = Window->MNU_FastP;
            break;
        case Hit::Picture:
            Window->Cur_Item = Pressed;
            menu = Window->MNU_FastImage;
            break;
        case Hit::Page:
            menu = Window->MNU_FastPersc;
            break;
    }
    // popup returns at once, unlike exec, so nothing chosen in the menu is known here.
    menu->popup(e->globalPosition().toPoint());
}

// Moves whatever the press picked up. The page slides within its frame, pictures and patient texts
// move freely, and medicine texts follow the column rules below. Vertical moves of the later rows
// are provisional until mouseReleaseEvent turns them into a spacing.
void Presc_Page_View::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::LeftButton) return;
    P::Presc_Page& page = Window->Page;
    const QPointF at = e->position();
    if (Pressed.Kind_ == Hit::Page) {
        // The pointer position is relative to this widget, which moves with it, so just the
        // difference is added. Grabbed at x 30 with the pointer now at 35, the page goes 5 to the
        // right, and the pointer is then at 30 within it again.
        move(pos() + (at - Window->Grab).toPoint());
        return;
    }
    if (Pressed.Kind_ == Hit::Picture) {
        Pressed.Picture_->Left = at.x() - Window->Grab.x();
        Pressed.Picture_->Top = at.y() - Window->Grab.y();
        update();
        return;
    }
    P::Page_Text* t = Pressed.Text;
    // The distance still to go, measured from where the text is now: with Grab.x 12, Left 100 and
    // the pointer at 115, dx is 3. Having it as a difference lets the same step be applied to the
    // other texts of a row.
    const double dx = at.x() - Window->Grab.x() - t->Left;
    const double dy = at.y() - Window->Grab.y() - t->Top;
    if (Pressed.Kind_ == Hit::Patient) {
        t->Left += dx;
        t->Top += dy;
        update();
        return;
    }
    // A column moves as a whole; the number labels stay 8 pixels left of their names.
    t->Left += dx;
    for (P::Page_Row& row : page.Rows) {
        P::Page_Text* family[] = {&row.Name, &row.Dose, &row.Note, &row.Patient_Note};
        family[Pressed.Family]->Left = t->Left;
        // The label is placed by its right edge, so numbers of different widths line up beside the
        // names: a name at 200 and a label 20 wide give 200 - 20 - 8 = 172.
        if (Pressed.Family == 0) row.Index.Left = row.Name.Left - row.Index.Width() - 8;
    }
    // The name or dose of the first row sets the top margin, and the whole list is arranged again
    // during the drag. Pressed.Text is used again on the next move, so Arrange_Items has to place
    // the rows without reallocating them.
    if (Pressed.Family <= 1 && Pressed.Row == 0) {
        t->Top += dy;
        page.Up_Margin = Whole(t->Top);
        P::Arrange_Items(page);
    } else if (Pressed.Family == 0) {
        // In a later row the name takes its number and dose along. A dose dragged by itself, or
        // either note, goes to the last branch and moves alone.
        P::Page_Row& row = page.Rows[size_t(Pressed.Row)];
        row.Name.Top += dy;
        row.Index.Top = row.Name.Top;
        row.Dose.Top += dy;
    } else {
        t->Top += dy;
    }
    update();
}

// Turns the place where a medicine text was dropped into a spacing for the page, then arranges the
// page with it. A drag of one row thus sets the gap for the list rather than an exception for that
// row.
void Presc_Page_View::mouseReleaseEvent(QMouseEvent* e) {
    // The released button is in button(); buttons() no longer contains it at this point.
    if (e->button() != Qt::LeftButton || Pressed.Kind_ != Hit::Med) return;
    P::Presc_Page& page = Window->Page;
    const size_t i = size_t(Pressed.Row);
    P::Page_Row& row = page.Rows[i];
    if (Pressed.Family <= 1) {
        // The first row has no row above to measure from, and its margin was already set during
        // the move.
        if (i == 0) return;
        const P::Page_Text& before = page.Rows[i - 1].Patient_Note;
        // The gap runs from the bottom of the previous row's patient note to the top of the
        // dropped text: a note at 200 with height 18 and a drop at 230 give a spacing of 12.
        page.Ver_Spacing = Whole(Pressed.Text->Top - (before.Top + before.Height()));
    } else if (Pressed.Family == 2) {
        // The note is measured from the bottom of the name in its own row, and the patient note
        // below from the bottom of the note.
        page.Note_Name_Spacing = Whole(row.Note.Top - (row.Name.Top + row.Name.Height()));
    } else {
        page.Patient_Note_Spacing =
            Whole(row.Patient_Note.Top - (row.Note.Top + row.Note.Height()));
    }
    Window->ArrangeItems();
}

// A double-click on a picture replaces it and one on the bare page opens the dimensions; on a text
// it does nothing.
void Presc_Page_View::mouseDoubleClickEvent(QMouseEvent* e) {
    const Hit hit = Hit_At(e->position());
    if (hit.Kind_ == Hit::Picture) Window->Replace_Picture(hit.Picture_);
    if (hit.Kind_ == Hit::Page) Window->Page_Dimensions();
}

// ---- the window ----

Form_Presc_Print::Form_Presc_Print(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc_Print"));
    Loading = new F::Loading_Cursor(this, false);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    resize(1038, 737);

    Picture_Frame = new QWidget(this);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Picture_Frame->setAutoFillBackground(true);
    QPalette frame = Picture_Frame->palette();
    frame.setColor(QPalette::Window, QColor(229, 229, 229));
    Picture_Frame->setPalette(frame);
    Picture_Persc = new Presc_Page_View(this);
    // The view's constructor wants the window itself, so the view is moved into the frame
    // afterwards. From then on its position counts from the frame's corner and the frame clips it.
    Picture_Persc->setParent(Picture_Frame);
    Picture_Persc->move(16, 4);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedWidth(276);
    Label_PrintNow = F::Button(Picture1, "Label_PrintNow", "Print now");
    Label_PrintNow->setObjectName(QStringLiteral("Image_Over_Print"));
    Label_PrintNow->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgb(0,192,0); border-radius: 8px; "
                       "padding: 8px; }"));
    Label_PrintNow->setIconSize(QSize(24, 24));
    Check_Print_Direct = F::Check_Box(Picture1, "Check_Print_Direct");
    Label4 = F::Caption(Picture1, "Label4", "Print directly next time");
    Label4->setStyleSheet(QStringLiteral("color: rgb(64,64,64);"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label20 = F::Caption(Picture1, "Label20",
                         "To stop printing directly press any key while loading this window.");
    Label20->setWordWrap(true);
    Label20->setStyleSheet(QStringLiteral("color: rgb(64,64,64);"));
    Check_ShowLine = F::Check_Box(Picture1, "Check_ShowLine", "Show a line at the end");
    Check_UseColor = F::Check_Box(Picture1, "Check_UseColor", "Use color divisions");
    Check_ShowNumbering = F::Check_Box(Picture1, "Check_ShowNumbering", "Show numbering");
    Text_Numeric = new QLineEdit(QStringLiteral("#- "), Picture1);
    Text_Numeric->setObjectName(QStringLiteral("Text_Numeric"));
    Text_Numeric->setToolTip(QStringLiteral("Numeric format"));
    Text_Numeric->setProperty("english_tip", QStringLiteral("Numeric format"));
    Label_SaveDesign = Command(Picture1, "Label_SaveDesign", "Save current design");
    Label_ImportDesign = Command(Picture1, "Label_ImportDesign", "Reload default design");
    Label_Delete = Command(Picture1, "Label_Delete", "Delete saved design");
    Label_SaveImage = Command(Picture1, "Label_SaveImage", "Save as image");
    const struct {
        QPushButton* Button;
        const char* Picture;
    } icons[] = {{Label_ImportDesign, "reload"},
                 {Label_SaveDesign, "save"},
                 {Label_Delete, "remove"},
                 {Label_SaveImage, "image"}};
    for (const auto& i : icons) {
        Label_PrintNow->setIconSize(QSize(24, 24));
        const QImage picture = Module_Theme::Theme_Picture(QString::fromLatin1(i.Picture), 24, 24,
                                                           QColor(250, 250, 250));
        // If the picture cannot be had, the button keeps its caption alone.
        if (!picture.isNull()) i.Button->setIcon(QPixmap::fromImage(picture));
    }
    const QImage print =
        Module_Theme::Theme_Picture(QStringLiteral("print"), 24, 24, QColor(0, 192, 0));
    if (!print.isNull()) Label_PrintNow->setIcon(QPixmap::fromImage(print));

    auto* panel = new QVBoxLayout(Picture1);
    panel->addWidget(Label_PrintNow);
    auto* direct = new QHBoxLayout;
    direct->addWidget(Check_Print_Direct);
    direct->addWidget(Label4, 1);
    panel->addLayout(direct);
    panel->addWidget(Label20);
    panel->addSpacing(12);
    panel->addWidget(Check_ShowLine);
    panel->addWidget(Check_UseColor);
    panel->addWidget(Check_ShowNumbering);
    panel->addWidget(Text_Numeric);
    panel->addSpacing(12);
    for (QPushButton* b : {Label_SaveDesign, Label_ImportDesign, Label_Delete, Label_SaveImage})
        panel->addWidget(b);
    panel->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture_Frame, 1);
    layout->addWidget(Picture1);

    // Items and actions are paired by position, so both lists must have the same length and order;
    // a missing action would make the iterator run past the end.
    auto menu = [this](const char* name,
                       std::initializer_list<std::pair<const char*, const char*>> items,
                       std::initializer_list<void (Form_Presc_Print::*)()> actions) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        auto action = actions.begin();
        for (const auto& [item, caption] : items) {
            QAction* a = m->addAction(Translate(QString::fromUtf8(caption)));
            a->setObjectName(QString::fromLatin1(item));
            connect(a, &QAction::triggered, this, *action++);
        }
        return m;
    };
    MNU_Fast = menu("MNU_Fast", {{"MNU_MedRemove", "Remove"}, {"MNU_MedFontColor", "Font.."}},
                    {&Form_Presc_Print::Med_Remove, &Form_Presc_Print::Med_Font});
    MNU_FastP = menu("MNU_FastP", {{"MNU_FastPEdit", "Edit..."}, {"MNU_FastPFontColor", "Font"}},
                     {&Form_Presc_Print::Patient_Edit, &Form_Presc_Print::Patient_Font});
    MNU_FastImage = menu("MNU_FastImage", {{"MNU_FastImageRestore", "Restore default"}},
                         {&Form_Presc_Print::Image_Restore});
    MNU_FastPersc =
        menu("MNU_FastPersc",
             {{"MNU_FastPerscDim", "Dimesions"}, {"MNU_FastPerscBackcolor", "Back color..."}},
             {&Form_Presc_Print::Page_Dimensions, &Form_Presc_Print::Page_Back_Color});

    connect(Label_PrintNow, &QPushButton::clicked, this, &Form_Presc_Print::Print);
    connect(Label_SaveDesign, &QPushButton::clicked, this, &Form_Presc_Print::Save_Design);
    connect(Label_ImportDesign, &QPushButton::clicked, this, &Form_Presc_Print::Reload_Design);
    connect(Label_Delete, &QPushButton::clicked, this, &Form_Presc_Print::Delete_Design);
    connect(Label_SaveImage, &QPushButton::clicked, this, &Form_Presc_Print::Save_Image);
    // The clicked signal comes from the user and not from setCheckState, so Options_From_Page can
    // set the boxes without starting a redraw for each.
    connect(Check_ShowLine, &QCheckBox::clicked, this,
            [this] { Option_Clicked(Check_ShowLine, Page.Show_Line); });
    connect(Check_UseColor, &QCheckBox::clicked, this,
            [this] { Option_Clicked(Check_UseColor, Page.Use_Color); });
    connect(Check_ShowNumbering, &QCheckBox::clicked, this,
            [this] { Option_Clicked(Check_ShowNumbering, Page.Show_Numbering); });
    connect(Check_Print_Direct, &QCheckBox::clicked, this, &Form_Presc_Print::Direct_Clicked);
    Module_Visits::On_Click(Label4, [this] { Label4_Clicked(); });
    // textEdited fires for typing but not for setText, so loading a design does not come through
    // here. Until the window is visible the format is just stored, and the first layout picks it
    // up.
    connect(Text_Numeric, &QLineEdit::textEdited, this, [this](const QString& text) {
        Page.Numeric = text;
        if (!isVisible()) return;
        P::Renumber(Page);
        Show_Page();
    });
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) { return Key(e); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // Checks every 100 ms until the window is visible, then lays the page out once. This leaves
    // the caller time to set the lines and patient between construction and showing.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer1->stop();
        RedrawPersc();
        ArrangeItems();
        Loading->Done();
    });
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(100);
    // Direct printing also waits for Timer1 to finish, as the page would otherwise be drawn before
    // its items were arranged. It stops itself before printing, so it fires once for each
    // LoadPersc.
    connect(Timer3, &QTimer::timeout, this, [this] {
        if (!isVisible() || Timer1->isActive()) return;
        Timer3->stop();
        if (Check_Print_Direct->isChecked()) Print();
    });

    // Load.
    Translate_Form();
    // Print_Done is a flag shared with the printer code. It is cleared here so that an earlier
    // print cannot make this window close after a cancelled one.
    Module_Presc_Printer::Print_Done() = false;
    // The built-in page comes first and a saved design is laid over it, so a user without a design
    // still has a complete page.
    Page = P::Builtin_Page();
    Options_From_Page();
    ApplyDesign();
    Check_Print_Direct->setChecked(Module_Presc_Printer::Get_Value(Direct_Setting()) == u"1");
    // setChecked sends no clicked signal, so the handler is called by hand.
    Direct_Clicked();
    Timer1->start();
}

Form_Presc_Print::~Form_Presc_Print() = default;

void Form_Presc_Print::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Print prescription"));
    Text_Numeric->setToolTip(Translate(QStringLiteral("Numeric format")));
    // Right-to-left reading for the texts, but the page keeps its design and the panel its
    // place.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The direction has to be read before this line, which resets it. Children without a direction
    // of their own follow the window, so the panel's controls are then set to right-to-left one by
    // one.
    setLayoutDirection(Qt::LeftToRight);
    if (!rtl) return;
    for (QWidget* w : Picture1->findChildren<QWidget*>()) w->setLayoutDirection(Qt::RightToLeft);
    // A button drawn by its style sheet leaves its caption to Qt's style, which puts it at the
    // far edge of a right-to-left button, away from its picture; centred by the sheet, the two
    // stay together.
    Label_PrintNow->setStyleSheet(Label_PrintNow->styleSheet().replace(
        QStringLiteral("padding: 8px;"), QStringLiteral("padding: 8px; text-align: center;")));
}

// Option 1 shows as checked, 2 as partially checked and anything else as unchecked.
void Form_Presc_Print::Options_From_Page() {
    const auto state = [](int option) {
        return option == 1 ? Qt::Checked : option == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    };
    Check_ShowLine->setCheckState(state(Page.Show_Line));
    Check_UseColor->setCheckState(state(Page.Use_Color));
    Check_ShowNumbering->setCheckState(state(Page.Show_Numbering));
    Text_Numeric->setText(Page.Numeric);
}

void Form_Presc_Print::Option_Clicked(QCheckBox* box, int& state) {
    // isChecked is also true for a partially checked box, so a click stores 1 or 0 and does not
    // produce a 2.
    state = box->isChecked() ? 1 : 0;
    // Before the window is shown, a change of the numbering is just stored; the layout in Timer1
    // applies it.
    if (box == Check_ShowNumbering && !isVisible()) return;
    RedrawPersc();
    ArrangeItems();
}

void Form_Presc_Print::Direct_Clicked() {
    (void)Module_Presc_Printer::Set_Flag(Direct_Setting(), Check_Print_Direct->isChecked());
}

// The caption works as part of the check box but adds the reminder when it turns the option on.
// The box is set first because Direct_Clicked stores the state it finds there.
void Form_Presc_Print::Label4_Clicked() {
    if (Check_Print_Direct->isChecked()) {
        Check_Print_Direct->setChecked(false);
        Direct_Clicked();
        return;
    }
    Check_Print_Direct->setChecked(true);
    Direct_Clicked();
    F::Message(
        QStringLiteral("Remember,"),
        {QStringLiteral("To stop printing directly press any key while loading the window.")}, 4);
}

// Stores the lines and arms direct printing, but lays nothing out. Before the first layout Timer1
// takes care of that; a call after it needs RedrawPersc and ArrangeItems as well.
void Form_Presc_Print::LoadPersc(const QString& lines) {
    Page.Lines = P::Split_Lines(lines);
    Timer3->start();
}

void Form_Presc_Print::ApplyDesign() {
    // The switches are copied now because Apply_Design overwrites them in Page, and the comparison
    // below needs the old values.
    const int line = Page.Show_Line, color = Page.Use_Color, numbering = Page.Show_Numbering;
    if (!P::Apply_Design(Page, P::Design_Folder(State().User.PIN))) return;
    Options_From_Page();
    // A changed switch acts as a click on it; numbering only once the window is up.
    const bool changed = line != Page.Show_Line || color != Page.Use_Color ||
                         (numbering != Page.Show_Numbering && isVisible());
    if (changed) {
        RedrawPersc();
        ArrangeItems();
    }
    // The tags may have come with the design, so the captions are made from them again. In the
    // constructor this has no effect, because Visit is still empty and does not parse as a number.
    SetTagToCaption();
    Show_Page();
}

// PIN here is the patient's, while State().User.PIN is that of the user. The index is looked up on
// each call instead of being kept, and -1 stands for no patient set.
int Form_Presc_Print::Slot() const {
    return PIN.isEmpty() ? -1 : Module_Profile::Patient_Index_By_PIN(PIN).toInt();
}

void Form_Presc_Print::SetTagToCaption() {
    bool visit_ok = false;
    const int visit = Visit.toInt(&visit_ok);
    // Without a numeric visit and a known patient there is nothing to fill the tags from, so the
    // captions stay as they are.
    if (!visit_ok || Slot() < 0) return;
    P::Set_Tag_To_Caption(Page, Slot(), visit);
    Show_Page();
}

void Form_Presc_Print::Set_Patient(const QString& pin, const QString& visit, const QString& date) {
    PIN = pin;
    Visit = visit;
    Date = date;
}

void Form_Presc_Print::LoadDefaultPatientInfo() {
    // These stay empty when no patient is found; the date and the user's name are put on the page
    // all the same.
    QString name, gender, age;
    if (const int slot = Slot(); slot >= 0)
        if (const Class_Patient_Info* r = Module_Profile::Patient(slot)) {
            name = r->Patient_ID_Complete_Name();
            gender = r->Patient_ID_Gender;
            // An unknown birth date shows no age rather than 0.
            const int years = Record_Values::Age_From_Birth(r->Patient_ID_Birthday);
            if (years > 0) age = QString::number(years);
        }
    P::Load_Default_Patient_Info(Page, name, gender, age, Date, State().User.Name);
    Show_Page();
}

void Form_Presc_Print::RedrawPersc() {
    P::Redraw_Persc(Page);
    Show_Page();
}

void Form_Presc_Print::ArrangeItems() {
    P::Arrange_Items(Page);
    Show_Page();
}

void Form_Presc_Print::Show_Page() {
    // Rounding up keeps a fractional last column or row visible: a width of 559.4 gives 560
    // pixels. The minimum of 1 keeps the view from vanishing at size zero.
    Picture_Persc->setFixedSize(std::max(1, int(std::ceil(Page.Width))),
                                std::max(1, int(std::ceil(Page.Height))));
    Picture_Persc->update();
}

bool Form_Presc_Print::Key(QKeyEvent* e) {
    // This stands before the visibility test on purpose: a key pressed while the window is still
    // loading cancels direct printing, as the panel's text promises. Such an early key is
    // otherwise left alone.
    if (e->key() != 0) Timer3->stop();
    if (!isVisible()) return false;
    // The keypad flag is masked out, and the rest must be Ctrl alone, so Ctrl+Shift+S does not
    // save an image.
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Escape:
            if (QMessageBox::question(this, QString(), Translate(QStringLiteral("Exit?")),
                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Print();
            return true;
        case Qt::Key_S:
            if (!ctrl) return false;
            Save_Image();
            return true;
        case Qt::Key_F5:
            Reload_Design();
            return true;
        default:
            return false;
    }
}

// Draws the page into a bitmap file in tmp/, hands its path to the printer dialog and closes the
// window once printing is reported done. If the file cannot be written, the user sees the path and
// the window stays open.
void Form_Presc_Print::Print() {
    // Printing by hand while direct printing is pending would otherwise print the page twice.
    Timer3->stop();
    const QString folder = State().Data_Root + QStringLiteral("tmp/");
    const QString path = folder + QStringLiteral("Presc.bmp");
    QDir().mkpath(folder);
    // An old image must go first. If it cannot be removed, the exists test below fails the write,
    // so a previous page is not printed in place of this one.
    QFile::remove(path);
    const QImage image = P::Draw_Image(Page);
    // Only a page image that reads back whole goes on to the printer.
    const bool written =
        !QFile::exists(path) && image.save(path, "BMP") && QImage(path).size() == image.size();
    if (!written) {
        QFile::remove(path);
        F::Error(Translate(QStringLiteral("The page image could not be written:")) + u' ' +
                 QDir::toNativeSeparators(path));
        return;
    }
    Module_Date::Wait_Seconds(0.3, false);
    {
        // The inner block destroys the dialog before the image file is removed.
        Form_Printer printer(this);
        printer.Label_FN->setText(path);
        printer.exec();
    }
    // The page image serves this print only; the next one draws it again.
    QFile::remove(path);
    // If the dialog was left without printing, the flag is still false and the window stays open
    // for another try.
    if (Module_Presc_Printer::Print_Done()) accept();
}

void Form_Presc_Print::Save_Image() {
    const QString file = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Print_To_File, true, QString(), QString(),
        QString(), QStringLiteral("bmp"));
    // An empty name means that no file was chosen, which is not an error.
    if (file.isEmpty()) return;
    // The format is given explicitly, so the file is a BMP whatever extension its name has.
    if (!P::Draw_Image(Page).save(file, "BMP"))
        F::Error(Translate(QStringLiteral("The image could not be saved:")) + u' ' +
                 QDir::toNativeSeparators(file));
}

void Form_Presc_Print::Save_Design() {
    F::Message(QStringLiteral("Remember,"),
               {QStringLiteral("If you change the font style or color of the medicine,"),
                QStringLiteral("only the style and color of the first medicine will be saved"),
                QStringLiteral("and approved within the design.")},
               4, State().Settings.msg_auto_hide_delay);
    // Save_Design returns the error text, and an empty one means success.
    const QString error = P::Save_Design(Page, P::Design_Folder(State().User.PIN));
    if (!error.isEmpty()) F::Error(error);
}

void Form_Presc_Print::Delete_Design() {
    if (P::Delete_Design(P::Design_Folder(State().User.PIN)))
        F::Message(QStringLiteral("Done,"), {QStringLiteral("Saved design has been deleted.")}, 3,
                   State().Settings.msg_auto_hide_delay);
    else
        F::Error(Translate(QStringLiteral("The saved design could not be deleted.")));
}

void Form_Presc_Print::Reload_Design() {
    // ApplyDesign returns silently when it finds no design, so the missing file is reported here
    // first.
    if (!QFile::exists(P::Design_File(P::Design_Folder(State().User.PIN)))) {
        F::Message(QStringLiteral("Sorry,"),
                   {QStringLiteral("There is no saved design as default."),
                    QStringLiteral("Design the recipe and then click 'Save Current Design'")},
                   4);
        return;
    }
    ApplyDesign();
}

void Form_Presc_Print::Med_Remove() {
    // Cur_Index is the row number from the right-click and is used on Lines as well, so rows and
    // lines must keep the same order. After the removal the rows are made anew from the remaining
    // lines.
    if (Cur_Index < 0 || Cur_Index >= Page.Lines.size()) return;
    Page.Lines.removeAt(Cur_Index);
    RedrawPersc();
    ArrangeItems();
}

// Passes the text's font to the dialog through the shared Selected_Font and copies it back
// afterwards. The exec result is not looked at, so what a cancelled dialog leaves in Selected_Font
// is applied too. The optional second text receives the same font.
void Form_Presc_Print::Font_Dialog(P::Page_Text& t, P::Page_Text* also) {
    Sel_Font& s = Selected_Font();
    s.Sel_Font_Name = t.Font_Name;
    // The size is limited to the 16-bit range before the conversion, which would otherwise wrap:
    // 40000 becomes 32767.
    s.Sel_Font_Size = qint16(std::clamp(P::Round_Even(t.Font_Size), -32768.0, 32767.0));
    s.Sel_Font_Bold = t.Bold;
    s.Sel_Font_Underline = t.Underline;
    s.Sel_Font_Strikethru = t.Strikethru;
    s.Sel_Font_Italic = t.Italic;
    s.Sel_Font_Color = t.Color;
    Form_Font dialog(this);
    dialog.exec();
    for (P::Page_Text* target : {&t, also}) {
        if (!target) continue;
        target->Font_Name = s.Sel_Font_Name;
        target->Font_Size = s.Sel_Font_Size;
        target->Bold = s.Sel_Font_Bold;
        target->Underline = s.Sel_Font_Underline;
        target->Strikethru = s.Sel_Font_Strikethru;
        target->Italic = s.Sel_Font_Italic;
        target->Color = s.Sel_Font_Color;
    }
}

// The row is found again through Cur_Index and Family instead of the stored text pointer, which a
// rebuilt list would leave dangling. A negative index turns into a huge size_t and fails the same
// bounds test. For a name, its number label takes the new font too.
void Form_Presc_Print::Med_Font() {
    if (Cur_Item.Kind_ != Presc_Page_View::Hit::Med || size_t(Cur_Index) >= Page.Rows.size())
        return;
    P::Page_Row& row = Page.Rows[size_t(Cur_Index)];
    P::Page_Text* family[] = {&row.Name, &row.Dose, &row.Note, &row.Patient_Note};
    Font_Dialog(*family[Cur_Item.Family], Cur_Item.Family == 0 ? &row.Index : nullptr);
    ArrangeItems();
}

void Form_Presc_Print::Patient_Edit() {
    if (Cur_Item.Kind_ != Presc_Page_View::Hit::Patient) return;
    bool ok = false;
    const QString text = QInputDialog::getText(this, Translate(QStringLiteral("Prescription")),
                                               Translate(QStringLiteral("Enter a new value:")),
                                               QLineEdit::Normal, Cur_Item.Text->Tag, &ok);
    if (!ok) return;
    // The edit goes to the tag, not to the visible caption; SetTagToCaption then makes the caption
    // from it, provided a patient and a visit are set.
    Cur_Item.Text->Tag = text;
    SetTagToCaption();
}

void Form_Presc_Print::Patient_Font() {
    if (Cur_Item.Kind_ != Presc_Page_View::Hit::Patient) return;
    Font_Dialog(*Cur_Item.Text, nullptr);
    Cur_Item.Text->Charset = 0;
    ArrangeItems();
}

void Form_Presc_Print::Image_Restore() {
    if (Cur_Item.Kind_ != Presc_Page_View::Hit::Picture) return;
    Cur_Item.Picture_->Image = Cur_Item.Picture_->Default;
    // The path belongs to a picture chosen by the user, so it is cleared together with the image
    // it named.
    Cur_Item.Picture_->Path.clear();
    Show_Page();
}

void Form_Presc_Print::Page_Dimensions() {
    Form_PerscDesign dialog(this);
    dialog.exec();
}

void Form_Presc_Print::Page_Back_Color() {
    const auto choice = Module_ColorDialog::Show_Color_Dialog(this, true, Page.Back_Color);
    if (choice.Cancelled) return;
    Page.Back_Color = choice.Color;
    Show_Page();
}

void Form_Presc_Print::Replace_Picture(P::Page_Picture* picture) {
    const QString file = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Pictures, false, QString(), QString());
    if (file.isEmpty()) return;
    // The file is loaded before Page is touched, so one that is not a picture leaves the old image
    // and path in place.
    const QImage image(file);
    if (image.isNull()) {
        QMessageBox::warning(this, QString(),
                             Translate(QStringLiteral("The file is not a picture:")) + u' ' +
                                 QDir::toNativeSeparators(file));
        return;
    }
    picture->Image = image;
    picture->Path = file;
    Show_Page();
}
