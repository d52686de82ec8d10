#include "ui_common/main_list_hooks.h"

#include "core/app_state.h"

Main_List_Hooks& Main_List() {
    return State().Slot<Main_List_Hooks>();
}
