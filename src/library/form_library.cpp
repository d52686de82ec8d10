/*
 * Builds the library dialog: a column of tabs, a scrolling grid of covers and context menus for
 * the items. Tab clicks, the reload icon, the first-show timer and refreshes after an action go
 * through Run_One, which runs one build at a time. A build reads a '#'-separated list of Base64
 * names, fills Items from it and then fetches missing covers of the catalogue into the grid. Long
 * steps call processEvents and then test Should_Stop, so a newer request or a closed window ends
 * them early. Menu actions work on the name and caption stored when the menu was opened.
 */
#include "library/form_library.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_dates.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "library/form_library_removed.h"
#include "library/library_grid.h"
#include "library/module_library.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_support.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"

using Module_Library::Book_State;
using Module_LNG::Translate;

namespace {

const QColor Back(0xF5, 0xF5, 0xF5);
const QColor Tab_Grey(0x61, 0x61, 0x61);
const QColor Heading(0x1A, 0x2E, 0x39);
const QColor Rule(0xB1, 0xBF, 0xC7);

// One tab of the left column: object name, tab text, heading over the grid and y position. Both
// texts are English keys; the heading goes through Translate each time its tab is shown.
struct Tab_Design {
    const char* Name;
    const char* Caption;
    const char* Heading;
    int Top;
};
// The index is the tab number that Show_List, Current_List, Tab_Labels and the switch in
// Show_List_Now share, so reordering these rows means changing all of them.
const std::array<Tab_Design, 5> Tabs{{
    {"Label_List_OnServer", "Books available on the server",
     "Books currently available on the server:", 80},
    {"Label_List_All", "All downloaded books", "Books downloaded to the device:", 128},
    {"Label_List_Added", "Recently added", "Recently added books:", 168},
    {"Label_List_Recently", "Recently read", "Recently read books:", 208},
    {"Label_List_Fav", "Favorites", "Books added to favourites:", 248},
}};

void Fill(QWidget* w, const QColor& colour) {
    // Without auto-fill a child widget shows its parent's background and the palette colour set
    // below would not appear.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

void Text_Colour(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

QFont Font(double points) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(points);
    return f;
}

template <class Label>
Label* Make_Label(const QString& name, const QString& text, QWidget* parent, const QRect& place) {
    auto* l = new Label(name, parent);
    l->setText(text);
    // Plain format keeps a text with characters such as '<' from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    return l;
}

QLabel* Plain(const QString& name, const QString& text, QWidget* parent, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    return l;
}

// A tool tip shows text that looks like markup as it is written.
QString Plain_Tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // Escaping turns "<b>" into "&lt;b&gt;", so the tip shows the characters themselves;
    // white-space:pre keeps line breaks and runs of spaces that HTML would fold.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

// The label's font made smaller until its text fits its width (other fonts than the
// window's own run wider).
void Fit_Text(QLabel* label) {
    QFont f = label->font();
    // Goes down in half points and stops at 8, so a 12-point label takes at most eight steps. A
    // text still too wide at 8 points stays cut off. A font set in pixels reports -1 here and is
    // left as it is.
    while (f.pointSizeF() > 8 &&
           QFontMetrics(f).horizontalAdvance(label->text()) > label->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    label->setFont(f);
}

// The system's error box, plain text.
void Error_Box(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vostrika"), text, QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The picture behind a cover: a white card with a soft edge.
QPixmap Frame_Bitmap() {
    QPixmap p(Library_Grid::Frame_Width, Library_Grid::Frame_Height);
    // The pixels outside the rounded corners keep the window colour, so the card blends into the
    // grid behind it.
    p.fill(Back);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xD6, 0xDB, 0xDF));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the straight edges
    // sharp and the whole outline inside the pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, p.width() - 1.0, p.height() - 1.0), 4, 4);
    return p;
}

}  // namespace

Library_Label::Library_Label(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
}

// Accepting the press stops it from travelling on to the parent widget and makes this label
// receive the matching release.
void Library_Label::mousePressEvent(QMouseEvent* event) {
    if (On_Press) On_Press(event->button(), event->globalPosition().toPoint());
    event->accept();
}

void Library_Label::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the left button is let go over the label, so dragging off it before
    // release cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        On_Click)
        On_Click();
    event->accept();
}

