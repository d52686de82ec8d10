// The program vostrika: one optional argument, a file path shown once after start-up.
#include <QApplication>
#include <QStringList>

#include "app/all_windows.h"
#include "app/start_check.h"
#include "core/app_state.h"
#include "core/module_init.h"
#include "main_window/form_main_start.h"
#include "main_window/form_services.h"
#include "main_window/main_window_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vostrika"));
    Module_Forms::Install_Title_Fallback();
    Module_Fun::Install_Combo_Lists();
    Module_Fun::Install_Menus_In_The_Language();
    Module_Fun::Install_Button_Captions();
    Module_Fun::Install_Box_Entry();
    // The last window closing is not the end: the start window ends the program in order.
    QApplication::setQuitOnLastWindowClosed(false);

    State().Data_Root = Module_Fun::Default_Data_Root();
    Main_Window_State& ms = Main_State();
    ms.Shipped_Data =
        qEnvironmentVariable("VOSTRIKA_SHIPPED_DATA", QStringLiteral(VOSTRIKA_SHIPPED_DATA));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) ms.Command_Line_Argument = args[1];
    Module_Start::Install_Program_Services();
    Install_All_Windows();

    Form_Main_Start start;
    QObject::connect(&start, &Form_Main_Start::Program_Ended, &app,
                     [] { QCoreApplication::exit(0); });
    Start_Check::Install(start);
    start.Start();
    return QApplication::exec();
}
