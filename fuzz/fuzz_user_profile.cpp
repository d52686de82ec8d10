// The user profile reader on arbitrary file text: a profile it reads writes, and that file
// reads back as the same profile and writes the same text again.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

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
    // A profile whose values the file cannot hold is refused by the writer.
    if (written.isEmpty()) return 0;
    User_Profile again = Module_Users::Read_User_Profile(written);
    again.kept_elements = Module_Users::Kept_Elements(written);
    if (again.pin != pin) __builtin_trap();
    if (Comparable(pin, again) != Comparable(pin, first)) __builtin_trap();
    return 0;
}
