#pragma once

#include <QString>

#include "users_settings/waiting_room_login.h"

// The link that opens the waiting-room web page already logged in.
namespace Module_Waiting_Room {

// The page, "index.php?vostid=" and the account, then "&vostidpw=", "&user=" and "&pw=" with
// the practice login password, the user name and the reception password each in the URL-safe
// stored-text form (nothing after the "=" for an empty one).
QString Login_Link(const Module_Users::Waiting_Room_Login& values);

}  // namespace Module_Waiting_Room
