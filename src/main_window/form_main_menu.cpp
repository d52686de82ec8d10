/*
 * Builds the main window's side menu and keyboard-shortcut box, and turns clicks and key presses
 * into actions. Build_Side_Menu has to run first: it makes element 0 of the three item arrays,
 * which Set_Items then copies, places, translates and enables or greys. A click reads the Tag
 * stored on the item's caption and hands it to Run_Item; a Ctrl shortcut reaches Run_Item with the
 * same tags from a table of its own. Which windows can open depends on the callbacks in
 * Launchers(), looked up on each Set_Items pass and again before a launch. Key-down and key-up
 * share the Shift_Held flag and the shortcut box.
 */
#include "main_window/form_main.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <iterator>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/main_window_state.h"
#include "patient_db/module_db.h"
#include "patient_db/record_values.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/key_preview.h"
#include "ui_common/window_launchers.h"
#include "users_settings/key_codes.h"

using namespace Main_Parts;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Module_LNG::Translate;

namespace {

constexpr int Menu_Width = 128;
constexpr int Scroll_Width = 9;
constexpr int Items_Top = 160;

struct Menu_Item {
    const char* Caption;
    const char* Tag;
    const char* Icon;
};

// Menu order from top to bottom. Tag ties an entry to Has_Window and Run_Item, so a new entry
// needs a branch in both: without the first it stays grey, without the second its click opens
// nothing.
const Menu_Item Items[] = {
    {"New patient", "new_patient", "48_add"},
    {"Advanced search", "adv_search", "advanced_search"},
    {"LAB", "lab", "lab"},
    {"Diaries", "diaries", "time_table"},
    {"Report", "report", "report"},
    {"Control center", "control_center", "control_panel"},
};
constexpr int Item_Count = int(std::size(Items));

// Text for the shortcut box only. The keys that act are in Ctrl_Keys, so a changed shortcut must
// be edited in both tables.
const struct {
    const char* Keys;
    const char* Action;
} Shortcuts[] = {
    {"CTRL + N (New)", "Add new patient"},         {"CTRL + A (Advanced)", "Advanced search"},
    {"CTRL + S (Search)", "Focus on search box"},  {"CTRL + L (LAB)", "Open LAB window"},
    {"CTRL + D (Diaries)", "Open diaries window"}, {"CTRL + R (Report)", "Open report window"},
    {"CTRL + C (Control)", "Control center"},
};

// The Ctrl shortcuts by virtual-key code; "search" puts the focus into the search box.
const struct {
    // Letter keys have the code of their capital letter, for example 78 for N, whether or not
    // Shift is down.
    int Code;
    const char* Tag;
} Ctrl_Keys[] = {{78, "new_patient"}, {65, "adv_search"}, {83, "search"},        {76, "lab"},
                 {68, "diaries"},     {82, "report"},     {67, "control_center"}};

constexpr int Key_Enter = 13;
constexpr int Key_F3 = 114;
constexpr int Key_F5 = 116;

// The window whose item opens; an item without one is shown disabled.
bool Has_Window(const QString& tag) {
    const Window_Launchers& l = Launchers();
    if (tag == QLatin1String("new_patient")) return bool(l.New_Patient);
    if (tag == QLatin1String("adv_search")) return bool(l.Form_AdvSearch);
    if (tag == QLatin1String("lab")) return bool(l.Form_LAB_Info);
    if (tag == QLatin1String("diaries")) return bool(l.Form_Diaries2);
    if (tag == QLatin1String("report")) return bool(l.Form_Report_Text);
    if (tag == QLatin1String("control_center")) return bool(l.Form_Settings);
    // Unknown and empty tags end here, and so does "search", which Main_Key_Down handles without
    // Run_Item.
    return false;
}

// The Shift state as the key-down of a modifier key reports it: the key itself counts.
int Shift_State(const QKeyEvent* event) {
    // The bits are 1 for Shift, 2 for Ctrl and 4 for Alt. Pressing Ctrl while Shift is held gives
    // 3; OR-ing a bit that the mask already has changes nothing.
    int state = Module_Users::Win_Shift_Mask(event->modifiers());
    if (event->key() == Qt::Key_Shift) state |= 1;
    if (event->key() == Qt::Key_Control) state |= 2;
    if (event->key() == Qt::Key_Alt) state |= 4;
    return state;
}

}  // namespace

