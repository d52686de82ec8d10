/*
 * Shows the control centre: a scrolling page with two cards of clickable tiles, one for the
 * current user and one for administration. The constructor builds every widget and gives the
 * splash a callback to Prepare, which translates the texts, sizes the scroll range, loads the
 * pictures and then uncovers the page. Tiles is the shared table: each entry holds a caption, an
 * icon name, an action and its widgets, and the building, translating and click handling all walk
 * through it. Clicks arrive in eventFilter, which queues the tile's action; several actions pass a
 * password check first. The functions at the end open the window, register it as a launcher and
 * control the wait cursor.
 */
#include "users_settings/form_settings.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_date.h"
#include "ui_common/window_launchers.h"
#include "users_settings/form_settings_page.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/users_launchers.h"

namespace {

// The page gets 760 - 16 = 744 pixels beside the bar. Three tiles with two gaps take 3 * 210 + 2 *
// 12 = 654, and the page margins add 48, so 42 pixels remain for the card's own frame and margins.
// Check this sum before widening a tile or adding a column.
constexpr int Window_Width = 760;
constexpr int Window_Height = 600;
constexpr int Bar_Width = 16;
constexpr int Tile_Width = 210;
constexpr int Tile_Height = 72;
constexpr int Tile_Spacing = 12;
// A notch away from the user moves the tiles towards the top, as everywhere else.
constexpr int Wheel_Step = 116;
const QColor Back_Colour(245, 245, 246);

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

// The administrator password on every click: true when it was right; a wrong one says so.
bool Admin_Gate() {
    return Module_Users::Admin_Password_Passed();
}

// A launcher behind the administrator password; nothing when the window is not there.
std::function<void()> Guarded(std::function<void()> open, bool hourglass = false) {
    // An empty launcher must stay empty here: wrapped in the lambda it would count as set, and
    // Build would enable a tile that has nothing to open.
    if (!open) return {};
    return [open, hourglass] {
        if (!Admin_Gate()) return;
        if (hourglass) Module_Users::Set_Busy(true);
        open();
        // Runs after every guarded window, also without the hourglass, and clears any wait cursor
        // still set by then.
        Module_Users::Set_Busy(false);
    };
}

}  // namespace

// Build comes before the splash because Prepare, the splash's callback, works on the widgets and
// tiles that Build creates.
Form_Settings::Form_Settings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Settings"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);
    Build();

    const Module_Users::Splash splash =
        Module_Users::Make_Splash(this, QStringLiteral("control_panel"), [this] { Prepare(); });
    Picture_Splash = splash.Panel;
    Image_Splash = splash.Image;
    Timer_Splash = splash.Timer;
}

// The bar is a child widget, deleted only by the base class after this body, so the pointer is
// still valid here.
Form_Settings::~Form_Settings() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

