/*
 * Joins the login values into one address; the account goes in unchanged, while the other three
 * are encoded so that an "&" inside them cannot split the query.
 */
#include "sync_cloud/module_waiting_room.h"

#include "core/module_base64.h"

namespace Module_Waiting_Room {

QString Login_Link(const Module_Users::Waiting_Room_Login& v) {
    const auto u = [](const QString& text) { return Module_Base64::Base64_Encode(text, true); };
    return Module_Users::Waiting_Room_Page() + QStringLiteral("index.php?vostid=") + v.Vostid +
           QStringLiteral("&vostidpw=") + u(v.Login_PW) + QStringLiteral("&user=") +
           u(v.User_Name) + QStringLiteral("&pw=") + u(v.Reception_PW);
}

}  // namespace Module_Waiting_Room
