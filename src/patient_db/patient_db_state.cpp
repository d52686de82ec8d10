/*
 * Fills the shared patient database state with default hooks, checks a user's access to a database
 * and the drive of a removable one, and holds actions back while patient files are being stored.
 * The state lives in a slot of the application state and is reached through DB_State().
 * Saving_Mark counts the saves under way; Run_After_Save queues actions while that count is above
 * zero, and the end of the last mark gets Run_Waiting to work through the queue from its front.
 */
#include "patient_db/patient_db_state.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "platform/removable_drive.h"
#include "web_client/module_call_server.h"

Patient_DB_State::Patient_DB_State() {
    Now = [] { return QDateTime::currentDateTime(); };
    Upload_Patient_Info = &Module_Call_Server::Upload_Patient_Info;
    Upload_Patient_Info_Related = &Module_Call_Server::Upload_Patient_Info_Related;
    Get_Cloud_List = &Module_Call_Server::Get_Cloud_List;
    Set_Patient_Note = &Module_Call_Server::Set_Patient_Note;
    // Until another dialog is set, a question is answered as if it had been cancelled.
    Show_Input_Box = [](const QString&, const QString&, const QString&, const QString& cancel_value,
                        const QString&, const QString&, const QString&,
                        int) { return cancel_value; };
    Show_MSG = [](const QString& title, const QString& text, int, int) {
        Module_Fun::Show_Plain_Message(title + QStringLiteral("\r\n") + text);
        return -1;
    };
    USB_Serial_For_Path = &Removable_Drive::USB_Serial_For_Path;
    Remove_Patient_Profile = &Module_Profile::Apply_Removed_Profile;
    Do_Events = [] { QCoreApplication::processEvents(); };
    // The table is looked up through DB_State() at each call, so no pointer to this object is
    // held.
    State().Patient_Count = [] { return Module_Profile::Patient_Count(); };
}

// Defined here because Retired owns Class_Patient_Info records, and destroying them needs the
// complete type, which the header only declares.
Patient_DB_State::~Patient_DB_State() = default;

namespace Module_DB {

Patient_DB_State& DB_State() {
    return State().Slot<Patient_DB_State>();
}

Current_Database& Current_DB() {
    return DB_State().Current;
}

QString DB_Root() {
    return State().Data_Root + QStringLiteral("DB/");
}

bool Has_DB_Permission(const QString& folder, const QString& user_pin) {
    if (user_pin == QLatin1String("0")) return true;
    // The folder name becomes part of a path, so it is checked before the file is read. User "0"
    // has been let through before this point, whatever the name.
    if (!Module_Fun::Is_Plain_Name(folder)) return false;
    const QString info =
        Module_IO::Read_File(DB_Root() + folder + QStringLiteral("/info.kv1"), true, true);
    if (info.isEmpty()) return false;
    // User 25 needs a non-empty "per_25" value; a missing tag and an empty one both refuse.
    return !Module_IO::Get_Tag_Value(info, QStringLiteral("per_") + user_pin, QString()).isEmpty();
}

int Check_Flash_Device(bool show_messages) {
    const Current_Database& db = Current_DB();
    if (db.DB_Type != QLatin1String("flash")) return 0;
    const auto fail = [show_messages](int code, const char* text) {
        if (show_messages) Module_Fun::Show_Plain_Message(QString::fromUtf8(text));
        return code;
    };
    qint64 free_bytes = 0;
    // The same call reports the free space, which is judged only after the serial has matched.
    if (db.DB_Flash_Path.isEmpty() || !Removable_Drive::Is_Ready(db.DB_Flash_Path, &free_bytes))
        return fail(3, "Device not ready");
    // A serial that cannot be read is never taken for the right one.
    const auto& lookup = DB_State().USB_Serial_For_Path;
    const QString serial = lookup ? lookup(db.DB_Flash_Path) : QString();
    if (serial.isEmpty() || serial != db.DB_Flash_SN) return fail(4, "Device not correct");
    if (free_bytes <= 0) return fail(4, "Disk is full");
    return 0;
}

namespace {

// Runs what waited for the saves, unless a save has begun again (its end posts anew).
void Run_Waiting() {
    Patient_DB_State& st = DB_State();
    while (st.Saving == 0 && !st.After_Save.empty()) {
        // The action leaves the queue before it runs: it may start a save or queue more actions,
        // and growing the vector would invalidate a reference into it. The loop condition then
        // looks at the count and the queue afresh.
        const std::function<void()> action = std::move(st.After_Save.front());
        st.After_Save.erase(st.After_Save.begin());
        if (action) action();
    }
}

}  // namespace

Saving_Mark::Saving_Mark() {
    ++DB_State().Saving;
}

Saving_Mark::~Saving_Mark() {
    Patient_DB_State& st = DB_State();
    // Marks can nest: when an inner one ends, the count goes from 2 to 1 and nothing is started;
    // only the outermost releases the queue.
    if (--st.Saving > 0 || st.After_Save.empty()) return;
    // From the event loop, so nothing of the save's callers is under way any more; without
    // an event loop there is no one else to wait for.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &Run_Waiting);
    else
        Run_Waiting();
}

bool Is_Saving() {
    return DB_State().Saving > 0;
}

void Run_After_Save(std::function<void()> action) {
    if (!Is_Saving()) {
        if (action) action();
        return;
    }
    DB_State().After_Save.push_back(std::move(action));
}

}  // namespace Module_DB
