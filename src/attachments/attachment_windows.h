#pragma once

// Fills the launchers of the attachment windows: the attachment window, adding, the
// properties dialog and the picker.
namespace Attachment_Windows {
void Install();
}
