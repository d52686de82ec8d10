#include "ui_common/window_launchers.h"

#include "core/app_state.h"

Window_Launchers& Launchers() {
    return State().Slot<Window_Launchers>();
}
