#include "main_window/form_main_parts.h"

#include <QLabel>
#include <QTimer>

#include "core/app_state.h"
#include "main_window/form_helpers.h"

namespace Main_Parts {

QString Framed(const QString& shown) {
    return QStringLiteral("  ") + shown + QStringLiteral("  ");
}

QString Icon_File(const char* name) {
    return State().Data_Root + QStringLiteral("icons/") + QString::fromLatin1(name);
}

void Place(QWidget* w, const QRect& r) {
    if (r.width() < 0 || r.height() < 0) return;
    if (w->geometry() != r) w->setGeometry(r);
}

void Show(QWidget* w, bool visible) {
    if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

QLabel* Picture(QWidget* parent, const char* name, int w, int h) {
    QLabel* label = Main_Forms::Plain_Label(parent, name);
    label->resize(w, h);
    label->setScaledContents(false);
    return label;
}

QTimer* Make_Timer(QObject* owner, const char* name, int interval) {
    auto* t = new QTimer(owner);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    return t;
}

QLabel* Copy_Element(QLabel* first, int index) {
    const QByteArray name = first->objectName().toLatin1();
    QLabel* copy = Main_Forms::Is_Data_Label(first)
                       ? Main_Forms::Data_Label(first->parentWidget(), name.constData())
                       : Main_Forms::Plain_Label(first->parentWidget(), name.constData());
    copy->setGeometry(first->geometry());
    copy->setFont(first->font());
    copy->setPalette(first->palette());
    copy->setAlignment(first->alignment());
    copy->setWordWrap(first->wordWrap());
    copy->setScaledContents(first->hasScaledContents());
    if (first->testAttribute(Qt::WA_SetCursor)) copy->setCursor(first->cursor());
    copy->setProperty("index", index);
    return copy;
}

}  // namespace Main_Parts
