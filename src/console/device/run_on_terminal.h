// Runs a program on the real terminal and gives the terminal back on every way
// out: a normal end, the stop request, a signal, a hang-up or an error.
#pragma once

#include <functional>

#include "console/device.h"

// Returns the exit status: 0 after a normal end or the stop request, 2 when
// standard input or output is not a terminal or TERM is unset, empty or
// "dumb" (the terminal untouched), 1 after an error (its message
// on standard error), 128 + the signal after a terminating signal or hang-up.
int run_on_terminal(const std::function<void(Device&)>& program);
