#include "main_window/form_main.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <functional>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_clock.h"
#include "main_window/form_helpers.h"
#include "main_window/module_main_layout.h"
#include "ui_common/caption_fit.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"
#include "ui_common/theme_run_script.h"

using Module_LNG::Translate;
using Module_LNG::Translate_Back;

namespace {

const char* const Key_Property = "lng_key";
const char* const Tip_Property = "lng_tip";
// Set on a control whose alignment the mirroring made absolute, so that mirroring back
// gives the alignment it had.
const char* const Made_Absolute = "lng_align_absolute";

// A shown text to the text it becomes.
using Text_Change = std::function<QString(const QObject*, const char*, const QString&)>;

// The English text behind a shown one: the key the control was given while it still shows
// that key or its translation, else what the vocabulary gives back. The vocabulary is the
// one last loaded: a user's load resets the session, which switches translation off, before
// the window goes back to English.
QString English_Of(const QObject* o, const char* key_property, const QString& shown) {
    const QString key = o->property(key_property).toString();
    if (!key.isEmpty() && (shown == key || shown == Module_LNG::Translate_Held(key))) return key;
    return Module_LNG::Translate_Back_Held(shown);
}

QString Translated(const QObject* o, const char* key_property, const QString& shown) {
    return Translate(English_Of(o, key_property, shown));
}

// Every control of the window, its pop-up menus included; dialogs it owns translate and
// mirror themselves.
QList<QWidget*> Controls_Of(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool menu =
            qobject_cast<QMenu*>(w) && w->parentWidget() && w->parentWidget()->window() == window;
        if (w->window() == window || menu) out << w;
    }
    return out;
}

// The layout pass sizes the controls it places to their captions; the others keep theirs
// whole here.
template <class Control>
void Set_Caption(Control* c, const QString& text) {
    if (Module_Main_Layout::Control_Names().contains(c->objectName()))
        c->setText(text);
    else
        Module_Forms::Set_Caption(c, text);
}

