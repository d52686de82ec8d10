#pragma once

#include <QString>
#include <functional>

// The settings windows: the control center, the user settings and the practice pages,
// each loaded for one showing and modal.
struct Settings_State {
    // The menu position (0 to 8) the user settings window scrolls to once it is visible;
    // -1 for none. The window sets it back to -1 after use.
    int Set_User_Start_Page = 0;
    // The program's version text, as start-up has it; the about box shows it.
    std::function<QString()> Program_Version;
};

namespace Module_Users {

Settings_State& Settings_Windows();

// The hourglass while a window prepares itself; off ends every one set.
void Set_Busy(bool on);

// Form_Set_User for the profile of that PIN; a start page of 0 to 8 scrolls it to that
// section once visible (the hourglass shows until then), -1 leaves the request alone.
void Show_Set_User(const QString& pin, int start_page = -1);
// Form_Settings, the control center.
void Show_Settings();
void Show_Settings_Security();
void Show_Settings_Admin();
void Show_Settings_Advanced();
void Show_Settings_Server();
void Show_About();

// Fills the control center's launcher.
void Install_Settings_Launchers();

}  // namespace Module_Users
