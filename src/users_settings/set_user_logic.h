#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include "users_settings/user_profile.h"

// What the user settings window shows and saves, without its widgets: one profile file read
// into the values of the window's controls, and those values back into a profile.
namespace Module_Set_User {

// ---- The section menu ----

constexpr int Menu_Count = 9;
constexpr int Group_Count = 13;
// The first group of each menu entry ("General" 0, "Security and password" 1, ...).
int Menu_First_Group(int entry);
// The scroll value of each entry: the top of its first group, never beyond the bar's top.
QList<int> Menu_Positions(const QList<int>& group_tops, int max_scroll);
// The entry current at a scroll value: the last one whose position (less one) it has
// reached; entry 0 before any.
int Menu_Entry_At(int value, const QList<int>& positions);

// ---- Captions ----

// The lock-key link: the modifiers of the mask before the key's name; "Click to set"
// (translated) for no key; a key without modifiers shows its name alone.
QString Lock_Key_Caption(const QString& key_code, const QString& mask);
// The password link for a stored digest (empty: no password).
QString Password_Caption(const QString& pwh);

// ---- The lists the window offers ----

// The e-mail templates of email_template/: display names and file names, appended.
void Email_List_All(QStringList& names, QStringList& files);
// The clock styles of a theme: its "clock_<style>.<ext>" files, by file name.
QStringList Clock_Styles(const QString& theme);

// ---- The values of the controls ----

struct Fields {
    // Label_PIN: the PIN the file holds; "" when no readable profile was found.
    QString PIN;
    QString Name, Email, Email_Confirm, Mobile;
    QString DB_Default_IN;
    // Label_LNG and the language combo with its parallel codes.
    QString LNG;
    // The code the profile holds, which a save may keep even when no file has it.
    QString Profile_LNG;
    QStringList LNG_Names, LNG_Codes;
    int LNG_Index = -1;
    QString Date_Long, Date_Short, Currency_Format;
    bool Currency_Space = false;
    QString Default_Payment;
    std::array<QString, 3> Work_From, Work_To;
    bool Work2 = false, Work3 = false;
    std::array<bool, 7> Vacation_Weekly{};
    // "yyyy/mm/dd", in the order shown.
    QStringList Vacation;
    QString Lock_Key, Lock_Shift;
    QString Email_Server, Email_Port, Email_UN, Email_PW, Email_From, Email_Subject;
    QStringList Template_Names, Template_Files;
    int Template_Index = -1;
    QString SMS_Server, SMS_UN, SMS_PW;
    // 0 Whatsapp, 1 bulk-SMS account, 2 e-mail.
    int SMS_Def = 0;
    QString Msg_Template, Auto_Template;
    QString Reception_PW;
    bool Reception_Select = false, Reception_Profile = false, Reception_AddNew = false;
    QString PWH;
    // The day counts of the combos; a number outside 1 to 30 is shown and kept as it is.
    int Noti_Late_Days = 0, OnCall_Days = 0;
    bool Noti_Late = false, Noti_OnCall = false, Noti_Send = false, Noti_Server = false;
    int Att_Place = 0;
    QString Att_Copy_To, Att_Rename_To;
    QStringList Theme_Names, Theme_Folders;
    int Theme_Index = 0;
    QStringList Clock_Styles;
    // The chosen style's text; "" when no entry matches.
    QString Clock_Style;
    bool Clock_Show = false;
    QString Logo_Path;

    // Kept from the file for the save: the elements this window neither shows nor edits.
    QString Kept_Elements;
    // Protected fields of the file that cannot be opened here, and their stored form, which
    // a save keeps while its box stays empty.
    QStringList Unreadable;
    QMap<QString, QString> Unreadable_Stored;
};

// The window's lists (languages, e-mail templates, themes) and a profile file's values as
// the login reads them, absent fields included (Module_Users::Read_User_Profile holds every
// default). The theme and its clock styles follow the profile's own theme.
Fields Read_Fields(const QString& pin);
// The same from a profile text, with the lists given.
Fields Fields_From_Text(const QString& text, Fields lists);

// ---- Saving ----

enum class Check {
    Ok,
    Invalid_Name,
    Invalid_Email,
    Invalid_Code,
    // Another language than the profile's, whose file is missing or cannot be read: the
    // program would show English instead.
    Language_Unavailable,
    // The administrator, a missing or unreadable profile, or a file of another PIN.
    Not_Saveable,
};
// The checks before a save of the profile opened for that PIN.
Check Check_Fields(const Fields& f, const QString& opened_pin);

// The profile Save_User writes: the window's values, a cleared shift emptied, and the
// file's own permission string and identity titles kept.
User_Profile Profile_From_Fields(const Fields& f);

// How the picture goes with a save: a new file copied over user_img.png, or the file
// removed (the default icon shows), or left alone.
struct Picture_Change {
    QString New_File;
    bool Reset = false;
};

// The whole save after a passed check: Save_User, then the picture, then the reload of the
// logged-in user (the open database kept, its permission flags set again). 0 when saved,
// 1 when Save_User wrote nothing (its message shown) and nothing else happened.
int Save_Fields(const Fields& f, const Picture_Change& picture);

}  // namespace Module_Set_User
