#pragma once

// Fills the launchers of the diary and the activity report.
namespace Diary_Windows {
void Install();
}
