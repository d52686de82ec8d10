#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

using Module_LNG::Translate;

namespace Module_Call_Server {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A renewed upload key the settings file could not take, kept in the per-user store (outside
// the data root), sealed with this user's key: one slot per data root and account, holding
// the key the file held when it was given (the one it replaces) and the new one.
const QString Store_Name = QStringLiteral("Vostrika2");
const QString Pending_Value = QStringLiteral("upload_pw_pending");

QString Info_Settings_Path() {
    return State().Data_Root + QStringLiteral("Info.KV1");
}

bool Save_Settings_File() {
    const Web_Client_State& st = Web_State();
    return st.Save_Info_Settings && st.Save_Info_Settings();
}

// Whether the settings file can be replaced now: not marked read-only, and a file of its
// size and more can be written beside it (as the replacement is).
bool Info_Settings_Storable() {
    if (State().Data_Root.isEmpty()) return false;
    const QFileInfo info(Info_Settings_Path());
    if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner)))
        return false;
    QTemporaryFile trial(State().Data_Root + QStringLiteral(".Info.KV1.trial.XXXXXX"));
    if (!trial.open()) return false;
    const QByteArray room(qMax<qint64>(info.exists() ? info.size() : 0, 0) + 4096, ' ');
    const bool ok = trial.write(room) == room.size() && trial.flush();
    trial.close();
    return ok;
}

QString Pending_Owner() {
    return State().Data_Root + QLatin1Char('\n') + State().Settings.vostid + QLatin1Char('\n');
}

// The slot of this data root and account; its name tells nothing of either.
QString Pending_Slot() {
    return Pending_Value + QLatin1Char('_') + Module_Hash::MD5_String(Pending_Owner());
}

struct Kept_Key {
    QString Replaced;  // the key the settings file held when the new one was given
    QString New_PW;
};

// The key kept for this data root and account, if any. A key kept by an earlier version in
// the one slot of the user counts as replacing the key the file holds now.
std::optional<Kept_Key> Kept_Upload_PW() {
    const QString owner = Pending_Owner();
    const auto open = [&owner](const QString& slot) -> std::optional<QString> {
        const QString stored = Settings_Store::Get_Setting(Store_Name, Store_Name, slot);
        if (stored.isEmpty()) return std::nullopt;
        bool ok = false;
        const QString plain = Secret_Store::Unprotect(stored, &ok);
        if (!ok || !plain.startsWith(owner)) return std::nullopt;
        return plain.mid(owner.size());
    };
    if (const auto rest = open(Pending_Slot())) {
        const qsizetype cut = rest->indexOf(QLatin1Char('\n'));
        Kept_Key kept{rest->left(cut), rest->mid(cut + 1)};
        if (cut >= 0 && !kept.New_PW.isEmpty()) return kept;
    }
    if (const auto legacy = open(Pending_Value); legacy && !legacy->isEmpty())
        return Kept_Key{State().Settings.upload_pw, *legacy};
    return std::nullopt;
}

void Forget_Kept_Upload_PW() {
    Settings_Store::Delete_Setting(Store_Name, Store_Name, Pending_Slot());
    // The old single slot holds a key for one data root and account only.
    const QString legacy = Settings_Store::Get_Setting(Store_Name, Store_Name, Pending_Value);
    bool ok = false;
    if (!legacy.isEmpty() && Secret_Store::Unprotect(legacy, &ok).startsWith(Pending_Owner()) && ok)
        Settings_Store::Delete_Setting(Store_Name, Store_Name, Pending_Value);
}

bool Keep_Pending_Upload_PW(const QString& replaced, const QString& pw) {
    bool sealed = false;
    const QString value =
        Secret_Store::Protect(Pending_Owner() + replaced + QLatin1Char('\n') + pw, &sealed);
    return sealed && Settings_Store::Save_Setting(Store_Name, Store_Name, Pending_Slot(), value);
}

