/*
 * Stores this subsystem's functions in hooks of the shared state and the launchers, so code
 * holding those hooks reaches holidays, database permissions and the database picker through them.
 */
#include "users_settings/users_state.h"

#include "core/app_state.h"
#include "core/module_dates.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/users_launchers.h"

namespace Module_Users {

Users_State& Users() {
    return State().Slot<Users_State>();
}

void Install_Users_Hooks() {
    // The holiday lookup takes text, so 5 March 2024 is passed as "2024/03/05".
    Ui_State().Is_Holiday = [](const QDate& day) {
        return Is_Holiday(day.toString(QStringLiteral("yyyy/MM/dd")));
    };
    Module_DB::DB_State().Set_DB_Permissions = Set_DB_Permissions;
    Launchers().Form_Sel_DB = [] { return Show_Sel_DB(false); };
    Install_Settings_Launchers();
}

}  // namespace Module_Users
