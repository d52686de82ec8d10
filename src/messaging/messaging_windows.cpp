/*
 * Connects the launcher table to the message windows, so that code elsewhere can open them through
 * the table without including their forms. Install stores one function per window and opens
 * nothing itself; each function builds its form on the stack when it is called.
 */
#include "messaging/messaging_windows.h"

#include <QApplication>

#include "messaging/form_adressbook.h"
#include "messaging/form_payer_details.h"
#include "messaging/form_sel_code.h"
#include "messaging/form_sms.h"
#include "messaging/form_sms_auto.h"
#include "messaging/form_sms_template.h"
#include "ui_common/form_helpers.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"

namespace Messaging_Windows {

void Install() {
    Window_Launchers& l = Launchers();
    l.Open_Message_Window = [](const QString& slot, int visit, const QString& recipient,
                               const QString& message, bool open_address_book) {
        Module_Fun::Open_Message_Window(slot, visit, recipient, message, open_address_book);
    };
    l.Form_Payer_Details = [](QWidget* owner, int index) {
        Form_Payer_Details window(owner);
        // The index is set before the modal run, which the user sees at once.
        window.Set_Index(index);
        (void)Module_Forms::Show_Modal(window);
    };
    l.Form_SMS_Template = [](const QString& templates) {
        // The active window is looked up at each call, not when Install runs. Result is read after
        // the modal run, while the form still exists.
        Form_SMS_Template window(templates, QApplication::activeWindow());
        (void)Module_Forms::Show_Modal(window);
        return window.Result;
    };
    l.Form_SMS_Auto = [](const QString& auto_messages) {
        Form_SMS_Auto window(auto_messages, QApplication::activeWindow());
        (void)Module_Forms::Show_Modal(window);
        return window.Result;
    };
    l.Form_Sel_Code = [] { return Module_Fun::Select_Code(QApplication::activeWindow()); };
    // The same choice of a code, but with the caller's own owner window.
    Ui_State().Select_Code = [](QWidget* owner) { return Module_Fun::Select_Code(owner); };
    l.Form_AdressBook = [] {
        Form_AdressBook window(QApplication::activeWindow());
        (void)Module_Forms::Show_Modal(window);
    };
}

}  // namespace Messaging_Windows