// Creation order matters: siblings made later lie on top of earlier ones, Item(0) needs
// Picture_Frame and Frame_Picture, and Translate_Form needs every label and menu. No list is read
// here; Timer1 starts the first build once the dialog is visible.
Form_Library::Form_Library(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Library"));
    setWindowTitle(QStringLiteral("Library"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(1053, 584);
    Fill(this, Back);
    setFont(Font(12));
    // The library's folder: the companion agent writes its catalogue there too.
    Module_Library::Make_Library_Folder();

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(24, 24, 201, 33);
    Shape2->setStyleSheet(QStringLiteral(
        "QFrame#Shape2{background:#00C000;border:1px solid #008000;border-radius:6px;}"));
    Label4 = Plain(QStringLiteral("Label4"), QStringLiteral("Add new book"), this,
                   QRect(24, 30, 199, 25));
    Label4->setAlignment(Qt::AlignCenter);
    Text_Colour(Label4, Qt::white);
    // An empty label with the same rectangle as Shape2, created after it and Label4, so it lies
    // over both and takes the click for the whole button.
    auto* add = Make_Label<Library_Label>(QStringLiteral("Label_Backup_Now_Over"), QString(), this,
                                          QRect(24, 24, 201, 33));
    add->setCursor(Qt::PointingHandCursor);
    add->On_Click = [this] { Add_New_Book(); };
    Label_Backup_Now_Over = add;

    for (int t = 0; t < int(Tabs.size()); ++t) {
        const Tab_Design& d = Tabs[size_t(t)];
        auto* tab =
            Make_Label<Library_Label>(QString::fromLatin1(d.Name), QString::fromLatin1(d.Caption),
                                      this, QRect(20, d.Top, 217, 33));
        tab->setCursor(Qt::PointingHandCursor);
        // Tab 0 is drawn as selected to match the initial Current_List of 0, until the first build
        // sets the real tab.
        Text_Colour(tab, t == 0 ? QColor(Qt::black) : Tab_Grey);
        tab->On_Click = [this, t] { Show_List(t); };
        Tab_Labels[size_t(t)] = tab;
    }
    Label_List_OnServer = Tab_Labels[0];
    Label_List_All = Tab_Labels[1];
    Label_List_Added = Tab_Labels[2];
    Label_List_Recently = Tab_Labels[3];
    Label_List_Fav = Tab_Labels[4];

    // The selection bar sits two pixels above its tab: 80 - 2 = 78 for tab 0, the same offset
    // Show_List_Now uses when it moves the bar.
    Label_Sel = Plain(QStringLiteral("Label_Sel"), QString(), this, QRect(0, 78, 5, 25));
    Fill(Label_Sel, QColor(0xAF, 0xB3, 0xCF));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(248, 24, 1, 544);
    Fill(Line1, Rule);

    Label_Caption = Plain(QStringLiteral("Label_Caption"),
                          QStringLiteral("Books currently available on the server:"), this,
                          QRect(264, 24, 329, 26));
    Label_Caption->setFont(Font(14.25));
    Text_Colour(Label_Caption, Heading);
    // The heading's right edge, 593 here. Set_Caption needs it only in a mirrored window, and
    // Translate_Form then replaces it with the mirrored position.
    Caption_Right = 264 + 329;

    Image1 = Make_Label<Library_Label>(QStringLiteral("Image1"), QString(), this,
                                       QRect(1016, 24, 25, 25));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->On_Click = [this] { Reload(); };
    Label_Offline =
        Plain(QStringLiteral("Label_Offline"), QString(), this, QRect(600, 26, 404, 24));
    Label_Offline->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_Offline->setFont(Font(10));
    Text_Colour(Label_Offline, QColor(0xC6, 0x28, 0x28));
    Label_Offline->hide();

    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setGeometry(264, 56, 769, Library_Grid::Area_Height);
    Fill(Picture_Back, Back);
    // Picture_Frame holds the whole grid and may be taller than Picture_Back, which clips it;
    // scrolling moves the frame inside it.
    Picture_Frame = new QWidget(Picture_Back);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Picture_Frame->setGeometry(0, 0, Library_Grid::Grid_Width, 457);
    Fill(Picture_Frame, Back);
    // Item labels inherit this font from Picture_Frame, so captions come out at 8.25 points
    // instead of the dialog's 12.
    QFont frame_font = QApplication::font();
    frame_font.setPointSizeF(8.25);
    Picture_Frame->setFont(frame_font);

    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setGeometry(1024, 56, 17, Library_Grid::Area_Height);
    Scroll1->WheelChange = 40;
    Scroll1->SmoothScrollFactor = 0.15;
    // The bar's value is the number of pixels scrolled, so 120 puts the frame at y = -120. While
    // the bar is hidden its signals are ignored, and the grid stays where the build put it.
    const auto scrolled = [this] {
        if (Scroll1->isVisible()) Picture_Frame->move(Picture_Frame->x(), -Scroll1->Value());
    };
    connect(Scroll1, &ucScrollbar::Change, this, scrolled);
    connect(Scroll1, &ucScrollbar::Scroll, this, scrolled);

    // Created after Picture_Back so that it lies over the grid; both have their horizontal middle
    // at 648.5 (424 + 449 / 2 and 264 + 769 / 2).
    Picture_MSG = new QWidget(this);
    Picture_MSG->setObjectName(QStringLiteral("Picture_MSG"));
    Picture_MSG->setGeometry(424, 252, 449, 121);
    Fill(Picture_MSG, Back);
    Picture_MSG->hide();
    Shape1 = new QFrame(Picture_MSG);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 447, 119);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1{border:1px solid #B1BFC7;}"));
    Label_MSG = Plain(QStringLiteral("Label_MSG"), QStringLiteral("Please wait"), Picture_MSG,
                      QRect(177, 48, 95, 26));
    Label_MSG->setFont(Font(14.25));
    Text_Colour(Label_MSG, Heading);

    // These two labels are never shown; they only hold the check and cross pixmaps that
    // Get_Lib_From_String copies onto the items.
    Image_Ico_Check =
        Plain(QStringLiteral("Image_Ico_Check"), QString(), this, QRect(0, 0, 16, 16));
    Image_Ico_Cross =
        Plain(QStringLiteral("Image_Ico_Cross"), QString(), this, QRect(0, 0, 16, 16));
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_check"), Image_Ico_Check, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_cross"), Image_Ico_Cross, Qt::white);
    Image_Ico_Check->hide();
    Image_Ico_Cross->hide();
    // Must be set before the first Item call, which puts this pixmap on the frame it creates.
    Frame_Picture = Frame_Bitmap();

    const auto menu = [this](const QString& name) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        return m;
    };
    const auto entry = [](QMenu* m, const QString& name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        return a;
    };
    MNU_Fast = menu(QStringLiteral("MNU_Fast"));
    MNU_Open = entry(MNU_Fast, QStringLiteral("MNU_Open"), QStringLiteral("Open"));
    MNU_Rename = entry(MNU_Fast, QStringLiteral("MNU_Rename"), QStringLiteral("Rename"));
    MNU_Remove = entry(MNU_Fast, QStringLiteral("MNU_Remove"), QStringLiteral("Remove"));
    MNU_Fav = entry(MNU_Fast, QStringLiteral("MNU_Fav"), QStringLiteral("Add to favourite"));
    MNU_Fast_Down = menu(QStringLiteral("MNU_Fast_Down"));
    MNU_D_Download =
        entry(MNU_Fast_Down, QStringLiteral("MNU_D_Download"), QStringLiteral("Download"));
    MNU_Fast_Remove = menu(QStringLiteral("MNU_Fast_Remove"));
    MNU_R_Download =
        entry(MNU_Fast_Remove, QStringLiteral("MNU_R_Download"), QStringLiteral("Download"));
    MNU_R_Remove = entry(MNU_Fast_Remove, QStringLiteral("MNU_R_Remove"), QStringLiteral("Remove"));
    MNU_Fast_Fav = menu(QStringLiteral("MNU_Fast_Fav"));
    MNU_Fav_Open = entry(MNU_Fast_Fav, QStringLiteral("MNU_Fav_Open"), QStringLiteral("Open"));
    MNU_Fav_Remove = entry(MNU_Fast_Fav, QStringLiteral("MNU_Fav_Remove"),
                           QStringLiteral("Remove from favourite"));
    // The lambdas capture only the dialog and read Selected_Name and Selected_Caption when the
    // action fires, so they act on the item whose menu was opened last.
    const auto open_selected = [this] { Open_Item(Selected_Name, Selected_Caption); };
    const auto download = [this] { Download_Hint(Selected_Name, Selected_Caption); };
    connect(MNU_Open, &QAction::triggered, this, open_selected);
    connect(MNU_Fav_Open, &QAction::triggered, this, open_selected);
    connect(MNU_D_Download, &QAction::triggered, this, download);
    connect(MNU_R_Download, &QAction::triggered, this, download);
    connect(MNU_Rename, &QAction::triggered, this, [this] { Rename(); });
    connect(MNU_Remove, &QAction::triggered, this, [this] { Remove(); });
    connect(MNU_R_Remove, &QAction::triggered, this, [this] { Remove(); });
    // No refresh is needed: Item_Press opens MNU_Fast only outside the favourites tab, so the list
    // on screen does not change. Removing a favourite does change it, hence the Rfrsh below.
    connect(MNU_Fav, &QAction::triggered, this, [this] { Add_To_Fav(Selected_Name); });
    connect(MNU_Fav_Remove, &QAction::triggered, this, [this] {
        Remove_From_Fav(Selected_Name);
        Rfrsh();
    });

    // Slot 0 is created once and kept by Clear_Grid for the life of the dialog; higher slots come
    // and go with each build.
    Items.push_back({});
    Item(0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Tick(); });

    Translate_Form();
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("reload"), Image1, Back);
    Timer1->start();
}

