/*
 * Prepares the data of a fresh installation: it fills the data root with shipped files, then
 * creates the account's settings, first database and first user. Create_New_Installation runs in a
 * fixed order, because issued numbers start with the stored account and the user's profile needs
 * the database's id. Each step that fails ends the run with false, and what earlier steps wrote
 * stays.
 */
#include "main_window/module_new_install.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "main_window/main_window_state.h"
#include "patient_db/module_db_create.h"
#include "users_settings/module_users.h"

namespace Module_New_Install {

namespace {

// Both paths must end in "/", since the relative path is appended to the target directly.
void Copy_Missing(const QString& from, const QString& to) {
    if (!QFileInfo(from).isDir()) return;
    // Only files are listed, so an empty source folder is not created in the target.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // A file "a/b.png" below the source folder becomes to + "a/b.png", keeping its subfolder.
        const QString target = to + QDir(from).relativeFilePath(source);
        if (QFileInfo::exists(target)) continue;
        QFile f(source);
        // A file that can't be read, or whose folder can't be made, is skipped and the rest still
        // copied; a later call tries it again because the target is still missing.
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) continue;
        (void)Module_IO::Write_File_Bytes(target, f.readAll());
    }
}

}  // namespace

void Install_Shipped_Data(const QString& shipped, const QString& data_root) {
    if (shipped.isEmpty() || data_root.isEmpty()) return;
    // Only the shipped path gets its slash added here; data_root must already end in one.
    const QString from = shipped.endsWith(QLatin1Char('/')) ? shipped : shipped + QLatin1Char('/');
    for (const char* folder : {"lng/", "files/", "theme/0/", "icons/", "img/", "email_template/"})
        Copy_Missing(from + QLatin1String(folder), data_root + QLatin1String(folder));
}

User_Profile First_User_Profile(const QString& name, const QString& email, const QString& mobile,
                                const QString& default_db) {
    return Module_Users::New_User_Profile(name, email, mobile, QString(), default_db,
                                          QStringLiteral("ar-sy"));
}

bool Create_New_Installation(const New_Installation_Input& in,
                             const std::function<void(const QString& text)>& status) {
    using Module_LNG::Translate;
    // Calling an empty std::function throws, so a caller may pass none and simply gets no progress
    // texts.
    const auto show = [&status](const QString& text) {
        if (status) status(text);
    };
    // The account starts every number issued below; one of more than digits would be
    // taken as damaged at the next start.
    if (!Module_Fun::Is_Account_Identifier(in.Vostid)) return false;
    // Without its settings file the installation is not there at the next start; the
    // settings in memory stay as they were then, for the next try.
    if (!Module_Fun::Save_Settings_Change([&in](Practice_Settings& s) {
            // All eight fields are set within one change, so they are stored or given up together.
            s.vostid = in.Vostid;
            s.upload_pw = in.Upload_PW;
            s.auth_code = in.Auth_Code;
            s.w_pw = in.W_PW;
            s.name = in.Name;
            s.email = in.Email;
            s.country = in.Country;
            s.phone = in.Phone;
        }))
        return false;

    show(Translate(QStringLiteral("Create database...")));
    Module_Start::Start_Wait(1, true);
    // This number ties the two steps below together: the database is created with it and the user
    // is saved under it.
    const QString pin = Module_Fun::New_IN(QStringLiteral("vostid"));
    if (pin.isEmpty()) return false;
    const QString db_id = Module_DB::Create_Local_DB(QStringLiteral("db_") + in.Name, pin);
    if (db_id.isEmpty()) return false;

    show(Translate(QStringLiteral("Create user profile...")));
    Module_Start::Start_Wait(1, true);
    // Save_User reports success as 0, unlike the bool results around it.
    if (Module_Users::Save_User(pin, true,
                                First_User_Profile(in.Name, in.Email, in.Phone, db_id)) != 0)
        return false;

    show(Translate(QStringLiteral("All steps have been completed successfully")) +
         QStringLiteral("\r\n") +
         Translate(QStringLiteral("The program will start running immediately.")));
    if (!Module_Fun::Save_Info_Settings()) return false;
    Module_Start::Start_Wait(1, true);
    return true;
}

}  // namespace Module_New_Install
