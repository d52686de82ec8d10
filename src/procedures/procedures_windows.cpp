/*
 * Connects the shared launchers to this folder's windows. Install stores callables that build a
 * window only when a launcher is called, and Procedures gives access to the state slot these
 * windows share with their callers.
 */
#include "procedures/procedures_windows.h"

#include <QApplication>

#include "core/app_state.h"
#include "procedures/form_lab_info.h"
#include "procedures/form_lab_list.h"
#include "procedures/form_procedures.h"
#include "procedures/form_sel_lab.h"
#include "procedures/procedures_state.h"
#include "ui_common/form_helpers.h"
#include "ui_common/window_launchers.h"

Procedures_State& Procedures() {
    return State().Slot<Procedures_State>();
}

namespace Procedures_Windows {

namespace {
template <class Form>
void Show_Modal() {
    // The window lives only for this call, so a result needed later must be kept outside it.
    Form window(QApplication::activeWindow());
    (void)Module_Forms::Show_Modal(window);
}
}  // namespace

void Install() {
    Window_Launchers& l = Launchers();
    l.Form_LAB_Info = [] { Show_Modal<Form_LAB_Info>(); };
    l.Form_Procedures = [] { Show_Modal<Form_Procedures>(); };
    l.Form_LAB_List = [] { Show_Modal<Form_LAB_List>(); };
    l.Select_LAB = [] { return Module_Fun::Select_LAB(); };
}

}  // namespace Procedures_Windows