// The body runs before Qt deletes the child widgets, so Scroll1 still exists when its wheel
// tracking, started on Picture_Back in the constructor, is ended.
Form_Library::~Form_Library() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

void Form_Library::Translate_Form() {
    Module_Forms::Translate_Form(this);
    // Menu actions are translated here one by one, with their English text as the key.
    if (!Module_LNG::LNG_Is_English()) {
        for (QMenu* m : {MNU_Fast, MNU_Fast_Down, MNU_Fast_Remove, MNU_Fast_Fav})
            for (QAction* a : m->actions()) a->setText(Translate(a->text()));
    }
    // QRect::right() is x + width - 1, so one is added to get the edge that Set_Caption subtracts
    // the label width from.
    if (Module_Forms::Is_Mirrored(this)) Caption_Right = Label_Caption->geometry().right() + 1;
    // Runs after the translation, because it is the translated text that has to fit the tab's
    // width.
    for (QLabel* tab : Tab_Labels) Fit_Text(tab);
}

// Keeps firing until the dialog is on screen, then stops for good and starts the first build.
// Without the visibility test Should_Stop would end that build at once.
void Form_Library::Timer1_Tick() {
    if (!isVisible()) return;
    Timer1->stop();
    Run_One([this] {
        Show_List_Now(1);
        repaint();
        // The message panel is still up only when the downloaded list came out empty; the
        // catalogue is then shown instead, unless a request has come in meanwhile.
        if (Picture_MSG->isVisible() && !Should_Stop()) Show_List_Now(0);
    });
}

