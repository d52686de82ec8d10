#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QLabel;
struct User_Profile;

// User profiles, the logged-in user and the password questions. PIN "0" is the built-in
// administrator, who has no profile folder.
namespace Module_Users {

// ---- Profiles (users/<PIN>/user_info.kv1) ----

// data root + "users/".
QString Users_Folder();
QString User_File(const QString& pin);
// "users/<PIN>/user_info.kv1", the profile's path under the data root.
QString Profile_Path(const QString& pin);
// True when the profile is stored here and its copy on the service waits for a connection.
bool Profile_Upload_Waits(const QString& pin);
// "Saved," with the line given and that the copy on the server waits (translated).
void Show_Upload_Waiting(const QString& saved_line);

// Writes one profile: the database grant of a new profile, the upload to the web service,
// then the folder, the file and, for a new profile, the default picture. A service that
// cannot be reached leaves the profile written here and its upload waiting
// (Profile_Upload_Waits); one that answers and refuses leaves everything as it was. 0 when
// saved, 1 when nothing was written (the messages shown). The
// administrator has no profile: "0" is refused. A new profile gets full access to its
// default database unless it holds an entry there already; saving never changes an
// existing profile's access.
int Save_User(const QString& pin, bool new_profile, const User_Profile& profile);

// "" when the profile may be used, else one translated error text. For "0" the
// administrator password is asked; with ask_password, a profile's own password.
QString Check_User_File(const QString& pin, bool ask_password);

// ---- The user list ----

// Entries of users/ (folders and files, hidden ones skipped), in name order.
int Users_Count();
// "" past the end.
QString User_Pin_At(int index);
// The profile's name, seal unchecked; "" when the file or field is missing.
QString User_Name(const QString& pin);
// users/<PIN>/user_img.png (icons/admin.png for "0"), icons/user.png when that is missing.
QString User_Picture_File(const QString& pin);
// That picture scaled into the label over the colour.
void Load_User_Picture(const QString& pin, QLabel* control, const QColor& back);

// ---- Login ----

// Ends the session of the current user: identity empty, icon theme "0", English, default
// titles, default work hours, every permission flag 0, the advanced search's criteria gone.
void Reset_User_Session();
// Logs the user in and applies the profile's settings, theme and language; with
// open_default_db the default database is opened. A profile that fails its check shows
// "2_" and the error and changes nothing. Always "".
QString Load_User(const QString& pin, bool admin, bool ask_password, bool open_default_db);
// The first shift always valid ("08:00" to "16:00" for what is not), the others valid or empty.
void Check_Work_Shifts();

// 1 right (or the profile has no password), 0 wrong, 2 nothing entered.
int Check_User_Password(const QString& pin);
int Ask_Admin_Password();
// The administrator password's digest in force: the practice's, else the installation's.
QString Admin_Hash();
// The message of a wrong administrator password, closing after msg_auto_hide_delay. The
// user picker's also says, on a line of its own, in how many seconds it closes.
void Show_Access_Denied(bool with_countdown = false);
// The administrator-password gate: true for the right password; a wrong one shows the
// access-denied message, nothing entered shows nothing.
bool Admin_Password_Passed(bool with_countdown = false);

// ---- Working hours, holidays, permissions ----

bool Is_Work_Time(const QString& time);
bool Is_Holiday(const QString& date);
// Permission flags 10 to 30 from the user's permission string of the database opened.
void Set_DB_Permissions(const QString& permissions);

// ---- Messages ----

// The program's message box ("Vostrika", one "Ok"): the title and every line translated,
// the lines joined by line breaks. The button chosen.
int Show_Message(const QString& title, const QStringList& lines, int icon_kind,
                 int auto_close_ms = 0);
// Why a chosen language is refused (Module_LNG::Language_Available found no file to load).
void Show_Language_Unavailable();

}  // namespace Module_Users