void Form_Main::Build_Side_Menu() {
    Picture_Settings_Frame =
        Main_Forms::Panel(Picture_Settings, "Picture_Settings_Frame", Side_Back);
    Picture_Settings_Frame->setGeometry(0, 0, Menu_Width, Items_Top);
    // These three widgets exist before this method runs. Setting a new parent hides a widget in
    // Qt, hence the show() after it.
    for (QWidget* w : {static_cast<QWidget*>(Image_User), static_cast<QWidget*>(Label_User_Name),
                       static_cast<QWidget*>(Label_DB_Name)}) {
        w->setParent(Picture_Settings_Frame);
        w->show();
    }
    Label_DB_Name->setCursor(Qt::PointingHandCursor);
    On_Click(Label_DB_Name, [this] { DB_Label_Click(); });

    // Element 0 of the item arrays; Set_Items makes the others from it.
    QLabel* image = Picture(Picture_Settings_Frame, "Image_Settings", 48, 48);
    image->move((Menu_Width - 48) / 2, Items_Top);
    QLabel* caption = Plain_Label(Picture_Settings_Frame, "Label_Settings");
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setGeometry(4, Items_Top + 48 + 5, Menu_Width - 8, 20);
    QLabel* over = Plain_Label(Picture_Settings_Frame, "Label_Settings_Over");
    // A label without text laid over icon and caption, so that one widget takes the click and the
    // hand cursor for both. It spans 160 to 236, while the caption ends at 160 + 48 + 5 + 20 =
    // 233. Being created last, it lies above the other two.
    over->setGeometry(0, Items_Top, Menu_Width, 48 + 20 + 8);
    over->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {image, caption, over}) l->setProperty("index", 0);
    Image_Settings << image;
    Label_Settings << caption;
    Label_Settings_Over << over;
    On_Click(over, [this] { Settings_Item_Click(0); });

    Scroll_Settings = new ucScrollbar(Picture_Settings);
    Scroll_Settings->setObjectName(QStringLiteral("Scroll_Settings"));
    Scroll_Settings->setGeometry(Menu_Width - Scroll_Width, 0, Scroll_Width, 400);
    Scroll_Settings->Set_Max(0);
    // Scrolling moves the whole frame up inside Picture_Settings: a bar value of 50 puts the
    // frame's top at -50.
    const auto follow = [this] {
        Picture_Settings_Frame->move(Picture_Settings_Frame->x(), -Scroll_Settings->Value());
    };
    connect(Scroll_Settings, &ucScrollbar::Change, this, follow);
    connect(Scroll_Settings, &ucScrollbar::Scroll, this, follow);
    Module_MouseWheel::Wheel_Start(
        Picture_Settings,
        [this] {
            Scroll_Settings->Set_Value(Scroll_Settings->Value() - Scroll_Settings->WheelChange);
        },
        [this] {
            Scroll_Settings->Set_Value(Scroll_Settings->Value() + Scroll_Settings->WheelChange);
        });

    // The keyboard-shortcut box.
    auto* ctrl = new QFrame(this);
    ctrl->setObjectName(QStringLiteral("Picture_CTRL"));
    ctrl->setFrameShape(QFrame::Box);
    Main_Forms::Fill(ctrl, White);
    ctrl->resize(609, 273);
    ctrl->hide();
    Picture_CTRL = ctrl;
    Image_CTRL = Picture(ctrl, "Image_CTRL", 64, 64);
    Image_CTRL->move(24, 20);
    Module_Fun::Load_Theme_Picture(QStringLiteral("key_press"), Image_CTRL, White);
    Label_CTRL_Title = Plain_Label(ctrl, "Label_CTRL_Title", QStringLiteral("Keyboard shortcuts"));
    QFont title_font = Label_CTRL_Title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(14);
    Label_CTRL_Title->setFont(title_font);
    Label_CTRL_Title->adjustSize();
    Label_CTRL_Title->move(104, 40);
    Shape2 = new QFrame(ctrl);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::HLine);
    Shape2->setGeometry(0, 100, 609, 1);
    int row = 0;
    for (const auto& s : Shortcuts) {
        QLabel* keys = Plain_Label(ctrl, "Label_CTRL_Key", QString::fromLatin1(s.Keys));
        // Rows are 22 apart: row 0 starts at 114 and row 6 at 114 + 132 = 246, ending at 266
        // inside the box's height of 273.
        keys->setGeometry(40, 114 + row * 22, 250, 20);
        QLabel* action = Plain_Label(ctrl, "Label_CTRL_Text", QString::fromLatin1(s.Action));
        action->setGeometry(300, 114 + row * 22, 280, 20);
        Main_Forms::Set_Text_Colour(action, Grey);
        for (QLabel* l : {keys, action}) l->setProperty("index", row);
        Label_CTRL_Key << keys;
        Label_CTRL_Text << action;
        ++row;
    }

    // The window sees every key before the control with the focus; a key it does not use goes
    // on to that control. Any key that comes up here ends what a key held, wherever it went
    // down (a Shift that woke the lock, a Ctrl held over a click that opened a window).
    Module_Fun::Key_Preview(
        this, [this](QWidget* target, QKeyEvent* key) { return Main_Key_Down(key, target); },
        [this](QWidget*, QKeyEvent*) { Main_Key_Up(); }, Module_Fun::Key_Ups::Every);
}

