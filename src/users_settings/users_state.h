#pragma once

#include <QString>
#include <functional>

// The users subsystem's share of the shared state (State().Slot<Users_State>()): the
// answers the modal windows hand back and the calls up to the windows above this layer.
struct Users_State {
    // Form_MSG_PW_Login: the typed password on confirm; the caller's preset otherwise.
    QString PW_Login_Result;
    // Form_MSG_Key: the Windows virtual-key code and the mask (1 Shift, 2 Ctrl, 4 Alt).
    qint16 Captured_Key_Code = 0;
    qint16 Captured_Key_Shift = 0;
    // Form_Sel_User: the clicked row, -1 for none.
    int Selected_User_Index = -1;
    // Form_Sel_LNG: the chosen language code; untouched without a choice.
    QString Selected_LNG_Code;
    // Form_Sel_DB: the clicked row's catalogue index, -1 for none.
    int Selected_DB_Index = -1;
    // Form_DB_Types: "local", "cloud", "remote" or "import"; "" for none.
    QString Selected_DB_Type;
    // Form_Per: the edited permission string on Ok; untouched otherwise.
    QString Per_Edit_Result;

    // Calls up to the main window; empty ones are skipped.
    // Every caption and tool tip back in English.
    std::function<void()> Main_Reset_Default_LNG;
    // Captions through the active language, mirrored for a right-to-left one.
    std::function<void()> Main_Translate_Form;
    // The theme's pictures and colours, all of them when forced.
    std::function<void(bool force)> Main_Load_Theme;
    std::function<void()> Main_Refresh_Main_Window;
    // Every notice the main window holds read in the language now in effect, in the order a
    // start raises them.
    std::function<void()> Main_Compose_Notices;
    // The logged-in user's picture (Module_Users::Load_User_Picture into Image_User) and
    // name (Label_User_Name).
    std::function<void(const QString& pin, const QString& name)> Main_Show_User;
};

namespace Module_Users {
Users_State& Users();
}  // namespace Module_Users

namespace Module_Users {
// Points the lower layers' hooks at this subsystem: the date picker's holidays, the
// permission flags the opening of a database sets and the database picker's launcher.
void Install_Users_Hooks();
}  // namespace Module_Users
