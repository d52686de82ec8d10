/*
 * Builds the hand-placed plain labels and filled backgrounds that the diary's windows share.
 */
#include "diary/form_diary_controls.h"

#include <QLabel>

namespace Diary_Controls {

QLabel* New_Label(QWidget* parent, const QString& name, const QRect& place, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Shows markup characters as typed, where Qt would otherwise guess at rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

void Set_Back(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace Diary_Controls
