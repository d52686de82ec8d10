/*
 * Turns the open patient database into reminders: up to two key-4 entries for laboratory work and
 * patients to call, and at most one key-7 entry for unseen server notes. Noti_Analyse_DB walks
 * patients, visits and procedures once, gathering three texts that it joins into entries at the
 * end. Both functions withdraw their old entries first, so they can be run repeatedly. The texts
 * are translated here and added without a composer, so after a language change they must be run
 * again to read in the new language.
 */
#include <QDate>
#include <QHash>
#include <optional>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_lng.h"
#include "main_window/module_noti.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_Noti {

namespace {

using Module_LNG::Translate;

const QString CRLF = QStringLiteral("\r\n");

// The break goes before each line but the first, so a text that is still empty means nothing was
// found.
void Append_Line(QString& text, const QString& line) {
    if (!text.isEmpty()) text += CRLF;
    text += line;
}

// Calendar days from the stored date to today (negative for a later date); none for an
// empty text or one that is no date.
std::optional<qint64> Days_Since(const QString& stored, const QDate& today) {
    if (stored.isEmpty()) return std::nullopt;
    const QDate day = Module_Fun::Parse_Date(stored);
    if (!day.isValid()) return std::nullopt;
    return day.daysTo(today);
}

// The catalogue's first index of each name, ignoring case, so a large table is scanned
// without searching the catalogue once per procedure.
QHash<QString, int> Catalogue_Index() {
    const Class_My_List& names = State().Settings.Proc_Name_List;
    QHash<QString, int> index;
    for (int i = 0; i < names.ListCount(); ++i) {
        const QString key = names.List(i).toLower();
        // QHash::insert would replace the value, so this check is what keeps the first index:
        // "Crown" at 2 and "crown" at 5 give 2.
        if (!index.contains(key)) index.insert(key, i);
    }
    return index;
}

}  // namespace

