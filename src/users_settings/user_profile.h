#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Class_My_List;

// One user profile as users/<PIN>/user_info.kv1 holds it, field by field in the order the
// file is written. Stored-text and protected values are held in clear.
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
    QString waiting_select;
    QString waiting_profile;
    int waiting_add_new = 0;
    QString work_shift_1_start, work_shift_1_end, work_shift_2_start, work_shift_2_end,
        work_shift_3_start, work_shift_3_end;
    // Seven "0"/"1" joined by ";", Saturday first.
    QString vacation_days;
    QString vacation_list;
    qint16 noti_enabled_proc_late = 1;
    qint16 noti_enabled_visit_oncall = 1;
    int noti_enabled_visit_oncall_days = 7;
    int noti_val_proc_late_days = 7;
    qint16 noti_enabled_proc_send = 1;
    qint16 noti_enabled_server_note = 1;
    int att_place = 1;
    QString att_copy_to;
    QString att_rename_to;
    QString theme;
    QString theme_main_clock_style;
    QString theme_main_clock_show;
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
