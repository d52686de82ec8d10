#pragma once

class Form_Main_Start;

// The start's own check, for scripts: with VOSTRIKA_CHECK_START=<seconds> set, the program
// says on standard error whether its main window came past the splash, signed in and free of
// any window in front, within that time. Once it has, the program ends in order (exit code
// 0); when it has not, it names what stands in front and ends at once (exit code 1).
namespace Start_Check {

// Installs the check when the variable asks for it.
void Install(Form_Main_Start& start);

}  // namespace Start_Check