// A key kept at an earlier start for this data root and account replaces the one the file
// holds (the service knows only the newer one) while the file still holds the key it
// replaced, and is written into the file when it can be. A file holding any other key has
// been given a newer one since: the kept key is not used.
// True when the key in use is a kept one the file still lacks.
bool Recover_Pending_Upload_PW() {
    const std::optional<Kept_Key> kept = Kept_Upload_PW();
    if (!kept) return false;
    QString& pw = State().Settings.upload_pw;
    if (pw != kept->Replaced && pw != kept->New_PW) return false;
    pw = kept->New_PW;
    if (!Save_Settings_File()) return true;
    Forget_Kept_Upload_PW();
    return false;
}

void Show_Not_Written(bool kept) {
    Show_Message(
        Translate(QStringLiteral("Error,")),
        Translate(QStringLiteral("The new server access key could not be written to the "
                                 "settings file.")) +
            CRLF +
            Translate(kept ? QStringLiteral("It is kept on this computer and written at the next "
                                            "start.")
                           : QStringLiteral("Make the settings file writable, then use \"Reset "
                                            "server access key\" in the security settings "
                                            "before closing the program.")),
        2, 0);
}
const QString No_Internet_Box = QStringLiteral("No internet connection");

bool Starts_Email(const QString& body) {
    return body.left(7).toLower() == QLatin1String("email: ");
}

// The shape of Send_Auth_Code and Send_Auth_Code_Recovery: silent on a failed transfer,
// "OOPS!" for any reply but "email: " and the address.
bool Code_Sender(const Query& query, const QString& done_text) {
    Set_Wait_Cursor(true);
    if (!Module_Check::Is_Internet_Connected()) {
        Set_Wait_Cursor(false);
        Show_Warning_Box(No_Internet_Box);
        return false;
    }
    const Reply r = Send(query);
    if (r.Status != QLatin1String("200") || r.Body.isEmpty()) return false;
    Set_Wait_Cursor(false);
    if (!Is_Error(r.Body) && Starts_Email(r.Body)) {
        Show_Message(Translate(QStringLiteral("Done,")),
                     Translate(done_text) + QLatin1Char(' ') + CRLF + r.Body.mid(7), 8, 0);
        return true;
    }
    Show_Message(Translate(QStringLiteral("OOPS!")),
                 Translate(QStringLiteral("Something went wrong...")) + CRLF +
                     Translate(QStringLiteral("Server say:")) + CRLF + r.Body,
                 4, 0);
    return false;
}

}  // namespace

bool Send_Auth_Code() {
    return Code_Sender(Query(QStringLiteral("SendAuthCode.php"))
                           .Add(QStringLiteral("vostid"), State().Settings.vostid),
                       QStringLiteral("Confirmation code has been sent to"));
}

bool Send_Auth_Code_Recovery(const QString& email) {
    return Code_Sender(Query(QStringLiteral("SendAuthCodeRecovery.php"))
                           .Add(QStringLiteral("email"), Module_Base64::Base64_Encode(email, true)),
                       QStringLiteral("Authentication code has been sent to"));
}

bool Send_Email_Auth_Code(const QString& email, const QString& pin) {
    Set_Wait_Cursor(true);
    if (!Module_Check::Is_Internet_Connected()) {
        Set_Wait_Cursor(false);
        Show_Warning_Box(No_Internet_Box);
        return false;
    }
    const Reply r = Send(Query(QStringLiteral("SendEmailAuthCode.php"))
                             .Add(QStringLiteral("vostid"), State().Settings.vostid)
                             .Add(QStringLiteral("email"), email)
                             .Add(QStringLiteral("pin"), pin));
    Set_Wait_Cursor(false);
    const QString error_title = Translate(QStringLiteral("Error,"));
    if (r.Status != QLatin1String("200")) {
        Show_Message(error_title, Translate(r.Body), 2, 0);
        return false;
    }
    if (r.Body.isEmpty()) {
        Show_Message(Translate(QStringLiteral("Unexpected error")),
                     Translate(QStringLiteral(
                         "There is no additional information from the server about this error.")),
                     2, 0);
        return false;
    }
    if (!Is_Error(r.Body) && Starts_Email(r.Body)) {
        Show_Message(Translate(QStringLiteral("Done,")),
                     Translate(QStringLiteral("Authentication  code has been sent to")) +
                         QLatin1Char(' ') + CRLF + r.Body.mid(7),
                     8, State().Settings.msg_auto_hide_delay);
        return true;
    }
    Show_Message(error_title, Translate(r.Body), 2, 0);
    return false;
}

