#include "keyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "real_display.h"
#include "ui_test_support.h"

namespace Keyboard {

namespace {

// The X key codes of the keys a stroke holds around its key (evdev + 8).
constexpr quint32 Shift_Code = 50, Control_Code = 37, Alt_Code = 64, Level3_Code = 108,
                  Num_Lock_Code = 77;
// The keypad's digits 0 to 9.
constexpr std::array<quint32, 10> Keypad_Codes = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};

bool Is_Keypad_Code(quint32 code) {
    return (code >= 79 && code <= 91) || code == 63 || code == 104 || code == 106;
}

// A layout compiled as the X server compiles it from the same names.
struct Keymap {
    xkb_context* Context = nullptr;
    xkb_keymap* Map = nullptr;
    xkb_mod_mask_t Shift = 0, Control = 0, Alt = 0, Num = 0, Level3 = 0, Super = 0;

    explicit Keymap(Layout layout) {
        Context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names = {"evdev", "pc105",
                                      layout == Layout::US        ? "us"
                                      : layout == Layout::Persian ? "ir"
                                                                  : "ara",
                                      layout == Layout::Arabic_Digits ? "digits" : "", ""};
        Map = Context ? xkb_keymap_new_from_names(Context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                      : nullptr;
        if (!Map) return;
        const auto mask = [this](const char* name) {
            const xkb_mod_index_t i = xkb_keymap_mod_get_index(Map, name);
            return i == XKB_MOD_INVALID ? 0u : 1u << i;
        };
        Shift = mask(XKB_MOD_NAME_SHIFT);
        Control = mask(XKB_MOD_NAME_CTRL);
        Alt = mask(XKB_MOD_NAME_ALT);
        Num = mask(XKB_MOD_NAME_NUM);
        Level3 = mask("Mod5");
        Super = mask(XKB_MOD_NAME_LOGO);
    }
    ~Keymap() {
        xkb_keymap_unref(Map);
        xkb_context_unref(Context);
    }
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;
};

const Keymap& Map_Of(Layout layout) {
    static const Keymap us(Layout::US), arabic(Layout::Arabic_Digits), persian(Layout::Persian);
    const Keymap& map = layout == Layout::US ? us : layout == Layout::Persian ? persian : arabic;
    if (!map.Map) ADD_FAILURE() << "the keyboard layouts of xkeyboard-config are not installed";
    return map;
}

Layout In_Use = Layout::US;

// Qt's key of the named keysyms (its X11 keyboard's table, for the keys the program meets).
struct Named {
    xkb_keysym_t Sym;
    int Key;
};
constexpr Named Named_Keys[] = {
    {XKB_KEY_Escape, Qt::Key_Escape},
    {XKB_KEY_Tab, Qt::Key_Tab},
    {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Return, Qt::Key_Return},
    {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_Insert, Qt::Key_Insert},
    {XKB_KEY_Delete, Qt::Key_Delete},
    {XKB_KEY_Pause, Qt::Key_Pause},
    {XKB_KEY_Print, Qt::Key_Print},
    {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_End, Qt::Key_End},
    {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Down, Qt::Key_Down},
    {XKB_KEY_Prior, Qt::Key_PageUp},
    {XKB_KEY_Next, Qt::Key_PageDown},
    {XKB_KEY_Shift_L, Qt::Key_Shift},
    {XKB_KEY_Shift_R, Qt::Key_Shift},
    {XKB_KEY_Control_L, Qt::Key_Control},
    {XKB_KEY_Control_R, Qt::Key_Control},
    {XKB_KEY_Alt_L, Qt::Key_Alt},
    {XKB_KEY_Alt_R, Qt::Key_Alt},
    {XKB_KEY_Super_L, Qt::Key_Super_L},
    {XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr},
    {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
    {XKB_KEY_Num_Lock, Qt::Key_NumLock},
    {XKB_KEY_Menu, Qt::Key_Menu},
    {XKB_KEY_KP_Space, Qt::Key_Space},
    {XKB_KEY_KP_Tab, Qt::Key_Tab},
    {XKB_KEY_KP_Home, Qt::Key_Home},
    {XKB_KEY_KP_Left, Qt::Key_Left},
    {XKB_KEY_KP_Up, Qt::Key_Up},
    {XKB_KEY_KP_Right, Qt::Key_Right},
    {XKB_KEY_KP_Down, Qt::Key_Down},
    {XKB_KEY_KP_Prior, Qt::Key_PageUp},
    {XKB_KEY_KP_Next, Qt::Key_PageDown},
    {XKB_KEY_KP_End, Qt::Key_End},
    {XKB_KEY_KP_Begin, Qt::Key_Clear},
    {XKB_KEY_KP_Insert, Qt::Key_Insert},
    {XKB_KEY_KP_Delete, Qt::Key_Delete},
    {XKB_KEY_KP_Equal, Qt::Key_Equal},
    {XKB_KEY_KP_Multiply, Qt::Key_Asterisk},
    {XKB_KEY_KP_Add, Qt::Key_Plus},
    {XKB_KEY_KP_Separator, Qt::Key_Comma},
    {XKB_KEY_KP_Subtract, Qt::Key_Minus},
    {XKB_KEY_KP_Decimal, Qt::Key_Period},
    {XKB_KEY_KP_Divide, Qt::Key_Slash},
};

bool Is_Keypad_Sym(xkb_keysym_t sym) {
    return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_9;
}

QString Utf8_Of(xkb_state* state, xkb_keycode_t code) {
    char text[64] = {};
    xkb_state_key_get_utf8(state, code, text, sizeof text);
    return QString::fromUtf8(text);
}

QString Text_Of_Sym(xkb_keysym_t sym) {
    char text[64] = {};
    xkb_keysym_to_utf8(sym, text, sizeof text);
    return QString::fromUtf8(text);
}

// The key Qt makes of a keysym: function and keypad digits, Latin-1 upper-cased, the named
// keys, and otherwise the character it types, a digit of any script taken as its digit.
int Qt_Key_Of(xkb_keysym_t sym, Qt::KeyboardModifiers modifiers, xkb_state* state,
              xkb_keycode_t code) {
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35) return Qt::Key_F1 + int(sym - XKB_KEY_F1);
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return Qt::Key_0 + int(sym - XKB_KEY_KP_0);
    if (sym <= 0xff) return int(xkb_keysym_to_upper(sym));
    for (const Named& named : Named_Keys)
        if (named.Sym == sym) return named.Key;
    const QString text = modifiers & Qt::ControlModifier ? Text_Of_Sym(sym) : Utf8_Of(state, code);
    if (text.isEmpty()) return 0;
    if (text.front().isDigit()) return Qt::Key_0 + text.front().digitValue();
    return int(text.toUpper().toUcs4().front());
}

Qt::KeyboardModifiers Qt_Modifiers(const Keymap& map, xkb_mod_mask_t held) {
    Qt::KeyboardModifiers modifiers;
    if (held & map.Shift) modifiers |= Qt::ShiftModifier;
    if (held & map.Control) modifiers |= Qt::ControlModifier;
    if (held & map.Alt) modifiers |= Qt::AltModifier;
    if (held & map.Super) modifiers |= Qt::MetaModifier;
    if (held & map.Level3) modifiers |= Qt::GroupSwitchModifier;
    return modifiers;
}

// The modifier a key holds while it is down on the layout (0: none).
xkb_mod_mask_t Held_By(const Keymap& map, xkb_keysym_t sym) {
    switch (sym) {
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return map.Shift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return map.Control;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
            return map.Alt;
        case XKB_KEY_Super_L:
            return map.Super;
        case XKB_KEY_ISO_Level3_Shift:
            return map.Level3;
        default:
            return 0;
    }
}

struct Found {
    quint32 Code = 0;
    xkb_mod_mask_t Mask = 0;  // the modifiers to hold for it (Num Lock among them: locked)
};

// Where the layout has a keysym that the match takes: the fewest modifiers first, then the
// lowest key code; the keypad only when asked.
template <typename Match>
std::optional<Found> Find(const Keymap& map, bool keypad, Match match) {
    if (!map.Map) return std::nullopt;
    std::optional<Found> best;
    const auto bits = [](xkb_mod_mask_t m) { return __builtin_popcount(m); };
    const xkb_mod_mask_t allowed = map.Shift | map.Level3 | (keypad ? map.Num : 0);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(map.Map);
         code <= xkb_keymap_max_keycode(map.Map); ++code) {
        // X sends key codes up to 255 only; the main keys lie below the keypad.
        if (code > 135 || Is_Keypad_Code(code) != keypad) continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(map.Map, code, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(map.Map, code, 0, level, &syms) != 1) continue;
            xkb_mod_mask_t masks[16] = {};
            const size_t count =
                xkb_keymap_key_get_mods_for_level(map.Map, code, 0, level, masks, 16);
            for (size_t i = 0; i < count; ++i) {
                if ((masks[i] & ~allowed) || !match(syms[0], masks[i])) continue;
                if (!best || bits(masks[i]) < bits(best->Mask)) best = Found{code, masks[i]};
            }
        }
    }
    return best;
}