// Can be called repeatedly: the first pass adds the missing elements, and later passes only
// refresh position, text, icon and enabled state. It reads element 0 of each array, so
// Build_Side_Menu must have filled them.
void Form_Main::Set_Items() {
    // Elements 1 to 5 are kept from one build to the next: a click on one of them may be
    // running (its window refreshes this one), so they are reset, not destroyed.
    for (int i = 0; i < Item_Count; ++i) {
        if (i >= Image_Settings.size()) {
            Image_Settings << Copy_Element(Image_Settings[0], i);
            Label_Settings << Copy_Element(Label_Settings[0], i);
            Label_Settings_Over << Copy_Element(Label_Settings_Over[0], i);
            // Connected only when the element is created, so repeated passes do not stack up
            // handlers and open a window twice. The handler keeps the index, and the tag is read
            // at the time of the click.
            On_Click(Label_Settings_Over[i], [this, i] { Settings_Item_Click(i); });
        }
        QLabel* image = Image_Settings[i];
        QLabel* caption = Label_Settings[i];
        QLabel* over = Label_Settings_Over[i];
        image->clear();
        // Each item starts 20 below the click area of the one before, so the items must be placed
        // in order. With 48 high icons and 20 high captions a click area is 76 high, which gives
        // tops of 160, 256, 352 and so on.
        const int top =
            i == 0 ? Items_Top
                   : Label_Settings_Over[i - 1]->y() + Label_Settings_Over[i - 1]->height() + 20;
        image->move(image->x(), top);
        caption->move(caption->x(), top + image->height() + (i == 0 ? 5 : 8));
        over->setGeometry(over->x(), top, over->width(), caption->height() + image->height() + 8);
        for (QLabel* l : {image, caption, over}) l->show();
        // Keeps the click area above the icon and caption, which would otherwise take the mouse.
        over->raise();
        const Menu_Item& item = Items[i];
        const QString english = QString::fromLatin1(item.Caption);
        caption->setProperty("lng_key", english);
        caption->setText(Translate(english));
        // Settings_Item_Click reads this property from the caption, not from the click area.
        caption->setProperty("Tag", QString::fromLatin1(item.Tag));
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(item.Icon), image, Side_Back);
        // A window that is not part of this build yet: its entry is there, greyed.
        const bool available = Has_Window(QString::fromLatin1(item.Tag));
        caption->setEnabled(available);
        over->setEnabled(available);
        // The icon is drawn on the menu's colour: faded, it keeps that colour around it.
        if (available) {
            // Qt deletes the effect when it is replaced by null, so an item whose window has
            // become available loses its fade.
            image->setGraphicsEffect(nullptr);
        } else if (!image->graphicsEffect()) {
            // Made only when the icon has none, so a repeated pass keeps the existing fade. The
            // icon owns the effect.
            auto* fade = new QGraphicsOpacityEffect(image);
            fade->setOpacity(0.35);
            image->setGraphicsEffect(fade);
        }
        over->setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Uses the positions the loop has just set. With the sizes above, the last caption starts at
    // 640 + 48 + 8 = 696, so the frame becomes 696 + 20 + 8 = 724 high.
    const QLabel* last = Label_Settings[Item_Count - 1];
    Picture_Settings_Frame->resize(Picture_Settings_Frame->width(), last->y() + last->height() + 8);
    Make_App_Rows();
    Shape2->resize(Picture_CTRL->width(), Shape2->height());
}

void Form_Main::Settings_Item_Click(int index) {
    if (index < 0 || index >= Label_Settings.size()) return;
    Run_Item(Label_Settings[index]->property("Tag").toString());
}

// Shared by menu clicks and Ctrl shortcuts. The check at the top matters for the shortcuts, which
// are not held back by a greyed menu entry.
void Form_Main::Run_Item(const QString& tag) {
    if (!Has_Window(tag)) return;
    Window_Launchers& l = Launchers();
    if (tag == QLatin1String("new_patient")) {
        // Whether or not the record was kept.
        (void)l.New_Patient(this, QString());
        Refresh_Main_Window();
    } else if (tag == QLatin1String("adv_search")) {
        l.Form_AdvSearch();
    } else if (tag == QLatin1String("lab")) {
        Main_Forms::Busy(true);
        l.Form_LAB_Info();
    } else if (tag == QLatin1String("diaries")) {
        Main_Forms::Busy(true);
        // Set before the launch, so that the start date is in place when the diaries window opens.
        l.Diary_Start_Date = Record_Values::Date_To_YMD(QStringLiteral("\r\n"));
        l.Form_Diaries2(this);
    } else if (tag == QLatin1String("report")) {
        l.Form_Report_Text();
    } else if (tag == QLatin1String("control_center")) {
        Main_Forms::Busy(true);
        l.Form_Settings();
    }
    // The opened window ends the hourglass; once it has closed none may be left.
    Main_Forms::Busy(false);
}

