#include "popup_reading.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <optional>

#include "ui_test_support.h"

namespace {

const char* Name_Of(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? "right to left" : "left to right";
}

QString Named(const QWidget* w) {
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : cls + QLatin1Char(' ') + w->objectName();
}

// Of the texts a picture holds in its parts, the one that tells its side best (the most room
// left over on one side) stands on the reading side; "" when it does or none tells.
QString Texts_Fault(const QImage& shot, const QList<std::pair<QString, QRect>>& parts, bool rtl) {
    std::optional<std::pair<QString, Ink_Margins>> best;
    for (const auto& [text, rect] : parts) {
        const Ink_Margins m = Ink_In(shot, rect);
        if (m.Left < 0) continue;
        if (!best || std::abs(m.Left - m.Right) > std::abs(best->second.Left - best->second.Right))
            best = std::make_pair(text, m);
    }
    // Texts that fill their room alike tell nothing.
    if (!best || std::abs(best->second.Left - best->second.Right) < 8) return {};
    const bool from_right = best->second.Right < best->second.Left;
    if (from_right == rtl) return {};
    return QStringLiteral("\"%1\" stands at the %2 (%3 px from the left, %4 px from the right)")
        .arg(best->first, from_right ? QStringLiteral("right") : QStringLiteral("left"))
        .arg(best->second.Left)
        .arg(best->second.Right);
}

QString Menu_Fault(QMenu* menu, bool rtl) {
    QList<std::pair<QString, QRect>> parts;
    for (QAction* a : menu->actions()) {
        // A shortcut stands on the other side of its item.
        if (!a->isVisible() || a->isSeparator() || a->menu() || a->text().isEmpty() ||
            !a->shortcut().isEmpty() || a->text().contains(QLatin1Char('\t')))
            continue;
        parts.append({a->text(), menu->actionGeometry(a)});
    }
    return Texts_Fault(menu->grab().toImage(), parts, rtl);
}

QString List_Fault(QAbstractItemView* view, bool rtl) {
    QList<std::pair<QString, QRect>> parts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        const QRect r = view->visualRect(index);
        if (!r.isValid() || !view->viewport()->rect().intersects(r)) continue;
        parts.append({index.data().toString(), r});
    }
    return Texts_Fault(view->viewport()->grab().toImage(), parts, rtl);
}

// A message's own texts: each label of a line shorter than its room.
QString Labels_Fault(QWidget* window, bool rtl) {
    QList<std::pair<QString, QRect>> parts;
    QImage shot = window->grab().toImage();
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty() || (l->alignment() & Qt::AlignHCenter))
            continue;
        const QRect room = l->contentsRect();
        if (QFontMetrics(l->font()).horizontalAdvance(l->text()) + 16 > room.width()) continue;
        parts.append({l->text(), QRect(l->mapTo(window, room.topLeft()), room.size())});
    }
    return Texts_Fault(shot, parts, rtl);
}

}  // namespace

Ink_Margins Ink_In(const QImage& image, const QRect& part, int ink_below) {
    const QRect r = part & image.rect();
    int left = -1, right = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < ink_below) {
                if (left < 0 || x < left) left = x;
                if (x > right) right = x;
            }
    if (left < 0) return {};
    return {left - r.left(), r.right() - right};
}

QString Popup_Fault(QWidget* popup, Qt::LayoutDirection wanted) {
    const bool rtl = wanted == Qt::RightToLeft;
    QStringList faults;
    // What Qt draws of a pop-up (its texts, their "…", its parts) reads in the application's
    // direction.
    if (QGuiApplication::layoutDirection() != wanted)
        faults << QStringLiteral("the application reads %1")
                      .arg(QLatin1String(Name_Of(QGuiApplication::layoutDirection())));
    if (popup->layoutDirection() != wanted)
        faults
            << QStringLiteral("it reads %1").arg(QLatin1String(Name_Of(popup->layoutDirection())));
    QString inside;
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        inside = Menu_Fault(menu, rtl);
    } else if (auto* view = popup->findChild<QAbstractItemView*>()) {
        if (view->layoutDirection() != wanted)
            faults << QStringLiteral("its list reads %1")
                          .arg(QLatin1String(Name_Of(view->layoutDirection())));
        if (!popup->findChild<QCalendarWidget*>()) inside = List_Fault(view, rtl);
    } else if (qobject_cast<QDialog*>(popup)) {
        inside = Labels_Fault(popup, rtl);
    }
    if (!inside.isEmpty()) faults << inside;
    return faults.isEmpty() ? QString() : Named(popup) + QStringLiteral(": ") + faults.join("; ");
}

QList<QWidget*> Shown_Popups() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (qobject_cast<QMenu*>(w) || type == Qt::Popup || type == Qt::ToolTip ||
            qobject_cast<QDialog*>(w))
            out << w;
    }
    return out;
}

bool Look_At_Next_Popup(const std::function<void()>& show,
                        const std::function<void(QWidget* popup)>& look) {
    // What the program has queued (a window coming back in front as the last pop-up closed,
    // which takes a tip away) is done before the next pop-up shows, as between a user's moves:
    // the pop-up is read once it stands whole, a turn of the program's loop later.
    QCoreApplication::processEvents();
    // A tip still fading out would pass for the next one.
    QToolTip::hideText();
    Wait_Until([] { return !QToolTip::isVisible(); }, 2000);
    const QList<QWidget*> before = Shown_Popups();
    bool seen = false;
    QTimer poll;
    const auto take = [&] {
        for (QWidget* w : Shown_Popups()) {
            // Read as it stands on the screen; a window the test asked another watcher to
            // drive is not the pop-up to read.
            if (before.contains(w) || seen || Awaited(w) || !Shown_Whole(w)) continue;
            poll.stop();
            look(w);
            seen = true;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->hide();
            return;
        }
    };
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, take);
    poll.start();
    show();
    // One that shows at once is looked at before anything can take it away (a tip goes at the
    // next focus change).
    take();
    if (Wait_Until([&seen] { return seen; }, 5000)) return true;
    poll.stop();
    return false;
}

void Right_Click(QWidget* control) {
    const QPoint at = control->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &e);
}
