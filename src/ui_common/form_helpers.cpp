#include "ui_common/form_helpers.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_io_values.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "ui_common/form_controls.h"
#include "ui_common/show_msg.h"

namespace {

using Module_LNG::Translate;

// A field as its caption names it in a sentence: translated, without the colon that ends it.
QString Field_Name(const QString& caption) {
    QString name = Translate(caption).trimmed();
    while (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
}

// A character the settings file cannot keep, as a message names it.
QString Character_Name(const QString& character) {
    if (character == QLatin1String("\n")) return Translate(QStringLiteral("a line break"));
    return Module_Fun::Shown_LTR(QLatin1Char('"') + character + QLatin1Char('"'));
}

}  // namespace

namespace Module_Forms {

void Install_Title_Fallback() {
    Module_Fun::Install_Event_Rule(
        QStringLiteral("Title_Fallback"), QEvent::Show, [](QObject* watched) {
            if (!watched->isWidgetType()) return;
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType kind = w->windowType();
            if ((kind == Qt::Window || kind == Qt::Dialog) && w->windowTitle().isEmpty())
                w->setWindowTitle(QStringLiteral("Vostrika"));
        });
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
    Module_Fun::Refused_Record_Field refused;
    if (Module_Fun::Save_Settings_Change([&](Practice_Settings& live) { copy(edited, live); },
                                         &refused))
        return true;
    Show_Settings_Not_Saved(refused);
    return false;
}

void Show_Settings_Not_Saved(const Module_Fun::Refused_Record_Field& refused,
                             const QStringList& not_written) {
    if (refused.Character.isEmpty()) {
        Show_Message(QStringLiteral("Error,"),
                     not_written.isEmpty()
                         ? QStringList{QStringLiteral("The settings file could not be written.")}
                         : not_written,
                     2);
        return;
    }
    // Already translated: its parts are put in after the lookup.
    Show_Message(QStringLiteral("Error,"),
                 {Translate(QStringLiteral("The settings were not saved: the field \"%1\" of "
                                           "\"%2\" may not contain %3."))
                      .arg(Field_Name(refused.Field), Module_Fun::Shown_Typed(refused.Entry),
                           Character_Name(refused.Character))},
                 2);
}

namespace {

// The first box whose text holds a character the rule refuses is named with it.
bool Fields_Fit(std::initializer_list<Field_Box> fields, const QString& title,
                QString (*refused_in)(const QString& text)) {
    for (const Field_Box& f : fields) {
        const QString refused = refused_in(f.Box->text());
        if (refused.isEmpty()) continue;
        Show_Message(
            title,
            {Translate(QStringLiteral("The field \"%1\" may not contain %2."))
                 .arg(Field_Name(QString::fromLatin1(f.Caption)), Character_Name(refused))},
            2);
        f.Box->setFocus();
        return false;
    }
    return true;
}

}  // namespace

bool Record_Fields_Fit(std::initializer_list<Field_Box> fields, const QString& title) {
    return Fields_Fit(fields, title, &Module_Fun::Record_Field_Refused);
}

bool Plain_Values_Fit(std::initializer_list<Field_Box> fields, const QString& title) {
    return Fields_Fit(fields, title,
                      [](const QString& text) { return Module_IO::Markup_In(text); });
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