// The presses of the modifiers of a mask, the keys between them, then their releases.
QList<Physical> Around(const Keymap& map, xkb_mod_mask_t mask, const QList<Physical>& keys) {
    QList<quint32> held;
    if (mask & map.Shift) held << Shift_Code;
    if (mask & map.Control) held << Control_Code;
    if (mask & map.Alt) held << Alt_Code;
    if (mask & map.Level3) held << Level3_Code;
    QList<Physical> all;
    for (quint32 code : held) all.append({code, true});
    all += keys;
    for (auto it = held.crbegin(); it != held.crend(); ++it) all.append({*it, false});
    if (mask & map.Num) {
        all.prepend({Num_Lock_Code, false});
        all.prepend({Num_Lock_Code, true});
        all.append({Num_Lock_Code, true});
        all.append({Num_Lock_Code, false});
    }
    return all;
}

xkb_mod_mask_t Mask_Of(const Keymap& map, Qt::KeyboardModifiers modifiers) {
    xkb_mod_mask_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= map.Shift;
    if (modifiers & Qt::ControlModifier) mask |= map.Control;
    if (modifiers & Qt::AltModifier) mask |= map.Alt;
    if (modifiers & Qt::GroupSwitchModifier) mask |= map.Level3;
    return mask;
}

// Where the key that a US keyboard labels with the Qt key lies, and what must be held for it.
std::optional<Found> Labelled(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const Keymap& us = Map_Of(Layout::US);
    const bool keypad = modifiers & Qt::KeypadModifier;
    const auto gives = [&](xkb_keysym_t sym, xkb_mod_mask_t mask) {
        if (Is_Keypad_Sym(sym) != keypad && sym != XKB_KEY_KP_Enter) return false;
        if (sym <= 0xff || (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9)) {
            xkb_state* state = xkb_state_new(us.Map);
            const int qt = Qt_Key_Of(sym, {}, state, 0);
            xkb_state_unref(state);
            return qt == key;
        }
        if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35)
            return Qt::Key_F1 + int(sym - XKB_KEY_F1) == key;
        for (const Named& named : Named_Keys)
            if (named.Sym == sym) return named.Key == key && (mask == 0 || key == Qt::Key_Backtab);
        return false;
    };
    if (key == Qt::Key_Enter) return Find(us, true, gives);
    return Find(us, keypad, gives);
}

}  // namespace