// Calls nest because builds pump events: a click during a build lands here while Running is set,
// is stored and asks the build to stop. Pending holds one action, so the latest wins: clicking tab
// 2 and then tab 3 while tab 0 is being built runs only tab 3 next. The caller then returns before
// its action has run.
void Form_Library::Run_One(std::function<void()> action) {
    if (Running) {
        Pending = std::move(action);
        Stop_Requested = true;
        return;
    }
    Running = true;
    while (action) {
        // Cleared before each action; otherwise the request that stopped the previous action would
        // also stop the one it asked for.
        Stop_Requested = false;
        action();
        action = std::exchange(Pending, nullptr);
        // A request left over when the window was closed during the action is dropped.
        if (!isVisible()) action = nullptr;
    }
    Stop_Requested = false;
    Running = false;
}

// To be asked after each processEvents call, since that is where a click or a close can change the
// answer.
bool Form_Library::Should_Stop() const {
    return Stop_Requested || !isVisible();
}

void Form_Library::Rfrsh() {
    Show_List(Current_List);
}

// Numbers outside 0 to 4 are ignored, which protects the table lookups in Show_List_Now.
void Form_Library::Show_List(int tab) {
    if (tab < 0 || tab >= int(Tabs.size())) return;
    Run_One([this, tab] { Show_List_Now(tab); });
}

void Form_Library::Reload() {
    Run_One([this] { Reload_Now(); });
}

void Form_Library::Show_User_Error() {
    Module_Fun::Show_MSG(Translate(QStringLiteral("Error,")),
                         Translate(QStringLiteral("Cann't complete process for this user")), 2);
}

