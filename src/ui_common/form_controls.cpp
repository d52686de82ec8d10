#include "ui_common/form_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChar>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/module_fun_helpers.h"
#include "core/module_io_values.h"
#include "ui_common/key_preview.h"
#include "ui_common/module_arrange.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/module_thumbs.h"
#include "ui_common/ui_state.h"

namespace Module_Fun {

void Load_Theme_Picture(const QString& name, QLabel* control, const QColor& back,
                        bool keep_aspect) {
    if (!control || name.isEmpty()) return;
    const bool sized = control->width() > 0 && control->height() > 0;
    const QImage picture = Module_Theme::Theme_Picture(
        name, sized ? control->width() : -1, sized ? control->height() : -1, back, keep_aspect);
    if (picture.isNull()) return;
    control->setPixmap(QPixmap::fromImage(picture));
}

QString Plain_Tool_Tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

namespace {

// The width the label draws its text in.
int Text_Room(const QLabel* label) {
    return label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
}

// Shows a row's whole text as its tip when the list cuts it.
class Cut_Row_Tips : public QObject {
  public:
    explicit Cut_Row_Tips(QListWidget* list) : QObject(list), List(list) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
        auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* item = List->itemAt(help->pos());
        // A tip of the row's own goes first.
        if (!item || !item->toolTip().isEmpty()) return QObject::eventFilter(watched, event);
        // A row runs past the list's visible width when the list scrolls sideways.
        const QRect row =
            List->visualItemRect(item).intersected(QRect(QPoint(0, 0), List->viewport()->size()));
        // The room the list's rows draw their text in (the style's text margins).
        const int padding =
            2 * (List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1);
        const QFont font = item->font();
        const int room = row.width() - padding -
                         (item->icon().isNull() ? 0 : List->iconSize().width() + padding);
        if (QFontMetrics(font).horizontalAdvance(item->text()) <= room) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(help->globalPos(), Plain_Tool_Tip(item->text()), List->viewport(), row);
        return true;
    }

  private:
    QListWidget* List;
};

// Passes a pause over a cover on to the control under it.
class Cover_Tips : public QObject {
  public:
    explicit Cover_Tips(QWidget* cover) : QObject(cover), Cover(cover) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !Cover->toolTip().isEmpty())
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        QWidget* parent = Cover->parentWidget();
        if (!parent) return false;
        const QPoint at = Cover->mapToParent(help->pos());
        // Siblings stand in their stacking order: the cover's lower neighbours come before it.
        const QObjectList& siblings = parent->children();
        const qsizetype own = siblings.indexOf(Cover);
        for (qsizetype i = own - 1; i >= 0; --i) {
            auto* under = qobject_cast<QWidget*>(siblings[i]);
            if (!under || under->isWindow() || !under->isVisibleTo(parent) ||
                !under->geometry().contains(at))
                continue;
            if (under->toolTip().isEmpty()) break;
            QToolTip::showText(help->globalPos(), under->toolTip(), under, under->rect());
            return true;
        }
        QToolTip::hideText();
        return true;
    }

  private:
    QWidget* Cover;
};

}  // namespace

void Tips_Under_Cover(QWidget* cover) {
    if (!cover) return;
    for (QObject* child : cover->children())
        if (dynamic_cast<Cover_Tips*>(child)) return;
    cover->installEventFilter(new Cover_Tips(cover));
}

void Show_Fitted_Text(QLabel* label, const QString& text) {
    if (!label) return;
    // The box is one row: a break would draw a second line, cut by the box.
    const QString line = As_One_Line(text);
    const QFontMetrics metrics(label->font());
    const int room = Text_Room(label);
    const bool cut = metrics.horizontalAdvance(line) > room;
    label->setText(cut ? metrics.elidedText(line, Qt::ElideRight, room) : line);
    label->setToolTip(cut ? Plain_Tool_Tip(text) : QString());
}

