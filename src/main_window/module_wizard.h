#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "users_settings/user_profile.h"

namespace Module_Fun {
struct Refused_Record_Field;
}

// The checks and the stored values of the first-start wizard.
namespace Module_Wizard {

// The 41 currency codes the region step offers, in English.
QStringList Currency_Codes();

// A refused step: its message title and text (both translated).
struct Step_Error {
    QString Title;
    QString Text;
};

// The user step: a name of English letters, digits and "_" only, and the password typed
// twice alike (both may be empty).
std::optional<Step_Error> Check_User_Step(const QString& name, const QString& password,
                                          const QString& confirm);
// The administrator step: a password of English letters, digits and "_" that is not
// empty (an empty one could never be typed at the administrator prompt), typed twice alike.
std::optional<Step_Error> Check_Admin_Step(const QString& password, const QString& confirm);

// The profile the user step writes: the current user's e-mail and mobile, the typed name
// and password digest, the open database and the active language, and the defaults.
User_Profile User_Step_Profile(const QString& name, const QString& password, const QString& email,
                               const QString& mobile, const QString& db_pin);

// The language step: the code as the user's lng_code in the profile file, sealed anew (the
// profile stays as it is otherwise). False when the file could not be read whole or written.
bool Store_User_Language(const QString& pin, const QString& code);

// The index of the first zone that contains the stored zone (ignoring case); -1 when the
// stored zone is empty or no entry contains it.
int Time_Zone_Index(const QStringList& zones, const QString& stored_zone);

// Gives the practice its default laboratory ("unknown", id "0") when it has none.
void Ensure_Main_Lab();
// Finish: the main laboratory's name, phone and e-mail, the currency in English (the box
// shows it translated) and the time zone, then the practice settings file with the
// administrator digest set at its step. False when the file was not written (refused names
// the value the writer refused, if any); the settings in memory are then as they were.
bool Finish(const QString& lab_name, const QString& lab_phone, const QString& lab_email,
            const QString& currency_shown, const QString& time_zone,
            Module_Fun::Refused_Record_Field* refused = nullptr);

}  // namespace Module_Wizard
