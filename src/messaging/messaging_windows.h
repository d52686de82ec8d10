#pragma once

// Fills the launchers of the message windows.
namespace Messaging_Windows {
void Install();
}