namespace {

// A pop-up reads in the application's direction, the language's: Qt gives a menu, and the
// list of a combo box, the direction of the widget it belongs to instead.
void Take_Application_Direction(QWidget* popup) {
    popup->setLayoutDirection(QGuiApplication::layoutDirection());
}

// The list, as it opens, reads in the language's direction; a box that reads right to left
// has it under the box from its right edge, within the screen.
class Popup_Placer : public QObject {
  public:
    explicit Popup_Placer(QComboBox* combo) : QObject(combo), Combo(combo) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* popup = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !popup) return QObject::eventFilter(watched, event);
        Take_Application_Direction(popup);
        if (!Combo->isRightToLeft()) return QObject::eventFilter(watched, event);
        int left = Combo->mapToGlobal(QPoint(Combo->width(), 0)).x() - popup->width();
        if (const QScreen* screen = Combo->screen()) {
            const QRect room = screen->availableGeometry();
            left = std::clamp(left, room.left(),
                              std::max(room.left(), room.right() + 1 - popup->width()));
        }
        if (left != popup->x()) popup->move(left, popup->y());
        return QObject::eventFilter(watched, event);
    }

  private:
    QComboBox* Combo;
};

// Does something to every object that receives an event of the kind.
class Event_Rule : public QObject {
  public:
    Event_Rule(QEvent::Type type, std::function<void(QObject*)> act, QObject* parent)
        : QObject(parent), Type(type), Act(std::move(act)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == Type) Act(watched);
        return QObject::eventFilter(watched, event);
    }

  private:
    QEvent::Type Type;
    std::function<void(QObject*)> Act;
};

bool Holds_Lines(const QLineEdit* box) {
    return box->property("holds_lines").toBool();
}

void Make_One_Line(QLineEdit* box) {
    const QString text = box->text();
    if (Holds_Lines(box) || !Module_IO::Holds_Line_Break(text)) return;
    const QString line = As_One_Line(text);
    const qsizetype from_end = text.size() - box->cursorPosition();
    const bool modified = box->isModified();
    box->setText(line);
    box->setCursorPosition(int(std::max<qsizetype>(0, line.size() - from_end)));
    box->setModified(modified);
}

constexpr char Reads_Number_Property[] = "reads_number";

// The box inside a spin, date or time box.
bool In_Spin_Box(const QLineEdit* box) {
    return qobject_cast<const QAbstractSpinBox*>(box->parent());
}

// The combo box whose open list the view is: the view stands in the list's pop-up, a child of
// the combo box.
const QComboBox* Combo_Of_List(const QAbstractItemView* view) {
    const QObject* popup = view->parent();
    const auto* combo = qobject_cast<const QComboBox*>(popup ? popup->parent() : nullptr);
    return combo && combo->view() == view ? combo : nullptr;
}

// How the control reads what staff type (Number_Box): every spin, date and time box, and the
// box inside it, reads digits.
Box_Reads Reading_Of(const QObject* control) {
    if (qobject_cast<const QAbstractSpinBox*>(control)) return Box_Reads::Digits;
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        if (In_Spin_Box(box)) return Box_Reads::Digits;
        // An editable combo box's box reads as its combo box is marked.
        if (const auto* combo = qobject_cast<const QComboBox*>(box->parent());
            combo && combo->lineEdit() == box)
            control = combo;
    }
    // So does its open list, which takes the keys while it is open.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control))
        if (const QComboBox* combo = Combo_Of_List(view)) control = combo;
    return control ? Box_Reads(control->property(Reads_Number_Property).toInt()) : Box_Reads::Text;
}

}  // namespace

QString As_Read(const QObject* control, const QString& text) {
    const Box_Reads reads = Reading_Of(control);
    return reads == Box_Reads::Text ? text : Latin_Digits(text, reads == Box_Reads::Decimals);
}

