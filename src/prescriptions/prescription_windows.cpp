#include "prescriptions/prescription_windows.h"

#include <QApplication>

#include "core/app_state.h"
#include "core/core_hooks.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "prescriptions/form_med.h"
#include "prescriptions/form_presc.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_print.h"
#include "prescriptions/form_printer.h"
#include "prescriptions/module_med.h"
#include "prescriptions/presc_print.h"
#include "prescriptions/presc_printer.h"
#include "ui_common/window_launchers.h"

namespace Prescription_Windows {

void Install() {
    Hooks().Med_Load_All = [] { Module_Med::Med_Load_All(); };
    Window_Launchers& l = Launchers();
    l.Form_Presc = [](QWidget* owner, const QString& slot, const QString& visit,
                      const QString& date, const QString& age, const QString& weight,
                      const QString& prescription) {
        Form_Presc editor(owner);
        editor.Set_Patient(slot, visit, date, age, weight);
        editor.Load_Med_List(prescription);
        editor.exec();
        return editor.Saved();
    };
    l.Form_Presc_All = [] {
        Form_Presc_All picker(QApplication::activeWindow());
        picker.Load_All(QStringLiteral("30"), QString(), QString(), -1);
        picker.exec();
    };
    l.Form_Printer = [] {
        Form_Printer printer(QApplication::activeWindow());
        printer.Set_Save_Mode();
        printer.exec();
    };
    State().Slot<Presc_Printing>().Print = [](QWidget* owner, const Presc_Print_Request& q) {
        bool ok = false;
        const int slot = q.Slot.toInt(&ok);
        const Class_Patient_Info* record = ok ? Module_Profile::Patient(slot) : nullptr;
        Form_Presc_Print page(owner);
        page.Set_Patient(record ? QString(record->Patient_PIN) : QString(), q.Visit, q.Date);
        page.LoadDefaultPatientInfo();
        page.LoadPersc(q.Prescription);
        page.exec();
        return Module_Presc_Printer::Print_Done();
    };
    l.Form_Med = [](QWidget* owner) {
        Form_Med diseases(owner);
        diseases.exec();
    };
}

}  // namespace Prescription_Windows