void Noti_Analyse_DB(const QDate& today) {
    const Noti_State& n = Noti();
    if (n.Show_Status) n.Show_Status(QStringLiteral("Database analysis..."));
    // Done before the patient count is checked, so that an empty database does not keep the
    // entries of the one opened before.
    Noti_Remove_Key(4);
    if (Module_Profile::Patient_Count() == 0) return;

    const Current_User& user = State().User;
    const Practice_Settings& settings = State().Settings;
    const bool send_on = user.Noti_Proc_Send_Enabled;
    const bool late_on = user.Noti_Proc_Late_Enabled;
    const bool call_on = user.Noti_Visit_Oncall_Enabled;
    const QHash<QString, int> catalogue = send_on ? Catalogue_Index() : QHash<QString, int>();
    const QString must_send = Translate(QStringLiteral("Must send."));
    const auto since = [](qint64 days) {
        return Module_LNG::Translate_Count(days, QStringLiteral("Since %1 day."),
                                           QStringLiteral("Since %1 days."));
    };
    const auto last_visit = [](qint64 days) {
        return Module_LNG::Translate_Count(days, QStringLiteral("Last visit since %1 day."),
                                           QStringLiteral("Last visit since %1 days."));
    };

    QString send_text, late_text, call_text;
    for (const auto& record : Module_DB::DB_State().Patient_Array) {
        if (!record) continue;
        const Class_Patient_Info& r = *record;
        const QString name = r.Patient_ID_Complete_Name();
        // The count is stored as text; one that is no number gives 0 and the patient's visits are
        // skipped.
        const int visits = r.Get_Visit_Count().toInt();
        for (int v = 0; v < visits; ++v) {
            const int procs = r.Get_Visit_Proc_Count(v);
            // The procedures' names read in the user's language, as in the visit lists.
            for (int p = 0; p < procs; ++p) {
                // Kept as stored for the catalogue lookup; it is translated only when a line is
                // written.
                const QString proc = r.Get_Visit_Proc_Name(v, p);
                const QString sent = r.Get_Visit_Proc_Lab_Send(v, p);
                if (send_on && sent.isEmpty()) {
                    const auto at = catalogue.constFind(proc.toLower());
                    // A procedure missing from the catalogue, or not marked "1" in its laboratory
                    // list, never asks to be sent.
                    if (at != catalogue.constEnd() &&
                        settings.Proc_LAB_List.List(*at) == QLatin1String("1"))
                        Append_Line(send_text, Translate(settings.Proc_Name_List.List(*at)) +
                                                   QStringLiteral(":  ") + name +
                                                   QStringLiteral(": ") + must_send +
                                                   QLatin1Char(' '));
                }
                // Work with no send date yields no day count, so one procedure is never listed
                // both as unsent and as overdue.
                if (late_on && r.Get_Visit_Proc_Lab_Recieve(v, p).isEmpty()) {
                    const std::optional<qint64> count = Days_Since(sent, today);
                    // The limit is inclusive: with 7 days set, work sent 7 days ago is listed and
                    // work sent 6 days ago is not.
                    if (count && *count >= user.Noti_Proc_Late_Days)
                        Append_Line(late_text, QLatin1Char(' ') + Translate(proc) +
                                                   QStringLiteral(": ") + name +
                                                   QStringLiteral(": ") + since(*count) +
                                                   QLatin1Char(' '));
                }
            }
            // Comes after the procedure loop, so switching the call reminders off leaves the
            // laboratory checks running.
            if (!call_on) continue;
            const QString status = r.Get_Visit_Next_OnCall_Status(v);
            if (status != QLatin1String("0") && status != QLatin1String("2")) continue;
            // Days count from this visit's own date, and each visit that qualifies adds a line, so
            // a patient can appear more than once.
            const std::optional<qint64> count = Days_Since(r.Get_Visit_Date(v), today);
            if (count && *count >= user.Noti_Visit_Oncall_Days)
                Append_Line(call_text, QLatin1Char(' ') + name + QStringLiteral(": ") +
                                           last_visit(*count) + QLatin1Char(' '));
        }
    }

    // Lines to send come first and overdue ones follow, sharing one entry whose kind "8" makes
    // Noti_Open return Lab_Orders.
    QString lab_text = send_on ? send_text : QString();
    if (late_on && !late_text.isEmpty()) Append_Line(lab_text, late_text);
    if (!lab_text.isEmpty())
        Noti_Add(4, lab_text, QStringLiteral("alert_small"), QStringLiteral("0"),
                 QStringLiteral("8"), QString(), false);
    // Added with always_add true, because the laboratory entry has the same key 4 and would
    // otherwise be overwritten in place. Its kind "0" makes Noti_Open do nothing.
    if (call_on && !call_text.isEmpty())
        Noti_Add(4,
                 QLatin1Char(' ') + Translate(QStringLiteral("Don't forget to contact:")) +
                     QLatin1Char(' ') + CRLF + call_text,
                 QStringLiteral("32_phone"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                 true);
}

void Noti_Add_Server_Notes() {
    // Withdrawn before the user's switch is read, so switching the notice off also clears an old
    // one.
    Noti_Remove_Key(7);
    if (!State().User.Noti_Server_Note_Enabled) return;
    for (const auto& record : Module_DB::DB_State().Patient_Array) {
        // A note counts as seen once its show field is "1".
        if (!record || record->Cloud_Server_Note.isEmpty() ||
            record->Cloud_Server_Note_Show == QLatin1String("1"))
            continue;
        Noti_Add(7, Module_LNG::Translate(QStringLiteral("Note sent via server")),
                 QStringLiteral("msg_info"), QStringLiteral("0"), QStringLiteral("5"),
                 QStringLiteral("server_note"), false);
        // One entry stands for all patients, so the first unseen note ends the search.
        return;
    }
}

}  // namespace Module_Noti
