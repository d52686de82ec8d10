#pragma once

// Fills the launchers of the root-canal chart's windows.
namespace Root_Canal_Windows {
void Install();
}