void Use_Layout(Layout layout) {
    In_Use = layout;
    if (Real_Display::On_Display()) {
        ASSERT_TRUE(Real_Display::Keyboard::Shared().Use_Layout(layout))
            << "the display's keyboard layout was not set";
    }
}

Layout Layout_In_Use() {
    return In_Use;
}

QList<Physical> Keys_For_Text(const QString& text, Layout layout, Qt::KeyboardModifiers held) {
    const Keymap& map = Map_Of(layout);
    QList<Physical> keys;
    for (const char32_t c : text.toUcs4()) {
        const std::optional<Found> found = Find(map, false, [c](xkb_keysym_t sym, xkb_mod_mask_t) {
            return xkb_keysym_to_utf32(sym) == c;
        });
        if (!found) {
            ADD_FAILURE() << "no key types " << QString::fromUcs4(&c, 1).toStdString();
            continue;
        }
        keys += Around(map, found->Mask | Mask_Of(map, held),
                       {{found->Code, true}, {found->Code, false}});
    }
    return keys;
}

namespace {

// Where the key that a US keyboard labels so lies, and the modifiers to hold for it on the
// layout: those asked for, the label's own Shift (a "$" key) as on the US keyboard, Num Lock for
// the keypad.
std::optional<Found> Labelled_On(Qt::Key key, Qt::KeyboardModifiers modifiers, Layout layout) {
    const std::optional<Found> found = Labelled(key, modifiers);
    if (!found) {
        ADD_FAILURE() << "no key is labelled " << QKeySequence(key).toString().toStdString();
        return std::nullopt;
    }
    const Keymap& map = Map_Of(layout);
    const Keymap& us = Map_Of(Layout::US);
    xkb_mod_mask_t mask = Mask_Of(map, modifiers);
    if (found->Mask & us.Shift) mask |= map.Shift;
    if (found->Mask & us.Num) mask |= map.Num;
    return Found{found->Code, mask};
}

// The key that a US keyboard labels so, with the modifiers around it, on the layout; held down
// for repeats of the keyboard's own repetition.
QList<Physical> Stroke_Keys(Qt::Key key, Qt::KeyboardModifiers modifiers, Layout layout,
                            int repeats) {
    const std::optional<Found> found = Labelled_On(key, modifiers, layout);
    if (!found) return {};
    const Keymap& map = Map_Of(layout);
    const xkb_mod_mask_t mask = found->Mask;
    QList<Physical> keys = {{found->Code, true}};
    for (int i = 0; i < repeats; ++i) {
        keys.append({found->Code, false, true});
        keys.append({found->Code, true, true});
    }
    keys.append({found->Code, false});
    return Around(map, mask, keys);
}

}  // namespace

