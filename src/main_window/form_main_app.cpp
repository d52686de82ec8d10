#include "main_window/form_main.h"

void Form_Main::Build_App() {}

void Form_Main::Refresh_App(const QString& App_Date) {
    (void)App_Date;
}
