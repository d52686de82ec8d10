#include "main_window/form_main.h"

#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

void Form_Main::Build_Waiting() {}

void Form_Main::Renew_Waiting_Times() {}

void Form_Main::Refresh_Waiting() {
    Form_Resize_Fun();
}