QList<Physical> Keys_For_Press(Qt::Key key, Qt::KeyboardModifiers modifiers, Layout layout) {
    return Stroke_Keys(key, modifiers, layout, 0);
}

QList<Physical> Keys_For_Keypad(const QString& digits) {
    QList<Physical> keys;
    for (QChar digit : digits) {
        if (!digit.isDigit()) {
            ADD_FAILURE() << "the keypad has no key " << QString(digit).toStdString();
            continue;
        }
        const quint32 code = Keypad_Codes[size_t(digit.digitValue())];
        keys.append({code, true});
        keys.append({code, false});
    }
    const Keymap& map = Map_Of(Layout::US);
    return Around(map, map.Num, keys);
}

QList<Physical> Keys_For_Hold(Qt::Key key, int repeats, Layout layout) {
    return Stroke_Keys(key, {}, layout, repeats);
}

namespace {

// The keys held down by Down, each with the modifier keys it needs.
struct Held_Key {
    Qt::Key Key;
    quint32 Code;
    QList<quint32> Modifiers;  // Num Lock among them for the keypad: locked while held
};
QList<Held_Key> Held_Keys;

QList<quint32> Modifier_Codes(const Keymap& map, xkb_mod_mask_t mask) {
    QList<quint32> codes;
    if (mask & map.Shift) codes << Shift_Code;
    if (mask & map.Control) codes << Control_Code;
    if (mask & map.Alt) codes << Alt_Code;
    if (mask & map.Level3) codes << Level3_Code;
    if (mask & map.Num) codes << Num_Lock_Code;
    return codes;
}

bool Held_By_Any(quint32 modifier) {
    for (const Held_Key& h : Held_Keys)
        if (h.Modifiers.contains(modifier)) return true;
    return false;
}

// Num Lock locks as it goes down and up, and unlocks as it goes down and up again.
void Toggle_Modifier(QList<Physical>& keys, quint32 code, bool down) {
    if (code == Num_Lock_Code) {
        keys.append({code, true});
        keys.append({code, false});
    } else {
        keys.append({code, down});
    }
}

QList<Physical> Keys_Down(Qt::Key key, Qt::KeyboardModifiers modifiers, Layout layout,
                          int repeats = 0) {
    const std::optional<Found> found = Labelled_On(key, modifiers, layout);
    if (!found) return {};
    QList<Physical> keys;
    Held_Key held{key, found->Code, Modifier_Codes(Map_Of(layout), found->Mask)};
    for (quint32 modifier : held.Modifiers)
        if (!Held_By_Any(modifier)) Toggle_Modifier(keys, modifier, true);
    keys.append({found->Code, true});
    for (int i = 0; i < repeats; ++i) {
        keys.append({found->Code, false, true});
        keys.append({found->Code, true, true});
    }
    Held_Keys.append(held);
    return keys;
}

QList<Physical> Keys_Up(Qt::Key key) {
    auto it = std::find_if(Held_Keys.rbegin(), Held_Keys.rend(),
                           [key](const Held_Key& h) { return h.Key == key; });
    if (it == Held_Keys.rend()) {
        ADD_FAILURE() << "the key " << QKeySequence(key).toString().toStdString() << " is not down";
        return {};
    }
    const Held_Key held = *it;
    Held_Keys.erase(std::next(it).base());
    QList<Physical> keys = {{held.Code, false}};
    for (auto m = held.Modifiers.crbegin(); m != held.Modifiers.crend(); ++m)
        if (!Held_By_Any(*m)) Toggle_Modifier(keys, *m, false);
    return keys;
}

QList<Physical> Keys_Of(const QList<Move>& moves, Qt::KeyboardModifiers modifiers, Layout layout) {
    QList<Physical> keys;
    for (const Move& move : moves)
        keys +=
            move.Down ? Keys_Down(move.Key, modifiers, layout, move.Repeats) : Keys_Up(move.Key);
    return keys;
}

}  // namespace