namespace {

// A box that keeps to one line and would take text that staff bring in, as Qt's own box would:
// enabled (a disabled box takes no key, click or menu, and a drag reaches only an enabled
// box that accepts drops) and not read-only. Its own check (validator, input mask, length)
// then judges the line as it would the paste.
QLineEdit* One_Line_Box(QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    if (!box) {
        // An editable combo box hands its keys to its box past the application's filters.
        if (auto* combo = qobject_cast<QComboBox*>(object)) box = combo->lineEdit();
    }
    // A spin or date box checks what enters its own box.
    return box && box->isEnabled() && !box->isReadOnly() && !In_Spin_Box(box) ? box : nullptr;
}

// A box that takes nothing staff type or bring in: a read-only one, or a spin, date or time box
// whose own box is read-only (a date box whose days are typed into its calendar). Qt's own box
// refuses them there; what the rule enters text with (QLineEdit::insert, a drop of its own)
// would not.
bool Takes_Nothing(const QObject* control) {
    const auto* box = qobject_cast<const QLineEdit*>(control);
    const auto* spin = qobject_cast<const QAbstractSpinBox*>(control);
    if (box && !spin) spin = qobject_cast<const QAbstractSpinBox*>(box->parent());
    if (spin) {
        if (spin->isReadOnly()) return true;
        box = spin->findChild<const QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return box && box->isReadOnly();
}

// The box that text staff bring into the control lands in, where it would take it: a one-line
// box, or the box of a spin, date or time box that is enabled and takes text (the spin box
// hands its keys to its box past the application's filters, its box gets the clicks and drops).
QLineEdit* Entry_Box(QObject* object) {
    if (QLineEdit* box = One_Line_Box(object)) return box;
    auto* spin = qobject_cast<QAbstractSpinBox*>(object);
    if (auto* box = qobject_cast<QLineEdit*>(object); box && !spin)
        spin = qobject_cast<QAbstractSpinBox*>(box->parent());
    if (!spin || !spin->isEnabled() || Takes_Nothing(spin)) return nullptr;
    return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// What the box takes in place of text that staff bring in to land where at_start and at_end
// tell: Latin digits where it reads a number, and in a one-line box one line (a spin box's own
// check refuses a break). None when it takes the text as it stands: that takes Qt's own way.
std::optional<QString> Own_Entry(const QLineEdit* box, const QString& text, bool at_start,
                                 bool at_end) {
    QString entry = As_Read(box, text);
    if (!In_Spin_Box(box)) entry = As_One_Line_Entry(entry, at_start, at_end);
    if (entry == text) return std::nullopt;
    return entry;
}

// The box's next change starts an undo step of its own, as a paste does, whatever the box
// holds. Its history breaks the steps wherever the caret moves, so the caret steps aside and
// back, the selection kept. An empty box has no room to move in: there clearing it, which
// changes nothing and sends nothing, breaks the steps (a paste into a box just cleared
// would otherwise be undone with the clearing).
void New_Undo_Step(QLineEdit* box) {
    // An input mask keeps its blanks in the box, so the caret moves there.
    if (box->text().isEmpty() && box->inputMask().isEmpty()) {
        box->clear();
        return;
    }
    const int cursor = box->cursorPosition();
    const int start = box->selectionStart(), end = box->selectionEnd();
    const QSignalBlocker quiet(box);
    box->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    if (start < 0 || start == end)
        box->setCursorPosition(cursor);
    else if (cursor == start)
        box->setSelection(end, start - end);
    else
        box->setSelection(start, end - start);
}

// Text that the box takes otherwise than as it stands (Own_Entry) enters where the caret or
// the selection is, as the box takes it: one edit with one textEdited and one textChanged,
// which one undo takes back whole. False for text it takes as it is, which takes Qt's own way.
bool Entered_Own_Way(QLineEdit* box, const QString& text) {
    const bool selected = box->hasSelectedText();
    const int from = selected ? box->selectionStart() : box->cursorPosition();
    const int to = selected ? box->selectionEnd() : from;
    const std::optional<QString> entry = Own_Entry(box, text, from == 0, to == box->text().size());
    if (!entry) return false;
    // Only breaks at the box's ends: nothing enters, so nothing has changed.
    if (entry->isEmpty() && !selected) return true;
    // A spin box's box keeps its own steps.
    if (In_Spin_Box(box)) {
        box->insert(*entry);
        return true;
    }
    New_Undo_Step(box);
    box->insert(*entry);
    New_Undo_Step(box);
    return true;
}

// What staff bring into a box enters it as the box takes it: one line in a one-line box, by a
// paste by its keys, by its menu or by the middle button, and by a drop; and where it reads a
// number, digits of any script, typed or brought in, as Latin digits. What the box takes as it
// stands takes Qt's own way.
class Box_Entry : public QObject {
  public:
    explicit Box_Entry(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
                if (auto* box = qobject_cast<QLineEdit*>(watched)) Keep_One_Line(box);
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (Typed_In_Latin(watched, key)) return true;
                if (QLineEdit* box = Entry_Box(watched)) return Key(box, key);
                break;
            }
            case QEvent::InputMethod:
                return Composed_In_Latin(watched, static_cast<QInputMethodEvent*>(event));
            case QEvent::MouseButtonRelease:
                if (auto* box = qobject_cast<QLineEdit*>(watched); box && box == Entry_Box(box))
                    return Middle_Click(box, static_cast<QMouseEvent*>(event));
                break;
            case QEvent::Drop:
                if (auto* box = qobject_cast<QLineEdit*>(watched); box && box == Entry_Box(box))
                    return Drop(box, static_cast<QDropEvent*>(event));
                break;
            case QEvent::Show:
                if (auto* menu = qobject_cast<QMenu*>(watched))
                    if (QLineEdit* box = Entry_Box(menu->parent())) Menu_Pastes_Own_Way(menu, box);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // A key whose text holds a digit of another script (or the decimal separator, where the
    // control reads decimals) reaches a control that reads a number as the key of that Latin
    // text, the rest of the key as it was.
    static bool Typed_In_Latin(QObject* watched, QKeyEvent* key) {
        if (Takes_Nothing(watched)) return false;
        const QString text = key->text();
        const QString latin = As_Read(watched, text);
        if (latin == text) return false;
        int code = key->key();
        if (latin.size() == 1 && latin.front().isDigit())
            code = Qt::Key_0 + latin.front().digitValue();
        else if (latin == QLatin1String("."))
            code = Qt::Key_Period;
        QKeyEvent own(key->type(), code, key->modifiers(), key->nativeScanCode(),
                      key->nativeVirtualKey(), key->nativeModifiers(), latin, key->isAutoRepeat(),
                      quint16(key->count()), key->device());
        // The window's key rules have seen the key as it was typed.
        Module_Fun::Send_Key_Again(watched, &own);
        // The key has reached the control, and what holds it where the control leaves it.
        key->accept();
        return true;
    }

    // Text that an input method gives a control that reads a number enters in Latin digits.
    static bool Composed_In_Latin(QObject* watched, QInputMethodEvent* method) {
        if (Takes_Nothing(watched)) return false;
        const QString text = method->commitString();
        const QString latin = As_Read(watched, text);
        if (latin == text) return false;
        QInputMethodEvent own(method->preeditString(), method->attributes());
        own.setCommitString(latin, method->replacementStart(), method->replacementLength());
        QCoreApplication::sendEvent(watched, &own);
        method->setAccepted(own.isAccepted());
        return true;
    }

    static bool Key(QLineEdit* box, QKeyEvent* key) {
        if (!key->matches(QKeySequence::Paste)) return false;
        // Ctrl+Shift+Insert pastes the selection where there is one, as the box does.
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QClipboard::Mode mode =
            key->key() == Qt::Key_Insert &&
                    key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                    clipboard->supportsSelection()
                ? QClipboard::Selection
                : QClipboard::Clipboard;
        if (!Entered_Own_Way(box, clipboard->text(mode))) return false;
        key->accept();
        return true;
    }

    static bool Middle_Click(QLineEdit* box, QMouseEvent* click) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (click->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
        // The press put the caret under the pointer; the box drops its selection before it
        // pastes there, with a break or without.
        box->deselect();
        if (!Entered_Own_Way(box, clipboard->text(QClipboard::Selection))) return false;
        click->accept();
        return true;
    }

    // The box drops the text as it would, made what the box takes where it lands.
    static bool Drop(QLineEdit* box, QDropEvent* drop) {
        const QString text = drop->mimeData() ? drop->mimeData()->text() : QString();
        const int at = box->cursorPositionAt(drop->position().toPoint());
        const std::optional<QString> entry =
            Own_Entry(box, text, at == 0, at == box->text().size());
        if (!entry) return false;
        QMimeData line;
        line.setText(*entry);
        QDropEvent own(drop->position(), drop->possibleActions(), &line, drop->buttons(),
                       drop->modifiers());
        QCoreApplication::sendEvent(box, &own);
        drop->setDropAction(own.dropAction());
        drop->setAccepted(own.isAccepted());
        return true;
    }

    // The box's own menu pastes through the box's paste slot.
    static void Menu_Pastes_Own_Way(QMenu* menu, QLineEdit* box) {
        for (QAction* action : menu->actions()) {
            if (!QObject::disconnect(action, SIGNAL(triggered()), box, SLOT(paste()))) continue;
            QObject::connect(action, &QAction::triggered, box, [box] {
                if (!Entered_Own_Way(box, QGuiApplication::clipboard()->text())) box->paste();
            });
        }
    }
};

// The caption that the style draws with its shortcut letter, as the option or its widget
// gives it; nothing when neither does.
std::optional<QString> Caption_Of(const QStyleOption* option, const QWidget* widget) {
    if (const auto* o = qstyleoption_cast<const QStyleOptionButton*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionTab*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionToolBox*>(option)) return o->text;
    if (const auto* o = qstyleoption_cast<const QStyleOptionDockWidget*>(option)) return o->title;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    return std::nullopt;
}

// Whether the style underlines the caption's shortcut letter: not where the caption's letters
// join; a caption of unknown text goes by the language, whose letters join where it reads right
// to left.
bool Underlines_Its_Letter(const QStyleOption* option, const QWidget* widget) {
    const std::optional<QString> caption = Caption_Of(option, widget);
    return caption ? !Letters_Join(*caption) : !QGuiApplication::isRightToLeft();
}

// A push button that reads right to left with a picture beside its caption: Qt places the
// picture and the caption's room in the button's direction and aligns the caption in that
// room for it, and the painter, which reads right to left too, turns the alignment over once
// more, so the caption lands at the room's far end, away from its picture, against the
// button's edge and cut. With the painter's direction left to the text, the alignment stays
// as Qt set it and the caption reads in its own direction.
//
// A caption whose letters join one to the next, as Arabic's do, shows its shortcut letter
// without the underline: Qt draws the underline as a format of its own on that one letter and
// shapes each format apart, so the letter would stand cut out of its word ("ن عم" for "نعم"),
// the word wider than it is. The shortcut itself is the caption's and keeps working.
class Button_Caption_Style : public QProxyStyle {
  public:
    explicit Button_Caption_Style(const QString& key) : QProxyStyle(key) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_UnderlineShortcut && !Underlines_Its_Letter(option, widget)) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button || button->direction != Qt::RightToLeft ||
            button->icon.isNull() || button->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setLayoutDirection(Qt::LayoutDirectionAuto);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

// Installs the application-wide filter that make gives, once per name.
void Install_Filter_Once(const QString& name, const std::function<QObject*()>& make) {
    if (!qApp || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    QObject* filter = make();
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
}

}  // namespace

void Install_Event_Rule(const QString& name, QEvent::Type type,
                        const std::function<void(QObject*)>& act) {
    Install_Filter_Once(name, [&] { return new Event_Rule(type, act, qApp); });
}

void Install_Menus_In_The_Language() {
    const auto take = [](QObject* watched) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) Take_Application_Direction(menu);
    };
    // Polished before it first opens (or with its window), and again whenever the language
    // turns the application's direction.
    Install_Event_Rule(QStringLiteral("Menus_Polished"), QEvent::Polish, take);
    Install_Event_Rule(QStringLiteral("Menus_Turned"), QEvent::ApplicationLayoutDirectionChange,
                       take);
}

void Install_Button_Captions() {
    if (!qApp || dynamic_cast<Button_Caption_Style*>(QApplication::style())) return;
    QApplication::setStyle(new Button_Caption_Style(QApplication::style()->name()));
}

void Install_Combo_Lists() {
    // Each combo box, as it is first shown, gets a list in its own direction; each list, as it
    // shows, a highlight that follows the keyboard.
    Install_Event_Rule(QStringLiteral("Combo_Lists"), QEvent::Show, [](QObject* watched) {
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            Popup_In_Its_Direction(combo);
        else if (auto* list = qobject_cast<QListView*>(watched))
            Highlight_The_Current_Row(list);
    });
}

void Keep_One_Line(QLineEdit* box) {
    if (!box || box->property("keeps_one_line").toBool()) return;
    box->setProperty("keeps_one_line", true);
    Make_One_Line(box);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { Make_One_Line(box); });
}

