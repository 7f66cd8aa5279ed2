// Runs a program on the real terminal and gives the terminal back on every way
// out: a normal end, the stop request, a signal, a hang-up or an error.
#pragma once

#include <functional>
#include <string_view>

#include "console/device.h"

// Returns the exit status: 0 after a normal end or the stop request; 2, the
// terminal untouched, when standard input or output is not a terminal, the
// locale's codeset is one the programs do not speak, or the terminal (TERM)
// has no terminfo entry or no cursor addressing; 1 after an error; 128 + the
// signal after a terminating signal or hang-up. Every message goes to
// standard error after `program_name`.
int run_on_terminal(std::string_view program_name, const std::function<void(Device&)>& program);
