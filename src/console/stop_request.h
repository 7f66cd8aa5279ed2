// The two early ends of a program, thrown so that it ends through the one path
// that restores the terminal: the stop request (Ctrl+Break, acted on at the
// next print) and a program that should have replaced this one but did not start.
#pragma once

#include <string>

struct StopRequested {};

// Why a program file did not start in this program's place: the step that
// failed, and the errno it failed with.
struct StartFailure {
    enum class Step {
        OWN_DIRECTORY,  // the directory of the running program is unknown
        CHECK_FILE,     // the file is not there, or may not be run
        START,          // the file is there and may be run, but did not start
    };
    Step step = Step::START;
    int error = 0;
    friend bool operator==(const StartFailure&, const StartFailure&) = default;
};

// The message (UTF-8) goes to standard error once the terminal is restored.
struct ProgramStartFailed {
    std::string message;
};
