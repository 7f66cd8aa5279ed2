// The hand-over from the game's menu to the position-analysis program, and the
// report that says why it did not start.
#pragma once

#include <string_view>

#include "console/text_console.h"

inline constexpr std::string_view ANALYSIS_PROGRAM_FILE = "kestrima.prg";

// Starts ANALYSIS_PROGRAM_FILE in this program's place; throws
// ProgramStartFailed when it cannot be started, its report saying why in
// lines of at most 80 columns.
[[noreturn]] void hand_over_to_analysis_program(TextConsole& con);
