/*
 * Corrects what is typed on the settings pages, and reads and stores the login password and the
 * figures of the about box. The number helpers share To_Number and differ in what they do outside
 * their range: some return the nearest bound, others a default. Login_PW and Store_Login_PW work
 * on the login_pw field of the shared State().Settings in memory only, so Write_Settings has to
 * follow before a change reaches the file. When that save fails, the settings are loaded again
 * from the file.
 */
#include "users_settings/settings_pages.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <limits>

#include "core/app_state.h"
#include "core/module_settings.h"
#include "platform/secret_store.h"
#include "ui_common/form_helpers.h"
#include "users_settings/module_users.h"

namespace Module_Settings_Pages {

const char* const Protocol_Default = "MSXML2.ServerXMLHTTP";
const char* const Protocol_Other = "WinHttp.WinHttpRequest.5.1";

namespace {

bool To_Number(const QString& text, double& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Blanks removed; no number gives the default text; outside the bounds the bound.
QString Bounded_Text(const QString& typed, int low, int high, const char* fallback) {
    const QString text = typed.trimmed();
    double v = 0;
    if (text.isEmpty() || !To_Number(text, v)) return QString::fromLatin1(fallback);
    if (v > high) return QString::number(high);
    if (v < low) return QString::number(low);
    // A number inside the bounds goes back as typed, not reformatted: with bounds 10 and 2000,
    // "150.5" stays "150.5", while "5" becomes "10".
    return text;
}

}  // namespace

QString Look_For_Delay_Text(const QString& typed) {
    return Bounded_Text(typed, 10, 2000, "100");
}

QString Auto_Hide_Delay_Text(const QString& typed) {
    return Bounded_Text(typed, 1500, 10000, "3000");
}

int Whole_Number(const QString& text) {
    double v = 0;
    if (!To_Number(text, v)) return 0;
    // Under the default rounding mode a half goes to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4.
    const double r = std::nearbyint(v);
    // The limits come before the cast, because converting a double outside the range of int is
    // undefined behaviour.
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int Http_Timeout(const QString& typed, int default_value) {
    double v = 0;
    if (typed.trimmed().isEmpty() || !To_Number(typed, v)) return default_value;
    const double r = std::nearbyint(v);
    // Both limits test the rounded number: "100000.4" is accepted as 100000, and "-0.4" rounds to
    // zero and gives 0, not the default.
    if (r > 100000) return 100000;
    if (r < 0) return default_value;
    return static_cast<int>(r);
}

int Protocol_Index(const QString& stored) {
    return stored.compare(QLatin1String(Protocol_Other), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

QStringList Currency_Codes() {
    return {"EGP", "IQD", "SYP", "LBP", "JOD", "SAR", "YER", "LYD", "SDG", "MAD", "TND",
            "KWD", "DZD", "MRO", "BHD", "QAR", "AED", "OMR", "SOS", "PP",  "FDJ", "USD",
            "CAD", "AUD", "NZD", "HKD", "CHF", "EUR", "GBP", "JPY", "TRY", "RUB", "SEK",
            "DKK", "NOK", "CZK", "SGD", "MXN", "PLN", "ZAR", "CNH"};
}

bool Has_Angle_Bracket(const QString& text) {
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}

QString Login_PW(bool* unreadable) {
    if (unreadable) *unreadable = false;
    const QString stored = State().Settings.login_pw;
    if (!Secret_Store::Is_Protected(stored)) return stored;
    bool ok = false;
    const QString plain = Secret_Store::Unprotect(stored, &ok);
    if (!ok && unreadable) *unreadable = true;
    return ok ? plain : QString();
}

bool Store_Login_PW(const QString& plain) {
    if (plain.isEmpty()) {
        State().Settings.login_pw.clear();
        return true;
    }
    bool ok = false;
    const QString sealed = Secret_Store::Protect(plain, &ok);
    // login_pw is assigned only after this test, so a failed protection keeps the earlier
    // password.
    if (!ok || sealed.isEmpty()) return false;
    State().Settings.login_pw = sealed;
    return true;
}

bool Write_Settings() {
    Module_Fun::Refused_Record_Field refused;
    if (Module_Fun::Save_Info_Settings(&refused)) return true;
    Module_Forms::Show_Settings_Not_Saved(refused,
                                          {QStringLiteral("The settings file cannot be written."),
                                           QStringLiteral("Nothing has been saved.")});
    // Replaces the edits in memory with the file's content, so a caller has to show its fields
    // afresh after false.
    Module_Fun::Load_Info_Settings();
    return false;
}

QString Byte_Size_Text(double bytes) {
    static const char* const Units[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    // Written as a negation so that NaN, which fails every comparison, also ends here along with
    // zero and negative counts.
    if (!(bytes > 0)) return QStringLiteral("0 Bytes");
    // Counts down from the largest unit until its power of 1024 no longer exceeds the count. For
    // 1536 it stops at unit 1, as 1024 fits and 1048576 does not; the value 1.5 is below 10 and
    // gets two decimals, 1.50 KB.
    int unit = 8;
    while (unit > 0 && std::pow(1024.0, unit) > bytes) --unit;
    const double value = bytes / std::pow(1024.0, unit);
    // The regional settings' decimals for large figures.
    const int decimals = value >= 100 ? 2 : value >= 10 ? 1 : 2;
    return QLocale().toString(value, 'f', decimals) + QLatin1Char(' ') +
           QString::fromLatin1(Units[unit]);
}

QString Process_Memory_Text() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return Byte_Size_Text(0);
    const QString text = QString::fromLatin1(f.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("VmRSS:"))) continue;
        // The line gives its figure in kB after a run of blanks; simplified() reduces these so
        // that the number is the first part, and the factor 1024 turns it into bytes.
        const QStringList parts = line.mid(6).simplified().split(QLatin1Char(' '));
        return Byte_Size_Text(parts.value(0).toDouble() * 1024.0);
    }
    return Byte_Size_Text(0);
}

}  // namespace Module_Settings_Pages
