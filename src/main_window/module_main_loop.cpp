/*
 * Polls what the agent leaves in the data root's server folder and turns it into results for the
 * main window's timers. Waiting_Changed and Update_Notice::Tick each remember the last text they
 * read, so an unchanged file reports nothing new. A version note runs from Tick through
 * Parse_Last_Version into a Version_Notice, which Module_Noti holds inside a composer and asks for
 * its text again after a language change.
 */
#include "main_window/module_main_loop.h"

#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "main_window/main_window_state.h"
#include "main_window/module_noti.h"
#include "platform/settings_store.h"

namespace Module_Main_Loop {

namespace {

QString Server_File(const char* name) {
    return State().Data_Root + QStringLiteral("server/") + QString::fromLatin1(name);
}

}  // namespace

bool Waiting_Changed(QString& last_text) {
    const QString file = Server_File("waiting.kv1");
    if (!QFileInfo(file).isFile()) return false;
    const QString text = Module_Base64::Base64_Decode(Module_IO::Read_File(file, true, true));
    // An empty waiting file counts as unchanged while last_text is still empty.
    if (text == last_text) return false;
    last_text = text;
    return true;
}

QString Http_Status_Picture() {
    const QString store = QStringLiteral("Vostrika2");
    const QString status = Settings_Store::Get_Setting(store, store, QStringLiteral("http_status"));
    return status == QLatin1String("200") ? QStringLiteral("server_green")
                                          : QStringLiteral("server_red");
}

std::optional<Version_Notice> Parse_Last_Version(const QString& line, const QString& own_version) {
    if (line.left(12).toLower() != QLatin1String("last_version")) return std::nullopt;
    // Field 1 is the version, field 2 the link and field 3 the entries joined by "@"; further
    // fields are ignored.
    const QStringList fields = line.split(QLatin1Char(';'));
    if (fields.size() < 4) return std::nullopt;
    const QStringList entries = fields[3].split(QLatin1Char('@'));
    // split gives at least one entry, so index 0 exists; Text later drops its first three
    // characters, as in "en#".
    if (entries[0].size() < 3) return std::nullopt;
    // Digit texts compared character by character, as the agent's notes expect.
    if (!(Module_Fun::Digits_Only(fields[1]) > Module_Fun::Digits_Only(own_version)))
        return std::nullopt;
    return Version_Notice{entries, fields[2]};
}

QString Version_Notice::Text(const QString& lng_code) const {
    QString notice = Entries.value(0).mid(3);
    const QString prefix =
        (lng_code.isEmpty() ? QStringLiteral("en") : lng_code.toLower()) + QLatin1Char('#');
    // Only the comparison is lowercased, because Base64 text depends on case. If two entries share
    // the code, the later one wins.
    for (const QString& entry : Entries)
        if (entry.toLower().startsWith(prefix)) notice = entry.mid(prefix.size());
    return Module_Base64::Base64_Decode(notice);
}

bool Update_Notice::Tick(bool active) {
    if (!active) return false;
    // The first active tick only lengthens the interval; the file is first looked for on the tick
    // after it.
    if (Interval_Ms == 100) {
        Interval_Ms = 1500;
        return false;
    }
    const QString file = Server_File("last_version.kv1");
    if (!QFileInfo(file).isFile()) {
        // Forgetting the text lets the same note raise a notice again if it is delivered anew.
        Last_Text.clear();
        return false;
    }
    bool raised = false;
    const QString text = Module_IO::Read_File(file, true, true);
    // Guards against raising the notice twice when the file could not be removed on an earlier
    // tick.
    if (text != Last_Text) {
        Last_Text = text;
        const auto notice = Parse_Last_Version(text, Module_Start::Own_Version());
        if (notice) {
            Module_Noti::Noti_Remove_Key(5);
            // The file goes: the notice keeps every language's text.
            Module_Noti::Noti_Add_Composed(
                5, [notice = *notice] { return notice.Text(Module_LNG::LNG_Code()); },
                QStringLiteral("update"), QStringLiteral("0"), QStringLiteral("6"), notice->Link,
                false);
            raised = true;
        }
    }
    Interval_Ms = 5000;
    // The file goes even when it named no newer version.
    if (QFileInfo(file).isFile()) (void)QFile::remove(file);
    return raised;
}

}  // namespace Module_Main_Loop