QList<Physical> Keys_For_Moves(const QList<Move>& moves, Qt::KeyboardModifiers modifiers,
                               Layout layout) {
    // Worked out on a keyboard of its own, then the one in use is as it was.
    const QList<Held_Key> in_use = std::exchange(Held_Keys, {});
    const QList<Physical> keys = Keys_Of(moves, modifiers, layout);
    Held_Keys = in_use;
    return keys;
}

QList<Key_Event> Events_Of(const QList<Physical>& keys, Layout layout) {
    const Keymap& map = Map_Of(layout);
    QList<Key_Event> events;
    if (!map.Map) return events;
    xkb_mod_mask_t held = 0, locked = 0;
    bool unlock_on_release = false;
    for (const Physical& key : keys) {
        xkb_state* state = xkb_state_new(map.Map);
        xkb_state_update_mask(state, held, 0, locked, 0, 0, 0);
        Key_Event e;
        e.Type = key.Down ? QEvent::KeyPress : QEvent::KeyRelease;
        e.Scan_Code = key.Code;
        e.Virtual_Key = xkb_state_key_get_one_sym(state, key.Code);
        e.Native_Modifiers = held | locked;
        e.Auto_Repeat = key.Repeat;
        const xkb_mod_mask_t holds = Held_By(map, e.Virtual_Key);
        if (holds) {
            held = key.Down ? held | holds : held & ~holds;
            e.Key = Qt_Key_Of(e.Virtual_Key, {}, state, key.Code);
            e.Modifiers = Qt_Modifiers(map, held);
        } else if (e.Virtual_Key == XKB_KEY_Num_Lock) {
            // Num Lock locks as it goes down and unlocks as it comes up again.
            if (key.Down && !(locked & map.Num)) {
                locked |= map.Num;
            } else if (key.Down) {
                unlock_on_release = true;
            } else if (unlock_on_release) {
                locked &= ~map.Num;
                unlock_on_release = false;
            }
            e.Key = Qt::Key_NumLock;
            e.Modifiers = Qt_Modifiers(map, held);
        } else {
            e.Modifiers = Qt_Modifiers(map, held);
            if (Is_Keypad_Sym(e.Virtual_Key)) e.Modifiers |= Qt::KeypadModifier;
            e.Text = Utf8_Of(state, key.Code);
            e.Key = Qt_Key_Of(e.Virtual_Key, e.Modifiers, state, key.Code);
        }
        xkb_state_unref(state);
        events << e;
    }
    return events;
}

