#include "ui_common/form_helpers.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "ui_common/show_msg.h"

namespace {

class Title_Fallback : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType kind = w->windowType();
            if ((kind == Qt::Window || kind == Qt::Dialog) && w->windowTitle().isEmpty())
                w->setWindowTitle(QStringLiteral("Vostrika"));
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

namespace Module_Forms {

void Install_Title_Fallback() {
    const QString name = QStringLiteral("Title_Fallback");
    if (!qApp || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new Title_Fallback(qApp);
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
}

void Show_Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms) {
    QStringList translated;
    for (const QString& line : lines) translated << Module_LNG::Translate(line);
    (void)Module_Fun::Show_MSG(
        Module_LNG::Translate(title), translated.join(QStringLiteral("\r\n")), icon,
        QStringLiteral("Vostrika"),
        Module_LNG::Translate(QStringLiteral("For more information click here")), QString(),
        QColor(0, 0, 128), 0, Module_LNG::Translate(QStringLiteral("Ok")), QColor(0, 0, 192),
        QColor(255, 255, 255), QString(), QColor(0, 0, 192), QColor(255, 255, 255), QString(),
        QColor(0, 0, 192), QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255),
        auto_close_ms);
}

bool Save_Edited(const Practice_Settings& edited,
                 void (*copy)(const Practice_Settings& from, Practice_Settings& to)) {
    Practice_Settings& live = State().Settings;
    Practice_Settings before;
    copy(live, before);
    copy(edited, live);
    if (Module_Fun::Save_Info_Settings()) return true;
    copy(before, live);
    Show_Message(QStringLiteral("Error,"),
                 {QStringLiteral("The settings file could not be written.")}, 2);
    return false;
}

int Show_Modal(QDialog& window) {
    QTimer::singleShot(1, &window, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    return window.exec();
}

void Translate_Window(QWidget* window, const QString& caption) {
    window->setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    window->setWindowTitle(Module_LNG::Translate(caption));
}

}  // namespace Module_Forms
