#pragma once

#include "attachments/attachment_windows.h"
#include "diary/diary_windows.h"
#include "legacy_import/legacy_import_windows.h"
#include "library/library_windows.h"
#include "messaging/messaging_windows.h"
#include "prescriptions/prescription_windows.h"
#include "root_canal/root_canal_windows.h"
#include "search/search_windows.h"
#include "sync_cloud/sync_cloud_windows.h"

// Fills the launchers of the windows of every folder above the main window, as the program
// runs with them.
inline void Install_All_Windows() {
    Root_Canal_Windows::Install();
    Diary_Windows::Install();
    Attachment_Windows::Install();
    Library_Windows::Install();
    Prescription_Windows::Install();
    Messaging_Windows::Install();
    Sync_Cloud_Windows::Install();
    Legacy_Import_Windows::Install();
    Search_Windows::Install();
}