Key_Event Event_Of(const QKeyEvent& event) {
    Key_Event e;
    e.Type = event.type();
    e.Key = event.key();
    e.Text = event.text();
    e.Modifiers = event.modifiers();
    e.Scan_Code = event.nativeScanCode();
    e.Virtual_Key = event.nativeVirtualKey();
    e.Native_Modifiers = event.nativeModifiers();
    e.Auto_Repeat = event.isAutoRepeat();
    return e;
}

QString Describe(const Key_Event& e) {
    QString text;
    for (QChar c : e.Text)
        text += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return QStringLiteral("%1 key 0x%2 text [%3] modifiers 0x%4 code %5 keysym 0x%6 state 0x%7%8")
        .arg(e.Type == QEvent::KeyPress ? QStringLiteral("press") : QStringLiteral("release"))
        .arg(e.Key, 0, 16)
        .arg(text.trimmed())
        .arg(uint(e.Modifiers), 0, 16)
        .arg(e.Scan_Code)
        .arg(e.Virtual_Key, 0, 16)
        .arg(e.Native_Modifiers, 0, 16)
        .arg(e.Auto_Repeat ? QStringLiteral(" repeated") : QString());
}

namespace {

// Where Qt's X11 platform sends a key: the keyboard grab, the open list or menu, the focus, or
// the window in front itself where none of its controls has the focus.
QWidget* Receiver() {
    if (QWidget* grab = QWidget::keyboardGrabber()) return grab;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    // Offscreen, a list that has closed stays the active window, hidden: no window has the keys.
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void Deliver(const Key_Event& k) {
    // A key that comes once the program has no window with the focus (its press closed the
    // last one) goes to no control, as on any desktop.
    QPointer<QWidget> to = Receiver();
    if (!to) return;
    // A modifier key's event reports the modifiers as they are after it, from those before it.
    Qt::KeyboardModifiers before = k.Modifiers;
    switch (k.Key) {
        case Qt::Key_Shift:
            before ^= Qt::ShiftModifier;
            break;
        case Qt::Key_Control:
            before ^= Qt::ControlModifier;
            break;
        case Qt::Key_Alt:
            before ^= Qt::AltModifier;
            break;
        case Qt::Key_Meta:
            before ^= Qt::MetaModifier;
            break;
        case Qt::Key_AltGr:
            before ^= Qt::GroupSwitchModifier;
            break;
        default:
            break;
    }
    QKeyEvent event(k.Type, k.Key, before, k.Scan_Code, k.Virtual_Key, k.Native_Modifiers, k.Text,
                    k.Auto_Repeat);
    QSpontaneKeyEvent::setSpontaneous(&event);
    const bool shortcut = k.Type == QEvent::KeyPress &&
                          qt_sendShortcutOverrideEvent(to, event.timestamp(), k.Key, k.Modifiers,
                                                       k.Text, k.Auto_Repeat);
    if (!shortcut && to) qApp->notify(to, &event);
    // The program's own loop runs between two keys, as it does while a user types.
    QCoreApplication::processEvents();
}

// How often the window with the focus has changed, as Qt reports it: a window closed and shown
// again counts, though it is the same window.
int Focus_Window_Changes() {
    static int changes = 0;
    static const bool counting = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { ++changes; });
        return true;
    }();
    (void)counting;
    return changes;
}

// The window that takes the keys: an open list or menu, the keyboard grab's, the active one.
QWidget* Front() {
    if (QWidget* grab = QWidget::keyboardGrabber()) return grab->window();
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    return QApplication::activeWindow();
}

// The window in front when keys were last sent, and the changes counted then.
QPointer<QWidget> Typed_Front;
int Typed_Changes = -1;

