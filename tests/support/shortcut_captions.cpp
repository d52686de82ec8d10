#include "shortcut_captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui_common/form_controls.h"

namespace {

// One caption of a control, read and set.
struct Caption {
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

std::vector<Caption> Captions_Of(QWidget* control) {
    std::vector<Caption> out;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        out.push_back({[button] { return button->text(); },
                       [button](const QString& t) { button->setText(t); }});
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // Without a buddy a label shows its "&" as it stands.
        if (label->buddy() && label->textFormat() != Qt::RichText)
            out.push_back({[label] { return label->text(); },
                           [label](const QString& t) { label->setText(t); }});
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        out.push_back(
            {[box] { return box->title(); }, [box](const QString& t) { box->setTitle(t); }});
    } else if (auto* bar = qobject_cast<QTabBar*>(control)) {
        for (int i = 0; i < bar->count(); ++i)
            out.push_back({[bar, i] { return bar->tabText(i); },
                           [bar, i](const QString& t) { bar->setTabText(i, t); }});
    } else if (qobject_cast<QMenu*>(control) || qobject_cast<QMenuBar*>(control)) {
        for (QAction* action : control->actions())
            if (!action->isSeparator())
                out.push_back({[action] { return action->text(); },
                               [action](const QString& t) { action->setText(t); }});
    }
    return out;
}

}  // namespace

QString Without_Shortcut(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

QString Shortcut_Letter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption.mid(i + 1, 1).toLower();
        ++i;
    }
    return QString();
}

QStringList Shortcut_Captions(QWidget* control) {
    QStringList out;
    for (const Caption& c : Captions_Of(control))
        if (!Shortcut_Letter(c.Get()).isEmpty()) out << c.Get();
    return out;
}

QString Caption_Faults(QWidget* window) {
    QStringList faults;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : controls) {
        if (!control->isVisible()) continue;
        const QImage drawn = control->grab().toImage();
        for (const Caption& c : Captions_Of(control)) {
            const QString caption = c.Get();
            if (Shortcut_Letter(caption).isEmpty()) continue;
            // A "&&" is kept doubled, so it shows as one "&" as before.
            c.Set(Without_Shortcut(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
            const bool as_without = control->grab().toImage() == drawn;
            c.Set(caption);
            if (as_without == Module_Fun::Letters_Join(caption)) continue;
            faults << QStringLiteral("%1 %2: %3 (%4)")
                          .arg(QLatin1String(control->metaObject()->className()),
                               control->objectName(), caption,
                               as_without ? QStringLiteral("not underlined")
                                          : QStringLiteral("not as its word"));
        }
    }
    return faults.join(QLatin1Char('\n'));
}
