#include "patient_db/module_server_change.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_DB {

namespace {

// Whether any patient has a server note the notes window has not shown yet.
bool Unshown_Server_Note() {
    for (const auto& record : DB_State().Patient_Array)
        if (record && !record->Cloud_Server_Note.isEmpty() &&
            record->Cloud_Server_Note_Show != QLatin1String("1"))
            return true;
    return false;
}

void Noti_Add(int kind, const QString& text, const QString& icon, const QString& colour,
              int click_mode, const QString& action) {
    const auto& hook = DB_State().Noti_Add;
    if (hook) hook(kind, text, true, icon, colour, click_mode, action, QString(), true, false);
}

int Apply_Patient(const QString& db_id, const QString& pin) {
    Patient_DB_State& st = DB_State();
    const Current_Database& db = st.Current;
    if (db.DB_Type != QLatin1String("related") && db.DB_Type != QLatin1String("cloud")) return 0;
    if (!Module_Fun::Is_Digits(db_id) || !Module_Fun::Is_Digits(pin) || db_id != db.DB_Pin)
        return 0;
    const QString path = DB_Root() + db_id + QLatin1Char('/') + pin + QStringLiteral(".kv1");
    // The bytes as they are, so the record's digest is that of the file the agent left.
    const QByteArray data = Read_Stored_Bytes(path);
    const bool removed = data.startsWith("removed");
    const int index = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    int result = Change_None;
    if (index < 0) {
        // Only a patient file the table can take gets a slot: no empty row for a removed
        // profile or a file of another database.
        if (removed) return Change_None;
        const int slot = Module_Profile::Add_Patient_Slot();
        if (Read_Patient_Bytes(slot, path, QString(), data) != 0) {
            st.Patient_Array.Pop_Back();
            return Change_None;
        }
        result = Change_Added;
    } else if (removed) {
        if (st.Remove_Patient_Profile) st.Remove_Patient_Profile(pin, true);
        result = Change_Removed;
    } else {
        (void)Read_Patient_Bytes(index, path, QString(), data);
        result = Change_Reloaded;
    }
    if (st.Refresh_Patient_Windows) st.Refresh_Patient_Windows(pin);
    return result;
}

int Apply_Server_Note(const QString& db_id, const QString& pin) {
    if (Current_DB().DB_Type != QLatin1String("local")) return Change_None;
    if (!Module_Fun::Is_Digits(db_id) || !Module_Fun::Is_Digits(pin)) return Change_None;
    Class_Patient_Info* record =
        Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    if (!record) return Change_None;
    const QString note = Module_IO::Read_File(
        DB_Root() + db_id + QLatin1Char('/') + pin + QStringLiteral("_server_note.kv1"), true,
        true);
    if (note.isEmpty()) return Change_None;
    record->Cloud_Server_Note = note;
    record->Fast_Search_Srtring_Create();  // the note is part of the search text
    if (State().User.Noti_Server_Note_Enabled && Unshown_Server_Note())
        Noti_Add(7, Module_LNG::Translate(QStringLiteral("Note sent via server")),
                 QStringLiteral("msg_info"), QStringLiteral("0"), 5, QStringLiteral("server_note"));
    return Change_Note;
}

void Apply_Message(const QString& stored) {
    const QString text = Module_Base64::Base64_Decode(stored);
    if (text.isEmpty()) return;
    const QStringList parts = text.split(QLatin1Char(';'));
    Noti_Add(6, parts.value(0), parts.value(1), parts.value(2), 7, parts.value(3));
}

// Clears the flag when it goes out of scope.
class Applying_Mark {
  public:
    Applying_Mark() { DB_State().Applying_Server_Changes = true; }
    ~Applying_Mark() { DB_State().Applying_Server_Changes = false; }
    Applying_Mark(const Applying_Mark&) = delete;
    Applying_Mark& operator=(const Applying_Mark&) = delete;
};

}  // namespace

int Apply_Server_Change(const QString& line) {
    // A save under way still writes through the records: nothing changes them until it
    // has returned.
    if (DB_State().Loading || Is_Saving()) return Change_Busy;
    const QStringList fields = line.split(QLatin1Char(';'));
    const QString kind = fields.value(0);
    if (kind == QLatin1String("patient-cloud") || kind == QLatin1String("patient-related"))
        return Apply_Patient(fields.value(1), fields.value(2));
    if (kind == QLatin1String("server_note"))
        return Apply_Server_Note(fields.value(1), fields.value(2));
    if (kind == QLatin1String("msg") && fields.size() > 1) Apply_Message(fields.value(1));
    return Change_None;
}

bool Apply_Server_Change_File(const std::function<void(int result)>& after_line) {
    Patient_DB_State& st = DB_State();
    if (st.Loading || st.Applying_Server_Changes || Is_Saving()) return false;
    const QString server = State().Data_Root + QStringLiteral("server/");
    const QString file = server + QStringLiteral("server_change.kv1");
    const QString aside = server + QStringLiteral("server_change_applying.kv1");
    if (!QFile::exists(aside)) {
        // An empty file may be one the agent has just made and is about to write its line
        // into: it stays, unread, for the next call.
        if (QFileInfo(file).size() == 0) return true;
        if (!QFile::rename(file, aside)) return false;
    }
    const Applying_Mark mark;
    // The agent may still finish a line it began before the rename: read until the file
    // stops growing.
    qsizetype done = 0;
    for (;;) {
        const QString text = Module_IO::Read_File(aside, true, true);
        if (text.size() <= done) break;
        const QStringList lines = text.mid(done).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            const int result = Apply_Server_Change(lines[i]);
            if (result == Change_Busy) {
                // Keep what is not applied yet for the next call.
                (void)Module_IO::Write_File(aside, lines.mid(i).join(QStringLiteral("\r\n")),
                                            false);
                return false;
            }
            if (after_line) after_line(result);
        }
        done = text.size();
    }
    QFile::remove(aside);
    return true;
}

}  // namespace Module_DB
