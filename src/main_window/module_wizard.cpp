/*
 * Checks what is typed in the first-start wizard and turns it into stored values. The two step
 * checks return nothing when the input is accepted and a translated message otherwise; they change
 * no state. User_Step_Profile only builds a profile and leaves the writing to its caller, whereas
 * Store_User_Language rewrites an existing profile file and Finish saves the practice settings.
 * The laboratory lists and the settings are shared through State().
 */
#include "main_window/module_wizard.h"

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "core/module_time_zones.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_pages.h"

namespace Module_Wizard {

namespace {

using Module_LNG::Translate;

// Title and text are English literals that serve as translation keys. "Try again." is translated
// by itself and added on a new line, so a message needs just one key with or without it.
Step_Error Error(const char* title, const char* text, bool try_again) {
    QString t = Translate(QString::fromLatin1(text));
    if (try_again) t += QLatin1Char('\n') + Translate(QStringLiteral("Try again."));
    return {Translate(QString::fromLatin1(title)), t};
}

}  // namespace

QStringList Currency_Codes() {
    return Module_Settings_Pages::Currency_Codes();
}

std::optional<Step_Error> Check_User_Step(const QString& name, const QString& password,
                                          const QString& confirm) {
    // The first failed test ends the check, so with a bad name and unlike passwords only the name
    // is reported.
    if (!Module_Fun::Is_Valid_Identifier(name))
        return Error("Invalid name", "The name you entered does not meet the required standards.",
                     true);
    if (password != confirm)
        return Error("Invalid password", "'Password' must match 'Confirm Password'", true);
    return std::nullopt;
}

std::optional<Step_Error> Check_Admin_Step(const QString& password, const QString& confirm) {
    // Emptiness is tested apart from the identifier rule, and both come before the comparison,
    // since two empty passwords would match.
    if (password.isEmpty() || !Module_Fun::Is_Valid_Identifier(password))
        return Error("Invalid password",
                     "The password you entered does not meet the required standards.", true);
    if (password != confirm)
        return Error("Invalid password", "'Password' must match 'Confirm Password'", true);
    return std::nullopt;
}

User_Profile User_Step_Profile(const QString& name, const QString& password, const QString& email,
                               const QString& mobile, const QString& db_pin) {
    const QString code = Module_LNG::LNG_Code();
    // An empty password is stored as an empty digest, not as the digest of an empty text. With no
    // active language the code falls back to "en".
    return Module_Users::New_User_Profile(
        name, email, mobile,
        password.isEmpty() ? QString() : Module_Hash::Hash_Text(password, QString()), db_pin,
        code.isEmpty() ? QStringLiteral("en") : code.toLower());
}

// Reads the whole profile, changes the language code and writes everything back. Each doubt about
// the reading returns before the write, so the file then stays untouched.
bool Store_User_Language(const QString& pin, const QString& code) {
    const QString path = Module_Users::User_File(pin);
    const QString text = Module_IO::Read_File(path, true, true);
    // Going on with an empty text would replace the user's profile with one built from nothing.
    if (text.isEmpty()) return false;
    // A protected value that cannot be opened here would be lost by writing the profile.
    QStringList unreadable;
    User_Profile profile = Module_Users::Read_User_Profile(text, &unreadable);
    if (!unreadable.isEmpty()) return false;
    profile.lng_code = code.toLower();
    // What the wizard does not edit stays as the profile holds it.
    profile.kept_elements = Module_Users::Kept_Elements(text);
    const QString sealed = Module_Users::User_File_Text(pin, profile, State().Settings.vostid);
    // An empty sealed text means failure, and the order of the test keeps Write_File from putting
    // it over the existing profile.
    return !sealed.isEmpty() && Module_IO::Write_File(path, sealed, false);
}

int Time_Zone_Index(const QStringList& zones, const QString& stored_zone) {
    return Module_Fun::Time_Zone_Index(zones, stored_zone);
}

// The five lists run in parallel, one index for one laboratory. Only the name list is counted, so
// a row must be added to all five together.
void Ensure_Main_Lab() {
    Practice_Settings& s = State().Settings;
    if (s.LAB_Name_List.ListCount() > 0) return;
    (void)s.LAB_Name_List.AddItem(QStringLiteral("unknown"));
    (void)s.LAB_ID_List.AddItem(QStringLiteral("0"));
    (void)s.LAB_Phone_List.AddItem(QString());
    (void)s.LAB_Email_List.AddItem(QString());
    (void)s.LAB_MSG_List.AddItem(QString());
}

bool Finish(const QString& lab_name, const QString& lab_phone, const QString& lab_email,
            const QString& currency_shown, const QString& time_zone,
            Module_Fun::Refused_Record_Field* refused) {
    // The lambda holds the arguments by reference, so it must run before Finish returns.
    return Module_Fun::Save_Settings_Change(
        [&](Practice_Settings& s) {
            // Row 0 has to exist before the Set_List calls below overwrite its name, phone and
            // e-mail. The laboratory's id and message are not touched here.
            Ensure_Main_Lab();
            s.LAB_Name_List.Set_List(0, lab_name);
            s.LAB_Phone_List.Set_List(0, lab_phone);
            s.LAB_Email_List.Set_List(0, lab_email);
            // Outer blanks are dropped first, because the shown text itself is what gets
            // translated back to English.
            s.currency = Module_LNG::Translate_Back(currency_shown.trimmed());
            s.time_zone = time_zone;
        },
        refused);
}

}  // namespace Module_Wizard