void Note_Front() {
    Typed_Front = Front();
    Typed_Changes = Focus_Window_Changes();
}

// Whether the window is top or a window of top's own (one opened over it).
bool Within(QWidget* window, const QWidget* top) {
    for (QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == top) return true;
    return false;
}

// Whether the modal window's keys reach it: it is the active window, or a window of its own is.
bool In_Front(QWidget* top) {
    return Within(QApplication::activeWindow(), top);
}

QString Name_Of(const QWidget* window) {
    const QString title = window->windowTitle();
    return QString::fromLatin1(window->metaObject()->className()) +
           (title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title));
}

// Once the window that had the focus has closed, a desktop's window manager gives the focus to
// the window now on top, the modal one where one is open; offscreen, and on the tests' display,
// there is no window manager.
void Reactivate_Top() {
    QWidget* top = QApplication::activeModalWidget();
    if (Receiver() || !top || !top->isVisible()) return;
    (void)Activate(top);
}

// Whether the keys of the modal window on top reach it now: it is the active window or a
// window of its own is, or an open list, calendar or keyboard grab holds the keys itself.
bool Modal_In_Front() {
    QWidget* top = QApplication::activeModalWidget();
    return !top || !top->isVisible() || QWidget::keyboardGrabber() ||
           QApplication::activePopupWidget() || In_Front(top);
}

// Whether the control is in a window that a modal window shown over it blocks from the keys.
bool Under_The_Modal(QWidget* control) {
    QWidget* top = QApplication::activeModalWidget();
    if (!control || !control->window()->isVisible() || Modal_In_Front()) return false;
    return !Within(control->window(), top);
}

// The keys reach the program as a keyboard's do: each in a turn of the program's own loop, also
// of the loop of a window that the press of one of them opened, so a key let go after it comes
// up in that window, as on a desktop. A key waits for the modal window on top to be in front.
struct Queued_Key {
    Key_Event Event;
    std::shared_ptr<int> Left;  // the keys of its stroke not delivered yet
};
std::deque<Queued_Key> Queue;
bool Turn_Asked = false;
QElapsedTimer Waiting_Since;

void Next_Turn();

void Ask_For_Turn(int ms = 0) {
    if (Turn_Asked) return;
    Turn_Asked = true;
    QTimer::singleShot(ms, qApp, Next_Turn);
}

void Next_Turn() {
    Turn_Asked = false;
    if (Queue.empty()) return;
    // A key waits, as the keys typed before it did, for a window its press or theirs opened
    // instead of going to the window under it.
    if (Under_The_Modal(Receiver())) {
        if (!Waiting_Since.isValid()) Waiting_Since.start();
        if (Waiting_Since.elapsed() < 5000) return Ask_For_Turn(1);
        ADD_FAILURE() << "the window on top did not come to the front for its keys";
    }
    Waiting_Since.invalidate();
    Queued_Key key = std::move(Queue.front());
    Queue.pop_front();
    if (!Queue.empty()) Ask_For_Turn();
    Deliver(key.Event);
    --*key.Left;
}

