/*
 * Draws a named theme picture and sets it as a button's icon.
 */
#include "messaging/form_pictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

#include "ui_common/module_theme.h"

namespace Messaging_Pictures {

void Set_Button_Picture(QAbstractButton* button, const QString& name, int size) {
    const QImage picture = Module_Theme::Theme_Picture(name, size, size, Qt::transparent, true);
    // Both checks come before the first change, so an existing icon stays.
    if (!button || picture.isNull()) return;
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(QSize(size, size));
}

}  // namespace Messaging_Pictures
