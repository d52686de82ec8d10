#pragma once

// Fills the launchers of the prescription editor, the medication catalogue and the disease
// list, and the start-up's catalogue load.
namespace Prescription_Windows {
void Install();
}
