#include <QApplication>
#include <QTimer>

#include "ui_common/window_launchers.h"
#include "visits/form_lab_info.h"
#include "visits/form_lab_list.h"
#include "visits/form_procedures.h"
#include "visits/form_sel_lab.h"
#include "visits/visits_state.h"

namespace Module_Visits {

namespace {
template <class Form>
void Show_Modal() {
    Form window(QApplication::activeWindow());
    // The opener's hourglass ends once the window is up.
    QTimer::singleShot(1, &window, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    window.exec();
}
}  // namespace

void Install_Visits_Launchers() {
    Window_Launchers& l = Launchers();
    l.Form_LAB_Info = [] { Show_Modal<Form_LAB_Info>(); };
    l.Form_Procedures = [] { Show_Modal<Form_Procedures>(); };
    l.Form_LAB_List = [] { Show_Modal<Form_LAB_List>(); };
    l.Select_LAB = [] { return Module_Fun::Select_LAB(); };
}

}  // namespace Module_Visits
