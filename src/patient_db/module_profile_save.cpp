#include "patient_db/module_profile_save.h"

#include <utility>

#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_Profile {

namespace {

using Module_LNG::Translate;

Class_Patient_Info* Record_Of(const QString& PIN) {
    const int slot = Patient_Index_By_PIN(PIN).toInt();
    return slot >= 0 ? Patient(slot) : nullptr;
}

void Show(const QString& title, const QString& text, int icon) {
    const auto& box = Module_DB::DB_State().Show_MSG;
    if (box) (void)box(Translate(title), text, icon, 0);
}

void Show_Failure(Module_DB::Save_Result result) {
    const QString text = Module_DB::Save_Failure_Text(result);
    if (!text.isEmpty()) Show(QStringLiteral("Error,"), Translate(text), 2);
}

// After a write that did not replace the file, the record is what its file holds; a
// patient that has no file yet (or whose file is gone) gets its earlier values back.
void Restore_Record(const QString& PIN, const Class_Patient_Info& before) {
    Class_Patient_Info* p = Record_Of(PIN);
    if (!p) return;
    *p = before;
    if (!p->Patient_FN.isEmpty() && QFileInfo(p->Patient_FN).isFile())
        Module_DB::Reload_Patient(Patient_Index_By_PIN(PIN));
}

// The removal's write, then the reload that leaves the patient out. False when the
// removed file was not stored: nothing else happens then.
bool Remove_And_Reopen(const QString& PIN, bool Refresh) {
    Busy(true);
    Module_DB::Save_Result result;
    {
        const Module_DB::Saving_Mark saving;
        result = Module_DB::Write_Patient_File(PIN, false, QString(),
                                               Module_DB::Removed_Profile_Record());
    }
    const bool stored = Module_DB::Is_Stored(result);
    if (!stored) {
        Busy(false);
        Show_Failure(result);
        return false;
    }
    if (Refresh) Reopen_After_Removal();
    Busy(false);
    return stored;
}

}  // namespace

void Reopen_After_Removal() {
    // Asks the companion agent to look at the server at once.
    (void)Module_IO::Write_File(State().Data_Root + QStringLiteral("server/Last_Check.KV1"),
                                QStringLiteral("0"), false);
    Reopen_Open_DB();
}

void Reopen_Open_DB() {
    const Profile_Window_Hooks& hooks = Window_Hooks();
    if (hooks.Unload_Active_Forms) hooks.Unload_Active_Forms();
    if (hooks.Clear_Search) hooks.Clear_Search();
    const auto& refresh = Module_DB::DB_State().Refresh_Main_Window;
    if (refresh) refresh();
    Patient_DB_State& st = Module_DB::DB_State();
    const bool was = std::exchange(st.Reopening, true);
    (void)Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, true);
    Module_DB::DB_State().Reopening = was;
}

Profile_Window_Hooks& Window_Hooks() {
    return State().Slot<Profile_Window_Hooks>();
}

void Busy(bool on) {
    const auto& busy = Window_Hooks().Busy;
    if (busy) busy(on);
}

bool Can_Change_Patient(const QString& PIN, bool show_message) {
    const Class_Patient_Info* p = Record_Of(PIN);
    if (!p) return false;
    if (p->Patient_ID_Lock_Changesid != "1" || p->Patient_ID_Create_UIN.Get() == State().User.PIN)
        return true;
    if (show_message)
        Show(QStringLiteral("Access denied,"),
             Translate(QStringLiteral(
                 "The patient data is locked by the user who created this profile.")) +
                 QStringLiteral("\r\n") +
                 Translate(QStringLiteral("Therefore, you cannot change or delete the data.")),
             2);
    return false;
}

Change_Result Save_Patient_Change(const QString& PIN, const QString& reason,
                                  const std::function<bool(Class_Patient_Info&)>& change,
                                  const QString& Prefix) {
    const Module_DB::Saving_Mark saving;
    if (!Record_Of(PIN)) {
        Show(QStringLiteral("Error,"), Translate(QStringLiteral("Cann't find patient profile!")),
             2);
        return Change_Result::No_Patient;
    }
    if (!Can_Change_Patient(PIN, true)) return Change_Result::Locked;
    const Class_Patient_Info before = *Record_Of(PIN);
    if (change && !change(*Record_Of(PIN))) {
        // The change may have shown why; the record is found again after that.
        if (Class_Patient_Info* p = Record_Of(PIN)) *p = before;
        return Change_Result::Refused;
    }
    const Module_DB::Save_Result result = Module_DB::Write_Patient_File(PIN, true, reason, Prefix);
    if (Module_DB::Is_Stored(result)) return Change_Result::Saved;
    Restore_Record(PIN, before);
    Show_Failure(result);
    return Change_Result::Failed;
}

bool Remove_Patient_Profile(const QString& PIN, bool Refresh) {
    if (!Record_Of(PIN)) return false;
    if (!Can_Change_Patient(PIN, true)) return false;
    if (Module_DB::Is_Saving()) {
        Module_DB::Run_After_Save([PIN, Refresh] { (void)Remove_Patient_Profile(PIN, Refresh); });
        return false;
    }
    return Remove_And_Reopen(PIN, Refresh);
}

void Apply_Removed_Profile(const QString& PIN, bool Refresh) {
    // The remover's file is in the folder as the agent fetched it and stays so: writing or
    // sending it again would put this desk's copy and name in the place of the remover's.
    Module_DB::Run_After_Save([PIN, Refresh] {
        if (Refresh) {
            Reopen_After_Removal();
            return;
        }
        const int slot = Patient_Index_By_PIN(PIN).toInt();
        if (slot >= 0) Module_DB::DB_State().Patient_Array.Erase(slot);
    });
}

}  // namespace Module_Profile
