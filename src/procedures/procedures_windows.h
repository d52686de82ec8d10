#pragma once

// Fills the launchers of the procedures catalogue, the laboratory list, the laboratory
// picker and the laboratory-orders overview.
namespace Procedures_Windows {
void Install();
}