Reply Send_User_Info(const QString& type, const QString& text) {
    return Send(Query(QStringLiteral("UploadUserInfo.php"))
                    .Account()
                    .Add(QStringLiteral("type"), type)
                    .Add(QStringLiteral("data"), Module_Base64::Base64_Encode(text, true)));
}

QString User_Info_Answer(const Reply& reply) {
    const QString answer = Standard_Answer(reply);
    if (answer == QLatin1String("0") || Is_Error(answer)) return answer;
    return {};  // anything else never counts as stored
}

QString Upload_User_Info(const QString& type, const QString& text) {
    if (!Module_Check::Is_Internet_Connected()) {
        Show_Warning_Box(No_Internet_Box);
        return Error_No_Internet;
    }
    return User_Info_Answer(Send_User_Info(type, text));
}

QString Remove_Col(const QString& pin) {
    if (!Module_Check::Is_Internet_Connected()) return QStringLiteral("-1");
    const QString answer = Standard_Answer(
        Send(Query(QStringLiteral("Remove_Col.php")).Account().Add(QStringLiteral("pin"), pin)));
    // The caller deletes the profile folder on "0": only the service's "0" may say so.
    if (answer == QLatin1String("0") || Is_Error(answer)) return answer;
    return Error_Unexpected;
}

bool Change_Upload_PW(Key_Renewal* how) {
    Key_Renewal outcome = Key_Renewal::Not_Reached;
    const bool renewed = [&outcome] {
        // A kept key the file still cannot take waits for the next start: another new one
        // could not be written either.
        if (Recover_Pending_Upload_PW()) {
            outcome = Key_Renewal::Still_Kept;
            return false;
        }
        // The service forgets the old key once it gives a new one: ask only where it can be
        // kept.
        if (!Info_Settings_Storable()) {
            outcome = Key_Renewal::Not_Storable;
            return false;
        }
        if (!Module_Check::Is_Internet_Connected()) return false;
        const Reply r = Send(Query(QStringLiteral("Change_Upload_PW.php")).Account());
        const QString body = r.Body.trimmed();
        outcome = Key_Renewal::Refused;
        if (r.Status != QLatin1String("200") || body.isEmpty() || Is_Error(body)) return false;
        if (!body.startsWith(QLatin1String("pw:"))) return false;
        const QString new_pw = body.mid(3);
        if (new_pw.isEmpty()) return false;  // never trade the key for nothing
        // The file holds the key in use now (a kept one it lacked was written above).
        QString& pw = State().Settings.upload_pw;
        const QString replaced = pw;
        pw = new_pw;
        if (Save_Settings_File()) {
            Forget_Kept_Upload_PW();  // older than what the file holds now
            outcome = Key_Renewal::Renewed;
            return true;
        }
        // Kept in memory for this run; beside the data root for the next start.
        const bool kept = Keep_Pending_Upload_PW(replaced, new_pw);
        outcome = kept ? Key_Renewal::Kept : Key_Renewal::Not_Kept;
        Show_Not_Written(kept);
        return false;
    }();
    if (how) *how = outcome;
    return renewed;
}

void Show_Key_Still_Kept() {
    Show_Not_Written(true);
}

QString Set_Login_PW(const QString& l_pw) {
    return Standard_Call(
        Query(QStringLiteral("Set_Login_PW.php")).Account().Add(QStringLiteral("l_pw"), l_pw));
}

QString Set_Time_Zone(const QString& zone) {
    QString sent = zone;
    sent.replace(QLatin1Char('/'), QLatin1Char('_'));
    return Standard_Call(Query(QStringLiteral("Set_timeZone.php"))
                             .Account()
                             .Add(QStringLiteral("newtimezone"), sent));
}

}  // namespace Module_Call_Server
