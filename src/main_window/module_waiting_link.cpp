#include "core/app_state.h"
#include "core/module_base64.h"
#include "main_window/module_waiting.h"
#include "users_settings/waiting_room_login.h"

// Apart from the list's logic, which needs no settings page.
namespace Module_Waiting {

QString Waiting_Room_Link() {
    const App_State& st = State();
    return Module_Users::Waiting_Room_Page() + QStringLiteral("index.php?vostid=") +
           st.Settings.vostid + QStringLiteral("&user=") +
           Module_Base64::Base64_Encode(st.User.Name, true);
}

}  // namespace Module_Waiting