// Lets the user pick a database and opens it by the pin that belongs to the chosen index. A
// negative index ends the click before anything is opened.
void Form_Main::DB_Label_Click() {
    const Window_Launchers& l = Launchers();
    if (!l.Form_Sel_DB) return;
    const int Selected_DB_Index = l.Form_Sel_DB();
    if (Selected_DB_Index < 0) return;
    // The database already open is loaded again.
    const int result =
        Module_DB::Open_DB(Module_DB::DB_Pin_By_Index(Selected_DB_Index), true, true);
    // Only a successful open clears the search text and starts the resize timer. Results other
    // than the three tested here pass without a message.
    if (result == Module_DB::DB_Opened) {
        if (Text_LookFor) Text_LookFor->clear();
        Timer_Resize_Force->start();
    } else if (result == Module_DB::DB_Not_Info_File) {
        Module_Fun::Show_Plain_Message(Translate(QStringLiteral("Error file type")));
    } else if (result == Module_DB::DB_No_Permission) {
        Module_Fun::Show_Plain_Message(Translate(QStringLiteral("you don't have permission")));
    }
}

// Returns true when the key was used here. The lock is tested first; after that the steps run in
// turn and may each set the result.
bool Form_Main::Main_Key_Down(QKeyEvent* event, QWidget* target) {
    const int code =
        Module_Users::Win_Key_Code(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    const int shift = Shift_State(event);
    // Needs Shift alone: Ctrl + Shift gives 3 and leaves the flag as it was. It stands before the
    // lock test so that a Shift which unlocks the window is recorded too.
    if (shift == 1) Shift_Held = true;
    if (Main_State().Main_Window_Locked) {
        // The waking key does nothing else, so Ctrl + N on a locked window only unlocks it.
        Unlock_Main();
        return true;
    }
    const auto focus_search = [this] {
        if (Text_LookFor) Text_LookFor->setFocus();
    };
    bool used = false;
    // The steps are not exclusive: one key may run a shortcut and lock the window.
    if (shift == 2 && !Picture_Splash_Over->isVisible()) {
        // Pressing Ctrl by itself already gives shift 2, so the box appears before a letter is
        // chosen. The letter's own key-down then comes through here again and hides it if it
        // matches.
        Picture_CTRL->raise();
        Picture_CTRL->show();
        for (const auto& k : Ctrl_Keys) {
            if (k.Code != code) continue;
            Picture_CTRL->hide();
            // Counts as used even when Run_Item finds no window for the tag, so the focused
            // control does not get the key.
            used = true;
            const QString tag = QString::fromLatin1(k.Tag);
            if (tag == QLatin1String("search"))
                focus_search();
            else
                Run_Item(tag);
        }
    }
    if (code == Key_Enter) {
        if (Picture_Splash_Over->isVisible()) {
            // While the splash is up without its Continue label, Enter is left unused.
            if (Label_Splash_Continue->isVisible()) {
                Continue_Click();
                used = true;
            }
        } else if (Text_LookFor && target != Text_LookFor &&
                   QApplication::focusWidget() != Text_LookFor) {
            // In the search box Enter is the box's own.
            Text_LookFor->setFocus();
            Text_LookFor->selectAll();
            used = true;
        }
    }
    // A lock code of 0 means that no lock key is set. The modifiers must match exactly: with code
    // 76 and shift 2, Ctrl + L runs the LAB item and then locks the window.
    const Current_User& u = State().User;
    if (u.Lock_Key_Code != 0 && code == u.Lock_Key_Code && shift == u.Lock_Key_Shift &&
        !Picture_Splash_Over->isVisible()) {
        Lock_Main();
        used = true;
    }
    if (code == Key_F5 && !Picture_Splash_Over->isVisible()) {
        // Asks whether to reload the database or only refresh the window, the same as a click on
        // the refresh icon.
        Noti_Refresh_Click();
        used = true;
    }
    if (code == Key_F3 && isVisible()) {
        focus_search();
        used = true;
    }
    return used;
}

// Releasing the letter of a shortcut also ends the Shift state and hides the box, even if the
// modifier is still down.
void Form_Main::Main_Key_Up() {
    Shift_Held = false;
    Picture_CTRL->hide();
}