void Deliver_In_Turn(const QList<Key_Event>& events) {
    if (events.isEmpty()) return;
    const auto left = std::make_shared<int>(int(events.size()));
    for (const Key_Event& e : events) Queue.push_back({e, left});
    Ask_For_Turn();
    QElapsedTimer clock;
    clock.start();
    while (*left > 0) {
        if (clock.elapsed() > 15000) {
            ADD_FAILURE() << *left << " keys did not reach the program";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// A user waits to see the window that has opened before typing into it: the keys wait until a
// modal window that has opened is the active window, or fail the test when it never is.
bool Wait_For_Modal() {
    Reactivate_Top();
    const QPointer<QWidget> top = QApplication::activeModalWidget();
    // An open list or calendar holds the keyboard without ever being the active window.
    if (Modal_In_Front()) return true;
    (void)Wait_Until([top] { return !top || !top->isVisible() || In_Front(top); }, 5000);
    // It closed meanwhile: the window now on top is the one to wait for.
    if (!top || !top->isVisible()) return Wait_For_Modal();
    if (In_Front(top)) return true;
    const QWidget* active = QApplication::activeWindow();
    ADD_FAILURE() << "the window " << Name_Of(top).toStdString()
                  << " did not come in front within 5 s for its keys; the active window is "
                  << (active ? Name_Of(active).toStdString() : std::string("none"));
    return false;
}

// Once the window in front has changed, the program runs until it stands whole on the screen
// (Shown_Whole) and has done what it does on coming in front (a focus it gives from its loop),
// as a user sees it before typing; keys into the same window go on at once. A window in front
// that does not stand whole within 5 s fails the test, its keys unsent.
bool Ready_For_Keys() {
    if (!Wait_For_Modal()) return false;
    if (Front() != Typed_Front || Focus_Window_Changes() != Typed_Changes) {
        const QPointer<QWidget> front = Front();
        const auto seen = [&front] { return !front || !front->isVisible() || Shown_Whole(front); };
        if (!Wait_Until(seen, 5000) && !seen()) {
            ADD_FAILURE() << "the window " << Name_Of(front).toStdString() << " in front "
                          << Not_Shown_Whole(front).toStdString() << " (5 s) for its keys";
            return false;
        }
        QTest::qWait(1);
        if (!Wait_For_Modal()) return false;
        Note_Front();
    }
    if (!Receiver()) {
        ADD_FAILURE() << "no control of the program has the focus to type into";
        return false;
    }
    return true;
}

void Send(const QList<Physical>& keys) {
    if (keys.isEmpty() || !Ready_For_Keys()) return;
    if (Real_Display::On_Display()) {
        EXPECT_TRUE(Real_Display::Keyboard::Shared().Send(keys))
            << "the display did not bring the keys to the program";
        return;
    }
    // What each key gives depends on the keys still down from before (a Shift held by Down).
    static QList<Physical> since_none_down;
    const QList<Key_Event> events =
        Events_Of(since_none_down + keys, In_Use).mid(since_none_down.size());
    since_none_down += keys;
    if (Held_Keys.isEmpty()) since_none_down.clear();
    Deliver_In_Turn(events);
}

}  // namespace

bool Activate(QWidget* window) {
    if (!window) return false;
    window = window->window();
    // An open list or calendar holds the keyboard without ever being the active window.
    if (QApplication::activeWindow() == window ||
        (window->windowType() == Qt::Popup && window->isVisible()))
        return true;
    window->activateWindow();
    // Qt counts a window as active while a dialog of its own or the window it belongs to is:
    // the keys go to the one the application has as its active window.
    return Wait_Until([window] { return QApplication::activeWindow() == window; }, 5000);
}

bool Focus(QWidget* control) {
    if (!control || !Activate(control->window())) return false;
    control->setFocus();
    QWidget* expected = control->focusProxy() ? control->focusProxy() : control;
    if (!Wait_Until([expected] { return QApplication::focusWidget() == expected; })) return false;
    QTest::qWait(1);
    // The window is in front and has done its work: its keys need not wait for it again.
    if (QApplication::focusWidget() == expected) Note_Front();
    return true;
}

void Type(const QString& text) {
    Send(Keys_For_Text(text, In_Use));
}

void Type(const QString& text, Qt::KeyboardModifiers held) {
    Send(Keys_For_Text(text, In_Use, held));
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Send(Keys_For_Press(key, modifiers, In_Use));
}

void Keypad(const QString& digits) {
    Send(Keys_For_Keypad(digits));
}

void Hold(Qt::Key key, int repeats) {
    Send(Keys_For_Hold(key, repeats, In_Use));
}

void Down(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Send(Keys_Down(key, modifiers, In_Use));
}

void Up(Qt::Key key) {
    Send(Keys_Up(key));
}

QList<Qt::Key> Held() {
    QList<Qt::Key> keys;
    for (const Held_Key& h : Held_Keys) keys << h.Key;
    return keys;
}

void Moves(const QList<Move>& moves, Qt::KeyboardModifiers modifiers) {
    Send(Keys_Of(moves, modifiers, In_Use));
}

}  // namespace Keyboard
