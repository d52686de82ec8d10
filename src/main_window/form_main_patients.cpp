#include "main_window/form_main.h"

void Form_Main::Build_Patient_List() {}

void Form_Main::Refresh_Patients_All(const QString& Str_Look, bool Force_Reload) {
    (void)Str_Look;
    (void)Force_Reload;
}

void Form_Main::Refresh_Patients_All_Number(bool Force_Reload) {
    (void)Force_Reload;
}

void Form_Main::Refresh_Patients_All_Info() {}
