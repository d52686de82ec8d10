#pragma once

#include <QString>

// What staff enter on the waiting-room web page, as the windows that show it read it.
namespace Module_Users {

// The web site's waiting-room page: the base address followed by "waiting_room/".
QString Waiting_Room_Page();

// The logged-in user's reception password in clear: rpwh of the user's file, "" without a
// file or element (and for the administrator, who has none). unreadable is set when a
// protected value cannot be opened here (the text is then "").
QString Reception_PW(bool* unreadable = nullptr);

// The four values of the page's login form, read now.
struct Waiting_Room_Login {
    QString Vostid, Login_PW, User_Name, Reception_PW;
    bool Login_PW_Unreadable = false;
    bool Reception_PW_Unreadable = false;
};
Waiting_Room_Login Read_Waiting_Room_Login();

// How a password is shown: "[keep it empty]" when there is none, "[cannot be read]" when it
// cannot be opened here (both translated), else a mask; never the password.
QString Shown_Password(const QString& plain, bool unreadable);

}  // namespace Module_Users
