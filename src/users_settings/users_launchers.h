#pragma once

#include <QString>

// The modal windows of the users subsystem, each loaded for one showing. Each launcher
// presets its shared value in Users_State, shows the window and returns what it set.
namespace Module_Users {

// Form_MSG_PW_Login: the typed password on Enter, else the preset. An empty caption keeps
// "Enter user password:"; the caller translates its own. show_forget offers the
// administrator password reset.
QString Show_PW_Login(const QString& caption, bool show_forget, const QString& preset);

// Form_MSG_Key: true when a key was pressed; Captured_Key_Code and Captured_Key_Shift
// then hold it (both 0 otherwise).
bool Capture_Key();

// Form_Sel_User with its creation strip: the row chosen, -1 for none.
int Show_Sel_User();

// Form_User_New; a profile is created or nothing happens.
void Show_User_New();

// Form_MSG_PW_Login_Auth: resets the administrator password with the account's code.
void Show_PW_Login_Auth();

// Form_Sel_LNG: the chosen code, else the preset.
QString Select_Language(const QString& preset);

// Form_MSG_User_Per, the notice of a missing permission.
void Show_User_Per();

// Form_Sel_DB, with the create strip when show_new is set: the row chosen, -1 for none.
int Show_Sel_DB(bool show_new);

// Form_DB_Types: "local", "cloud", "remote" or "import"; "" when closed without a choice.
QString Select_DB_Type();

// The property window of the catalogue entry's kind (local, cloud or related), loaded for
// the entry and shown modally; nothing for any other kind.
void Show_DB_Properties(int index);

}  // namespace Module_Users
