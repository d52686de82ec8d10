#pragma once

// Fills the launcher of the import from the older generation (the settings hub's "Import
// from old version" tile).
namespace Legacy_Import_Windows {
void Install();
}
