/*
 * Polls the start window ten times a second until the main window is usable or the time given in
 * an environment variable has run out, and reports the outcome on standard error. Success ends
 * through the start window's own unloading, while a timeout leaves the process at once with code
 * 1. Without a number above zero in the variable no timer is made, and the start runs as usual.
 */
#include "app/start_check.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "main_window/form_main.h"
#include "main_window/form_main_start.h"
#include "patient_db/module_profile.h"

namespace Start_Check {
namespace {

void Say(const QString& text) {
    std::fprintf(stderr, "vostrika: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// What the user would see instead of the main window.
QString In_Front(Form_Main* main) {
    // A modal window comes first, since it blocks the splash and the main window alike and can
    // stand there before a main window exists.
    if (QWidget* modal = QApplication::activeModalWidget())
        return QStringLiteral("the window %1 (\"%2\")")
            .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
    if (!main || !main->isVisible()) return QStringLiteral("no main window");
    if (main->Picture_Splash_Over->isVisible())
        return QStringLiteral("the splash, saying \"%1\"")
            .arg(main->Label_Splash_Stat->text().simplified());
    return QStringLiteral("the main window, still signing in");
}

}  // namespace

void Install(Form_Main_Start& start) {
    bool given = false;
    const int seconds = qEnvironmentVariableIntValue("VOSTRIKA_CHECK_START", &given);
    if (!given || seconds <= 0) return;
    auto* poll = new QTimer(&start);
    // The time runs from here, not from the first tick; the product is taken in 64 bits, so a
    // large number of seconds does not overflow an int.
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    // The timer is the start window's child: the start window outlives every tick.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, seconds, &start] {
        Form_Main* main = start.Main_Window();
        const bool shown = main && main->isVisible() && !main->Picture_Splash_Over->isVisible() &&
                           !main->Login_Running() && !QApplication::activeModalWidget();
        if (shown) {
            // Stopped before the unloading, so that no further tick reports a second time.
            poll->stop();
            Say(QStringLiteral("the main window is shown, %1 patients loaded")
                    .arg(Module_Profile::Patient_Count()));
            start.Unload_All();
            return;
        }
        // Asked only after the test above: a main window found ready on a late tick still counts
        // as reached.
        if (!deadline.hasExpired()) return;
        Say(QStringLiteral("the main window was not reached in %1 s; in front: %2")
                .arg(seconds)
                .arg(In_Front(main)));
        // Whatever holds the start may hold an orderly end too.
        std::_Exit(1);
    });
    poll->start(100);
}

}  // namespace Start_Check
