#include "ui_common/form_calendar_typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>

#include "ui_common/form_controls.h"
#include "ui_common/module_date.h"

namespace {
// Keys that begin a typed date: printable text, no space, no shortcut.
bool Starts_Typing(const QKeyEvent& key) {
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
}  // namespace

Calendar_Typing::Calendar_Typing(QCalendarWidget* calendar)
    : QObject(calendar), Calendar(calendar) {
    calendar->setDateEditEnabled(false);
    // The calendar hands its focus and keys to its month grid.
    Grid = calendar->focusProxy() ? calendar->focusProxy() : calendar;
    Grid->installEventFilter(this);
    Text_Date = new QLineEdit(calendar);
    Text_Date->setObjectName(QStringLiteral("Text_Typed_Date"));
    Module_Fun::Number_Box(Text_Date);
    Text_Date->hide();
    Text_Date->installEventFilter(this);
    calendar->installEventFilter(this);
    connect(Text_Date, &QLineEdit::textEdited, this, [this] { Mark(false); });
}

bool Calendar_Typing::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Calendar && type == QEvent::Hide) {
        // However the calendar closes, a date typed and not entered counts for nothing: it
        // opens again on its grid.
        Close();
    } else if (watched == Grid && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Keys that reach the grid while the box is open are the box's.
        if (!Text_Date->isHidden()) {
            QCoreApplication::sendEvent(Text_Date, event);
            return true;
        }
        if (type == QEvent::KeyPress && Starts_Typing(*static_cast<QKeyEvent*>(event))) {
            Open();
            QCoreApplication::sendEvent(Text_Date, event);
            return true;
        }
    } else if (watched == Text_Date) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Apply();
                return true;
            }
            // Escape closes the box, not the window under it.
            if (key->matches(QKeySequence::Cancel)) {
                Close();
                return true;
            }
        } else if (type == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            Close();
        }
    }
    return QObject::eventFilter(watched, event);
}

void Calendar_Typing::Open() {
    Text_Date->clear();
    Mark(false);
    // A date holds no letter to give it a direction: it starts where the window's text does.
    Text_Date->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                            (Text_Date->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    const QSize hint = Text_Date->sizeHint();
    const QSize size(std::min(hint.width(), Grid->width()), hint.height());
    const QPoint centre = Grid->mapTo(Calendar, Grid->rect().center());
    Text_Date->setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
    Text_Date->show();
    Text_Date->raise();
    Text_Date->setFocus(Qt::OtherFocusReason);
}

void Calendar_Typing::Close() {
    // A calendar that closes hides the box along with it; the box stays open until closed here.
    if (Closing || Text_Date->isHidden()) return;
    Closing = true;
    if (Grid) Grid->setFocus(Qt::OtherFocusReason);
    Text_Date->hide();
    Text_Date->clear();
    Closing = false;
}

void Calendar_Typing::Apply() {
    if (Text_Date->text().trimmed().isEmpty()) {
        Close();
        return;
    }
    const QDate day = Module_Date::Read_Typed_Date(Text_Date->text());
    // A day the calendar cannot show would be moved to its first or last one.
    if (!day.isValid() || day < Calendar->minimumDate() || day > Calendar->maximumDate()) {
        Mark(true);
        QApplication::beep();
        return;
    }
    Close();
    Calendar->setSelectedDate(day);
    emit Calendar->activated(day);
}

void Calendar_Typing::Mark(bool refused) {
    if (!refused) {
        Text_Date->setPalette(QPalette());
        return;
    }
    QPalette palette = Text_Date->palette();
    palette.setColor(QPalette::Text, QColor(139, 0, 0));
    Text_Date->setPalette(palette);
}
