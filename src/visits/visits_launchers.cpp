/*
 * Puts functions into the shared launcher table, so that other code can open these windows without
 * including their headers. Each one builds its window on the stack and returns after it has
 * closed. The payment-method picker passes its value both ways through Visits(), while a new
 * visit's starting values wait in the table itself until the visit window is opened.
 */
#include <QApplication>
#include <utility>

#include "ui_common/window_launchers.h"
#include "visits/form_patient_deal.h"
#include "visits/form_patient_fin.h"
#include "visits/form_patient_visit.h"
#include "visits/form_payer_all.h"
#include "visits/form_sel_paymethod.h"
#include "visits/visits_state.h"

namespace Module_Visits {

void Install_Visits_Launchers() {
    Window_Launchers& l = Launchers();
    l.Form_Sel_PayMethod = [](const QString& current, bool edit_mode) {
        // The editing mode starts on the method picked last in this run.
        if (!edit_mode) Visits().Sel_Pay_Method = current;
        Form_Sel_PayMethod window(QApplication::activeWindow());
        if (edit_mode) window.Show_Add_Remove();
        window.exec();
        // Editing hands the caller's own method back whatever was picked; otherwise the slot still
        // holds the preset unless the window changed it.
        return edit_mode ? current : Visits().Sel_Pay_Method;
    };
    l.Form_Payer_All = [] {
        Form_Payer_All window(QApplication::activeWindow());
        (void)Module_Forms::Show_Modal(window);
    };
    l.Form_Patient_Deal = [](QWidget* owner, const QString& slot, const QString& deal) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Form_Patient_Deal window(owner);
        // An empty deal means a new one is started in the slot.
        if (deal.isEmpty())
            window.Start_New(slot);
        else
            window.Load_deal(slot, deal);
        window.exec();
    };
    l.Form_Patient_Fin = [](QWidget* owner, const QString& slot) {
        Form_Patient_Fin window(owner);
        window.Set_PID(slot);
        window.exec();
    };
    l.Open_Patient_Visit = [](const QString& pin, const QString& visit, bool new_visit) {
        Window_Launchers::New_Visit_Values values;
        // A new visit's values are taken once, so none is started twice.
        if (new_visit) std::swap(values, Launchers().New_Visit);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Form_Patient_Visit window(QApplication::activeWindow());
        if (!window.Open_Visit(pin, visit, new_visit, values)) {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
            // The loop above has popped every stacked override cursor, so the message box does not
            // appear under the wait cursor.
            Show_Message(QStringLiteral("Error,"), {QStringLiteral("Cann't find patient profile!")},
                         2);
            return;
        }
        window.exec();
    };
}

}  // namespace Module_Visits
