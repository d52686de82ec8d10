#pragma once

// Fills the launcher of the advanced search.
namespace Search_Windows {
void Install();
}