void Keep_Lines(QLineEdit* box) {
    if (box) box->setProperty("holds_lines", true);
}

void Number_Box(QLineEdit* box, Box_Reads reads) {
    if (box) box->setProperty(Reads_Number_Property, int(reads));
}

void Number_Box(QComboBox* combo, Box_Reads reads) {
    if (combo) combo->setProperty(Reads_Number_Property, int(reads));
}

void Install_Box_Entry() {
    Install_Filter_Once(QStringLiteral("Box_Entry"), [] { return new Box_Entry(qApp); });
}

void Highlight_The_Current_Row(QAbstractItemView* list) {
    QItemSelectionModel* rows = list ? list->selectionModel() : nullptr;
    if (!rows || rows->property("highlights_current_row").toBool()) return;
    rows->setProperty("highlights_current_row", true);
    // A key that moves the current row selects the row found at the middle of the row's
    // rectangle. A list that reads right to left and cannot scroll sideways, with rows more
    // than twice as wide as itself (a narrow combo box's list), finds none there: the
    // highlight goes while Enter still picks the current row. And a list opened with no row
    // picked gets a current row without a highlight, which Enter picks too.
    const auto highlight = [list, rows] {
        const QModelIndex current = rows->currentIndex();
        if (list->selectionMode() == QAbstractItemView::SingleSelection &&
            list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && current.isValid() &&
            !rows->isSelected(current))
            rows->select(current, QItemSelectionModel::ClearAndSelect);
    };
    QObject::connect(rows, &QItemSelectionModel::selectionChanged, list, highlight);
    QObject::connect(rows, &QItemSelectionModel::currentChanged, list, highlight);
}

