#pragma once

// Fills the launcher of the library window (the settings hub's "Library" tile).
namespace Library_Windows {
void Install();
}
