#pragma once

// Fills the launchers of the sharing and cloud windows: the QR window, the waiting-room login
// info, the cloud storage, the attachment share window, the backup window and the server's
// backup list.
namespace Sync_Cloud_Windows {
void Install();
}