// Creates the tiles, cards and scroll bar. Whether a tile is enabled is settled here from the
// launchers present at this moment; one installed later shows up only in a window built after
// that.
void Form_Settings::Build() {
    const Window_Launchers& l = Launchers();
    // The PIN is read when the tile is clicked, not when the window is built. The page numbers
    // choose a section of the user settings window and do not follow the order of the tiles.
    const auto section = [this](int page) {
        return [this, page] { Open_User_Settings(State().User.PIN, page); };
    };
    // Hands the launcher on unchanged, so an empty one leaves the tile without an action and
    // therefore disabled.
    const auto open = [](std::function<void()> f) { return f; };
    // The launcher is tested before wrapping, since a lambda always counts as set. The click then
    // looks it up again through Launchers().
    const std::function<void()> pay_methods =
        l.Form_Sel_PayMethod
            ? std::function<void()>([] { (void)Launchers().Form_Sel_PayMethod(QString(), true); })
            : std::function<void()>();
    // Both launchers are required, because Recover_Profiles calls them one after the other without
    // testing them.
    const std::function<void()> recover =
        l.Form_Sel_DB && l.Form_Backup_Removed_Profile
            ? std::function<void()>([this] { Recover_Profiles(); })
            : std::function<void()>();

    // The order matters: the first 11 entries go to the user card, the other 17 to the
    // administrative one, and entry i takes its object names from row i of Names. The three null
    // pointers are filled by the loop below. Captions are the untranslated source texts, used as
    // keys by Translate_Form and Find_Tile. The users, databases and recovery entries have no
    // Guarded here because their methods ask for a password themselves.
    Tiles = {
        {"Language and regional settings", nullptr, nullptr, nullptr, "settings_language",
         section(2)},
        {"Password and security", nullptr, nullptr, nullptr, "security", section(1)},
        {"Notifications", nullptr, nullptr, nullptr, "notification", section(6)},
        {"Communications", nullptr, nullptr, nullptr, "send_message", section(4)},
        {"work time and vacation", nullptr, nullptr, nullptr, "vacation", section(3)},
        {"waiting room", nullptr, nullptr, nullptr, "waiting", section(5)},
        {"Appearance", nullptr, nullptr, nullptr, "theme", section(8)},
        {"Attachments settings", nullptr, nullptr, nullptr, "link", section(7)},
        {"Printer settings", nullptr, nullptr, nullptr, "settings_printer", open(l.Form_Printer)},
        {"Adress book", nullptr, nullptr, nullptr, "address_book", open(l.Form_AdressBook)},
        {"Library", nullptr, nullptr, nullptr, "books", open(l.Form_Library)},

        {"Cloud storage", nullptr, nullptr, nullptr, "cloud_storage", open(l.Form_CloudStorage)},
        {"LAB list", nullptr, nullptr, nullptr, "lab", Guarded(l.Form_LAB_List)},
        {"Payment methods", nullptr, nullptr, nullptr, "payment_method", pay_methods},
        {"Payers", nullptr, nullptr, nullptr, "payer1", open(l.Form_Payer_All)},
        {"Procedures and prices", nullptr, nullptr, nullptr, "gears",
         Guarded(l.Form_Procedures, true)},
        {"Diseases list", nullptr, nullptr, nullptr, "medical_bag",
         Guarded(l.Form_Med ? std::function<void()>([this, med = l.Form_Med] { med(this); })
                            : std::function<void()>())},
        {"Medications and doses", nullptr, nullptr, nullptr, "pill",
         Guarded(l.Form_Presc_All, true)},
        {"Users settings", nullptr, nullptr, nullptr, "users", [this] { Users_Settings(); }},
        {"Databases settings", nullptr, nullptr, nullptr, "database",
         [this] { Databases_Settings(); }},
        {"Backup Settings", nullptr, nullptr, nullptr, "backup", Guarded(l.Form_Backup)},
        {"Download backup files", nullptr, nullptr, nullptr, "download_cloud",
         Guarded(l.Form_Backup_Download)},
        {"Recover deleted patient profiles", nullptr, nullptr, nullptr, "restore_page", recover},
        {"Import from old version", nullptr, nullptr, nullptr, "import",
         Guarded(l.Form_Backup_Old_DB)},
        {"Local currency and time zone", nullptr, nullptr, nullptr, "region",
         Guarded(Module_Users::Show_Settings_Admin)},
        {"Advanced options", nullptr, nullptr, nullptr, "advanced_options",
         Guarded(Module_Users::Show_Settings_Advanced)},
        {"Security and passwords", nullptr, nullptr, nullptr, "keys",
         Guarded(Module_Users::Show_Settings_Security)},
        {"About", nullptr, nullptr, nullptr, "info", Module_Users::Show_About},
    };
    // Row i names the frame, picture and text of Tiles[i]. A tile added or moved needs the same
    // change here, or later tiles get the wrong names; with fewer rows than tiles the loop would
    // read past the end.
    static const char* const Names[][3] = {
        {"Picture_User_Lang", "Image_User_Lang", "Label_User_Lang"},
        {"Picture_User_Security", "Image_User_Security", "Label_User_Security"},
        {"Picture_User_Noti", "Image_User_Noti", "Label_User_Noti"},
        {"Picture_User_Comm", "Image_User_Comm", "Label_User_Comm"},
        {"Picture_User_Vac", "Image_User_Vac", "Label_User_Vac"},
        {"Picture_User_Wait", "Image_User_Wait", "Label_User_Wait"},
        {"Picture_User_Appearance", "Image_User_Appearance", "Label_User_Appearance"},
        {"Picture_User_Att", "Image_User_Att", "Label_User_Att"},
        {"Picture_Print", "Image_Print", "Label_Print"},
        {"Picture_User_Adress", "Image_User_Adress", "Label_User_Adress"},
        {"Picture_User_Lib", "Image_User_Lib", "Label_User_Lib"},
        {"Picture_CloudStorage", "Image_CloudStorage", "Label_CloudStorage"},
        {"Picture_LAB", "Image_Lab", "Label_LAB"},
        {"Picture_Money", "Image_Money", "Label20"},
        {"Picture_Payer", "Image_Payer", "Label_Payer"},
        {"Picture_Procedures", "Image_Procedures", "Label_Procedures"},
        {"Picture_Med", "Image_Med", "Label_Med"},
        {"Picture_Pill", "Image_Pill", "Label_Pill"},
        {"Picture_Users", "Image_Users", "Label_User_Set"},
        {"Picture_Database", "Image_Database", "Label_DB_Set"},
        {"Picture_Backup", "Image_Backup", "Label25"},
        {"Picture_Backup_Download", "Image_Backup_Download", "Label_Backup_Download"},
        {"Picture_DB_Recover", "Image_DB_Recover", "Label_DB_Recover"},
        {"Picture_Import_From_Old", "Image_Import_From_Old", "Label_Import_From_Old"},
        {"Picture_Region", "Image_Region", "Label_Region"},
        {"Picture_Advanced", "Image_Advanced", "Label_Advanced"},
        {"Picture_Security", "Image_Security", "Label_Security"},
        {"Picture_About", "Image_About", "Label_About"},
    };

    // The page is in no layout of the window, so Place and Scrolled can move it freely.
    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    auto* column = new QVBoxLayout(Picture_Back);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(20);
    // Builds one card with a heading and an empty grid. The logo and title come back through the
    // reference parameters, the frame and grid as the returned pair.
    const auto card = [this, column](const char* name, QLabel*& logo, QLabel*& title,
                                     const char* logo_name, const char* title_name,
                                     const char* text) {
        auto* c = new QFrame(Picture_Back);
        c->setObjectName(QString::fromLatin1(name));
        c->setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(c);
        auto* head = new QHBoxLayout;
        logo = new QLabel(c);
        logo->setObjectName(QString::fromLatin1(logo_name));
        logo->setFixedSize(40, 40);
        title = new QLabel(QString::fromLatin1(text), c);
        title->setObjectName(QString::fromLatin1(title_name));
        title->setTextFormat(Qt::PlainText);
        title->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
        head->addWidget(logo);
        head->addWidget(title, 1);
        v->addLayout(head);
        auto* grid = new QGridLayout;
        grid->setSpacing(Tile_Spacing);
        v->addLayout(grid);
        column->addWidget(c);
        return std::make_pair(c, grid);
    };
    auto [user_card, user_grid] =
        card("Picture1", Image_Logo_User, Label1, "Image_Logo_User", "Label1", "Current user");
    auto [admin_card, admin_grid] = card("Picture2", Image_Logo_Admin, Label2, "Image_Logo_Admin",
                                         "Label2", "Administrative tools");
    Picture1 = user_card;
    Picture2 = admin_card;
    Label1->setCursor(Qt::PointingHandCursor);
    // This title is clickable like a tile; eventFilter opens the advanced settings from it.
    Label1->installEventFilter(this);

    for (int i = 0; i < Tiles.size(); ++i) {
        Tile& t = Tiles[i];
        const bool user = i < 11;
        QFrame* parent = user ? Picture1 : Picture2;
        // Position within the card, three tiles to a row: tile 15 is administrative number 4, so
        // it lands in row 1, column 1, counted from 0.
        const int index = user ? i : i - 11;
        t.Box = new QFrame(parent);
        t.Box->setObjectName(QString::fromLatin1(Names[i][0]));
        t.Box->setFixedSize(Tile_Width, Tile_Height);
        t.Box->setAutoFillBackground(true);
        // The frame has its own white, so it stands out when Prepare colours the cards behind it
        // grey.
        QPalette white = t.Box->palette();
        white.setColor(QPalette::Window, Qt::white);
        t.Box->setPalette(white);
        auto* h = new QHBoxLayout(t.Box);
        t.Image = new QLabel(t.Box);
        t.Image->setObjectName(QString::fromLatin1(Names[i][1]));
        t.Image->setFixedSize(40, 40);
        t.Label = new QLabel(QString::fromLatin1(t.Caption), t.Box);
        t.Label->setObjectName(QString::fromLatin1(Names[i][2]));
        t.Label->setTextFormat(Qt::PlainText);
        t.Label->setWordWrap(true);
        h->addWidget(t.Image);
        h->addWidget(t.Label, 1);
        // Windows of later parts of the program stay visible, disabled until they are there.
        t.Box->setEnabled(bool(t.Action));
        if (t.Action) t.Box->setCursor(Qt::PointingHandCursor);
        // The mouse event goes to whichever widget lies under the pointer, so the frame, picture
        // and text each need the filter for the whole tile to react.
        for (QWidget* w : {static_cast<QWidget*>(t.Box), static_cast<QWidget*>(t.Image),
                           static_cast<QWidget*>(t.Label)})
            w->installEventFilter(this);
        (user ? user_grid : admin_grid)->addWidget(t.Box, index / 3, index % 3);
    }
    Picture_Back->adjustSize();

    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->WheelChange = Wheel_Step;
    // An arrow moves the cards by one row of tiles.
    Scroll1->SmallChange = Tile_Height + Tile_Spacing;
    Scroll1->SmoothScrollFactor = 0.15;
    // Both signals lead to the same slot. It only copies the bar's current value into the page
    // position, so running twice for one movement does no harm.
    connect(Scroll1, &ucScrollbar::Change, this, &Form_Settings::Scrolled);
    connect(Scroll1, &ucScrollbar::Scroll, this, &Form_Settings::Scrolled);
}

