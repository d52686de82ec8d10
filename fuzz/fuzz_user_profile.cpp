// The user profile reader on arbitrary file text: a profile it reads either is refused by the
// writer or writes a file that reads back as the same profile, value by value, and writes
// the same text again.
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "users_settings/user_profile.h"

namespace {
// The profile's file text with its protected fields left out (their form changes with every
// write) and those fields beside it.
QString Comparable(const QString& pin, User_Profile p) {
    const QString secrets = p.email_pw + QLatin1Char('\n') + p.bulk_sms_pw + QLatin1Char('\n') +
                            p.rpwh + QLatin1Char('\n');
    p.email_pw.clear();
    p.bulk_sms_pw.clear();
    p.rpwh.clear();
    return secrets + Module_Users::User_File_Text(pin, p, QStringLiteral("55"));
}

// Every value of the profile as its readers take it. A shift's end without its start is no
// shift: the writer leaves both out.
QStringList Values(const User_Profile& p) {
    const auto number = [](qint64 n) { return QString::number(n); };
    QString days;
    for (const bool day : p.vacation_days) days += day ? QLatin1Char('1') : QLatin1Char('0');
    const auto end = [](const QString& start, const QString& end_of) {
        return start.isEmpty() ? QString() : end_of;
    };
    return QStringList{p.pin,
                       p.name,
                       p.email,
                       p.mobile,
                       p.pwh,
                       p.default_db,
                       p.lng_code,
                       p.lock_key,
                       p.lock_shift,
                       p.date_format_short,
                       p.date_format_long,
                       p.currency_format,
                       number(p.currency_space),
                       p.default_payment,
                       p.default_message_method,
                       p.email_server,
                       p.email_port,
                       p.email_un,
                       p.email_pw,
                       p.email_template_code,
                       p.email_from,
                       p.email_subject,
                       p.bulk_sms_server,
                       p.bulk_sms_un,
                       p.bulk_sms_pw,
                       p.messages_templates,
                       p.messages_auto,
                       p.rpwh,
                       number(p.waiting_select),
                       number(p.waiting_profile),
                       number(p.waiting_add_new),
                       p.work_shift_1_start,
                       p.work_shift_1_end,
                       p.work_shift_2_start,
                       end(p.work_shift_2_start, p.work_shift_2_end),
                       p.work_shift_3_start,
                       end(p.work_shift_3_start, p.work_shift_3_end),
                       days,
                       p.vacation_list,
                       number(p.noti_enabled_proc_late),
                       number(p.noti_enabled_visit_oncall),
                       number(p.noti_enabled_visit_oncall_days),
                       number(p.noti_val_proc_late_days),
                       number(p.noti_enabled_proc_send),
                       number(p.noti_enabled_server_note),
                       number(p.att_place),
                       p.att_copy_to,
                       p.att_rename_to,
                       p.theme,
                       p.theme_main_clock_style,
                       number(p.theme_main_clock_show),
                       p.theme_main_logo_path,
                       p.per} +
           p.identity_titles;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The key that protects stored passwords lives in a folder of its own.
    static QTemporaryDir config;
    static const bool set = qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    (void)set;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList unreadable;
    User_Profile first = Module_Users::Read_User_Profile(text, &unreadable);
    // A save keeps these as they stand in the file.
    first.kept_elements = Module_Users::Kept_Elements(text);
    const QString pin = first.pin;
    const QString written = Module_Users::User_File_Text(pin, first, QStringLiteral("55"));
    // A profile whose values the file cannot hold as they stand is refused by the writer.
    if (written.isEmpty()) return 0;
    // Read, write, read again: the two readings agree, and the e-mail's code is that of the
    // address saved.
    User_Profile again = Module_Users::Read_User_Profile(written);
    Fuzz_Check(Values(again) == Values(first));
    Fuzz_Check(again.email_auth == Module_Users::Email_Auth_Code(first.email, pin));
    again.kept_elements = Module_Users::Kept_Elements(written);
    Fuzz_Check(Comparable(pin, again) == Comparable(pin, first));
    return 0;
}
