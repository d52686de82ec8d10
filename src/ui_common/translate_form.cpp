#include "ui_common/translate_form.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "core/module_lng.h"
#include "ui_common/caption_fit.h"

namespace Module_Forms {

namespace {
constexpr const char* Mirrored_Property = "Translate_Form_Mirrored";
}  // namespace

void Mirror_Alignment(QLabel* label) {
    Qt::Alignment a = label->alignment();
    const Qt::Alignment vertical = a & Qt::AlignVertical_Mask;
    Qt::Alignment horizontal = a & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (horizontal & Qt::AlignHCenter) return;
    horizontal = (horizontal & Qt::AlignRight) ? Qt::AlignLeft : Qt::AlignRight;
    // Absolute: the reading direction set below must not swap it back.
    label->setAlignment(horizontal | Qt::AlignAbsolute | vertical);
}

bool Is_Mirrored(const QWidget* window) {
    return window->property(Mirrored_Property).toBool();
}

void Translate_Form(QWidget* window) {
    if (Module_LNG::LNG_Is_English()) return;
    using Module_LNG::Translate;
    window->setWindowTitle(Translate(window->windowTitle()));
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty()) Set_Caption(label, Translate(label->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) Set_Caption(button, Translate(button->text()));
        }
        if (!w->toolTip().isEmpty()) w->setToolTip(Translate(w->toolTip()));
    }
    if (!Module_LNG::LNG_Right_To_Left() || Is_Mirrored(window)) return;
    for (QWidget* w : controls) {
        QWidget* container = w->parentWidget();
        if (!container || w->isWindow() || container->layout()) continue;
        const QRect g = w->geometry();
        w->move(container->width() - g.x() - g.width(), g.y());
        if (auto* label = qobject_cast<QLabel*>(w)) Mirror_Alignment(label);
        w->setLayoutDirection(Qt::RightToLeft);
    }
    window->setLayoutDirection(Qt::RightToLeft);
    window->setProperty(Mirrored_Property, true);
}

}  // namespace Module_Forms