// Compares with the untranslated caption, so the result does not depend on the language. Gives
// null when nothing matches; the pointer refers into Tiles and lasts only while that list is
// unchanged.
const Form_Settings::Tile* Form_Settings::Find_Tile(const QString& caption) const {
    for (const Tile& t : Tiles)
        if (caption == QLatin1String(t.Caption)) return &t;
    return nullptr;
}

// Can be called repeatedly, since each text is translated from its source caption and not from
// what the label shows. Place comes last because the direction decides the side of the bar and the
// new texts can change the page height.
void Form_Settings::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Tr("Control center"));
    Label1->setText(Tr("Current user"));
    Label2->setText(Tr("Administrative tools"));
    for (Tile& t : Tiles) {
        t.Label->setText(Tr(t.Caption));
        // A tile keeps its size, so its row is laid out again only when told: the new
        // direction puts the picture on the reading side.
        t.Box->layout()->invalidate();
        t.Box->layout()->activate();
    }
    Place();
}

// Left to right, the page starts at x = 0 and the bar at 744; right to left, the bar is at 0 and
// the page at 16. The page keeps its y, so a new translation does not lose the scroll position.
void Form_Settings::Place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int width = Window_Width - Bar_Width;
    // With the width fixed first, adjustSize can change only the height.
    Picture_Back->setFixedWidth(width);
    Picture_Back->adjustSize();
    Picture_Back->move(rtl ? Bar_Width : 0, Picture_Back->y());
    Scroll1->setGeometry(rtl ? 0 : width, 0, Bar_Width, Window_Height);
}