void Popup_In_Its_Direction(QComboBox* combo) {
    if (!combo || combo->property("popup_in_its_direction").toBool()) return;
    combo->setProperty("popup_in_its_direction", true);
    // The list's window, which the box makes once.
    QWidget* popup = combo->view()->window();
    if (popup != combo->window()) popup->installEventFilter(new Popup_Placer(combo));
}

void Keep_Format_Order(QDateTimeEdit* box, const QString& format) {
    if (!box) return;
    // Qt turns the sections of a box that reads right to left round, and moves its focus, Tab
    // and a typed separator through them as turned. A direction set on the box itself stays
    // through every later turn of its window or of the application; its calendar is a window
    // of its own, which takes the application's.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setDisplayFormat(format);
}

void Tip_Cut_Rows(QListWidget* list) {
    if (!list) return;
    for (QObject* child : list->children())
        if (dynamic_cast<Cut_Row_Tips*>(child)) return;
    list->viewport()->installEventFilter(new Cut_Row_Tips(list));
}

void Fit_Label_In_Parent(QLabel* label, int margin) {
    QWidget* parent = label ? label->parentWidget() : nullptr;
    if (!parent) return;
    const QString text = label->text();
    const int frame = label->width() - Text_Room(label);
    const int needed = QFontMetrics(label->font()).horizontalAdvance(text) + frame;
    const int room = parent->width() - 2 * margin;
    const QRect box = label->geometry();
    if (needed > box.width()) {
        const int width = qMin(needed, room);
        const int left =
            qBound(margin, box.center().x() + 1 - width / 2, parent->width() - margin - width);
        label->setGeometry(left, box.y(), width, box.height());
    }
    if (needed > room) Show_Fitted_Text(label, text);
}

