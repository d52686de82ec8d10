/*
 * Gives windows clickable labels, plain text lists, a name prompt and themed picture buttons. A
 * click reaches its action through an event filter installed on the widget, so a label, which has
 * no click signal of its own, can act as a button. Picture_Button only builds the label; the
 * caller attaches the action with On_Click.
 */
#include "visits/form_visits_common.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"

namespace Module_Visits {

namespace {

class Click_Filter : public QObject {
  public:
    // The widget is the parent, so Qt deletes the filter, with whatever the action captured,
    // together with it.
    Click_Filter(QWidget* parent, std::function<void()> action)
        : QObject(parent), Action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* w = static_cast<QWidget*>(watched);
            const auto* m = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it, so dragging off before letting go cancels the click.
            if (m->button() == Qt::LeftButton && w->isEnabled() && w->rect().contains(m->pos()))
                Action();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> Action;
};

}  // namespace

void On_Click(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new Click_Filter(widget, std::move(action)));
}

void Fill_List(QListWidget* list, const QStringList& texts) {
    list->setFrameShape(QFrame::NoFrame);
    list->clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, list);
        item->setSizeHint(QSize(0, 30));
    }
}

int Selected_Row(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // An item can stay current after it was deselected, so being current alone does not count as a
    // choice.
    return item && item->isSelected() ? list->currentRow() : -1;
}

QString Ask_Name(QWidget* owner, const QString& title, const QString& prompt) {
    using Module_LNG::Translate;
    return Module_Fun::Show_Input_Box(
        owner, Translate(title), Translate(prompt), QString(), QString(), QStringLiteral("Input"),
        Translate(QStringLiteral("Ok")), Translate(QStringLiteral("Cancel")), 73);
}

QLabel* Picture_Button(QWidget* parent, const char* name, const char* picture) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(24, 24);
    l->setCursor(Qt::PointingHandCursor);
    Module_Fun::Load_Theme_Picture(QString::fromLatin1(picture), l,
                                   parent->palette().color(QPalette::Window));
    return l;
}

}  // namespace Module_Visits
