// The two early ends of a program, thrown so that it ends through the one path
// that restores the terminal: the stop request (Ctrl+Break, acted on at the
// next print) and a program that should have replaced this one but did not start.
#pragma once

#include <string>

struct StopRequested {};

// The message (UTF-8) goes to standard error once the terminal is restored.
struct ProgramStartFailed {
    std::string message;
};
