#include "sync_cloud/module_versions.h"

#include <QDir>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"

namespace Module_Versions {

namespace {

using Module_LNG::Translate;

struct Name_Text {
    const char* Code;
    const char* Text;
};

// Whole codes first, then the codes that carry a record number after a prefix.
constexpr Name_Text Whole_Codes[] = {
    {"health_add", "After adding a new disease"},
    {"health_change", "After changing health condition"},
    {"deal_change_discount", "After changing discount"},
    {"deal_change_note", "After changing note for agreement"},
    {"removed", "After removing profile"},
    {"id_change", "After changing personal info"},
    {"visit_change", "afetr changing visit details"},
    {"deal_change", "after changing agreement"},
    {"id_img_change_default", "After restoring the profile image to the default"},
    {"lab_procedure_change", "After changing LAB procedure"},
    {"financially_change", "After changing of financial situation"},
    {"endo_chart_change", "After changing endo chart"},
    {"tag_edit", "After changing tags"},
    {"health_weight_height_changed", "After changing weight/height details"},
};

constexpr Name_Text Prefix_Codes[] = {
    {"health_remove_", "After Removing health condition"},
    {"visit_remove_", "After removing visit"},
    {"deal_remove_", "After removing deal"},
    {"id_img_change_custom_", "after changing profile image"},
    {"id_img_change_icon_", "After choosing an icon for the profile picture"},
    {"att_add_", "After adding attachment"},
    {"att_change_album_", "att_change_album_"},
    {"att_clear_album_", "att_change_album_"},
    {"att_remove_", "After removing attachment"},
    {"att_change_prop_", "After changing attachment properties"},
};

const QString Removed_Mark_Start = QStringLiteral("removed<removed_profile_info>");
const QString Removed_Mark_End = QStringLiteral("</removed_profile_info>");

QString Recover_Folder() {
    return State().Data_Root + QStringLiteral("db_recover/");
}

// The database id of a file and the open database's compare as the patient-file reader
// compares them.
bool Same_DB(const QString& file_db, const QString& db) {
    return !db.trimmed().isEmpty() &&
           file_db.trimmed().compare(db.trimmed(), Qt::CaseInsensitive) == 0;
}

// A name the listing may take: PIN "_" something ".kv1" (the extension in any case).
bool Is_Snapshot_Name(const QString& name, const QString& PIN) {
    return !PIN.isEmpty() && name.size() > 4 && name.right(4).toLower() == QLatin1String(".kv1") &&
           name.startsWith(PIN + QLatin1Char('_')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// The change-log ids a snapshot's name may stand for, the likelier first: the name itself,
// then, for a name the writer had to make spare ("_2", "_3", ...), the id without it.
QStringList Snapshot_Ids(const QString& stem) {
    QStringList ids{stem};
    const qsizetype cut = stem.lastIndexOf(QLatin1Char('_'));
    if (cut <= 0) return ids;
    const QString spare = stem.mid(cut + 1);
    bool ok = false;
    const int n = spare.toInt(&ok);
    if (ok && n >= 2 && spare == QString::number(n)) ids << stem.left(cut);
    return ids;
}

Restore_Outcome Failure(Restore_Result result, const char* text) {
    return {result, QString::fromLatin1(text)};
}

constexpr char Damaged_Text[] =
    "The selected version is damaged or incomplete, so nothing was restored.";

}  // namespace

QString Get_Log_Name(const QString& code) {
    for (const Name_Text& n : Whole_Codes)
        if (code == QLatin1String(n.Code)) return Translate(QString::fromLatin1(n.Text));
    for (const Name_Text& n : Prefix_Codes)
        if (code.startsWith(QLatin1String(n.Code))) return Translate(QString::fromLatin1(n.Text));
    return code;
}

QList<Version> List_Versions(const QString& PIN) {
    QList<Version> out;
    const QString db = Module_DB::Current_DB().DB_Pin;
    if (PIN.isEmpty() || db.isEmpty()) return out;
    const QString folder = Recover_Folder();
    // Plain files only: no folders (copies of removed databases), no hidden files.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (!Is_Snapshot_Name(name, PIN)) continue;
        const QString text = Module_IO::Read_File(folder + name, true, true);
        if (!Same_DB(Module_IO::Get_Tag_Value(text, QStringLiteral("db_in"), {}), db)) continue;
        const QString log = Module_IO::Get_Tag_Value(text, QStringLiteral("change_log"), {});
        if (log.isEmpty()) continue;
        const QString semicolon = QStringLiteral(";");
        const QStringList entries = Module_DB::Split_Change_Log(log, PIN);
        QString id, entry;
        for (const QString& candidate : Snapshot_Ids(name.chopped(4))) {
            for (const QString& e : entries)
                if (entry.isEmpty() && Module_Fun::Split_Field(e, semicolon, 0, {}) == candidate)
                    entry = e;
            if (!entry.isEmpty()) {
                id = candidate;
                break;
            }
        }
        if (entry.isEmpty()) continue;
        Version v;
        v.Id = id;
        v.File_Name = name;
        v.Date = Module_Fun::Split_Field(entry, semicolon, 1, {});
        v.Vostid = Module_Fun::Split_Field(entry, semicolon, 2, {});
        v.User_PIN = Module_Fun::Split_Field(entry, semicolon, 4, {});
        v.User_Name =
            Module_Base64::Base64_Decode(Module_Fun::Split_Field(entry, semicolon, 6, {}));
        // A reason may hold ";" itself (an attachment's file name): all of the rest.
        v.Reason = entry.section(QLatin1Char(';'), 7);
        out << v;
    }
    return out;
}

QString Row_Text(const Version& version) {
    const QChar blank(QLatin1Char(' '));
    return Get_Log_Name(version.Reason) + blank + Translate(QStringLiteral("on")) + blank +
           version.Date + blank + Translate(QStringLiteral("by")) + blank + version.User_Name +
           QLatin1Char('-') + version.User_PIN;
}

Restore_Outcome Restore_Version(const QString& PIN, const QString& file_name) {
    constexpr char Unreadable_Text[] =
        "The selected version could not be read, so nothing was restored.";
    if (!Is_Snapshot_Name(file_name, PIN))
        return Failure(Restore_Result::Unreadable, Unreadable_Text);
    const QString text = Module_IO::Read_File(Recover_Folder() + file_name, true, true);
    if (text.isEmpty()) return Failure(Restore_Result::Unreadable, Unreadable_Text);

    // A removed profile's snapshot: the mark, then the file as it was sealed without it.
    QString mark;
    QString body = text;
    if (text.startsWith(QLatin1String("removed"))) {
        const qsizetype end = text.indexOf(Removed_Mark_End);
        if (!text.startsWith(Removed_Mark_Start) || end < 0)
            return Failure(Restore_Result::Damaged, Damaged_Text);
        mark = text.left(end + Removed_Mark_End.size());
        body = text.mid(mark.size());
    }
    // Only a whole file of this database, its seal intact: a cut-off or altered copy would be
    // stored under a fresh seal otherwise.
    if (Module_IO::Get_Tag_Value(body, QStringLiteral("file_type"), {}) !=
            QLatin1String("patient_info") ||
        !Same_DB(Module_IO::Get_Tag_Value(body, QStringLiteral("db_in"), {}),
                 Module_DB::Current_DB().DB_Pin) ||
        !Module_Fun::Verify_Seal(body, QString()))
        return Failure(Restore_Result::Damaged, Damaged_Text);

    bool whole = true;
    const Module_Profile::Change_Result saved = Module_Profile::Save_Patient_Change(
        PIN, QStringLiteral("profile_recover"),
        [&](Class_Patient_Info& record) {
            const QString path =
                record.Patient_FN.isEmpty()
                    ? Module_DB::Current_DB().DB_Folder + PIN.trimmed() + QStringLiteral(".kv1")
                    : record.Patient_FN;
            const Class_Patient_Info kept = record;
            const int slot = Module_Profile::Patient_Index_By_PIN(PIN).toInt();
            whole = Module_DB::Read_Patient_Text(slot, path, QString(), body) == 0 &&
                    record.Patient_PIN.Get().trimmed() == PIN.trimmed();
            // Another patient's copy: the record is put back here, as the save could no
            // longer find it by its PIN.
            if (!whole) record = kept;
            // The snapshot is the change; the file the save replaces is still the one the
            // record was read from.
            record.File_Data = kept.File_Data;
            return whole;
        },
        mark);
    if (saved == Module_Profile::Change_Result::Refused && !whole)
        return Failure(Restore_Result::Damaged, Damaged_Text);
    if (saved != Module_Profile::Change_Result::Saved) return {Restore_Result::Not_Saved, {}};
    if (mark.isEmpty()) return {Restore_Result::Restored, {}};
    Module_Profile::Reopen_After_Removal();
    return {Restore_Result::Restored_Removed, {}};
}

}  // namespace Module_Versions