// Finishes the window behind the splash. Translation has to come first, because the scroll range
// is taken from the page height that it leaves.
void Form_Settings::Prepare() {
    Translate_Form();
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);
    // A panel shorter than the window needs no scrolling.
    const int range = Picture_Back->height() - Window_Height;
    // A page 900 high gives a range of 300: at that value its top is at -300 and its bottom meets
    // the window's lower edge. A shorter page gives a negative range, which becomes 0 and hides
    // the bar.
    Scroll1->Set_Max(qMax(0, range));
    Scroll1->Set_Value(0);
    Scroll1->setVisible(range > 0);
    // Puts the page at the top directly, without relying on a signal from the bar.
    Picture_Back->move(Picture_Back->x(), 0);

    for (QWidget* w : {static_cast<QWidget*>(this), Picture_Back, static_cast<QWidget*>(Picture1),
                       static_cast<QWidget*>(Picture2)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Back_Colour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    Module_Fun::Load_Theme_Picture(QStringLiteral("admin"), Image_Logo_Admin, Qt::white);
    Module_Users::Load_User_Picture(State().User.PIN, Image_Logo_User, Qt::white);
    for (Tile& t : Tiles)
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(t.Icon), t.Image, Qt::white);

    Module_Date::Wait_Seconds(0.2, false);
    // The splash goes only after the colours and pictures are in place, and Prepared turns true as
    // the very last step.
    Picture_Splash->hide();
    Module_Users::Set_Busy(false);
    Prepared = true;
}

// The page moves against the bar: a value of 84, one arrow step, puts its top at -84. The x stays,
// as right to left it holds the room for the bar.
void Form_Settings::Scrolled() {
    Picture_Back->move(Picture_Back->x(), -Scroll1->Value());
}

