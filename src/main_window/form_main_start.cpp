#include "main_window/form_main_start.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_init.h"
#include "core/module_lng.h"
#include "main_window/form_main.h"
#include "main_window/form_main_error.h"
#include "main_window/form_new_installation.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"

Form_Main_Start::Form_Main_Start(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Main_Start"));
    setWindowTitle(QStringLiteral("Vostrika"));
    setAttribute(Qt::WA_DontShowOnScreen);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Form_Main_Start::Timer1_Tick);
}

void Form_Main_Start::Start() {
    Main_Window_State& ms = Main_State();
    ms.First_Start = false;
    if (State().Data_Root.isEmpty()) State().Data_Root = Module_Fun::Default_Data_Root();

    // The lock comes first: a `running` of "1" written by a copy that runs now is no sign
    // of an abnormal end, and that copy's mark is not this run's to change.
    if (!Module_Start::Take_Instance_Lock()) {
        Show_Main();
        return;
    }
    if (Module_Start::Read_Running() == QLatin1String("1")) {
        Module_LNG::With_Last_Language([] {
            Form_Main_Error report;
            report.exec();
        });
    }
    Module_Start::Write_Running(QStringLiteral("1"));

    if (QFileInfo(State().Data_Root + QStringLiteral("Info.KV1")).isFile()) {
        Show_Main();
        return;
    }
    Install = new Form_New_Installation;
    connect(Install, &Form_New_Installation::Installed, this, [this] { Show_Main(); });
    connect(Install, &Form_New_Installation::Recovered, this,
            [this] { Show_Main()->Start_Recover_Timer(); });
    connect(Install, &Form_New_Installation::Closed_Unfinished, this, &Form_Main_Start::Unload_All);
    Install->show();
}

Form_Main* Form_Main_Start::Main_Window() const {
    return Main.data();
}

Form_New_Installation* Form_Main_Start::New_Installation() const {
    return Install.data();
}

Form_Main* Form_Main_Start::Show_Main() {
    if (!Main) Main = new Form_Main(this);
    Main->show();
    return Main;
}

void Form_Main_Start::Unload_All() {
    if (Ending) return;
    Ending = true;
    Timer1->start();
}

void Form_Main_Start::Timer1_Tick() {
    Timer1->stop();
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && (w->isVisible() || w == Main || w == Install)) windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        w->close();
        if (w) w->deleteLater();
        QCoreApplication::processEvents();
    }
    Main_Window_State& ms = Main_State();
    // A copy that found another one running leaves that copy's mark alone.
    if (!ms.Other_Copy_Running) Module_Start::Write_Running(QStringLiteral("0"));
    Module_Start::Release_Instance_Lock();
    emit Program_Ended();
}