void Fill_Back(QWidget* control, const QColor& colour) {
    control->setAutoFillBackground(true);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, colour);
    control->setPalette(p);
}

void Att_Thumb_Picture(QLabel* control, const QString& in, const QString& ext, QColor back,
                       int& width, int& height) {
    if (!control) return;
    if (!back.isValid()) back = control->palette().color(control->backgroundRole());
    if (height == -1) height = control->height();
    if (width == -1) width = control->width();
    const Ui_Common_State& ui = Ui_State();
    const QString folder = ui.DB_Folder ? ui.DB_Folder() : QString();
    const QImage picture = Att_Thumb_Image(folder, in, ext, width, height, back);
    control->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

bool Letters_Join(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::joiningType(c)) {
            case QChar::Joining_Dual:
            case QChar::Joining_Right:
            case QChar::Joining_Left:
            case QChar::Joining_Causing:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace Module_Fun

namespace Module_Arrange {

void Sort_List(QListWidget* list, int order) {
    if (!list) return;
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    std::vector<QListWidgetItem*> items;
    while (list->count() > 0) items.push_back(list->takeItem(0));
    for (int i : Sort_Order(texts, order)) list->addItem(items[static_cast<size_t>(i)]);
}

void Sort_List(QComboBox* combo, int order) {
    if (!combo) return;
    QStringList texts;
    QVariantList data;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        data << combo->itemData(i);
    }
    const QString current = combo->currentText();
    combo->clear();
    for (int i : Sort_Order(texts, order)) combo->addItem(texts[i], data[i]);
    if (combo->isEditable()) combo->setEditText(current);
}

}  // namespace Module_Arrange

namespace Module_FitPicToPic {

void Fit_Pic_To_Pic(QWidget* source, QWidget* inner, QWidget* frame, bool enlarge, bool flag) {
    Q_UNUSED(flag);
    if (!source || !inner || !frame) return;
    inner->setGeometry(Fit_Rect(source->size(), frame->size(), enlarge));
    inner->update();
}

}  // namespace Module_FitPicToPic

namespace Module_MouseWheel {

namespace {
class Wheel_Filter : public QObject {
  public:
    using QObject::QObject;
    std::function<void()> Up;
    std::function<void()> Down;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0 && Up) Up();
        if (delta < 0 && Down) Down();
        return true;
    }
};
}  // namespace

void Wheel_Start(QWidget* control, std::function<void()> wheel_up,
                 std::function<void()> wheel_down) {
    if (!control) return;
    Wheel_Filter* filter = nullptr;
    for (QObject* child : control->children())
        if (auto* f = dynamic_cast<Wheel_Filter*>(child)) filter = f;
    if (!filter) {
        filter = new Wheel_Filter(control);
        control->installEventFilter(filter);
    }
    filter->Up = std::move(wheel_up);
    filter->Down = std::move(wheel_down);
}

}  // namespace Module_MouseWheel