// Must run inside Run_One, so that clicks handled by its processEvents calls are queued and do not
// start a second build over the same Items.
void Form_Library::Show_List_Now(int tab) {
    // The recently read and favourites tabs need the user folder. Without it the error is shown
    // and the current tab, heading and grid stay untouched.
    if ((tab == 3 || tab == 4) && !Module_Fun::Folder_Exists(Module_Library::User_Folder())) {
        Show_User_Error();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Set_Message(Translate(QStringLiteral("No books here")));
    Picture_MSG->hide();
    Image1->setVisible(tab == 0);
    // The catalogue says at once when it cannot be brought up to date.
    if (tab == 0)
        Show_Connection();
    else
        Label_Offline->hide();
    // Lets the changes above paint and lets waiting clicks arrive before the list is read; a newer
    // request then skips this build.
    QCoreApplication::processEvents();
    if (!Should_Stop()) {
        // Set only once the build really goes ahead, so a request dropped above leaves Rfrsh
        // pointing at the former tab.
        Current_List = tab;
        Set_Caption(Translate(QString::fromLatin1(Tabs[size_t(tab)].Heading)));
        for (int t = 0; t < int(Tab_Labels.size()); ++t)
            Text_Colour(Tab_Labels[size_t(t)], t == tab ? QColor(Qt::black) : Tab_Grey);
        Label_Sel->move(Label_Sel->x(), Tab_Labels[size_t(tab)]->y() - 2);
        QString list;
        switch (tab) {
            case 0:
                list = Module_Library::Read_List(Module_Library::Catalogue_File());
                break;
            case 1:
                list = Module_Library::Downloaded_List();
                break;
            case 2:
                list = Module_Library::Read_List(Module_Library::Recent_Add_File());
                break;
            case 3:
                list = Module_Library::Read_List(Module_Library::Recent_Read_File());
                break;
            default:
                list = Module_Library::Read_List(Module_Library::Fav_File());
                break;
        }
        // From tab 2 on, names whose state is Not_In_Library are left out. The catalogue and the
        // downloaded list show every non-empty entry.
        Get_Lib_From_String(list, tab >= 2);
        QCoreApplication::processEvents();
        // Runs for every tab, as a cover fetched for a catalogue book may belong to an item shown
        // in another list.
        if (!Should_Stop()) Get_Lib_Thmb();
    }
    // Balances the setOverrideCursor above on the stopped path too; Qt stacks these cursors, so a
    // missed restore would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

void Form_Library::Reload_Now() {
    Set_Message(Translate(QStringLiteral("Connecting to the server...")));
    Picture_MSG->show();
    repaint();
    Get_Lib_From_Server();
    QCoreApplication::processEvents();
    if (Should_Stop()) return;
    // The catalogue is read from its local file even after a failed fetch, so an earlier copy can
    // still be shown under the heading set by Get_Lib_From_Server.
    const int shown =
        Get_Lib_From_String(Module_Library::Read_List(Module_Library::Catalogue_File()), false);
    QCoreApplication::processEvents();
    if (Should_Stop()) return;
    Get_Lib_Thmb();
    if (Should_Stop()) return;
    // An empty catalogue keeps its "No books here".
    if (shown > 0) Picture_MSG->hide();
    repaint();
}

void Form_Library::Show_Connection() {
    Label_Offline->setText(Translate(QStringLiteral("No internet connection")));
    Label_Offline->setVisible(!Module_Check::Is_Internet_Connected());
}

// adjustSize keeps the left edge, which suits left-to-right windows. In a mirrored one the label
// is moved back so that its right edge stays at Caption_Right.
void Form_Library::Set_Caption(const QString& text) {
    Label_Caption->setText(text);
    Label_Caption->adjustSize();
    if (Module_Forms::Is_Mirrored(this))
        Label_Caption->move(Caption_Right - Label_Caption->width(), Label_Caption->y());
}

void Form_Library::Set_Message(const QString& text) {
    Label_MSG->setText(text);
    Label_MSG->adjustSize();
    // Centres the text anew for each message: a label 95 wide in the 449-wide panel goes to x =
    // (449 - 95) / 2 = 177.
    Label_MSG->move((Picture_MSG->width() - Label_MSG->width()) / 2, Label_MSG->y());
}

// Returns slot n, growing Items and creating the four hidden widgets on first use. The reference
// holds only until Items grows or shrinks again, so fetch it anew for each item.
Form_Library::Grid_Item& Form_Library::Item(int n) {
    while (int(Items.size()) <= n) Items.push_back({});
    Grid_Item& it = Items[size_t(n)];
    // A non-null frame marks the slot as built, since the four widgets are created together.
    if (it.Image_Item_Frame) return it;
    const QString k = QStringLiteral("_%1").arg(n);
    it.Image_Item_Frame = Plain(QStringLiteral("Image_Item_Frame") + k, QString(), Picture_Frame,
                                QRect(8, 0, Library_Grid::Frame_Width, Library_Grid::Frame_Height));
    it.Image_Item_Frame->setPixmap(Frame_Picture);
    it.Image_Item_Frame->setCursor(Qt::PointingHandCursor);
    it.Image_Item = Make_Label<Library_Label>(
        QStringLiteral("Image_Item") + k, QString(), Picture_Frame,
        QRect(17, 9, Library_Grid::Cover_Width, Library_Grid::Cover_Height));
    it.Image_Item->setCursor(Qt::PointingHandCursor);
    it.Image_Ext = Plain(QStringLiteral("Image_Ext") + k, QString(), Picture_Frame,
                         QRect(24, 16, Library_Grid::Mark_Size, Library_Grid::Mark_Size));
    it.Label_Item_Caption = Make_Label<Library_Label>(
        QStringLiteral("Label_Item_Caption") + k, QString(), Picture_Frame,
        QRect(0, 216, Library_Grid::Caption_Width, Library_Grid::Caption_Height));
    it.Label_Item_Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    it.Label_Item_Caption->setWordWrap(true);
    it.Label_Item_Caption->setCursor(Qt::PointingHandCursor);
    for (Library_Label* l : {it.Image_Item, it.Label_Item_Caption})
        l->On_Press = [this, n](Qt::MouseButton b, const QPoint& at) { Item_Press(n, b, at); };
    for (QWidget* w :
         {static_cast<QWidget*>(it.Image_Item_Frame), static_cast<QWidget*>(it.Image_Item),
          static_cast<QWidget*>(it.Image_Ext), static_cast<QWidget*>(it.Label_Item_Caption)})
        w->hide();
    return it;
}

// Leaves the grid hidden, scrolled to the top and with slot 0 only. After a list of five items,
// four sets of widgets are queued for deletion and the first is hidden for reuse.
void Form_Library::Clear_Grid() {
    Picture_Frame->hide();
    Picture_Frame->move(Picture_Frame->x(), 0);
    Scroll1->hide();
    for (size_t n = 0; n < Items.size(); ++n) {
        Grid_Item& it = Items[n];
        for (QWidget* w :
             {static_cast<QWidget*>(it.Image_Item_Frame), static_cast<QWidget*>(it.Image_Item),
              static_cast<QWidget*>(it.Image_Ext), static_cast<QWidget*>(it.Label_Item_Caption)}) {
            w->hide();
            // Deferred: the press that asked for this build may be running on one of them.
            if (n > 0) w->deleteLater();
        }
    }
    // The pointers go at once although the widgets live until the event loop deletes them, so
    // later code cannot reach them through Items.
    Items.resize(1);
    Item_Count = 0;
    repaint();
}

// Returns 0 both for an empty list and for a stopped build; callers tell them apart with
// Should_Stop. Clear_Grid hides the frame and it is shown again only at the end, so a half-built
// grid does not appear.
int Form_Library::Get_Lib_From_String(const QString& str_data, bool hide_if_not_exist) {
    Clear_Grid();
    const auto no_books = [this] {
        Set_Message(Translate(QStringLiteral("No books here")));
        Picture_Frame->hide();
        Picture_MSG->show();
    };
    if (str_data.isEmpty()) {
        no_books();
        return 0;
    }
    // '#' is not in the Base64 alphabet, so it cannot occur inside an encoded name.
    const QStringList entries = str_data.split(QLatin1Char('#'));
    // Places are worked out for every entry, blank or left out alike, so there are at least as
    // many as items shown. With "A##B" there are three places and two items.
    const std::vector<Library_Grid::Item_Place> places = Library_Grid::Places(
        int(entries.size()), Library_Grid::Grid_Width, Module_Forms::Is_Mirrored(this));
    int n = 0;
    for (const QString& entry : entries) {
        if (!entry.isEmpty()) {
            const QString name = Module_Base64::Base64_Decode(entry);
            const Book_State state = Module_Library::State_Of(name);
            if (!hide_if_not_exist || state != Book_State::Not_In_Library) {
                Grid_Item& it = Item(n);
                // Indexed by the items shown so far and not by the entry number, so skipped
                // entries leave no gaps in the grid.
                const Library_Grid::Item_Place& p = places[size_t(n)];
                it.Image_Item_Frame->setGeometry(p.Frame);
                it.Image_Item->setGeometry(p.Cover);
                it.Image_Ext->setGeometry(p.Mark);
                it.Label_Item_Caption->setGeometry(p.Caption);
                const QString cover = Module_Library::Side_File(name, QStringLiteral(".jpg"));
                // A book without a cover file gets the placeholder for now; Get_Lib_Thmb replaces
                // it if the cover can be fetched.
                if (Module_Fun::File_Exists(cover))
                    Load_Book_Thmb(it.Image_Item, cover);
                else
                    Module_Fun::Load_Theme_Picture(QStringLiteral("lib_empty"), it.Image_Item,
                                                   Qt::white);
                const Library_Grid::Item_Look look = Library_Grid::Look(state);
                it.Image_Ext->setPixmap(look.Check_Mark ? Image_Ico_Check->pixmap()
                                                        : Image_Ico_Cross->pixmap());
                Text_Colour(it.Label_Item_Caption, look.Caption_Colour);
                // The item name is the key by which Get_Lib_Thmb finds the item and the press
                // handlers act on it; the caption is only for display.
                it.Tag = name;
                const QString caption = Module_Library::Caption_Of(name);
                it.Label_Item_Caption->setText(caption);
                const QString tip = Plain_Tip(Library_Grid::Tooltip(caption, look));
                it.Label_Item_Caption->setToolTip(tip);
                it.Image_Item->setToolTip(tip);
                it.Image_Item_Frame->show();
                it.Image_Item->show();
                it.Label_Item_Caption->show();
                it.Image_Ext->setVisible(look.Mark_Shown);
                // Keeps the stacking as frame, cover, mark; the mark lies within the cover's area
                // and would otherwise be hidden.
                it.Image_Item->raise();
                it.Image_Ext->raise();
                ++n;
            }
        }
        QCoreApplication::processEvents();
        // Item_Count is still 0 here, so a stopped build leaves no items for the cover pass to
        // update.
        if (Should_Stop()) return 0;
    }
    Item_Count = n;
    // Only the places really used decide the height, so left-out entries add no empty rows at the
    // bottom.
    const std::vector<Library_Grid::Item_Place> shown(places.begin(), places.begin() + n);
    const int height = Library_Grid::Grid_Height(shown);
    Picture_Frame->setGeometry(Picture_Frame->x(), 0, Library_Grid::Grid_Width, height);
    Scroll1->Set_Value(0);
    const int max = Library_Grid::Scroll_Max(height);
    if (max > 0) {
        Scroll1->Set_Max(max);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
    Scroll1->Refresh();
    if (n > 0) {
        Picture_Frame->show();
        Picture_MSG->hide();
    } else {
        no_books();
    }
    return n;
}

// The picture is loaded at the label's present size, so the label's geometry must be set before
// this call.
void Form_Library::Load_Book_Thmb(QLabel* obj, const QString& fn) {
    int width = obj->width();
    int height = obj->height();
    const QImage picture = Module_GDI::Load_Image_Picture(fn, width, height, Qt::black, false);
    obj->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

// An empty error text means success. A failure is shown to the user but not returned, so
// Reload_Now goes on to build the list either way.
void Form_Library::Get_Lib_From_Server() {
    Set_Message(Translate(QStringLiteral("Connecting to the server...")));
    repaint();
    QCoreApplication::processEvents();
    const QString error = Module_Library::Fetch_Catalogue();
    if (error.isEmpty()) {
        Label_Offline->hide();
        Set_Caption(Translate(QStringLiteral("Books currently available on the server:")));
        return;
    }
    Show_Connection();
    Set_Caption(Module_Library::Last_Update_Heading());
    Module_Fun::Show_MSG(Translate(QStringLiteral("Error,")), Translate(error), 2);
}

// Walks the whole catalogue, not the list on screen. A stop takes effect only between books, after
// the fetch in progress has ended, and a failed fetch does not end the pass.
void Form_Library::Get_Lib_Thmb() {
    const QStringList parts =
        Module_Library::Read_List(Module_Library::Catalogue_File()).split(QLatin1Char('#'));
    const int n = int(parts.size());
    for (int k = 1; k <= n; ++k) {
        const QString name = Module_Base64::Base64_Decode(parts[k - 1]);
        if (!Module_Library::Needs_Cover(name)) continue;
        // Progress counts all catalogue entries, those skipped included: the third of twelve reads
        // "(3/12)...". Other tabs leave the message text alone.
        if (Current_List == 0)
            Set_Message(Translate(QStringLiteral("Loading book cover")) +
                        QStringLiteral(" (%1/%2)...").arg(k).arg(n));
        repaint();
        if (Module_Library::Fetch_Cover(name)) {
            const QString cover = Module_Library::Side_File(name, QStringLiteral(".jpg"));
            // Checks every shown item, so a name listed twice gets its cover in both places. Items
            // cannot be rebuilt under this loop while builds go through Run_One.
            for (int i = 0; i < Item_Count; ++i) {
                if (Items[size_t(i)].Tag == name)
                    Load_Book_Thmb(Items[size_t(i)].Image_Item, cover);
            }
        }
        QCoreApplication::processEvents();
        if (Should_Stop()) return;
    }
}

void Form_Library::Add_To_Recent_Add(const QString& f_title) {
    (void)Module_Library::Add_To_Recent_Add(f_title);
}

void Form_Library::Add_To_Recent_Read(const QString& f_title) {
    // Only a missing user folder is reported; other results of the list update pass without a
    // message. The two favourites methods below do the same.
    if (Module_Library::Add_To_Recent_Read(f_title) == Module_Library::List_Result::No_User_Folder)
        Show_User_Error();
}

void Form_Library::Add_To_Fav(const QString& f_title) {
    if (Module_Library::Add_To_Fav(f_title) == Module_Library::List_Result::No_User_Folder)
        Show_User_Error();
}

void Form_Library::Remove_From_Fav(const QString& f_title) {
    if (Module_Library::Remove_From_Fav(f_title) == Module_Library::List_Result::No_User_Folder)
        Show_User_Error();
}

// A left press opens the book at once, without waiting for the release; a right press stores the
// selection and opens a menu; other buttons only set Selected_Item.
void Form_Library::Item_Press(int n, Qt::MouseButton button, const QPoint& global) {
    Selected_Item = n;
    if (n < 0 || n >= int(Items.size())) return;
    // Copies, because opening a missing book rebuilds the grid and replaces the entries these
    // texts come from.
    const QString name = Items[size_t(n)].Tag;
    const QString caption = Items[size_t(n)].Label_Item_Caption->text();
    if (button == Qt::LeftButton) {
        Open_Item(name, caption);
        return;
    }
    if (button != Qt::RightButton) return;
    Selected_Name = name;
    Selected_Caption = caption;
    QMenu* menu = MNU_Fast_Fav;
    // The favourites tab has one menu whatever the book's state; on the other tabs the state picks
    // between download, full and remove menus.
    if (Current_List != 4) {
        switch (Module_Library::State_Of(name)) {
            case Book_State::Not_In_Library:
                menu = MNU_Fast_Down;
                break;
            case Book_State::In_Library:
                menu = MNU_Fast;
                break;
            case Book_State::Missing:
                menu = MNU_Fast_Remove;
                break;
        }
    }
    // popup returns without waiting for a choice, which is why the name and caption are kept in
    // members for the actions.
    menu->popup(global);
}

void Form_Library::Open_Book(int indx) {
    if (indx < 0 || indx >= int(Items.size())) return;
    Open_Item(Items[size_t(indx)].Tag, Items[size_t(indx)].Label_Item_Caption->text());
}

// The state is asked for again at each opening, so a book removed or added since the grid was
// built is handled by its present state.
void Form_Library::Open_Item(const QString& item_name, const QString& caption) {
    switch (Module_Library::State_Of(item_name)) {
        case Book_State::Not_In_Library:
            Download_Hint(item_name, caption);
            return;
        case Book_State::In_Library:
            // Recorded before the reader is started, so the book enters the recently read list
            // even if the start fails.
            Add_To_Recent_Read(item_name);
            if (!Module_Library::Start_Reader(Module_Library::Book_Path(item_name)))
                Module_Fun::Show_Plain_Message(
                    Translate(QStringLiteral("file or command not found")));
            return;
        case Book_State::Missing: {
            Form_Library_Removed removed(this);
            removed.Label_Fn->setText(item_name);
            removed.exec();
            // The dialog's result is not looked at; the list is rebuilt after it closes in any
            // case.
            Rfrsh();
            return;
        }
    }
}

void Form_Library::Download_Hint(const QString& item_name, const QString& caption) {
    Module_Fun::Show_MSG(
        caption,
        Translate(QStringLiteral("After the download is complete, click 'Add New Book'")) +
            QStringLiteral("\r\n") + Translate(QStringLiteral("and select the downloaded file.")),
        3, QStringLiteral("Vostrika"), QStringLiteral("For more information click here"), QString(),
        QColor(0, 0, 128), 0, Translate(QStringLiteral("Continue...")), Qt::white,
        QColor(0, 192, 0));
    // The download page is opened whatever the message box returns.
    Module_Fun::Open_Web_Link(Module_Library::Download_Url(item_name));
}

// Rewrites only the .title side file. The item name, which keys the lists and the cover, stays the
// same.
void Form_Library::Rename() {
    const QString file = Module_Library::Side_File(Selected_Name, QStringLiteral(".title"));
    if (file.isEmpty()) return;
    const QString current = Module_IO::Read_File(file, true, true);
    // A lone line feed stands for "cancelled", so an empty answer can be told apart from it and is
    // written to the file.
    const QString cancel = QStringLiteral("\n");
    const QString answer = Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("Rename,")),
        Translate(QStringLiteral("Enter new name for")) + QStringLiteral("\r\n") + current, cancel,
        current, Translate(QStringLiteral("Rename")), Translate(QStringLiteral("Save")),
        QStringLiteral("Cancel"), 100);
    if (answer == cancel) return;
    (void)Module_IO::Write_File(file, answer, false);
    Rfrsh();
}

// Deletes the .pth and .title side files only; the book itself and its .jpg cover are not touched.
// The recent and favourites lists are not edited either, but their builds skip names whose state
// is Not_In_Library.
void Form_Library::Remove() {
    for (const char* suffix : {".pth", ".title"}) {
        const QString file = Module_Library::Side_File(Selected_Name, QString::fromLatin1(suffix));
        // An empty path means there is no side file name for this item, and nothing is deleted for
        // it.
        if (!file.isEmpty()) QFile::remove(file);
    }
    Rfrsh();
}

void Form_Library::Add_New_Book() {
    const QString path = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Imports, false,
        Translate(QStringLiteral("New book")),
        QStringLiteral("Vostrika Digital Document (.pxq files)|*.pxq*"));
    if (path.isEmpty()) return;
    if (!Module_Fun::File_Exists(path)) {
        Error_Box(this, Translate(QStringLiteral("File not found")));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString item_name, failed_file;
    const QString error = Module_Library::Add_Book(path, item_name, failed_file);
    // The normal cursor comes back before any error box opens, so the box is not shown under a
    // wait cursor.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        QString text = Translate(error);
        // The file that failed, when Add_Book names one, goes on a line of its own and is not
        // translated.
        if (!failed_file.isEmpty()) text += QStringLiteral("\r\n") + failed_file;
        Error_Box(this, text);
        return;
    }
    Module_Date::Wait_Seconds(0.5, true);
    QCoreApplication::processEvents();
    repaint();
    // With nothing else running, this returns only after the downloaded list and its cover pass
    // are done; during another build it is only queued. The recently added entry is written after
    // it.
    Show_List(1);
    Add_To_Recent_Add(item_name);
}
