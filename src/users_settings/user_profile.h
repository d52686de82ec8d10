#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

class Class_My_List;

// One user profile as users/<PIN>/user_info.kv1 holds it, field by field in the order the
// file is written. Stored-text and protected values are held in clear. A flag is held as
// what the program does with it (the reader decides once how a stored value counts); the
// writer puts it back as "1" or "0".
struct User_Profile {
    QString name;
    QString email;
    QString mobile;
    // Password digest (Hash_Text, empty salt); "" for no password.
    QString pwh;
    QString default_db;
    QString lng_code;
    QString lock_key;
    QString lock_shift;
    QString date_format_short;
    QString date_format_long;
    QString currency_format;
    bool currency_space = true;
    QString default_payment;
    QString default_message_method;
    QString email_server;
    QString email_port;
    QString email_un;
    QString email_pw;
    QString email_template_code;
    QString email_from;
    QString email_subject;
    QString bulk_sms_server;
    QString bulk_sms_un;
    QString bulk_sms_pw;
    // Ready-made lists: "title;text#title;text" and "on;t1;t2;t3;t4;t5", parts stored text.
    QString messages_templates;
    QString messages_auto;
    QString rpwh;
    bool waiting_select = true;
    bool waiting_profile = true;
    // Waiting-room arrivals that match no patient become patient records.
    bool waiting_add_new = false;
    // As the login runs with them (Work_Shifts_In_Effect): an unreadable time of the second
    // or third shift reads empty.
    QString work_shift_1_start, work_shift_1_end, work_shift_2_start, work_shift_2_end,
        work_shift_3_start, work_shift_3_end;
    // The weekly holidays, Saturday first.
    std::array<bool, 7> vacation_days{};
    QString vacation_list;
    bool noti_enabled_proc_late = true;
    bool noti_enabled_visit_oncall = true;
    int noti_enabled_visit_oncall_days = 7;
    int noti_val_proc_late_days = 7;
    bool noti_enabled_proc_send = true;
    bool noti_enabled_server_note = true;
    int att_place = 1;
    QString att_copy_to;
    QString att_rename_to;
    QString theme;
    QString theme_main_clock_style;
    bool theme_main_clock_show = true;
    QString theme_main_logo_path;

    // Read back only: the writer works out email_auth itself and never writes the rest.
    QString pin;
    QString email_auth;
    QString per;
    QStringList identity_titles;
    // Whole elements of the file that the writer puts back as they are (a settings save
    // keeps the permission string and identity titles it does not edit); never read.
    QString kept_elements;
    // Protected fields written back in their stored form, by field name ("email_pw",
    // "bulk_sms_pw", "rpwh"): a value this computer cannot open stays as stored while the
    // field's clear value is empty.
    QMap<QString, QString> kept_protected;
};

namespace Module_Users {

// A time text as minutes: days since 1899-12-30 times 1440 plus the minute of the day, so a
// bare time is a time of that first day. False when it reads as no time or date.
bool Clock_Minutes(const QString& text, qint64& minutes);

// The work shifts (start and end of the first, second and third in turn) as the program
// runs with them: the first "08:00" to "16:00" where its time is empty or no time; a time
// of the others that is no time is dropped, each on its own.
std::array<QString, 6> Work_Shifts_In_Effect(std::array<QString, 6> times);

// The six characters that prove an e-mail address: the end of Hash_Text(email + PIN).
QString Email_Auth_Code(const QString& email, const QString& pin);

// The sealed one-line file text (without its final CR LF). "" when a value written as it
// is holds "<", ">", a CR or an LF (it would not read back the same), or when a password
// could not be protected.
QString User_File_Text(const QString& pin, const User_Profile& profile, const QString& vostid);

// The fields of a profile text, each with the value the login uses when it is missing. The
// one place of those values: the user settings window shows what this gives.
// unreadable receives the names of protected fields that could not be opened here.
User_Profile Read_User_Profile(const QString& text, QStringList* unreadable = nullptr);

// The payment method a profile preselects: its own, else the practice's only one.
QString Default_Payment_In_Effect(const User_Profile& profile, const Class_My_List& methods);

// A protected field in clear: the protected form opened, an older stored-text value decoded.
// failed is set when the protected form cannot be opened here (the value reads "").
QString Read_Protected(const QString& stored, bool* failed = nullptr);

// The elements of a profile text that a save of only some of its settings writes back as
// they stand: the permission string `per` and the seven default identity titles (an absent
// one stays absent; a value that would break the file is left out).
QString Kept_Elements(const QString& profile_text);

// What the new-user window writes for a fresh profile.
User_Profile New_User_Profile(const QString& name, const QString& email, const QString& mobile,
                              const QString& pwh, const QString& default_db,
                              const QString& lng_code);

}  // namespace Module_Users
