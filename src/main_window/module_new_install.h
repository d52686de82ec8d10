#pragma once

#include <QString>
#include <functional>

#include "users_settings/user_profile.h"

// Setting up a new installation: the practice settings file, the first local database and
// the first user, all with their defaults; the first-start wizard completes it.
namespace Module_New_Install {

struct New_Installation_Input {
    QString Vostid;     // the account identifier
    QString Upload_PW;  // the account's upload password
    QString Auth_Code;  // digest of the account's authentication code
    QString W_PW;       // the waiting-room password
    QString Name;       // the owner's name
    QString Email;
    QString Country;
    QString Phone;  // the mobile number
};

// Copies the files shipped with the program (lng/, files/, theme/0/, icons/) into the data
// root; a file the data root already has is never replaced.
void Install_Shipped_Data(const QString& shipped, const QString& data_root);

// The first user's profile: the owner's details, the first database, and the defaults of
// a new profile (no password, language "ar-sy", no lock key, no work shifts).
User_Profile First_User_Profile(const QString& name, const QString& email, const QString& mobile,
                                const QString& default_db);

// Stores the account and the owner in the practice settings, writes the settings file,
// creates the first database ("db_" + the owner's name) and the first user; status gets
// the progress texts (translated). True when all three were written; false with nothing
// written for an account identifier of more than digits.
bool Create_New_Installation(const New_Installation_Input& in,
                             const std::function<void(const QString& text)>& status);

}  // namespace Module_New_Install
