/*
 * Registers the launcher that builds a patient's chart on the stack, loads it under a wait cursor
 * and runs it modally.
 */
#include "root_canal/root_canal_windows.h"

#include <QApplication>

#include "root_canal/form_patient_endo.h"
#include "ui_common/window_launchers.h"

namespace Root_Canal_Windows {

void Install() {
    Launchers().Form_Patient_Endo = [](QWidget* owner, const QString& pin) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Form_Patient_Endo chart(owner);
        chart.LoadEndo(pin);
        // Restored before exec, which does not return until the chart closes.
        QApplication::restoreOverrideCursor();
        chart.exec();
    };
}

}  // namespace Root_Canal_Windows
