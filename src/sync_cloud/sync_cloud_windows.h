#pragma once

// Fills the launchers of the sharing and cloud windows: the QR window, the waiting-room login
// info, the cloud storage and the attachment share window.
namespace Sync_Cloud_Windows {
void Install();
}