// A left press stores its target in Pressed, and the release acts only when it has the same
// target. The type is tested before the cast, which is valid for mouse events only; everything
// else goes to the base class.
bool Form_Settings::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    // A tile, or the title, acts on a click pressed and released on it: a release alone
    // (the end of a click on a window that has closed meanwhile) does nothing.
    QObject* clicked = watched == Label1 ? watched : nullptr;
    // The picture, text and frame of a tile all count as its frame, so they form a single click
    // target.
    for (const Tile& t : Tiles)
        if (watched == t.Box || watched == t.Image || watched == t.Label) clicked = t.Box;
    if (!clicked) return QDialog::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress) {
        Pressed = clicked;
        return true;
    }
    const bool click = Pressed == clicked;
    // Cleared before anything is started, so one press can serve one release at most.
    Pressed = nullptr;
    if (!click) return true;
    if (clicked == Label1) {
        // The zero timer starts the action from the event loop, after this handler has returned,
        // so no modal window runs inside the mouse event. With this window as the context, a
        // pending action is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, Guarded(Module_Users::Show_Settings_Advanced));
        return true;
    }
    // The filter sees mouse events before a disabled widget discards them, so the enabled state
    // has to be tested here too.
    for (const Tile& t : Tiles)
        if (t.Box == clicked && t.Action && t.Box->isEnabled())
            QTimer::singleShot(0, this, t.Action);
    return true;
}

// The user is chosen first because the choice decides the question: another user's settings need
// the administrator password, one's own need the user's password. An index of -1 ends it without
// opening anything.
void Form_Settings::Users_Settings() {
    const int index = Module_Users::Show_Sel_User();
    if (index == -1) return;
    const QString pin = Module_Users::User_Pin_At(index);
    const QString current = State().User.PIN;
    if (pin != current) {
        if (!Admin_Gate()) return;
    } else {
        const int answer = Module_Users::Check_User_Password(current);
        // 0 is a wrong password and brings the message, 1 lets the user in, and any other answer
        // ends quietly.
        if (answer == 0) {
            const int delay = State().Settings.msg_auto_hide_delay;
            Module_Users::Show_Message(QStringLiteral("Access denied"),
                                       {QStringLiteral("The user password is incorrect"),
                                        QStringLiteral("To continue, you must enter the user "
                                                       "password")},
                                       2, delay);
            return;
        }
        if (answer != 1) return;
    }
    Open_User_Settings(pin);
}

// The settings window may have changed the language or the picture, so both are refreshed
// afterwards. The logo always shows the current user, even when pin belongs to someone else.
void Form_Settings::Open_User_Settings(const QString& pin, int page) {
    Module_Users::Show_Set_User(pin, page);
    Translate_Form();
    Module_Users::Load_User_Picture(State().User.PIN, Image_Logo_User, Qt::white);
}

// Here the password comes before the list, unlike in Users_Settings, because it does not depend on
// the choice.
void Form_Settings::Databases_Settings() {
    if (!Admin_Gate()) return;
    const int index = Module_Users::Show_Sel_DB(true);
    // The property window of the database's kind; other kinds get none.
    if (index != -1) Module_Users::Show_DB_Properties(index);
}

// Relies on Build, which leaves the tile disabled unless both launchers are set. An index of -1
// means no database was chosen.
void Form_Settings::Recover_Profiles() {
    if (!Admin_Gate()) return;
    const Window_Launchers& l = Launchers();
    const int index = l.Form_Sel_DB();
    if (index != -1) l.Form_Backup_Removed_Profile(index);
}

namespace Module_Users {

// The state is kept in the application state and not in a window, so it outlasts each settings
// window.
Settings_State& Settings_Windows() {
    return State().Slot<Settings_State>();
}

// Calls need not be paired: turning it on adds a cursor only when none is set, and turning it off
// removes the whole stack. Three calls with true and one with false therefore leave the normal
// cursor, but an override set elsewhere is removed as well.
void Set_Busy(bool on) {
    if (on) {
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Returns only when the window is closed, which also destroys it, so every opening builds the
// tiles afresh. Without an active window the parent is null.
void Show_Settings() {
    Form_Settings window(QApplication::activeWindow());
    window.exec();
}

// Has to run before anything opens this window through Launchers().
void Install_Settings_Launchers() {
    Launchers().Form_Settings = Show_Settings;
}

}  // namespace Module_Users
