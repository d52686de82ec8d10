/*
 * Gathers the waiting-room page address and login values from the shared settings and the
 * logged-in user, and turns a password into display text. An unreadable flag travels beside each
 * password, because an unreadable value also comes back empty and would otherwise look like no
 * password.
 */
#include "users_settings/waiting_room_login.h"

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_pages.h"
#include "users_settings/user_profile.h"

namespace Module_Users {

QString Waiting_Room_Page() {
    return Module_Fun::Add_Backslash(State().Settings.server_url) + QStringLiteral("waiting_room/");
}

QString Reception_PW(bool* unreadable) {
    if (unreadable) *unreadable = false;
    const QString pin = State().User.PIN;
    // An empty PIN or "0" returns before a file is read, with the flag already cleared.
    if (pin.isEmpty() || pin == QLatin1String("0")) return {};
    const QString own = Module_IO::Read_File(User_File(pin), true, true);
    return Read_Protected(Module_IO::Get_Tag_Value(own, QStringLiteral("rpwh"), QString()),
                          unreadable);
}

Waiting_Room_Login Read_Waiting_Room_Login() {
    Waiting_Room_Login v;
    v.Vostid = State().Settings.vostid;
    v.Login_PW = Module_Settings_Pages::Login_PW(&v.Login_PW_Unreadable);
    v.User_Name = State().User.Name;
    v.Reception_PW = Reception_PW(&v.Reception_PW_Unreadable);
    return v;
}

QString Shown_Password(const QString& plain, bool unreadable) {
    if (unreadable) return Module_LNG::Translate(QStringLiteral("[cannot be read]"));
    if (plain.isEmpty()) return Module_LNG::Translate(QStringLiteral("[keep it empty]"));
    // One asterisk for each UTF-16 unit: "abcd" gives "****".
    return QString(plain.size(), QLatin1Char('*'));
}

}  // namespace Module_Users
