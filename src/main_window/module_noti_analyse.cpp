#include "main_window/module_noti.h"

namespace Module_Noti {

void Noti_Analyse_DB() {}

void Noti_Add_Server_Notes() {}

}  // namespace Module_Noti