// Captions and tool tips of every control that has them. What a data label shows is the
// practice's own: only a tip it was given as a key is translated.
void Change_Texts(QWidget* window, const Text_Change& change) {
    const auto apply = [&change](QObject* o, const QString& shown, auto set) {
        if (shown.isEmpty()) return;
        const QString now = change(o, Key_Property, shown);
        if (now != shown) set(now);
    };
    for (QWidget* w : Controls_Of(window)) {
        if (Main_Forms::Is_Data_Label(w)) {
            if (!w->property(Tip_Property).isValid()) continue;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            apply(label, label->text(), [label](const QString& t) { Set_Caption(label, t); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            apply(button, button->text(), [button](const QString& t) { Set_Caption(button, t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            apply(group, group->title(), [group](const QString& t) { group->setTitle(t); });
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            apply(menu, menu->title(), [menu](const QString& t) { menu->setTitle(t); });
            for (QAction* a : menu->actions())
                apply(a, a->text(), [a](const QString& t) { a->setText(t); });
        }
        const QString tip = w->toolTip();
        if (tip.isEmpty()) continue;
        const QString now = change(w, Tip_Property, tip);
        if (now != tip) w->setToolTip(now);
    }
}

// One of the window's own controls: it has a control name (the toolkit's inner widgets do not).
bool Design_Control(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Left and right alignment swap; centred and justified text stays as it is. A swapped
// alignment is absolute, so the toolkit does not swap it once more for the direction.
template <class Control>
void Mirror_Alignment(Control* c) {
    const Qt::Alignment a = c->alignment();
    const Qt::Alignment h =
        a & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    if (h != Qt::AlignLeft && h != Qt::AlignRight) return;
    const Qt::Alignment rest = a & ~(Qt::AlignHorizontal_Mask);
    const Qt::Alignment swapped = h == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
    const bool was_absolute = a.testFlag(Qt::AlignAbsolute);
    const bool made = c->property(Made_Absolute).toBool();
    if (made) {
        c->setAlignment(rest | swapped);
        c->setProperty(Made_Absolute, QVariant());
    } else {
        c->setAlignment(rest | swapped | Qt::AlignAbsolute);
        if (!was_absolute) c->setProperty(Made_Absolute, true);
    }
}

// Every control's left mirrored within its container (the splash icon keeps its own, the
// layout places it), alignments swapped, and the reading direction turned.
void Mirror(QWidget* window) {
    const Qt::LayoutDirection turned =
        window->layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    const auto other = [](Qt::LayoutDirection d) {
        return d == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    };
    for (QWidget* w : Controls_Of(window)) {
        // A pop-up menu reads in the application's direction, as every menu does.
        if (w->isWindow()) continue;
        if (!Design_Control(w)) continue;
        if (w->objectName() != QLatin1String("Image_Splash_Icon")) {
            const int left = w->parentWidget()->width() - w->x() - w->width();
            if (left != w->x()) w->move(left, w->y());
        }
        if (auto* label = qobject_cast<QLabel*>(w)) Mirror_Alignment(label);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) Mirror_Alignment(edit);
        // A control with a direction of its own turns it; the others follow the window.
        if (w->testAttribute(Qt::WA_SetLayoutDirection))
            w->setLayoutDirection(other(w->layoutDirection()));
    }
    window->setLayoutDirection(turned);
}

}  // namespace

void Form_Main::Translate_Form() {
    setWindowTitle(Translate(Translate_Back(windowTitle())));
    Change_Texts(this, Translated);
    // Mirroring is its own inverse: it runs whenever the window reads the other way than
    // the language.
    if ((layoutDirection() == Qt::RightToLeft) != Module_LNG::LNG_Right_To_Left()) Mirror(this);
    // The date the clock wrote names its month in the language now in force at once, not
    // from the next tick on.
    if (!Label_Date_Show->text().isEmpty()) Show_Date();
}

void Form_Main::Reset_Default_LNG() {
    // Back to the English keys while the old vocabulary can still answer.
    setWindowTitle(Module_LNG::Translate_Back_Held(windowTitle()));
    Change_Texts(this, English_Of);
    Module_LNG::Translation_Off(true);
    Translate_Form();
    Form_Resize_Fun();
}

void Form_Main::Load_Theme(bool force) {
    if (!force && Theme_Applied) return;
    // The script runs first, so the colours and pictures below always end as listed.
    Module_Theme::Theme_Run_Script(this, QStringLiteral("load"));

    // Back colours in this order; a row without a colour copies the one of the control it
    // names, as set by an earlier row.
    const struct {
        const char* Name;
        qint64 Colour;
        const char* Like;
    } colours[] = {
        {"Picture_Settings", 0xE6E6E6, nullptr},
        {"Picture_Settings_Frame", 0xE6E6E6, nullptr},
        {"Picture_Top", 0x643B00, nullptr},
        {"Picture_Icons", -1, "Picture_Top"},
        {"Picture_All", 0xF0F0F0, nullptr},
        {"Picture_All_Back", 0xF0F0F0, nullptr},
        {"Picture_All_Frame", 0xF0F0F0, nullptr},
        {"Picture_App", 0xFAFAFA, nullptr},
        {"Picture_App_Back", 0xFAFAFA, nullptr},
        {"Picture_App_Frame", 0xFAFAFA, nullptr},
        {"Picture_Noti", 0xE6E6E6, nullptr},
        {"Picture_Noti_Logo_Frame", -1, "Picture_Noti"},
        {"Picture_Noti_Logo_IMG", -1, "Picture_Noti"},
        {"Picture_Noti_Logo_Origin", -1, "Picture_Noti"},
        {"Picture_Noti_List", -1, "Picture_Noti"},
        {"Picture_Waiting", 0xFAFAFA, nullptr},
        {"Picture_Waiting_Back", -1, "Picture_Waiting"},
        {"Picture_Waiting_Frame", -1, "Picture_Waiting"},
        {"Picture_Waiting_MSG", -1, "Picture_Waiting_Frame"},
    };
    const auto back_of = [](const QWidget* w) { return w->palette().color(w->backgroundRole()); };
    Main_Forms::Fill(this, Module_GDI::Win_Color(0xF0F0F0));
    for (const auto& c : colours) {
        QWidget* w = Layout_Control(QLatin1String(c.Name));
        if (!w) continue;
        if (!c.Like) {
            Main_Forms::Fill(w, Module_GDI::Win_Color(c.Colour));
        } else if (QWidget* like = Layout_Control(QLatin1String(c.Like))) {
            Main_Forms::Fill(w, back_of(like));
        }
    }

    // Pictures, each over the back colour of the panel that holds it.
    const struct {
        const char* Name;
        const char* Picture;
        const char* Over;  // nullptr: white
    } pictures[] = {
        {"Image_Noti_Lock", "lock_white", "Picture_Icons"},
        {"Image_Noti_Refresh", "reload_white", "Picture_Icons"},
        {"Image_Http_Status", "server_gray", "Picture_Icons"},
        {"Image_Wifi_Status", "wifi_gray", "Picture_Icons"},
        {"Image_Waiting_MSG", "communicate", "Picture_Waiting"},
        {"Image_Search", "32_search", "Picture_Search"},
        {"Image_Waiting_No", "96_waiting", "Picture_Waiting"},
        {"Image_App_No", "96_appointment", "Picture_App"},
        {"Image_All_No", "96_users", "Picture_All"},
        {"Picture_Clock", nullptr, "Picture_Noti"},
        {"Image_Waiting_More", "dots", "Picture_Waiting"},
        {"Image_Search_More", "dots_v", "Picture_Search"},
        {"Image_CTRL", "key_press", nullptr},
    };
    for (const auto& p : pictures) {
        QWidget* w = Layout_Control(QLatin1String(p.Name));
        if (!w) continue;
        QWidget* over = p.Over ? Layout_Control(QLatin1String(p.Over)) : nullptr;
        const QColor back = !p.Over ? QColor(Qt::white)
                            : over  ? back_of(over)
                                    : back_of(w->parentWidget());
        if (w == Picture_Clock) {
            const QString style = State().User.Main_Clock_Style;
            Picture_Clock->Set_Face(
                QStringLiteral("clock_") +
                    (style.isEmpty() ? QStringLiteral("arabic numbers") : style),
                back);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            Module_Fun::Load_Theme_Picture(QLatin1String(p.Picture), label, back);
        }
    }
    // Before the window is shown the next call does the work again.
    if (isVisible()) Theme_Applied = true;
}

void Form_Main::Theme_Reset() {
    Module_Theme::Theme_Run_Script(this, QStringLiteral("reset"));
}
