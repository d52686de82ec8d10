#include "messaging/messaging_windows.h"

#include "messaging/form_sms.h"
#include "ui_common/window_launchers.h"

namespace Messaging_Windows {

void Install() {
    Window_Launchers& l = Launchers();
    l.Open_Message_Window = [](const QString& slot, int visit, const QString& recipient,
                               const QString& message, bool open_address_book) {
        Module_Fun::Open_Message_Window(slot, visit, recipient, message, open_address_book);
    };
}

}  // namespace Messaging_Windows
