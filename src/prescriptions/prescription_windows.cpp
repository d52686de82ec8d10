/*
 * Connects the prescription windows to the application's hooks and launchers, so other modules can
 * open them without including their headers; Install has to run before those entries are used.
 */
#include "prescriptions/prescription_windows.h"

#include <QApplication>

#include "core/core_hooks.h"
#include "prescriptions/form_med.h"
#include "prescriptions/form_presc.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/module_med.h"
#include "ui_common/window_launchers.h"

namespace Prescription_Windows {

void Install() {
    Hooks().Med_Load_All = [] { Module_Med::Med_Load_All(); };
    Window_Launchers& l = Launchers();
    l.Form_Presc = [](QWidget* owner, const QString& slot, const QString& visit,
                      const QString& date, const QString& age, const QString& weight,
                      const QString& prescription) {
        // The editor lives on the stack and exec() blocks until it closes, so Saved() is read once
        // the user is done.
        Form_Presc editor(owner);
        editor.Set_Patient(slot, visit, date, age, weight);
        editor.Load_Med_List(prescription);
        editor.exec();
        return editor.Saved();
    };
    l.Form_Presc_All = [] {
        // No owner is passed in here, so the active window becomes the parent.
        Form_Presc_All picker(QApplication::activeWindow());
        picker.Load_All(QStringLiteral("30"), QString(), QString(), -1);
        picker.exec();
    };
    l.Form_Med = [](QWidget* owner) {
        Form_Med diseases(owner);
        diseases.exec();
    };
}

}  // namespace Prescription_Windows
