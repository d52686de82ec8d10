#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "patient_db/patient_table.h"

class Class_Patient_Info;
namespace Module_DB {
struct Load_Cache;
}

// The values of the open database (all empty when none is open). Open_DB fills them,
// Clear_DB empties them; folders end with "/".
struct Current_Database {
    QString DB_Pin;
    QString DB_Name;
    // "local", "cloud", "related" or "flash" (the removable kind).
    QString DB_Type;
    // Kind of the partner of a related database: "local" or "cloud".
    QString DB_Related_Type;
    QString DB_Related_To;
    QString DB_Related_DB_Id;
    QString DB_Folder;
    QString DB_Info_Text;
    // Removable kind only: the drive's mount folder, its USB serial, the local copy.
    QString DB_Flash_Path;
    QString DB_Flash_SN;
    QString DB_Local_Copy_Folder;
};

// The patient database's share of the shared state: the patient table of the open
// database, its values, the clock of the stamps and the hooks of the layers above.
struct Patient_DB_State {
    // Creating it points State().Patient_Count at this table.
    Patient_DB_State();
    ~Patient_DB_State();
    Patient_DB_State(const Patient_DB_State&) = delete;
    Patient_DB_State& operator=(const Patient_DB_State&) = delete;

    // One slot per patient; a slot may be empty until first reached.
    Patient_Table Patient_Array;
    Current_Database Current;
    // Set while Open_DB rebuilds the table (window events run meanwhile): nothing else may
    // change the table until it is cleared again.
    bool Loading = false;
    // The names of the patient files of the open database's folder that the table could not
    // take (it holds at most 30,001), in name order: said at opening; a backup or export
    // of the database takes them from the folder.
    QStringList Left_Out;
    // Paths of patient files refused for their PIN (another patient's, none, or two) while
    // this database is open, each said once; a file read whole since leaves it. A backup or
    // export of the database names those of its folder as damaged and left out. Emptied
    // when a database is opened or cleared.
    QSet<QString> Wrong_PIN_Files;
    // Paths of the folder's second files of a patient (a name another file of its PIN holds
    // but for the case of ".kv1"), each said once while this database is open; a backup or
    // export names them as such, left out. Emptied when a database is opened or cleared.
    QSet<QString> Case_Copy_Files;
    // Set while the server-change file is being applied, so a timer does not start again.
    bool Applying_Server_Changes = false;
    // Patient files being stored right now (a save runs window events while it uploads).
    // Server changes, database reopening and removals wait until it is back to 0; what
    // waits stands in After_Save.
    int Saving = 0;
    std::vector<std::function<void()>> After_Save;
    // Values the patient-file reader met, shared among the records; emptied by Clear_DB and
    // after each load.
    std::shared_ptr<Module_DB::Load_Cache> Value_Cache;
    // The records of the database Open_DB replaces: out of the table at once, emptied and
    // used again for the new ones as they load, the rest freed when it returns.
    std::vector<std::unique_ptr<Class_Patient_Info>> Retired;

    // The moment stamps, change identifiers and queue times are taken from.
    std::function<QDateTime()> Now;

    // Upload of a patient file of a cloud database / of a related database whose
    // partner is a cloud database: "a,b" (server mark, local mark) or "-1". The web client
    // by default.
    std::function<QString(const QString& text, bool show_messages)> Upload_Patient_Info;
    std::function<QString(const QString& text, bool show_messages)> Upload_Patient_Info_Related;
    // The PINs the web service holds for a cloud database ("a;b;c", "empty" or "error: ...").
    std::function<QString(const QString& db_id)> Get_Cloud_List;
    // A note about a patient to the partner of a related database; "0" when sent.
    std::function<QString(const QString& db_pin, const QString& related_to,
                          const QString& related_db_id, const QString& pin, const QString& note,
                          const QString& kind)>
        Set_Patient_Note;
    // The input dialog: the typed text, or cancel_value when cancelled.
    std::function<QString(const QString& title, const QString& text, const QString& start_value,
                          const QString& cancel_value, const QString& caption,
                          const QString& ok_caption, const QString& cancel_caption,
                          int text_height)>
        Show_Input_Box;
    // The message box with one "Ok" button; auto_close_ms 0 stays open.
    std::function<int(const QString& title, const QString& text, int icon, int auto_close_ms)>
        Show_MSG;
    // The USB serial number of the drive that holds the path ("" when it cannot be read).
    std::function<QString(const QString& path)> USB_Serial_For_Path;

    // Calls up to the windows; empty ones are skipped.
    // The main window's loading overlay.
    std::function<void()> Show_Loading_DB_Start;
    std::function<void()> Show_Loading_DB_End;
    // The overlay's progress bar: done of total files; done -1 hides it.
    std::function<void(int done, int total)> Label_Splash_PRG;
    // Lets window events run during a long load (QCoreApplication::processEvents).
    std::function<void()> Do_Events;
    std::function<void()> Refresh_Main_Window;
    // A database opened whole with its notifications (Open_DB with Notify), after its loading
    // overlay has ended.
    std::function<void()> DB_Loaded;
    // Set while the open database is opened again to show what changed under it (a removal,
    // a save overtaken, a recovered profile), not because it was asked for.
    bool Reopening = false;
    // Laboratory and recall notifications; one notification per patient with a server note.
    std::function<void()> Noti_Analyse_DB;
    std::function<void()> Noti_Add_Server_Notes;
    // Adds a notification, or updates the one of the same kind unless force_add is set.
    std::function<void(int kind, const QString& text, bool show, const QString& icon,
                       const QString& colour, int click_mode, const QString& action,
                       const QString& argument, bool redraw, bool force_add)>
        Noti_Add;
    // Switches on Timer_Refresh of every open patient window that shows this PIN.
    std::function<void(const QString& pin)> Refresh_Patient_Windows;
    // The logged-in user's permission flags from the open database's permission string.
    std::function<void(const QString& permissions)> Set_DB_Permissions;
    // Applies a removal received from the server (Module_Profile::Apply_Removed_Profile).
    std::function<void(const QString& pin, bool refresh)> Remove_Patient_Profile;
};

namespace Module_DB {

Patient_DB_State& DB_State();
Current_Database& Current_DB();
// The data root's "DB/" folder, one folder per database.
QString DB_Root();

// True for the user "0"; else when the database folder's info file names the user. A
// folder name that is not a plain name gives false.
bool Has_DB_Permission(const QString& folder, const QString& user_pin);
// 0 unless the open database is removable; then 3 for a drive that is not ready, 4 for a
// drive whose USB serial is not the stored one (or cannot be read) or that is full. The
// message is shown only when asked.
int Check_Flash_Device(bool show_messages);

// Held while a patient file is being stored, from the lock check to the read-back.
class Saving_Mark {
  public:
    Saving_Mark();
    ~Saving_Mark();
    Saving_Mark(const Saving_Mark&) = delete;
    Saving_Mark& operator=(const Saving_Mark&) = delete;
};
// True while a patient file is being stored.
bool Is_Saving();
// Runs the action now, or, while a patient file is being stored, from the event loop once
// the last save has returned (in the order asked).
void Run_After_Save(std::function<void()> action);

}  // namespace Module_DB
